// The crossway box: the box animation and the two sounds, the box opened
// 2.5 s after showing with the rewards in the container of their count, each
// reward credited once (also when closed before the box opened, and beyond
// the six views), and the views back under their root for the next opening.
#include "popups/rewards/PopupCrosswayReward.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "popups/rewards/PopupOpenNotices.h"
#include "popups/rewards/RewardPopupFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens the crossway box on the real popup stack and moves time forward frame by frame, at 0.1 s
// per frame, to see what has happened before and after the box opens. The registration callback
// builds a small popup with an item template, six containers and an animation. Tests compare which
// container is active, where the item views hang and what the fixture recorded as credits, sounds
// and coin bar calls. Crediting is tied to the box opening or the popup closing, so the frame
// counts decide which of the two a test sees.
class PopupCrosswayRewardTest : public RewardPopupFixture {
protected:
    void SetUp() override {
        RewardPopupFixture::SetUp();
        RegisterPopup<PopupCrosswayReward>({"ok"}, [this](PopupCrosswayReward& popup) {
            engine::GameObject& root = popup.gameObject();
            popup.itemRoot = &engine::GameObject::Create("ItemRoot", &root.transform())->transform();
            engine::GameObject* item = engine::GameObject::Create("Item", &root.transform());
            // The template stays inactive so that only the views made from it can appear.
            item->SetActive(false);
            auto* view = item->AddComponent<CrosswayRewardItem>();
            view->icon = engine::GameObject::Create("Icon", &item->transform())->AddComponent<engine::Image>();
            view->countText = Label(*item, "Count");
            popup.itemTemplate = view;
            // Container k gets k + 1 slots, so a list of n rewards belongs in container n - 1 and
            // fills it exactly.
            for (int k = 0; k < PopupCrosswayReward::kItemViewCount; ++k) {
                engine::GameObject* box = engine::GameObject::Create("Box" + std::to_string(k), &root.transform());
                for (int slot = 0; slot <= k; ++slot)
                    engine::GameObject::Create("Slot" + std::to_string(slot), &box->transform());
                popup.boxContainers.push_back(box);
            }
            popup.boxAnimation = root.AddComponent<engine::Animation>();
            // With automatic play off, the animation can only be running because the popup started
            // it.
            popup.boxAnimation->playAutomatically = false;
            popup.boxAnimation->AddClip({PopupCrosswayReward::kBoxAnimationState, 1.0, false});
            popup.SetServices(Services());
        });
    }

    // The single frame after opening lets the popup become active, so frames counted by a test
    // begin after it. The result is null if the popup is not the active one, hence the assertion
    // after each first use.
    PopupCrosswayReward* Open(std::vector<proto::RewardData> items) {
        stack->Open<PopupCrosswayReward>(PopupParam(PopupCrosswayReward::Args{std::move(items)}));
        Frame();
        return Active<PopupCrosswayReward>();
    }
    // Reads the active flags in container order, so one comparison proves both that the right
    // container is on and that the others are off.
    static std::vector<bool> ContainersShown(const PopupCrosswayReward& popup) {
        std::vector<bool> shown;
        for (const engine::GameObject* box : popup.boxContainers) shown.push_back(box->activeSelf());
        return shown;
    }
    // The slot must lie between 0 and the container's index, since container 2, for example, has
    // only slots 0 to 2.
    static engine::Transform* Slot(const PopupCrosswayReward& popup, int container, int slot) {
        return popup.boxContainers[static_cast<std::size_t>(container)]->transform().GetChild(slot);
    }
};

