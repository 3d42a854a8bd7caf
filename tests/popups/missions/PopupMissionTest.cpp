// The missions popup over the popup stack: the list request and its rows,
// the locked row's count-down, receiving a reward, giving a mission up, the
// shortcuts and the failures.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/Debug.h"
#include "popups/missions/MissionFixture.h"

namespace tavor::test {
namespace {

using Frame_ = GameItemIcon::EBackgroundType;

class PopupMissionTest : public MissionFixture {};

// Four missions cover a finished one, one under way, one of the special category and one with only
// the old reward field. The popup is opened without an answer first, so that the loading state can
// be checked too.
TEST_F(PopupMissionTest, RowsShowTheirButtonsFramesAndTextsByProgressAndSpecialOnesTakeNoPlace) {
    PopupMission* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(my->Location().Value(), proto::MISSION);
    ASSERT_EQ(SentOf<proto::MissionListReq>().size(), 1u);
    EXPECT_TRUE(server.Requests().back().blocking);
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
    EXPECT_EQ(indicator.hides, 0);
    // The back key is swallowed while the list loads.
    EXPECT_TRUE(popup->OnBackButtonClicked());

    proto::MissionData done = Mission(1, 5, 5, 1);
    proto::MissionData underway = Mission(2, 4, 5, 2);
    proto::MissionData special = Mission(3, 0, 1);
    // The category alone makes the mission special. It stays in the list and keeps its index, but
    // its row has no height and no view.
    special.set_category(1);
    // Only `rewardData` is read: the old `reward` field is ignored.
    proto::MissionData oldReward = Mission(4, 1, 2, 0);
    // The helper fills in a coin reward, which has to go so that the old field is the one reward
    // left in the message.
    oldReward.clear_rewarddata();
    oldReward.mutable_reward()->set_itemtype(proto::ITEM_TYPE_DIAMOND);
    oldReward.mutable_reward()->set_quantity(9);
    Answer(List({done, underway, special, oldReward}));
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
    EXPECT_EQ(indicator.hides, 1);
    EXPECT_TRUE(popup->bReceivedMissionList());
    ASSERT_EQ(popup->normalMissionList().size(), 4u);

    RecyclingList& list = *popup->scroller;
    EXPECT_EQ(list.NumberOfCells(), 4);
    EXPECT_FLOAT_EQ(popup->GetCellViewSize(list, 0), 140.0f);
    EXPECT_FLOAT_EQ(popup->GetCellViewSize(list, 2), 0.0f);
    // Two rows of 140 and one of height 0 come before index 3: 140 + 140 + 0 = 280.
    EXPECT_FLOAT_EQ(list.OffsetOf(3), 280.0f) << "the special mission takes no place";
    EXPECT_EQ(list.ViewOf(2), nullptr);

    NormalMissionSlotView* first = popup->RowOf(0);
    NormalMissionSlotView* second = popup->RowOf(1);
    NormalMissionSlotView* fourth = popup->RowOf(3);
    ASSERT_TRUE(first && second && fourth);
    // Rows are created at run time, so the layer has to be set on them for the interface to draw
    // them like the rest.
    EXPECT_EQ(first->gameObject().layer(), engine::LayerMask::NameToLayer("UI"));

    // 5 of 5: receive, green frame.
    EXPECT_TRUE(Shown(first->btnReceive.Get()));
    EXPECT_FALSE(Shown(first->btnGo.Get()));
    EXPECT_FALSE(Shown(first->btnDelete.Get()));
    EXPECT_EQ(first->rewardFrame(), Frame_::Green);
    EXPECT_EQ(first->rewardIcon->imgBackground->color, kReceiveFrame);
    EXPECT_EQ(first->progressText->text, "5/5");
    EXPECT_FLOAT_EQ(first->progressBar->fillAmount(), 1.0f);
    EXPECT_EQ(first->missionText->text, "Desc1 5");
    EXPECT_EQ(first->missionTypeText->text, "Stage 5");
    EXPECT_EQ(first->missionTypeText->color, kStageColour);
    EXPECT_TRUE(Shown(first->openPanel.Get()));
    EXPECT_FALSE(Shown(first->closedPanel.Get()));

    // 4 of 5: go and give up, blue frame.
    EXPECT_FALSE(Shown(second->btnReceive.Get()));
    EXPECT_TRUE(Shown(second->btnGo.Get()));
    EXPECT_TRUE(Shown(second->btnDelete.Get()));
    EXPECT_EQ(second->rewardFrame(), Frame_::Blue);
    EXPECT_EQ(second->rewardIcon->imgBackground->color, kNormalFrame);
    EXPECT_EQ(second->progressText->text, "4/5");
    // 4 / 5 = 0.8, the same figures as in the text beside the bar.
    EXPECT_FLOAT_EQ(second->progressBar->fillAmount(), 0.8f);
    EXPECT_EQ(second->missionTypeText->color, kMultiColour);

    ASSERT_TRUE(first->cachedItem().has_value());
    EXPECT_EQ(first->cachedItem()->itemtype(), proto::ITEM_TYPE_COIN);
    EXPECT_FALSE(fourth->cachedItem().has_value());
    EXPECT_EQ(fourth->missionTypeText->color, kCommonColour);
    EXPECT_TRUE(Shown(&first->rewardIcon->imgIcon->gameObject()) && first->rewardIcon->imgIcon->enabled());
    // The missing reward is seen in two places: the row keeps no item, and the icon's image is
    // switched off instead of showing a leftover picture.
    EXPECT_FALSE(fourth->rewardIcon->imgIcon->enabled()) << "no rewardData: the icon stays empty";

    // No highest stage: no page views.
    EXPECT_TRUE(analytics.events.empty());
}

// Twelve rows of 140 make 1680, far more than the viewport of 700, so five views are enough at the
// top and the sixth row has none.
TEST_F(PopupMissionTest, OnlyTheVisibleRowsGetViews) {
    std::vector<proto::MissionData> missions;
    for (int i = 1; i <= 12; ++i) missions.push_back(Mission(i, 0, 3));
    PopupMission* popup = OpenWith(missions);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->scroller->ActiveCells().size(), 5u);
    EXPECT_EQ(popup->RowOf(5), nullptr);
    // 140 * 7 = 980 puts index 7 at the top edge. Index 8 then shows mission 9, because the ids
    // start at 1, and its text has to be that of the new mission and not of a row shown earlier.
    popup->scroller->SetScrollPosition(140.0f * 7);
    ASSERT_NE(popup->RowOf(8), nullptr);
    EXPECT_EQ(popup->RowOf(8)->targetMissionId(), 9);
    EXPECT_EQ(popup->RowOf(8)->missionText->text, "Desc9 3");
    EXPECT_EQ(popup->RowOf(0), nullptr);
}

// The mission is already complete at 2 of 2, so once the row opens it goes straight to the receive
// button. Until then neither its text nor its reward may show.
TEST_F(PopupMissionTest, ALockedRowCountsDownAndOpensAtTheFirstTickAfterItsTime) {
    proto::MissionData locked = Mission(7, 2, 2);
    locked.set_enabledat(ClockText(Now() + std::chrono::minutes(90)));
    PopupMission* popup = OpenWith({locked});
    ASSERT_NE(popup, nullptr);
    NormalMissionSlotView* row = popup->RowOf(0);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->enableAt().has_value());
    EXPECT_TRUE(Shown(row->closedPanel.Get()));
    EXPECT_FALSE(Shown(row->openPanel.Get()));
    EXPECT_FALSE(Shown(row->btnReceive.Get()));
    EXPECT_FALSE(Shown(row->btnGo.Get()));
    EXPECT_EQ(row->missionText->text, "");
    EXPECT_FALSE(row->rewardFrame().has_value());
    const std::string first = row->remainTimeText->text;
    // Two values are allowed because the time sent to the popup is cut to whole seconds and frames
    // run before the row is read.
    EXPECT_TRUE(first == "01:30:00" || first == "01:29:59") << first;
    // The row joins the popup's ticker while it is locked. It has to leave again on opening, or it
    // would go on being called with nothing left to count.
    EXPECT_EQ(popup->TimerCallbackCount(), 1u);

