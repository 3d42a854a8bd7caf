// The bonus stage's overlay and start button against the bonus-stage store:
// the paid overlay follows the store only when not fixed; the start button's
// looks, price and start; the daily reset's 1 s lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BusMessages.h"
#include "app/PubSubSystem.h"
#include "assets/text/NumberExtensions.h"
#include "engine/ui/Text.h"
#include "popups/stage/ready/views/PopupStageReady_Bg_Overlay_BonusStage.h"
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"
#include "popups/views/ViewsFixture.h"

namespace tavor::test {
namespace {

// Being a component as well as the tag interface, it can sit on an object in the scene and be
// assigned to the button's paidTag. It keeps each ratio in call order.
class RecordingPaidTag final : public engine::Component, public IBonusStageIconPaidTag {
public:
    void SetBonusRatio(const std::string& ratio) override { ratios.push_back(ratio); }
    std::vector<std::string> ratios;
};

class StageReadyBonusViewsTest : public ViewsFixture {
protected:
    // The bus is static and outlives a test, so its listeners are removed here. Otherwise a later
    // test's message could reach a button of this one.
    void TearDown() override {
        PubSubSystem::RemoveAllListeners();
        ViewsFixture::TearDown();
    }
    // The object stays inactive until its field is set, so that code run on activation finds the
    // paid object in place. Init comes last, on an active object, and decides whether this overlay
    // follows the store.
    PopupStageReady_Bg_Overlay_BonusStage* MakeOverlay(bool fixed) {
        engine::GameObject* object = Eng().CreateObject("Overlay");
        object->SetActive(false);
        auto* overlay = object->AddComponent<PopupStageReady_Bg_Overlay_BonusStage>();
        overlay->_paidBgOverlay = Eng().CreateObject("Paid", &object->transform());
        object->SetActive(true);
        overlay->Init(fixed);
        return overlay;
    }
    // Builds the button inactive, fills in its parts and then activates it, as with the overlay.
    // The stored action counts into starts, and the tag stays reachable through the fixture for
    // checking ratios.
    PopupStageReady_StartButton_BonusStage* MakeStart() {
        engine::GameObject* object = Eng().CreateObject("Start");
        object->SetActive(false);
        auto* start = object->AddComponent<PopupStageReady_StartButton_BonusStage>();
        start->objFree = Eng().CreateObject("Free", &object->transform());
        start->objPaid = Eng().CreateObject("Paid", &object->transform());
        start->txtPrice = Eng().CreateObject("Price", &object->transform())->AddComponent<engine::Text>();
        start->btnFreeStart = Eng().CreateObject("FreeStart", &object->transform())->AddComponent<engine::Button>();
        start->btnPaidStart = Eng().CreateObject("PaidStart", &object->transform())->AddComponent<engine::Button>();
        tag = Eng().CreateObject("Tag", &object->transform())->AddComponent<RecordingPaidTag>();
        start->paidTag = tag;
        object->SetActive(true);
        start->AddStartListener([this] { ++starts; });
        return start;
    }
    // Enabled and Disabled each ask about both buttons, so they are not opposites: with one button
    // on and the other off, both return false. A test that expects either one therefore also
    // proves that the two buttons agree.
    static bool Enabled(const PopupStageReady_StartButton_BonusStage& start) {
        return start.btnFreeStart->interactable && start.btnPaidStart->interactable;
    }
    static bool Disabled(const PopupStageReady_StartButton_BonusStage& start) {
        return !start.btnFreeStart->interactable && !start.btnPaidStart->interactable;
    }

