// The event world's progress panel: its icons, bars and remaining time from
// the event state, the collection of a main reward over the event requests,
// the detail of a reward not reached, the bonus popup's answer, the hint,
// and the set-up's waits (for the world, the answer and the admission
// record) that end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "world/event/ProgressPanelFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using RewardIconState = MainStarPieceRewardIconController::State;

// Shows the real progress panel through the UI manager and plays the servers around it: event
// state requests, admission lookups, reward collection and the bonus popup are all answered by the
// tests. The panel's set-up passes through waits for the world, the event state and the admission
// record, and it fills its icons and bars after the last of them. Most tests jump over this with
// ShowWith and then act on a filled panel, while the set-up test walks through the waits one by
// one. The last test needs no panel and checks a single reward item.
class AstrineEventProgressInfoTest : public ProgressPanelFixture {};

TEST_F(AstrineEventProgressInfoTest, IconsBarsAndTimeFollowTheEventState) {
    record = Record(6'310'000);  // 1 h 45 min 10 s ahead
    AstrineEventProgressInfo* panel = ShowWith(Info());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsInitializing());
    EXPECT_THAT(admissionIds, ElementsAre("AstrineEvent"));
    // 10 received, 30 reached, 50 not.
    EXPECT_THAT(States(), ElementsAre(RewardIconState::Checked, RewardIconState::On, RewardIconState::Off));
    const auto& icons = panel->RewardIcons();
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0]->_countForReward->text, "10");
    EXPECT_EQ(icons[2]->_countForReward->text, "50");
    EXPECT_TRUE(icons[1]->_on->activeSelf());
    EXPECT_FALSE(icons[1]->_off->activeSelf());
    EXPECT_FALSE(icons[1]->_checked->activeSelf());
    // The origin is the pattern for the three icons and stays hidden itself.
    EXPECT_FALSE(panel->_rewardIconOrigin->gameObject().activeSelf());
    ASSERT_EQ(icons[2]->RewardItems().size(), 1u);
    EXPECT_EQ(icons[2]->RewardItems()[0]->_count->text, "500");
    EXPECT_FALSE(icons[2]->_detail->enabled());

    // 30 of the last reward's 50, scaled so that only the last reward fills it.
    EXPECT_NEAR(panel->_progressMainStarPiece->fillAmount(), 0.582f, 1e-6f);
    EXPECT_TRUE(panel->_progressEffectBar->gameObject().activeSelf());
    // One fraction drives the bar and its effect: 30/50 = 0.6, and 0.6 × 0.97 = 0.582. The effect
    // bar's x is 0.582 × 400 = 232.8. The effect is scaled to 0.582 and shifted by -0.418 × 200 =
    // -83.6, which keeps the left edge of a 400 wide, centred image in place: -116.4 - 83.6 =
    // -200.
    EXPECT_NEAR(panel->_progressEffectBar->anchoredPosition.x, 0.582f * 400, 1e-3f);
    EXPECT_NEAR(panel->_progressEffect->transform().localScale.x, 0.582f, 1e-6f);
    EXPECT_NEAR(panel->_progressEffect->anchoredPosition.x, (0.582f - 1) * 200, 1e-3f);
    // The bonus bar has no such scaling: 3 pieces of the 5 for the current bonus reward give 0.6.
    EXPECT_NEAR(panel->_progressBonusStarPiece->fillAmount(), 0.6f, 1e-6f);

    // The time shows from one second after the panel was filled.
    EXPECT_TRUE(panel->_eventRemainings->enabled());
    EXPECT_EQ(panel->_eventRemainings->text, "");
    // Thirty frames are half a second and the 31 after them pass the full second (61/60 s). The
    // text then still reads the whole 01:45:10, because the frames do not move the server clock.
    Frames(30);
    EXPECT_EQ(panel->_eventRemainings->text, "");
    Frames(31);
    EXPECT_EQ(panel->_eventRemainings->text, "Time remaining 01:45:10");

    // Shown again: a fresh start and a fresh ask; at the last reward's count
    // the bar is full and its effect hidden.
    manager->HideUI<AstrineEventProgressInfo>();
    // Hiding drops the icons, so pointers taken from RewardIcons() must not be used past this
    // point.
    EXPECT_TRUE(States().empty());
    proto::RichEventInfoRes full = Info();
    full.set_currentusermainstarpiece(50);
    ShowWith(full);
    EXPECT_EQ(infoAsks.size(), 2u);
    EXPECT_THAT(States(), ElementsAre(RewardIconState::Checked, RewardIconState::On, RewardIconState::On));
    // At 50 of 50 the fill is exactly 1, so the 0.97 scale is not applied to a completed bar.
    EXPECT_EQ(panel->_progressMainStarPiece->fillAmount(), 1.0f);
    EXPECT_FALSE(panel->_progressEffectBar->gameObject().activeSelf());
}