    // Ticks once a second on the popup's ticker.
    ASSERT_TRUE(FramesUntil([&] { return row->remainTimeText->text != first; }, 12));
    const std::string second = row->remainTimeText->text;
    ASSERT_TRUE(FramesUntil([&] { return row->remainTimeText->text != second; }, 12));
    EXPECT_NE(row->remainTimeText->text, second);

    // Close to the time: it opens at the first tick past it, never before.
    clock.shiftSeconds = 90 * 60 - 3.5;
    // The clock was moved on by 5400 - 3.5 = 5396.5 s, so less than 3.5 s of the lock remain. The
    // 80 frames below last 8 s, enough for the opening and its animations.
    bool openedEarly = false;
    ASSERT_TRUE(FramesUntil(
        [&] {
            // Sampled on each check of the condition, so a row that opened too soon is caught even
            // though the wait goes on. Reaching the exact time is still too early: the row opens
            // when the time has passed.
            if (Shown(row->openPanel.Get()) && !Shown(row->closedPanel.Get()) && Now() <= *row->enableAt())
                openedEarly = true;
            return row->isRunning() && Shown(row->btnReceive.Get());
        },
        80));
    EXPECT_FALSE(openedEarly);
    EXPECT_GT(Now(), *row->enableAt());
    EXPECT_EQ(popup->TimerCallbackCount(), 0u) << "the opened row leaves the ticker";
    EXPECT_TRUE(row->openPanelAnim->IsPlaying("In"));
    EXPECT_TRUE(row->closedPanelAnim->IsPlaying("Out"));
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_EQ(sounds.Keys().back(), "SOUND_LOBBY.Mission_Fade");
    EXPECT_EQ(row->rewardFrame(), Frame_::Green);
    EXPECT_EQ(row->missionText->text, "Desc7 2");
}

