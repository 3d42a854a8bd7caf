// The event world's popups on the client: the event reward shows its items
// in its slots with the get-item sound; the bonus reward popup claims
// through its services, moves its rewards on at once and returns its bonus
// state after a claim (its close result otherwise).
#include "client/events/EventWorldPopupTemplates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "roles/Sounds.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

// Opens the event reward and the bonus reward popup by name and checks their widgets, sounds and
// return value. The fixture registers both templates with service factories that point back into
// its own fields. The claim service does not answer by itself: it notes the reward's condition and
// stores the two callbacks, so a test plays the server by calling received and later rewardClosed.
// What a popup returns reaches the test through the std::any handed to Open, which the close
// callback fills.
class EventWorldPopupTemplatesTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterEventWorldPopupTemplates(
            engine().resources(),
            [this] { return PopupEventReward::Services{.sounds = sounds}; },
            [this] {
                PopupEventWorldBonusReward::Services s{.sounds = sounds};
                s.receiveBonusReward = [this](const proto::StarPieceReward& reward,
                                              std::function<void(const proto::StarPieceReward&)> onReceived,
                                              std::function<void()> onRewardClosed) {
                    // Only the condition is kept, since it is enough to tell the rewards of these
                    // tests apart and to count the claims.
                    asked.push_back(reward.rewardcondition());
                    // Both callbacks are held back and not called here, so a test can look at the
                    // popup between the answer and the closing of the reward popup.
                    received = std::move(onReceived);
                    rewardClosed = std::move(onRewardClosed);
                    return true;
                };
                return s;
            });
    }

    template <class T>
    T* Open(PopupParam param, std::any* returned = nullptr) {
        // The close callback keeps the raw pointer, so the std::any a test passes must live until
        // the popup has closed. With the default null the return value is dropped.
        stack->Open(PopupNameOf<T>(), std::move(param), [returned](PopupHandle& handle) {
            if (returned) *returned = handle.ReturnValue;
        });
        Frame();
        // Null when no popup of that name is active or when it is not a T, so the tests assert the
        // pointer before using it.
        return dynamic_cast<T*>(stack->GetActivePopup(PopupNameOf<T>()));
    }

    RecordingSounds sounds;
    std::vector<int> asked;
    std::function<void(const proto::StarPieceReward&)> received;
    std::function<void()> rewardClosed;
};

// The coin amount is ten times the condition, so a shown amount names its reward: condition 10
// shows as "x100", 20 as "x200", 30 as "x300".
proto::StarPieceReward StarReward(int condition) {
    proto::StarPieceReward reward;
    reward.set_rewardcondition(condition);
    auto* coins = reward.add_itemdatalist();
    coins->set_itemtype(proto::ITEM_TYPE_COIN);
    coins->set_quantity(condition * 10);
    return reward;
}

TEST_F(EventWorldPopupTemplatesTest, TheEventRewardShowsItsItemsInItsSlots) {
    PopupEventReward::Args args;
    args.RewardItems = {{proto::ITEM_CODE_MONEY, proto::ITEM_TYPE_COIN, 300},
                        {proto::ITEM_CODE_SHELL, proto::ITEM_TYPE_GAME_ITEM, 2}};
    auto* popup = Open<PopupEventReward>(args);
    ASSERT_NE(popup, nullptr);
    // The size is asserted before slots are indexed below. The four flags expected next also pin
    // the count: two items fill the first two slots, and the other two are switched off instead of
    // being left blank.
    ASSERT_EQ(popup->rewardSlots.size(), static_cast<std::size_t>(kEventRewardSlots));
    std::vector<bool> shown;
    for (const auto& slot : popup->rewardSlots) shown.push_back(slot.root->activeSelf());
    EXPECT_THAT(shown, ElementsAre(true, true, false, false));
    EXPECT_EQ(popup->rewardSlots[0].amount->text, "x300");
    EXPECT_EQ(popup->rewardSlots[1].amount->text, "x2");
    EXPECT_THAT(sounds.Keys(), ElementsAre("SOUND_COMMON.Get_item"));
    ASSERT_TRUE(popup->okButton->Click());
    Frame();
    EXPECT_EQ(stack->GetActivePopup("PopupEventReward"), nullptr);
}

// The quantity text is read only while the info is active, so a hidden one compares as "(hidden)"
// whatever its text still holds.
std::string Shown(const EventRewardItemInfo& info) {
    return info.gameObject().activeSelf() ? info._quantityTexts[0]->text : "(hidden)";
}

