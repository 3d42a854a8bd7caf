// The challenge popup over fake exchanges: the list asked for whenever the
// state is None, the rows' availability, a challenge and its withdrawal, the
// one-second blocker and the bounded background load.
#include "social/popups/battle/PopupFriendBattle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "roles/Boxes.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

engine::Button* ButtonUnder(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Button>();
}
engine::Text* TextUnder(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Text>();
}
engine::GameObject* ObjectUnder(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    go->AddComponent<engine::RectTransform>();
    return go;
}

// Fields the tests don't vary are fixed or follow from the user number, so expected texts can be
// worked out: user 1 has 10 points. The state is what decides a row's button and dot.
proto::ConnectedFriendData Friend(std::int64_t userNo, const std::string& nickname, std::int32_t state) {
    proto::ConnectedFriendData data;
    data.set_userno(userNo);
    data.set_nickname(nickname);
    data.set_state(state);
    data.set_mmrpoints(userNo * 10);
    data.set_leaguegrade(3);
    data.set_friendshiptype("game");
    data.set_thumbnail("2");
    return data;
}

// Plays the session's part for the popup. The service fakes write to one call list and move the
// shared state themselves, so a test can follow a whole challenge without a network and compare
// the order of what was sent.
class PopupFriendBattleTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupFriendBattle>({"exit"}, [this](PopupFriendBattle& popup) { Build(popup); });
    }

    void Build(PopupFriendBattle& popup) {
        engine::GameObject& root = popup.gameObject();
        popup.imgBackground = root.AddComponent<engine::Image>();
        popup.goNoneProfile = ObjectUnder(root, "NoneProfile");
        popup.profileIcon = ObjectUnder(root, "ProfileIcon")->AddComponent<ProfileIcon>();
        popup.btnReload = ButtonUnder(root, "Reload");
        popup.btnCancel = ButtonUnder(root, "Cancel");
        popup.imgBackWait = ObjectUnder(root, "BackWait");
        popup.imgBackMatch = ObjectUnder(root, "BackMatch");
        popup.textNotice = TextUnder(root, "Notice");
        popup.textWait = TextUnder(root, "Wait");
        engine::GameObject* listObject = ObjectUnder(root, "List");
        auto* list = listObject->AddComponent<FriendBattleList>();
        list->goNoFriend = ObjectUnder(*listObject, "NoFriend");
        auto* scroller = ObjectUnder(*listObject, "Scroller")->AddComponent<RecyclingList>();
        // Four rows of 150 take 600 of these 1000, so the longest list used here fits in view and
        // Rows can return a view for each friend.
        scroller->viewportSize = 1000.0f;
        list->scroller = scroller;
        engine::GameObject* row = ObjectUnder(*listObject, "Row");
        row->SetActive(false);
        row->GetComponent<engine::RectTransform>()->sizeDelta = {900.0f, 150.0f};
        auto* slot = row->AddComponent<FriendBattleSlotView>();
        // The order matters: state 1 shows the first sprite and state 2 the second.
        slot->sprDot = {engine::Sprite::Create("dot1"), engine::Sprite::Create("dot2")};
        slot->imgDot = ObjectUnder(*row, "Dot")->AddComponent<engine::Image>();
        engine::GameObject* card = ObjectUnder(*row, "Card");
        auto* profile = card->AddComponent<PuxmProfile>();
        profile->profileType = PuxmProfile::ProfileType::OtherInfo;
        profile->textUserName = TextUnder(*card, "Name");
        slot->profile = profile;
        slot->textMmrPoint = TextUnder(*row, "Mmr");
        slot->btnMatch = ButtonUnder(*row, "Match");
        list->rowTemplate = row;
        popup.friendBattleList = list;

        texts.table["Popup_Multi.Multi_BattleApplying"] = "waiting for {0}";
        FriendBattleServices s{.sounds = sounds, .texts = texts, .boxes = boxes};
        // The popup gets a pointer to the fixture's own property, so a test can see the popup's
        // changes and can also set the state from outside, as the session would.
        s.state = &state;
        s.requestFriendList = [this](std::function<void(const FriendBattleServices::FriendList&)> onList) {
            calls.push_back("list");
            // The answer is kept, not given, so the test chooses when the list arrives through
            // Answer. A later request replaces the kept callback.
            answerList = std::move(onList);
        };
        s.invite = [this](const proto::ConnectedFriendData& data) {
            calls.push_back("invite " + std::to_string(data.userno()));
            // The state moves inside the call, before it returns, so the waiting look can be
            // checked right after the click without running a frame.
            state.SetValue(FRIEND_BATTLE_STATE::MatchingWait);
            return true;
        };
        s.cancel = [this] {
            calls.push_back("cancel");
            // The change to None also happens inside the call. That is why the calls it sets off
            // are recorded after "cancel".
            state.SetValue(FRIEND_BATTLE_STATE::None);
        };
        s.prevLocation = [this] { calls.push_back("location"); };
        s.picture = [](const std::string&, const std::string&, const std::string& thumbnail) { return thumbnail; };
        s.loadBackground = [this](std::function<void(std::optional<engine::Sprite>)> done) {
            // With the flag off the callback is dropped without being called, which stands for a
            // load that never finishes, not for one that reports a failure.
            if (backgroundArrives) done(engine::Sprite::Create("bg"));
        };
        popup.SetServices(std::move(s));
    }

    PopupFriendBattle* Open() {
        stack->Open<PopupFriendBattle>({}, [this](PopupHandle& h) { closedWith = h.ResultId(); }, true,
                                       POPUP_DEPTH::DEFAULT);
        Frame(2);
        return Active<PopupFriendBattle>();
    }

    void Answer(const std::vector<proto::ConnectedFriendData>& list) {
        // A fatal assertion in a helper leaves only the helper, so the calling test would carry on
        // after a failure here.
        ASSERT_TRUE(answerList);
        answerList(list);
        Frame();
    }

    std::vector<FriendBattleSlotView*> Rows(PopupFriendBattle& popup) {
        std::vector<FriendBattleSlotView*> rows;
        popup.friendBattleList->scroller->ForEachActive([&](const RecyclingList::ActiveCell& cell) {
            // A cell whose view no longer exists is skipped, so a missing row shows up as a
            // smaller size in the caller's check.
            if (engine::GameObject* view = cell.view.Get()) rows.push_back(view->GetComponent<FriendBattleSlotView>());
        });
        return rows;
    }

    static bool Shown(engine::Component* c) { return c->gameObject().activeSelf(); }

    // Starts in the waiting state on purpose: had it started at None, the check that opening
    // resets it would pass even if nothing were reset.
    engine::ReactiveProperty<FRIEND_BATTLE_STATE> state{FRIEND_BATTLE_STATE::MatchingWait};
    RecordingSounds sounds;
    RecordingTexts texts;
    std::function<void(const FriendBattleServices::FriendList&)> answerList;
    std::vector<std::string> calls;
    RecordingBoxes boxes;
    bool backgroundArrives = true;
    std::optional<POPUP_RESULT_ID> closedWith;
};