// Follows one receipt from the click to the next mission in the row. The order checked is the
// request, the back key held off, the wallet and the item, the box, and the new mission once that
// box is closed.
TEST_F(PopupMissionTest, ReceivingAppliesTheWalletAndRewardShowsTheBoxAndTakesTheNextMission) {
    // A highest stage is needed for the page views to be recorded. Without one, as in the first
    // test, opening the list records nothing.
    auto stage = std::make_shared<SingleGameInfo::StageData>();
    stage->mainIndex = 3;
    my->singleGameInfo.highestStage = stage;
    PopupMission* popup = OpenWith({Mission(1, 5, 5)});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"achievement 0 2 en:Desc1 5", "flush"}));
    // Drops the records of the opening, so the comparison after the answer sees just those of the
    // receipt.
    analytics.events.clear();
    NormalMissionSlotView* row = popup->RowOf(0);
    ASSERT_NE(row, nullptr);
    Frame(10);  // past the stack's back-key guard
    ASSERT_TRUE(row->btnReceive->Click());
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_EQ(sounds.Keys().back(), "SOUND_COMMON.SFX_Button_Pay_Success01");
    const auto asked = SentOf<proto::ReceiveMissionRewardReq>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].missionid(), 1);
    EXPECT_TRUE(server.Requests().back().blocking);
    EXPECT_TRUE(popup->IsIndicatorShown());
    // The stack reports the key as handled, yet the popup has to stay. Closing now would lose the
    // answer to a request already sent.
    EXPECT_TRUE(stack->OnBackButtonClicked());
    Frame();
    EXPECT_EQ(Active<PopupMission>(), popup) << "the back key waits for the answer";

    proto::ReceiveMissionRewardRes res;
    res.mutable_propertydata()->set_coins(150);
    // This is a decoy: if the old field were read, diamonds would rise to 99, and they are checked
    // below to be still 0.
    res.mutable_reward()->set_itemtype(proto::ITEM_TYPE_DIAMOND);  // not read
    res.mutable_reward()->set_quantity(99);
    auto& reward = *res.mutable_rewarddata();
    reward.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    reward.set_itemid(proto::ITEM_CODE_SHELL);
    reward.set_quantity(3);
    proto::MissionData next = Mission(11, 0, 4);
    next.set_enabledat(ClockText(Now() + std::chrono::hours(1)));
    *res.mutable_mission() = next;
    Answer(FakeGameServer::Reply::Of(res));
    EXPECT_FALSE(popup->IsIndicatorShown());
    // The three balances come from different places: the coins from the answer's wallet, the items
    // from `rewarddata`, and the diamonds from nowhere.
    EXPECT_EQ(my->coins.Value(), 150);
    EXPECT_EQ(my->GetItemQuantity(proto::ITEM_CODE_SHELL), 3);
    EXPECT_EQ(my->diamonds.Value(), 0);
    // The row's own (coin) reward is what the record names.
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"property 1 8 50 150 en:Desc11 4", "achievement 0 0 en:Desc11 4", "flush"}));

    Frame();
    PopupMsgBox* box = Active<PopupMsgBox>();
    ASSERT_NE(box, nullptr);
    // The data is applied at once but the row waits, so the player still sees the finished mission
    // behind the box.
    EXPECT_EQ(row->targetMissionId(), 1) << "the row changes when the box closes";
    Frame(10);
    ASSERT_TRUE(box->okButton->Click());
    ASSERT_TRUE(FramesUntil([&] { return row->targetMissionId() == 11; }, 10));
    // The popup's list has to change along with the row; a row rebuilt by scrolling would
    // otherwise bring back the old mission.
    EXPECT_EQ(popup->normalMissionList()[0].MissionId, 11);
    EXPECT_TRUE(Shown(row->closedPanel.Get())) << "the new mission is locked";
    EXPECT_TRUE(row->openPanelAnim->IsPlaying("Out"));
    EXPECT_TRUE(row->closedPanelAnim->IsPlaying("In"));
    // The new mission is locked for an hour, so the same row now joins the ticker.
    EXPECT_EQ(popup->TimerCallbackCount(), 1u);
}