TEST_F(AstrineEventProgressInfoTest, RemainingTimeIsCountedToTheFinishOnTheServerClock) {
    const ServerTime at = ServerTimeFromEpochMilliseconds(kPanelNowMs);
    struct Row {
        std::optional<ServerTime> now;
        std::int64_t finishAtMs;
        const char* text;
    };
    // The rows pin the format and its limits. Hours do not roll over into days (360,000 s reads
    // 100:00:00), and part seconds are cut off, so 1 ms ahead reads 00:00:00. At the finish
    // itself, after it or without a server clock the text is empty.
    const Row rows[] = {
        {at, kPanelNowMs + 6'310'000, "Time remaining 01:45:10"},
        {at, kPanelNowMs + 3'599'000, "Time remaining 00:59:59"},
        {at, kPanelNowMs + 360'000'000, "Time remaining 100:00:00"},
        {at, kPanelNowMs + 1, "Time remaining 00:00:00"},
        {at, kPanelNowMs, ""},
        {at, kPanelNowMs - 1000, ""},
        {std::nullopt, kPanelNowMs + 6'310'000, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AstrineEventProgressInfo::RemainingTimeText(row.now, row.finishAtMs), row.text)
            << "finish " << row.finishAtMs - kPanelNowMs << " ms ahead";
    }
}

TEST_F(AstrineEventProgressInfoTest, CollectingAReachedRewardShowsItCheckedAfterItsPopup) {
    AstrineEventProgressInfo* panel = ShowWith(Info());
    ASSERT_NE(panel, nullptr);
    // Index 1 is the reward at 30 pieces, the one that is reached but not collected. The raw
    // pointer holds while the panel stays shown.
    MainStarPieceRewardIconController* icon = panel->RewardIcons()[1].Get();
    ASSERT_EQ(icon->state(), RewardIconState::On);

    // Refused: the invalid-response code, and the reward stays to collect.
    ASSERT_TRUE(icon->_button->Click());
    proto::ReceiveStarPieceRewardRes refused;
    refused.set_error(proto::RICH_EVENT_INVALID_RESULT);
    // The player sees the general invalid-response code, not the event's own error code that the
    // server sent.
    ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Of(refused)));
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::INVALID_RESPONSE);
    // Half a second is longer than the delay before a collected reward turns checked, so a late
    // change after the refusal would show up here.
    Frames(30);
    EXPECT_EQ(icon->state(), RewardIconState::On);

    ASSERT_TRUE(icon->_button->Click());
    const auto sent = server.Requests().back();
    const auto request = sent.As<proto::ReceiveStarPieceRewardReq>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->richeventid(), "AstrineEvent");
    EXPECT_EQ(request->starpiecetype(), 0);
    // The reward is named to the server by its condition, here 30, and not by its place in the
    // list.
    EXPECT_EQ(request->rewardcondition(), 30);
    EXPECT_TRUE(sent.blocking);
    ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Of(proto::ReceiveStarPieceRewardRes())));
    ASSERT_EQ(rewardPopups.size(), 1u);
    ASSERT_EQ(rewardPopups[0].size(), 1u);
    EXPECT_EQ(rewardPopups[0][0].Amount, 300);
    // The answer has arrived, but the sound waits for the popup to close, as does the change to
    // the checked state.
    EXPECT_TRUE(sounds.played.empty());

    closeRewardPopup();
    EXPECT_EQ(myInfo.coins.Value(), 300);
    EXPECT_THAT(sounds.played, ElementsAre(RecordingSounds::Played{"SOUND_EVENT_COMMON.Event_Reward_Check",
                                                                    SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}));
    EXPECT_EQ(icon->state(), RewardIconState::On);
    // Nineteen frames are too few and 21 (0.35 s) are enough, so the change falls between them.
    // The delay counts from the popup's close, not from the server's answer.
    Frames(19);  // 0.317 s
    EXPECT_EQ(icon->state(), RewardIconState::On);
    Frames(2);
    EXPECT_EQ(icon->state(), RewardIconState::Checked);
    EXPECT_TRUE(icon->_checked->activeSelf());
    EXPECT_FALSE(icon->_on->activeSelf());

    // Collected: a further tap sends nothing.
    const std::size_t before = server.Requests().size();
    // The result of Click is left unchecked, because the rule is that no request goes out, whether
    // or not the button reacts.
    icon->_button->Click();
    EXPECT_EQ(server.Requests().size(), before);
}