TEST_F(PopupFriendBattleTest, OpeningResetsTheStateAsksOnceAndShowsTheChoosingLook) {
    PopupFriendBattle* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(state.Value(), FRIEND_BATTLE_STATE::None);
    EXPECT_TRUE(popup->HasBackground());
    EXPECT_EQ(popup->imgBackground->sprite.name(), "bg");
    // The reset from MatchingWait to None and the opening itself must together lead to one
    // request, not two.
    EXPECT_EQ(calls, (std::vector<std::string>{"list", "location"}));
    EXPECT_TRUE(Shown(popup->textNotice.Get()));
    EXPECT_TRUE(Shown(popup->btnReload.Get()));
    EXPECT_FALSE(Shown(popup->btnCancel.Get()));
    EXPECT_FALSE(Shown(popup->textWait.Get()));
    EXPECT_FALSE(popup->imgBackMatch->activeSelf());
    EXPECT_TRUE(sounds.played.empty());

    calls.clear();
    ASSERT_TRUE(popup->btnReload->Click());
    // Reloading asks for the list but does not report the location again, because the state has
    // not changed.
    EXPECT_EQ(calls, (std::vector<std::string>{"list"}));
    EXPECT_EQ(sounds.Keys(), (std::vector<std::string>{"SOUND_COMMON.Click_1"}));
}