// 98 held plus 2 makes 100, which is past the limit. The whole reward is dropped, not cut down to
// what would fit, and the box is shown all the same.
TEST_F(PopupMissionTest, ARewardPastTheInventoryLimitOrAnAnswerWithoutWalletChangesNothingLocally) {
    proto::ItemData held;
    held.set_itemid(proto::ITEM_CODE_SHELL);
    held.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    held.set_quantity(98);
    my->AddItem(proto::ITEM_CODE_SHELL, held);
    PopupMission* popup = OpenWith({Mission(1, 5, 5)});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->RowOf(0)->btnReceive->Click());
    proto::ReceiveMissionRewardRes res;
    auto& reward = *res.mutable_rewarddata();
    reward.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    reward.set_itemid(proto::ITEM_CODE_SHELL);
    reward.set_quantity(2);
    *res.mutable_mission() = Mission(2, 0, 1);
    Answer(FakeGameServer::Reply::Of(res));
    EXPECT_EQ(my->GetItemQuantity(proto::ITEM_CODE_SHELL), 98);
    EXPECT_EQ(my->coins.Value(), 100) << "no wallet in the answer: the wallet stays";
    Frame();
    EXPECT_NE(Active<PopupMsgBox>(), nullptr);
}

// Runs once with a refusal and once with no answer, which must end alike: an error box, the old
// mission in its row and the indicator gone.
TEST_F(PopupMissionTest, ARefusedOrMissingReceiveAnswerShowsItsErrorAndChangesNothing) {
    for (const bool answered : {true, false}) {
        PopupMission* popup = OpenWith({Mission(1, 5, 5)});
        ASSERT_NE(popup, nullptr);
        NormalMissionSlotView* row = popup->RowOf(0);
        ASSERT_TRUE(row->btnReceive->Click());
        proto::ReceiveMissionRewardRes refused;
        refused.set_error(proto::INVALID_MISSION_DATA);
        // A refusal that carries a wallet must not have it applied, so the balance staying at 100
        // proves that the error is checked first.
        refused.mutable_propertydata()->set_coins(999);
        Answer(answered ? FakeGameServer::Reply::Of(refused) : FakeGameServer::Reply::None());
        Frame();
        EXPECT_NE(Active<PopupMsgErrorBox>(), nullptr) << answered;
        EXPECT_EQ(Active<PopupMsgBox>(), nullptr) << "no reward box";
        EXPECT_EQ(my->coins.Value(), 100);
        EXPECT_EQ(row->targetMissionId(), 1);
        EXPECT_FALSE(popup->IsIndicatorShown());
        // The second pass opens a popup of its own, so the error box and this popup are closed and
        // given a few frames to go.
        stack->CloseAllPopups();
        Frame(3);
    }
}