TEST_F(AstrineEventProgressInfoTest, ARewardNotReachedOpensItsDetailUntilTheBlockerIsTapped) {
    AstrineEventProgressInfo* panel = ShowWith(Info());
    ASSERT_NE(panel, nullptr);
    MainStarPieceRewardIconController* icon = panel->RewardIcons()[2].Get();
    ASSERT_EQ(icon->state(), RewardIconState::Off);
    EXPECT_EQ(icon->_detail->sortingOrder, 71);
    // The blocker belongs to the root canvas rather than to the icon, so opening a detail has to
    // switch it on there.
    engine::GameObject* blocker = manager->RootCanvas()->_blocker.Get();
    ASSERT_NE(blocker, nullptr);
    EXPECT_FALSE(blocker->activeSelf());

    ASSERT_TRUE(icon->_button->Click());
    EXPECT_TRUE(icon->IsDetailOpen());
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_TRUE(icon->_openDetailAnimation->isPlaying());
    // The animation is already playing while the detail is still disabled; it becomes visible
    // within the next ten frames.
    EXPECT_FALSE(icon->_detail->enabled());
    Frames(10);  // 0.167 s
    EXPECT_TRUE(icon->_detail->enabled());
    EXPECT_TRUE(icon->RewardItems()[0]->_tween->enabled()) << "the item pops in";
    EXPECT_TRUE(server.Requests().empty());

    // Closing takes effect at once: the detail, the blocker and the animation are all off without
    // another frame.
    manager->RootCanvas()->OnClickBlocker();
    EXPECT_FALSE(icon->IsDetailOpen());
    EXPECT_FALSE(icon->_detail->enabled());
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(icon->_openDetailAnimation->isPlaying());
}

TEST_F(AstrineEventProgressInfoTest, TheBonusPopupsAnswerMovesTheBonusBarAndTheHintNamesTheWorld) {
    AstrineEventProgressInfo* panel = ShowWith(Info());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->_bonusRewardButton->Click());
    ASSERT_EQ(bonusOpened.size(), 1u);
    // The popup gets the count with two neighbouring rewards: the current one at 5 pieces and the
    // next at 8.
    EXPECT_EQ(bonusOpened[0].CurrentBonusPieceCount, 3);
    EXPECT_EQ(bonusOpened[0].CurrentReward.rewardcondition(), 5);
    EXPECT_EQ(bonusOpened[0].NextReward.rewardcondition(), 8);
    // A null answer means that nothing was paid, so the panel keeps its state and the bar stays at
    // 3/5.
    closeBonus(nullptr);  // closed without a payment
    EXPECT_NEAR(panel->_progressBonusStarPiece->fillAmount(), 0.6f, 1e-6f);

    ASSERT_TRUE(panel->_bonusRewardButton->Click());
    // This answer carries bonus fields and no main rewards. The panel must therefore take over the
    // bonus part alone, since replacing its whole state would lose the three main rewards. The
    // first bonus reward is now the current one, so the bar shows 2/8 = 0.25.
    proto::RichEventInfoRes paid;
    paid.set_currentuserbonusstarpiece(2);
    paid.add_bonusstarpiecerewardlist()->set_rewardcondition(8);
    paid.add_bonusstarpiecerewardlist()->set_rewardcondition(12);
    closeBonus(&paid);
    EXPECT_NEAR(panel->_progressBonusStarPiece->fillAmount(), 0.25f, 1e-6f);
    ASSERT_TRUE(panel->EventInfo());
    EXPECT_EQ(panel->EventInfo()->bonusstarpiecerewardlist(1).rewardcondition(), 12);
    EXPECT_EQ(panel->EventInfo()->mainstarpiecerewardlist_size(), 3) << "the main rewards stay";

    ASSERT_TRUE(panel->_informationButton->Click());
    // With the world's id gone the second tap adds no hint, so two taps leave one entry. The
    // hint's key is the id followed by "_Hint".
    worldId.clear();
    panel->_informationButton->Click();
    EXPECT_THAT(hints, ElementsAre("AstrineEventWorld_Hint"));

    // Without bonus rewards there is nothing to fill or to open.
    manager->HideUI<AstrineEventProgressInfo>();
    proto::RichEventInfoRes noBonus = Info();
    // An empty bonus list leaves no condition to divide by, so the bar is set to 0. The button
    // refuses the click, and the count of 2 comes from the two openings above.
    noBonus.clear_bonusstarpiecerewardlist();
    ShowWith(noBonus);
    EXPECT_EQ(panel->_progressBonusStarPiece->fillAmount(), 0.0f);
    EXPECT_FALSE(panel->_bonusRewardButton->Click());
    EXPECT_EQ(bonusOpened.size(), 2u);
}