TEST_F(EventWorldPopupTemplatesTest, TheBonusPopupMovesOnAtOnceAndReturnsItsStateAfterAClaim) {
    std::any returned;
    // 12 pieces are held and the current reward needs 10, so it can be claimed at once. The text
    // keeps the real 12/10 while the bar stops at 1.0 instead of running to 1.2.
    auto* popup = Open<PopupEventWorldBonusReward>(
        PopupEventWorldBonusReward::Args{12, StarReward(10), StarReward(20)}, &returned);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_progressText->text, "12/10");
    EXPECT_FLOAT_EQ(popup->_progressBar->value(), 1.0f);
    EXPECT_TRUE(popup->_completedState->activeSelf());
    EXPECT_FALSE(popup->_normalState->activeSelf());
    EXPECT_EQ(Shown(*popup->_currentRewardInfo), "x100");
    EXPECT_EQ(Shown(*popup->_nextRewardInfo), "x200");

    ASSERT_TRUE(popup->_receiveButton->Click());
    EXPECT_THAT(asked, ElementsAre(10));
    // The answer carries the reward after next. The popup pays the 10 from its 12 pieces, which
    // leaves 2, moves 20 up to current and puts 30 in as next: 2/20 fills the bar to 0.1 and
    // brings back the normal state.
    received(StarReward(30));
    EXPECT_EQ(popup->_progressText->text, "2/20");
    EXPECT_FLOAT_EQ(popup->_progressBar->value(), 0.1f);
    EXPECT_TRUE(popup->_normalState->activeSelf());
    EXPECT_FALSE(popup->_completedState->activeSelf());
    EXPECT_EQ(Shown(*popup->_currentRewardInfo), "x200");
    EXPECT_EQ(Shown(*popup->_nextRewardInfo), "x300");
    EXPECT_TRUE(sounds.played.empty()) << "the sound waits for the reward popup";
    // Only this callback triggers the check sound; the rewards above had already moved on without
    // it.
    rewardClosed();
    EXPECT_THAT(sounds.Keys(), ElementsAre("SOUND_EVENT_COMMON.Event_Reward_Check"));

    // 2 pieces do not reach 20: nothing is asked.
    popup->_receiveButton->Click();
    EXPECT_THAT(asked, ElementsAre(10));

    // Any close after a claim, forced too, returns the state it ends with.
    stack->ForceClose("PopupEventWorldBonusReward");
    Frame();
    // The pointer form of any_cast gives null for another type instead of throwing, so this also
    // proves that a state was returned and not a popup result.
    const auto* state = std::any_cast<proto::RichEventInfoRes>(&returned);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->currentuserbonusstarpiece(), 2);
    ASSERT_EQ(state->bonusstarpiecerewardlist_size(), 2);
    // The list holds the current reward first and the next one second, as they stand after the
    // claim.
    EXPECT_EQ(state->bonusstarpiecerewardlist(0).rewardcondition(), 20);
    EXPECT_EQ(state->bonusstarpiecerewardlist(1).rewardcondition(), 30);

    // Opened again and closed without a claim: the plain close result.
    returned.reset();
    // A new opening with the first arguments starts from 12 pieces again; the claim made in the
    // earlier popup must not leak into what this one returns.
    popup = Open<PopupEventWorldBonusReward>(
        PopupEventWorldBonusReward::Args{12, StarReward(10), StarReward(20)}, &returned);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->exitButton->Click());
    Frame();
    // The type is checked first because the value form on the next line throws on a mismatch.
    ASSERT_TRUE(std::any_cast<POPUP_RESULT_ID>(&returned));
    EXPECT_EQ(std::any_cast<POPUP_RESULT_ID>(returned), POPUP_RESULT_ID::EXIT);
}

TEST_F(EventWorldPopupTemplatesTest, TheBonusPopupWithoutANextRewardShowsAndClosesSafely) {
    std::any returned;
    // The empty braces make a next reward without condition or items. Exactly 10 pieces meet the
    // condition of 10, so the claim goes through and leaves 0.
    auto* popup = Open<PopupEventWorldBonusReward>(PopupEventWorldBonusReward::Args{10, StarReward(10), {}}, &returned);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Shown(*popup->_nextRewardInfo), "(hidden)");
    ASSERT_TRUE(popup->_receiveButton->Click());
    received(proto::StarPieceReward());
    // The empty reward is current now: never reached, no item, no claim.
    EXPECT_EQ(popup->_progressText->text, "0/0");
    // With 0 of 0 a plain division would give no number, and a plain "held is at least needed"
    // test would count as reached. The bar has to be 0 and the state normal all the same.
    EXPECT_FLOAT_EQ(popup->_progressBar->value(), 0.0f);
    EXPECT_TRUE(popup->_normalState->activeSelf());
    EXPECT_EQ(Shown(*popup->_currentRewardInfo), "(hidden)");
    popup->_receiveButton->Click();
    EXPECT_THAT(asked, ElementsAre(10));
    ASSERT_TRUE(popup->exitButton->Click());
    Frame();
    const auto* state = std::any_cast<proto::RichEventInfoRes>(&returned);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->currentuserbonusstarpiece(), 0);
    // Both entries are returned even though each is an empty reward by now, so a reader of the
    // state can rely on two.
    EXPECT_EQ(state->bonusstarpiecerewardlist_size(), 2);
}

}  // namespace
}  // namespace tavor::test