// The wallet of the answer already holds a coin reward: it is not added
// again; an answer without a wallet adds it.
TEST_F(PopupMissionTest, ACoinRewardCountsOnceWhetherOrNotTheAnswerCarriesTheWallet) {
    for (const bool withWallet : {true, false}) {
        // Put back for the second pass, because the player data outlives the popup and would
        // already hold 150.
        my->coins.SetValue(100);
        PopupMission* popup = OpenWith({Mission(1, 5, 5)});
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->RowOf(0)->btnReceive->Click());
        proto::ReceiveMissionRewardRes res;
        if (withWallet) res.mutable_propertydata()->set_coins(150);
        res.mutable_rewarddata()->set_itemtype(proto::ITEM_TYPE_COIN);
        res.mutable_rewarddata()->set_quantity(50);
        *res.mutable_mission() = Mission(2, 0, 1);
        Answer(FakeGameServer::Reply::Of(res));
        // Both ways give 150. With the wallet the balance is simply set, and without it 100 + 50
        // are added; doing both would give 200.
        EXPECT_EQ(my->coins.Value(), 150) << withWallet;
        stack->CloseAllPopups();
        Frame(3);
    }
}

// Goes through a cancelled, a refused and an accepted attempt on the same row. It uses the second
// row, so that an update written to the wrong index would show.
TEST_F(PopupMissionTest, GivingUpAsksFirstAndAFailedAnswerLeavesTheRow) {
    PopupMission* popup = OpenWith({Mission(1, 5, 5), Mission(2, 1, 5)});
    ASSERT_NE(popup, nullptr);
    NormalMissionSlotView* row = popup->RowOf(1);
    ASSERT_NE(row, nullptr);
    Frame(10);
    ASSERT_TRUE(row->btnDelete->Click());
    Frame();
    PopupMsgBox* confirm = Active<PopupMsgBox>();
    ASSERT_NE(confirm, nullptr);
    // One second of frames, to get past the time in which the stack holds back input after a popup
    // opens.
    Frame(10);
    ASSERT_TRUE(confirm->cancelButton->Click());
    Frame(2);
    EXPECT_TRUE(SentOf<proto::ChangeMissionReq>().empty()) << "cancel sends nothing";

    ASSERT_TRUE(row->btnDelete->Click());
    ASSERT_TRUE(FramesUntil([&] { return Active<PopupMsgBox>() != nullptr; }, 5));
    Frame(10);
    ASSERT_TRUE(Active<PopupMsgBox>()->okButton->Click());
    // The request follows some frames after the confirmation, so the test waits for it to appear
    // and does not expect it at once.
    ASSERT_TRUE(FramesUntil([&] { return !SentOf<proto::ChangeMissionReq>().empty(); }, 5));
    EXPECT_EQ(SentOf<proto::ChangeMissionReq>()[0].missionid(), 2);
    proto::ChangeMissionRes refused;
    refused.set_error(proto::INVALID_MISSION_DATA);
    Answer(FakeGameServer::Reply::Of(refused));
    Frame();
    ASSERT_NE(Active<PopupMsgErrorBox>(), nullptr);
    // A refusal has to leave both the row and the popup's list on mission 2, so that the mission
    // can be given up again later.
    EXPECT_EQ(row->targetMissionId(), 2);
    EXPECT_EQ(popup->normalMissionList()[1].MissionId, 2);
    Frame(10);
    ASSERT_TRUE(Active<PopupMsgErrorBox>()->okButton->Click());
    Frame(2);
    EXPECT_EQ(Active<PopupMission>(), popup) << "the popup stays";

    // Accepted: the answer's mission takes the row at once.
    ASSERT_TRUE(row->btnDelete->Click());
    ASSERT_TRUE(FramesUntil([&] { return Active<PopupMsgBox>() != nullptr; }, 5));
    Frame(10);
    ASSERT_TRUE(Active<PopupMsgBox>()->okButton->Click());
    // The refused request is still in the server's record, so the second attempt makes it two.
    ASSERT_TRUE(FramesUntil([&] { return SentOf<proto::ChangeMissionReq>().size() == 2; }, 5));
    proto::ChangeMissionRes changed;
    *changed.mutable_mission() = Mission(21, 0, 8, 2);
    Answer(FakeGameServer::Reply::Of(changed));
    // Unlike a received reward, there is no box to wait for: the row and the list hold the new
    // mission as soon as the answer is in.
    EXPECT_EQ(row->targetMissionId(), 21);
    EXPECT_EQ(popup->normalMissionList()[1].MissionId, 21);
    EXPECT_EQ(row->progressText->text, "0/8");
    EXPECT_TRUE(row->closedPanelAnim->IsPlaying("In"));
}