TEST_F(AstrineEventProgressInfoTest, TheSetUpWaitsForTheWorldAndEndsWithoutAnAdmissionRecord) {
    // While the world is not up the panel sends no request, however many frames pass; it asks
    // within two frames once the world appears.
    worldUp = false;
    manager->ShowUI<AstrineEventProgressInfo>();
    AstrineEventProgressInfo* panel = Panel();
    ASSERT_NE(panel, nullptr);
    Frames(3);
    EXPECT_TRUE(infoAsks.empty());
    worldUp = true;
    Frames(2);
    ASSERT_EQ(infoAsks.size(), 1u);

    // An answer of an earlier showing is dropped.
    manager->HideUI<AstrineEventProgressInfo>();
    manager->ShowUI<AstrineEventProgressInfo>();
    Frame();
    ASSERT_EQ(infoAsks.size(), 2u);
    // The panel is the same object in both showings, so the answer has to be matched to its
    // showing. Were it accepted, an admission lookup would follow and the panel would fill with
    // old state.
    infoAsks[0](Info());
    Frames(2);
    EXPECT_TRUE(admissionIds.empty());
    EXPECT_TRUE(panel->IsInitializing());

    // Another event's id: the lookup goes to the server and its answer lacks
    // the record; the panel fills without its time.
    infoAsks[1](Info("OtherEvent"));
    Frames(2);
    EXPECT_THAT(admissionIds, ElementsAre("OtherEvent"));
    EXPECT_TRUE(panel->IsInitializing());
    EXPECT_TRUE(States().empty());
    // Ending the request without a record must release the set-up, or the panel would stay in its
    // initializing state.
    admissionRequesting = false;
    Frames(2);
    EXPECT_FALSE(panel->IsInitializing());
    EXPECT_THAT(States(), ElementsAre(RewardIconState::Checked, RewardIconState::On, RewardIconState::Off));
    EXPECT_FALSE(panel->_eventRemainings->enabled());
    // Seventy frames pass the one-second mark at which the time would first appear.
    Frames(70);
    EXPECT_EQ(panel->_eventRemainings->text, "");
}

// This test has no fixture, so it resets the shared engine itself, before and after.
TEST(MainStarPieceRewardItemControllerTest, TheCountSetsItsBackgroundAndTheCodeItsPicture) {
    engine::Engine::ResetForTests();
    auto* root = engine::Engine::Instance().CreateObject("Item");
    auto* item = root->AddComponent<MainStarPieceRewardItemController>();
    item->_itemIcon = engine::GameObject::Create("Icon", &root->transform())->AddComponent<engine::Image>();
    item->_count = engine::GameObject::Create("Count", &root->transform())->AddComponent<engine::Text>();
    item->_countBg = engine::GameObject::Create("Bg", &root->transform())->AddComponent<engine::RectTransform>();
    item->_countBg->sizeDelta = {0, 30};
    // Pictures are found by sprite name, which has to equal the name of the item code.
    item->_itemSprites = {engine::Sprite::Create("ITEM_CODE_ONE_BLOCK_DEL"), engine::Sprite::Create("ITEM_CODE_SHELL")};
    item->Initialize(proto::ITEM_CODE_SHELL, 7);
    EXPECT_EQ(item->_count->text, "7");
    // The text's length sets the width alone; the height given above is kept.
    EXPECT_EQ(item->_countBg->sizeDelta.x, 24);
    EXPECT_EQ(item->_countBg->sizeDelta.y, 30);
    EXPECT_EQ(item->_itemIcon->sprite.name(), "ITEM_CODE_SHELL");
    item->Initialize(proto::ITEM_CODE_MONEY, 12);  // no picture of its own: the last stays
    EXPECT_EQ(item->_itemIcon->sprite.name(), "ITEM_CODE_SHELL");
    EXPECT_EQ(item->_countBg->sizeDelta.x, 30);

    struct Row {
        const char* text;
        float width;
    };
    // Width grows in steps with the characters: up to one gives 24, two 30, three 42, and five or
    // more stay at 60. The narrow space U+202F takes three bytes in UTF-8, yet its row has the
    // same width as the one with a comma.
    for (const Row& row : {Row{"", 24}, Row{"1", 24}, Row{"12", 30}, Row{"123", 42}, Row{"1,234", 60},
                           Row{"1\u202f234", 60}, Row{"123,456", 60}}) {
        EXPECT_EQ(MainStarPieceRewardItemController::CountBackgroundWidth(row.text), row.width) << row.text;
    }
    engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace tavor::test