    RecordingPaidTag* tag = nullptr;
    int starts = 0;
};

TEST_F(StageReadyBonusViewsTest, ThePaidOverlayShowsForPaidOnly) {
    // A fixed overlay is enough here, since SetUI is called directly: being fixed stops it
    // following the store, not an explicit status.
    auto* overlay = MakeOverlay(true);
    for (BonusStageSatus status :
         {BonusStageSatus::Free, BonusStageSatus::Paid, BonusStageSatus::Inactive, BonusStageSatus::Invalid}) {
        overlay->SetUI(status);
        EXPECT_EQ(overlay->_paidBgOverlay->activeSelf(), status == BonusStageSatus::Paid) << static_cast<int>(status);
    }
}

TEST_F(StageReadyBonusViewsTest, TheReadyOverlayFollowsTheStoreTheFixedOneDoesNot) {
    auto* ready = MakeOverlay(false);
    auto* fixed = MakeOverlay(true);
    EXPECT_FALSE(ready->_paidBgOverlay->activeSelf()) << "Init refreshes: free";
    EXPECT_FALSE(fixed->_paidBgOverlay->activeSelf());
    // Setting the status changes only what the store will answer. The views learn of it through
    // Notice(), which is why the two are separate calls.
    SetBonusStatus(BonusStageSatus::Paid);
    Notice();
    EXPECT_TRUE(ready->_paidBgOverlay->activeSelf());
    EXPECT_FALSE(fixed->_paidBgOverlay->activeSelf()) << "the in-game copy keeps its state";
    SetBonusStatus(BonusStageSatus::Inactive);
    // The status is now Inactive, which would hide the overlay on a refresh. It staying visible
    // proves that a false value triggers none.
    bonusStage->OnNotifyBonusStage.SetValue(false);  // no true value: no refresh
    EXPECT_TRUE(ready->_paidBgOverlay->activeSelf());
}

TEST_F(StageReadyBonusViewsTest, TheStartButtonsLooksPriceAndTag) {
    bonusStage->StageInfo().Price = 1500;
    auto* start = MakeStart();
    // In each inner pair the first flag is the expected state of the free object and the second
    // that of the paid one. Neither shows for Inactive or Invalid, yet the buttons stay enabled.
    const std::vector<std::pair<BonusStageSatus, std::pair<bool, bool>>> cases = {
        {BonusStageSatus::Free, {true, false}},
        {BonusStageSatus::Paid, {false, true}},
        {BonusStageSatus::Inactive, {false, false}},
        {BonusStageSatus::Invalid, {false, false}},
    };
    for (const auto& [status, looks] : cases) {
        SetBonusStatus(status);
        start->SetStageInfo(MapInfo{});
        EXPECT_EQ(start->objFree->activeSelf(), looks.first) << static_cast<int>(status);
        EXPECT_EQ(start->objPaid->activeSelf(), looks.second) << static_cast<int>(status);
        EXPECT_TRUE(Enabled(*start));
    }
    // The expected text goes through the same formatter as the button, so the check does not
    // depend on how thousands are grouped.
    EXPECT_EQ(start->txtPrice->text, NumberExtensions::ToLocalizedString(1500));
    // One ratio per SetStageInfo call, whatever the status: four cases give four entries. Building
    // the button or changing the status without a notice must add none.
    ASSERT_EQ(tag->ratios.size(), cases.size());
    EXPECT_EQ(tag->ratios.back(), bonusStage->BonusRatio());
    // The store's notice refreshes it too.
    SetBonusStatus(BonusStageSatus::Paid);
    Notice();
    EXPECT_TRUE(start->objPaid->activeSelf());
}

TEST_F(StageReadyBonusViewsTest, AStartRunsTheActionThenMarksAPaidPlay) {
    auto* start = MakeStart();
    // No notice follows, so the button still has its earlier looks. The paid mark must come from
    // the status the store holds at the click.
    SetBonusStatus(BonusStageSatus::Paid);
    ASSERT_TRUE(start->btnPaidStart->Click());
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(bonusStage->StageInfo().IsPaidPlay);
    SetBonusStatus(BonusStageSatus::Free);
    ASSERT_TRUE(start->btnFreeStart->Click());
    EXPECT_EQ(starts, 2);
    // The flag was true after the first click, so a free start has to write false and not just
    // leave it alone.
    EXPECT_FALSE(bonusStage->StageInfo().IsPaidPlay);
}

TEST_F(StageReadyBonusViewsTest, ADailyResetLocksBothButtonsForOneSecond) {
    auto* start = MakeStart();
    start->SetStageInfo(MapInfo{});
    ASSERT_TRUE(start->objFree->activeSelf());
    // The store already says Paid, but without a notice the button keeps its free look. The later
    // change to the paid look can then only come from the refresh at the end of the lock.
    SetBonusStatus(BonusStageSatus::Paid);  // what the refresh will read
    PubSubSystem::Publish(EventDailyLimitResetMessage());
    EXPECT_TRUE(Disabled(*start));
    EXPECT_FALSE(start->btnFreeStart->Click()) << "cannot be pressed meanwhile";
    // A step is 1/64 s, so 60 steps make 0.94 s, just inside the lock. The 5 steps further down
    // bring it to 65/64, about 1.02 s, just past it.
    Step(60);  // 0.94 s
    EXPECT_TRUE(Disabled(*start));
    EXPECT_TRUE(start->objFree->activeSelf());
    Step(5);
    EXPECT_TRUE(Enabled(*start));
    EXPECT_TRUE(start->objPaid->activeSelf());
    EXPECT_FALSE(start->objFree->activeSelf());
}

TEST_F(StageReadyBonusViewsTest, ASecondResetRestartsTheSecond) {
    auto* start = MakeStart();
    PubSubSystem::Publish(EventDailyLimitResetMessage());
    Step(40);
    PubSubSystem::Publish(EventDailyLimitResetMessage());
    // If the first reset's timer were still running, it would have unlocked the buttons at step 64
    // of these 80. Finding them disabled shows that the second reset replaced it.
    Step(40);  // 1.25 s after the first, 0.63 s after the second
    EXPECT_TRUE(Disabled(*start));
    // That makes 70 steps, about 1.09 s, since the second reset.
    Step(30);
    EXPECT_TRUE(Enabled(*start));
}

TEST_F(StageReadyBonusViewsTest, AnInactiveButtonDropsTheRefreshAndTheBus) {
    auto* start = MakeStart();
    PubSubSystem::Publish(EventDailyLimitResetMessage());
    start->gameObject().SetActive(false);
    // 100 steps are about 1.56 s, longer than the lock. They are run once while inactive and once
    // after reactivation, so a refresh that was merely paused would show up in the second run.
    Step(100);
    start->gameObject().SetActive(true);
    Step(100);
    EXPECT_TRUE(Disabled(*start)) << "the pending refresh was dropped";
    start->gameObject().SetActive(false);
    // SetStageInfo enables the buttons again even on an inactive object. This gives a known
    // enabled state, so the reset published next would be seen if it still locked them.
    start->SetStageInfo(MapInfo{});
    PubSubSystem::Publish(EventDailyLimitResetMessage());
    EXPECT_TRUE(Enabled(*start)) << "not listening while inactive";
}

TEST_F(StageReadyBonusViewsTest, ThePlainStartButtonRunsTheStoredAction) {
    engine::GameObject* object = Eng().CreateObject("Start");
    object->SetActive(false);
    auto* start = object->AddComponent<PopupStageReady_StartButton>();
    start->btnStart = Eng().CreateObject("Button", &object->transform())->AddComponent<engine::Button>();
    object->SetActive(true);
    // Click() reports that the button took the press, not that an action ran, so it is true even
    // with nothing stored.
    ASSERT_TRUE(start->btnStart->Click()) << "no action stored: nothing runs";
    start->AddStartListener([this] { ++starts; });
    // The two actions add different amounts to tell the outcomes apart: 10 means the second
    // replaced the first, 11 would mean both ran and 1 that the first was kept.
    start->AddStartListener([this] { starts += 10; });
    ASSERT_TRUE(start->btnStart->Click());
    EXPECT_EQ(starts, 10) << "the last stored action";
}

}  // namespace
}  // namespace tavor::test