// One row of the table below: a shortcut, whether the missions popup closes for it, and what is
// open afterwards.
struct ShortcutCase {
    EMissionShortcut shortcut;
    bool closes;
    const char* opens;  // popup opened after, or null
    // Found by gtest through the argument's type, so a failing case is printed by its shortcut and
    // outcome and not as raw bytes.
    friend void PrintTo(const ShortcutCase& row, std::ostream* os) {
        *os << "shortcut " << static_cast<int>(row.shortcut) << (row.closes ? ", closes" : "") << ", opens "
            << (row.opens ? row.opens : "nothing");
    }
};

// The parameter interface is joined to the same fixture, so these cases open the popup exactly as
// the plain tests do.
class PopupMissionShortcutTest : public MissionFixture, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(PopupMissionShortcutTest, TheGoButtonFollowsTheShortcut) {
    const ShortcutCase c = GetParam();
    // No progress out of 3 keeps the go button on the row; a finished mission would show the
    // receive button in its place.
    PopupMission* popup = OpenWith({Mission(1, 0, 3, 0, static_cast<std::int32_t>(c.shortcut))});
    ASSERT_NE(popup, nullptr);
    Frame(10);
    ASSERT_TRUE(popup->RowOf(0)->btnGo->Click());
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_EQ(sounds.played.back(), (RecordingSounds::Played{"SOUND_COMMON.Click_1", SOUND_DATA_TYPE::Effect,
                                                             SOUND_PLAY_TYPE::Once}));
    Frame(3);
    // Compares the closed state with the table in both directions, so a popup that closes when it
    // should stay fails as well.
    EXPECT_EQ(Active<PopupMission>() == nullptr, c.closes);
    if (c.opens) {
        EXPECT_NE(stack->GetActivePopup(c.opens), nullptr) << c.opens;
    }
    switch (c.shortcut) {
        case EMissionShortcut::Multi: EXPECT_EQ(scenes.moves, std::vector<SCENE_TYPE>{SCENE_TYPE::PuxmMainScene}); break;
        case EMissionShortcut::Shop: EXPECT_EQ(shops.Pages(), std::vector<std::string>{"bar 1"}); break;
        case EMissionShortcut::Settings: EXPECT_EQ(options, 1); break;
        case EMissionShortcut::Friends: {
            // The badges may be refreshed only after the friends popup has closed, since what is
            // done in there can change them. The list is therefore empty here and has one entry
            // after the exit button.
            EXPECT_TRUE(badges.empty());
            Frame(10);
            ASSERT_TRUE(Active<mission_screens::PopupFriend>()->exitButton->Click());
            Frame(2);
            ASSERT_EQ(badges.size(), 1u);
            // Compared as an ordered list, so changing the order of the three types fails just
            // like leaving one out.
            EXPECT_EQ(badges[0], (std::vector<proto::NotificationType>{proto::NOTIFICATION_TYPE_FRIENDS,
                                                                       proto::NOTIFICATION_TYPE_MISSION,
                                                                       proto::NOTIFICATION_TYPE_MAILBOX}));
            break;
        }
        default: break;
    }
    // The checks that follow make sure that one shortcut does not also set off another's action.
    if (c.shortcut != EMissionShortcut::Multi) {
        EXPECT_TRUE(scenes.moves.empty());
    }
    if (c.shortcut != EMissionShortcut::Shop) {
        EXPECT_TRUE(shops.opened.empty());
    }
}