TEST_F(PopupFriendBattleTest, RowsOfferAMatchOnlyToAFreeFriendAndShowDotsOnlyInRange) {
    PopupFriendBattle* popup = Open();
    // The four states cover the choices: 1 is free, 2 has a dot but no match, and 0 and 9 lie on
    // either side of the range that has a sprite. State 2, for instance, takes the second sprite,
    // "dot2".
    Answer({Friend(1, "Renata-the-long", 1), Friend(2, "Mika", 2), Friend(3, "Zero", 0), Friend(4, "Far", 9)});
    std::vector<FriendBattleSlotView*> rows = Rows(*popup);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(popup->friendBattleList->goNoFriend->activeSelf());
    struct Expect {
        bool enabled;
        bool dot;
        const char* sprite;
    };
    const Expect expected[] = {{true, true, "dot1"}, {false, true, "dot2"}, {false, false, ""}, {false, false, ""}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->btnMatch->interactable, expected[i].enabled);
        EXPECT_EQ(rows[i]->imgDot->gameObject().activeSelf(), expected[i].dot);
        // A hidden dot's sprite doesn't matter, so the name is compared only for rows that show
        // one.
        if (expected[i].dot) {
            EXPECT_EQ(rows[i]->imgDot->sprite.name(), expected[i].sprite);
        }
    }
    // The row keeps the first nine characters, "Renata-th", and adds three dots.
    EXPECT_EQ(rows[0]->profile->textUserName->text, "Renata-th...");
    EXPECT_EQ(rows[0]->textMmrPoint->text, "10");
}

TEST_F(PopupFriendBattleTest, AnEmptyListShowsTheNoticeAndHidesTheScroller) {
    PopupFriendBattle* popup = Open();
    // This is an answer that holds no friends, which differs from having no answer yet.
    Answer({});
    EXPECT_TRUE(popup->friendBattleList->goNoFriend->activeSelf());
    EXPECT_FALSE(popup->friendBattleList->scroller->gameObject().activeSelf());
}

TEST_F(PopupFriendBattleTest, AChallengeWaitsWithTheWholeNameAndTheBlockerForOneSecond) {
    PopupFriendBattle* popup = Open();
    Answer({Friend(7, "Renata-the-long", 1), Friend(8, "Mika", 1)});
    std::vector<FriendBattleSlotView*> rows = Rows(*popup);
    ASSERT_EQ(rows.size(), 2u);
    // Removes the calls made by opening, so the next comparison sees only what the click sends.
    // Entering the waiting state must not ask for the list.
    calls.clear();
    ASSERT_TRUE(rows[0]->btnMatch->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"invite 7"}));
    EXPECT_EQ(sounds.played, (std::vector<RecordingSounds::Played>{{"SOUND_COMMON.Click_Stage_Multi_Tap",
                                                                     SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}}));
    EXPECT_EQ(popup->SendFriendUserNo(), 7);
    // The waiting text fills {0} with the full nickname, although the row of the same friend shows
    // it shortened.
    EXPECT_EQ(popup->textWait->text, "waiting for Renata-the-long");
    EXPECT_TRUE(Shown(popup->textWait.Get()));
    EXPECT_TRUE(Shown(popup->btnCancel.Get()));
    EXPECT_FALSE(Shown(popup->btnReload.Get()));
    // Both rows lose their button, including that of friend 8, who was not challenged. The
    // button's object is switched off here, whereas an unavailable friend's button stays but can't
    // be pressed.
    for (FriendBattleSlotView* row : Rows(*popup)) EXPECT_FALSE(row->btnMatch->gameObject().activeSelf());
    EXPECT_TRUE(popup->HoldsBlocker());
    // Five frames make half a second, so one frame is a tenth of a second. The seven that follow
    // bring the total to 1.2 seconds, just past the blocker's one second.
    Frame(5);
    EXPECT_TRUE(popup->HoldsBlocker()) << "half a second in";
    Frame(7);
    EXPECT_FALSE(popup->HoldsBlocker());
}

