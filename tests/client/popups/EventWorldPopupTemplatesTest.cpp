// The event world's popups on the client: the event reward shows its items
// in its slots with the get-item sound; the bonus reward popup collects
// through its services, moves its rewards on and returns its bonus state
// after a receipt (its close result otherwise); the tutorial tip shows its
// id's text.
#include "client/popups/EventWorldPopupTemplates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "popups/tutorial/PopupTutorial.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

// Drives the event reward, the bonus reward and the tutorial tip through the popup stack and
// checks texts, sounds and return values. The services write into the fixture: sounds are noted as
// one string, and a claim is recorded with its callback left open until the test calls received.
// The answer is a whole bonus state, which the popup shows and later returns on closing. Without
// an answer it returns its plain popup result.
class EventWorldPopupTemplatesTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterEventWorldPopupTemplates(
            engine().resources(),
            [this] {
                PopupEventReward::Services s;
                s.playSound = [this](std::string_view group, std::string_view key) {
                    // Group and key are joined with a dot into one owned string, since the views
                    // may not outlive the call.
                    sounds.push_back(std::string(group) + "." + std::string(key));
                };
                return s;
            },
            [this] {
                PopupEventWorldBonusReward::Services s;
                s.receiveBonusReward = [this](const proto::RichEventInfoRes& held,
                                              std::function<void(const proto::RichEventInfoRes&)> onReceived) {
                    // The state is copied, so a test can still inspect what the popup held when it
                    // asked, even after the popup has moved on.
                    asked.push_back(held);
                    received = std::move(onReceived);
                    return true;
                };
                return s;
            });
    }

    template <class T>
    T* Open(PopupParam param, std::any* returned = nullptr) {
        // The close callback writes through the pointer, so the caller's std::any has to outlive
        // the popup. A null pointer means the return value is of no interest.
        stack->Open(PopupNameOf<T>(), std::move(param), [returned](PopupHandle& handle) {
            if (returned) *returned = handle.ReturnValue;
        });
        Frame();
        return dynamic_cast<T*>(stack->GetActivePopup(PopupNameOf<T>()));
    }

    std::vector<std::string> sounds;
    std::vector<proto::RichEventInfoRes> asked;
    std::function<void(const proto::RichEventInfoRes&)> received;
};

// The amount follows from the condition, so rewards with different conditions also differ in their
// items: 5 gives 50 coins, 8 gives 80.
proto::StarPieceReward Reward(int condition) {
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
    ASSERT_EQ(popup->rewardSlots.size(), static_cast<std::size_t>(kEventRewardSlots));
    std::vector<bool> shown;
    for (const auto& slot : popup->rewardSlots) shown.push_back(slot.root->activeSelf());
    // Two items were passed and there are four slots; the unused ones are switched off.
    EXPECT_THAT(shown, ElementsAre(true, true, false, false));
    EXPECT_EQ(popup->rewardSlots[0].amount->text, "x300");
    EXPECT_EQ(popup->rewardSlots[1].amount->text, "x2");
    EXPECT_THAT(sounds, ElementsAre("SOUND_COMMON.Get_item"));
    ASSERT_TRUE(popup->okButton->Click());
    Frame();
    EXPECT_EQ(stack->GetActivePopup("PopupEventReward"), nullptr);
}

TEST_F(EventWorldPopupTemplatesTest, TheBonusPopupReturnsItsStateOnlyAfterAReceipt) {
    // 7 pieces are held, the current reward needs 5 and the next one 8, so only the current one
    // can be collected.
    PopupEventWorldBonusReward::Args args{7, Reward(5), Reward(8)};
    std::any returned;
    auto* popup = Open<PopupEventWorldBonusReward>(args, &returned);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->countText->text, "7 / 5");
    ASSERT_TRUE(popup->receiveButton->Click());
    // Asserted before asked[0] is read, and proof that one click asks once.
    ASSERT_EQ(asked.size(), 1u);
    // The request carries the full state before the claim: still 7 pieces, with the current reward
    // at index 0 and the next at index 1.
    EXPECT_EQ(asked[0].currentuserbonusstarpiece(), 7);
    EXPECT_EQ(asked[0].bonusstarpiecerewardlist(1).rewardcondition(), 8);

    proto::RichEventInfoRes after;
    // The test works out the state after the claim as a server would: 7 - 5 = 2 pieces are left, 8
    // becomes current and 12 is the new next reward.
    after.set_currentuserbonusstarpiece(2);
    *after.add_bonusstarpiecerewardlist() = Reward(8);
    *after.add_bonusstarpiecerewardlist() = Reward(12);
    received(after);
    // The text follows the state from the answer, both for the count and for the condition.
    EXPECT_EQ(popup->countText->text, "2 / 8");
    EXPECT_FALSE(popup->receiveButton->Click()) << "2 pieces do not reach 8";
    ASSERT_TRUE(popup->exitButton->Click());
    Frame();
    // Null here would mean that the popup returned something other than a bonus state, such as its
    // close result.
    const auto* state = std::any_cast<proto::RichEventInfoRes>(&returned);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->currentuserbonusstarpiece(), 2);
    ASSERT_EQ(state->bonusstarpiecerewardlist_size(), 2);
    EXPECT_EQ(state->bonusstarpiecerewardlist(1).rewardcondition(), 12);

    // Closed without a receipt: the plain close result.
    returned.reset();
    // The same arguments open a new popup that has had no answer, so the state returned by the
    // first must not appear again.
    popup = Open<PopupEventWorldBonusReward>(args, &returned);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->exitButton->Click());
    Frame();
    // Tested by pointer first, as the value cast below throws when the type is another one.
    ASSERT_TRUE(std::any_cast<POPUP_RESULT_ID>(&returned));
    EXPECT_EQ(std::any_cast<POPUP_RESULT_ID>(returned), POPUP_RESULT_ID::EXIT);
}

TEST_F(EventWorldPopupTemplatesTest, TheTutorialTipShowsItsIdsText) {
    auto* popup = Open<PopupTutorial>(PopupTutorial::Args{"AstrineEventWorld_Hint"});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TutorialId(), "AstrineEventWorld_Hint");
    // Only the presence of a text is checked, so the wording can change without touching this
    // test.
    EXPECT_FALSE(popup->messageText->text.empty());
    ASSERT_TRUE(popup->exitButton->Click());
    Frame();
    EXPECT_EQ(stack->GetActivePopup("PopupTutorial"), nullptr);
}

}  // namespace
}  // namespace tavor::test