// `Multi` is the one case that leaves the popup open, as it moves to another scene. Cases without
// a popup name are checked by their effect on the scenes, the shops or the options, or by the
// closing alone.
INSTANTIATE_TEST_SUITE_P(Table, PopupMissionShortcutTest,
                         ::testing::Values(ShortcutCase{EMissionShortcut::WorldMap, true, nullptr},
                                           ShortcutCase{EMissionShortcut::Multi, false, nullptr},
                                           ShortcutCase{EMissionShortcut::Scount, true, "ScoutPopup"},
                                           ShortcutCase{EMissionShortcut::Character, true, "BuddyPopup"},
                                           ShortcutCase{EMissionShortcut::Shop, true, nullptr},
                                           ShortcutCase{EMissionShortcut::Settings, true, nullptr},
                                           ShortcutCase{EMissionShortcut::Friends, true, "PopupFriend"}));

// Shortcut 0 leads nowhere and shows the mission's hint instead. Its text keeps the placeholder,
// as a hint has no number to fill in.
TEST_F(PopupMissionTest, ATooltipShortcutShowsTheHintAndTheNextTouchHidesIt) {
    proto::MissionData m = Mission(1, 0, 3, 0, 0);
    m.set_tooltipmessage("Tip1");
    PopupMission* popup = OpenWith({m});
    ASSERT_NE(popup, nullptr);
    NormalMissionSlotView* row = popup->RowOf(0);
    ASSERT_TRUE(row->btnGo->Click());
    EXPECT_TRUE(Shown(row->tooltip.Get()));
    EXPECT_EQ(row->tooltipText->text, "Tip1 {0}");
    // Frames without a touch must not hide the hint, which shows that it is the touch that does so
    // and not time passing.
    Frame(2);
    EXPECT_TRUE(Shown(row->tooltip.Get()));
    // The touch need not hit the tooltip or the button; a press elsewhere on the screen is enough.
    // It takes effect in the next frame.
    engine().input().InjectPointer({engine::PointerPhase::Down, 0, 10, 10});
    Frame();
    EXPECT_FALSE(Shown(row->tooltip.Get()));
    EXPECT_EQ(Active<PopupMission>(), popup);
}

// The flag makes the fixture drop the continuation, as if the contents were not there yet. The
// popup may close and open the next screen only from that continuation, so here it stays.
TEST_F(PopupMissionTest, ACharacterShortcutWaitsForTheCharacterContents) {
    charactersAvailable = false;
    PopupMission* popup = OpenWith({Mission(1, 0, 3, 0, 4)});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->RowOf(0)->btnGo->Click());
    Frame(3);
    EXPECT_EQ(Active<PopupMission>(), popup);
    EXPECT_EQ(Active<mission_screens::BuddyPopup>(), nullptr);
}

// The refused list carries a mission, and the list staying empty shows that nothing is read from
// an answer with an error. A missing answer has to end the same way.
TEST_F(PopupMissionTest, AFailedListShowsItsErrorAndLeavesTheListEmpty) {
    for (const bool answered : {true, false}) {
        PopupMission* popup = Open();
        ASSERT_NE(popup, nullptr);
        Answer(answered ? List({Mission(1, 0, 1)}, proto::INVALID_MISSION_DATA) : FakeGameServer::Reply::None());
        Frame();
        PopupMsgErrorBox* box = Active<PopupMsgErrorBox>();
        ASSERT_NE(box, nullptr) << answered;
        EXPECT_TRUE(popup->normalMissionList().empty());
        EXPECT_EQ(popup->scroller->NumberOfCells(), 0);
        EXPECT_FALSE(popup->IsIndicatorShown());
        Frame(10);
        ASSERT_TRUE(box->okButton->Click());
        Frame(2);
        // A failed list closes just the error box. This differs from a re-login, where closing the
        // box takes the popup along.
        EXPECT_EQ(Active<PopupMission>(), popup) << "the popup stays";
        stack->CloseAllPopups();
        Frame(3);
    }
}