TEST_F(PopupCrosswayRewardTest, TwoRewardsFillTheSecondContainerAfterTheSoundsAndCreditEachAlone) {
    PopupCrosswayReward* popup = Open({Reward(proto::ITEM_TYPE_COIN, 0, 30), Reward(proto::ITEM_TYPE_GAME_ITEM, 11002, 2)});
    ASSERT_NE(popup, nullptr);
    // All six views exist from the start, whatever the number of rewards.
    ASSERT_EQ(popup->ItemViews().size(), 6u);
    EXPECT_TRUE(popup->boxAnimation->IsPlaying(PopupCrosswayReward::kBoxAnimationState));
    EXPECT_THAT(ContainersShown(*popup), ElementsAre(false, false, false, false, false, false));
    EXPECT_THAT(SoundLog(), ElementsAre("SOUND_LOBBY.Reward_Box_Appear once"));

    Frame(11);  // 1.1 s
    EXPECT_THAT(SoundLog(), ElementsAre("SOUND_LOBBY.Reward_Box_Appear once", "SOUND_LOBBY.Reward_Box_Open once"));
    Frame(12);  // 2.3 s: still closed
    EXPECT_THAT(ContainersShown(*popup), ElementsAre(false, false, false, false, false, false));
    // Until the box opens, neither the credit log nor the player's coins may change.
    EXPECT_THAT(credits, IsEmpty());
    EXPECT_EQ(my->coins.Value(), 100);

    // Three more frames bring the time to 2.6 s, just past the opening.
    Frame(3);
    EXPECT_THAT(ContainersShown(*popup), ElementsAre(false, true, false, false, false, false));
    for (int i = 0; i < 2; ++i) {
        CrosswayRewardItem* view = popup->ItemViews()[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(view, nullptr);
        // Reward i sits in slot i of container 1, the one with two slots.
        EXPECT_EQ(view->transform().parent(), Slot(*popup, 1, i)) << i;
        EXPECT_TRUE(view->gameObject().activeSelf());
    }
    EXPECT_EQ(popup->ItemViews()[0]->countText->text, "X30");
    EXPECT_EQ(popup->ItemViews()[1]->countText->text, "X2");
    // Two inner lists mean two separate credit calls with one reward each, not one call with both.
    EXPECT_THAT(credits, ElementsAre(ElementsAre("1:0x30"), ElementsAre("4:11002x2")));
    EXPECT_EQ(my->coins.Value(), 130);
    // Only the coin reaches the bar; the game item leaves no call there.
    EXPECT_THAT(barCalls, ElementsAre("coin 30 now"));
    EXPECT_EQ(my->GetItemQuantity(proto::ITEM_CODE_MUSHROOM), 2);

    // Three more seconds must not trigger a second credit.
    Frame(30);
    EXPECT_EQ(credits.size(), 2u) << "credited once";
}

// The None entry still counts towards the choice of container: three entries open container 2. It
// also keeps its place, so the hearts stay in slots 1 and 2 and do not move up.
TEST_F(PopupCrosswayRewardTest, NoneLeavesItsSlotEmptyAndATimedHeartCountsOne) {
    PopupCrosswayReward* popup = Open({Reward(proto::ITEM_TYPE_NONE, 0, 5), Reward(proto::ITEM_TYPE_HEART, 1, 3600),
                                       Reward(proto::ITEM_TYPE_HEART, 0, 4)});
    ASSERT_NE(popup, nullptr);
    Frame(26);
    EXPECT_THAT(ContainersShown(*popup), ElementsAre(false, false, true, false, false, false));
    EXPECT_EQ(Slot(*popup, 2, 0)->childCount(), 0);
    EXPECT_FALSE(popup->ItemViews()[0]->gameObject().activeSelf());
    EXPECT_EQ(popup->ItemViews()[1]->transform().parent(), Slot(*popup, 2, 1));
    EXPECT_EQ(popup->ItemViews()[1]->countText->text, "X1");
    EXPECT_EQ(popup->ItemViews()[2]->countText->text, "X4");
    EXPECT_EQ(credits.size(), 2u) << "None is not credited";
}

// An empty list has no matching container, as n - 1 would be -1. Thirty frames run well past the
// opening time, and still no container turns on and nothing is credited.
TEST_F(PopupCrosswayRewardTest, AnEmptyListOpensNothing) {
    PopupCrosswayReward* popup = Open({});
    ASSERT_NE(popup, nullptr);
    Frame(30);
    EXPECT_THAT(ContainersShown(*popup), ElementsAre(false, false, false, false, false, false));
    EXPECT_THAT(credits, IsEmpty());
}

TEST_F(PopupCrosswayRewardTest, SevenRewardsShowSixAndCreditAll) {
    std::vector<proto::RewardData> items;
    // Quantities 1 to 7 make each reward recognisable and add up to 28.
    for (int i = 1; i <= 7; ++i) items.push_back(Reward(proto::ITEM_TYPE_COIN, 0, i));
    PopupCrosswayReward* popup = Open(items);
    ASSERT_NE(popup, nullptr);
    Frame(26);
    // Seven rewards use the last container, and its sixth view shows the sixth reward. The seventh
    // has no view but is credited all the same.
    EXPECT_THAT(ContainersShown(*popup), ElementsAre(false, false, false, false, false, true));
    EXPECT_EQ(popup->ItemViews()[5]->countText->text, "X6");
    EXPECT_EQ(credits.size(), 7u);
    EXPECT_EQ(my->coins.Value(), 100 + 28);
}

TEST_F(PopupCrosswayRewardTest, ClosedBeforeTheBoxOpensStillCreditsAndOkReturnsTheViews) {
    PopupCrosswayReward* popup = Open({Reward(proto::ITEM_TYPE_COIN, 0, 30)});
    ASSERT_NE(popup, nullptr);
    // Only 0.5 s has passed, so this click closes the popup long before the box would open.
    Frame(5);
    ASSERT_TRUE(popup->okButton->Click());
    // Runs past the moment the box would have opened, to show that closing credited the reward and
    // that the timer does not credit it again.
    Frame(30);
    EXPECT_EQ(Active<PopupCrosswayReward>(), nullptr);
    EXPECT_THAT(credits, ElementsAre(ElementsAre("1:0x30")));
    EXPECT_EQ(my->coins.Value(), 130);

    // After the box opened, OK moves the views back under their root.
    popup = Open({Reward(proto::ITEM_TYPE_COIN, 0, 1), Reward(proto::ITEM_TYPE_COIN, 0, 2)});
    ASSERT_NE(popup, nullptr);
    Frame(26);
    ASSERT_EQ(popup->ItemViews()[0]->transform().parent(), Slot(*popup, 1, 0));
    // The views are inspected right after the click, with no frame in between, so their return to
    // the root has to happen during the click itself.
    PopupCrosswayReward* const shown = popup;
    ASSERT_TRUE(shown->okButton->Click());
    for (const auto& view : shown->ItemViews()) {
        ASSERT_NE(view.Get(), nullptr);
        EXPECT_EQ(view->transform().parent(), shown->itemRoot);
        EXPECT_FALSE(view->gameObject().activeSelf());
    }
    // One credit from the first opening plus two from the second.
    EXPECT_EQ(credits.size(), 3u);
}

TEST_F(PopupCrosswayRewardTest, TheOpenNoticesCloseThroughTheirButtons) {
    RegisterPopup<PopupOpenCrossway>({"ok"});
    RegisterPopup<PopupOpenHidden>({"exit"});
    std::vector<std::optional<POPUP_RESULT_ID>> results;
    // Both popups report to the same list, so the final comparison checks each button's result and
    // the order of closing.
    auto record = [&results](PopupHandle& handle) { results.push_back(handle.ResultId()); };
    PopupOpenCrossway* crossway = OpenAndShow<PopupOpenCrossway>(record);
    ASSERT_NE(crossway, nullptr);
    crossway->okButton->Click();
    Frame();
    PopupOpenHidden* hidden = OpenAndShow<PopupOpenHidden>(record);
    ASSERT_NE(hidden, nullptr);
    hidden->exitButton->Click();
    Frame();
    EXPECT_THAT(results, ElementsAre(POPUP_RESULT_ID::OK, POPUP_RESULT_ID::EXIT));
}

}  // namespace
}  // namespace tavor::test