TEST_F(PopupFriendBattleTest, TheStateBackToNoneRestoresTheChoosingLookAndAsksAgain) {
    // Cancel button, and the session's outcome (the state set from outside).
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "cancel button" : "outcome");
        PopupFriendBattle* popup = Open();
        Answer({Friend(7, "Ren", 1)});
        ASSERT_TRUE(Rows(*popup).at(0)->btnMatch->Click());
        calls.clear();
        if (byButton) {
            ASSERT_TRUE(popup->btnCancel->Click());
        } else {
            // The popup did not start this change, so it must send no "cancel" of its own, yet it
            // has to return to the choosing look all the same.
            state.SetValue(FRIEND_BATTLE_STATE::None);
        }
        std::vector<std::string> expected{"list", "location"};
        // Both ways give the same calls, except that the button's own "cancel" comes first.
        if (byButton) expected.insert(expected.begin(), "cancel");
        EXPECT_EQ(calls, expected);
        EXPECT_TRUE(Shown(popup->btnReload.Get()));
        EXPECT_FALSE(Shown(popup->btnCancel.Get()));
        // The return to None asked for a new list, and the match button is checked on the rows
        // built from that answer.
        Answer({Friend(7, "Ren", 1)});
        EXPECT_TRUE(Rows(*popup).at(0)->btnMatch->gameObject().activeSelf());
        // Closes this popup so that the next pass opens its own. The state is None by now, so
        // there is no challenge left to withdraw.
        popup->OnExitButtonClicked();
        Frame();
    }
}

TEST_F(PopupFriendBattleTest, ExitWithdrawsOnlyAWaitingChallenge) {
    for (const bool waiting : {true, false}) {
        SCOPED_TRACE(waiting ? "waiting" : "idle");
        PopupFriendBattle* popup = Open();
        Answer({Friend(7, "Ren", 1)});
        if (waiting) {
            ASSERT_TRUE(Rows(*popup).at(0)->btnMatch->Click());
        }
        calls.clear();
        // Forgets the first pass's result, which would otherwise satisfy the check in the second.
        closedWith.reset();
        ASSERT_TRUE(popup->exitButton->Click());
        Frame();
        EXPECT_EQ(closedWith, POPUP_RESULT_ID::EXIT);
        // The popup has to stop watching the state before it cancels. The fake sets None inside
        // the cancel call, so a watch still active would add "list" and "location" after "cancel".
        EXPECT_EQ(calls, waiting ? std::vector<std::string>{"cancel"} : std::vector<std::string>{})
            << "the released watch asks for no list";
        EXPECT_EQ(state.Value(), FRIEND_BATTLE_STATE::None);
    }
}

TEST_F(PopupFriendBattleTest, ABackgroundThatNeverComesEndsInTheErrorBoxAndThePopupStillOpens) {
    backgroundArrives = false;
    stack->Open<PopupFriendBattle>({}, {}, true, POPUP_DEPTH::DEFAULT);
    // The callback never comes, so only the frame limit can end the wait. The three extra frames
    // leave time for the popup to finish opening.
    Frame(PopupFriendBattle::kBackgroundFrames + 3);
    PopupFriendBattle* popup = Active<PopupFriendBattle>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->HasBackground());
    EXPECT_EQ(boxes.ErrorCodes(), (std::vector<int>{proto::INVALID_RESPONSE}));
    // Looks for the entry anywhere in the calls, since the point is only that the popup goes on to
    // ask for its list after the error.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "list"), calls.end());
}

}  // namespace
}  // namespace tavor::test