// Covers a re-login on both sides of the list's arrival. It matters while the request is open,
// because the popup has nothing to show without the answer.
TEST_F(PopupMissionTest, AReloginBeforeTheListArrivesShowsTheNetworkErrorWhoseCloseClosesThePopup) {
    PopupMission* popup = Open();
    ASSERT_NE(popup, nullptr);
    connection.relogin.SetValue(true);
    Frame();
    ASSERT_NE(Active<PopupMsgErrorBox>(), nullptr);
    Frame(10);
    ASSERT_TRUE(Active<PopupMsgErrorBox>()->okButton->Click());
    ASSERT_TRUE(FramesUntil([&] { return closedWith.has_value(); }, 5));
    EXPECT_EQ(closedWith, POPUP_RESULT_ID::FORCE);
    EXPECT_EQ(Active<PopupMission>(), nullptr);
    // Closing has to give up the missions location as well, or the player would still count as
    // being there.
    EXPECT_NE(my->Location().Value(), proto::MISSION);

    // Once the list is in, a re-login changes nothing.
    connection.relogin.SetValue(false);
    // The closed popup's list answer arrives late and is dropped.
    ASSERT_TRUE(server.AnswerNextWith(List({Mission(9, 0, 1)})));
    // The first popup's request was still waiting, so it had to be answered before the next
    // opening. Otherwise `OpenWith` would give its list to the old request and the new popup would
    // get none.
    Frame(3);
    EXPECT_EQ(Active<PopupMsgErrorBox>(), nullptr);
    popup = OpenWith({Mission(1, 0, 1)});
    ASSERT_NE(popup, nullptr);
    // The value went back to false before, so this is a real change and the popup would notice it
    // if it were still listening.
    connection.relogin.SetValue(true);
    Frame();
    EXPECT_EQ(Active<PopupMsgErrorBox>(), nullptr);
}

// With no bar to ask, the shortcut has nothing to open the shop with. The failure has to be logged
// and must not pass unseen.
TEST_F(PopupMissionTest, TheShopShortcutWithoutANavigationBarLogsTheError) {
    shops.barShown = false;
    PopupMission* popup = OpenWith({Mission(1, 0, 3, 0, static_cast<std::int32_t>(EMissionShortcut::Shop))});
    ASSERT_NE(popup, nullptr);
    Frame(10);
    // Empties the log first, so that the entry found below belongs to this click.
    engine::Debug::Clear();
    ASSERT_TRUE(popup->RowOf(0)->btnGo->Click());
    Frame(3);
    EXPECT_TRUE(shops.opened.empty());
    bool logged = false;
    for (const auto& entry : engine::Debug::Entries()) {
        logged |= entry.kind == engine::LogKind::Error && entry.text == "PopupMission: no navigation bar for the shop";
    }
    EXPECT_TRUE(logged);
}

TEST_F(PopupMissionTest, AMissingRequiredHookIsLoggedByName) {
    // Registers the popup anew with the usual setup and then replaces the complete services by a
    // set that lacks two hooks.
    RegisterPopup<PopupMission>({"exit"}, [this](PopupMission& popup) {
        SetUpPopup(popup);
        PopupMission::Services s = Services();
        s.pressOption = nullptr;
        s.server = nullptr;
        popup.SetServices(std::move(s));
    });
    engine::Debug::Clear();
    PopupMission* popup = Open();
    // Missing hooks must not keep the popup from opening; they are reported, and the work that
    // needs them is left out.
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> errors;
    for (const auto& entry : engine::Debug::Entries()) {
        if (entry.kind == engine::LogKind::Error && entry.text.find("PopupMission") != std::string::npos) {
            errors.push_back(entry.text);
        }
    }
    // The expected order is the popup's own order of checking, with the server first, and not the
    // order in which the test cleared them.
    EXPECT_EQ(errors, (std::vector<std::string>{"PopupMission: the hook server is not set",
                                                "PopupMission: the hook pressOption is not set"}));
    EXPECT_FALSE(popup->IsIndicatorShown()) << "no request without a server";
}

}  // namespace
}  // namespace tavor::test
