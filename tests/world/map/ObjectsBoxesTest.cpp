// Boxes and rows: the hidden-stage reward box and its bubble, the reward
// slots, the crossway box, the bonus-stage icon and the world list's chapter
// row.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/ui/RectTransform.h"
#include "app/master/GlobalMaster.h"
#include "world/map/chapters/ChapterListSlotView.h"
#include "world/map/rewards/CrosswayBoxIcon.h"
#include "world/map/rewards/HiddenBoxIcon.h"
#include "world/map/rewards/HiddenRewardBubbleItemInfo.h"
#include "world/map/rewards/HiddenRewardBubble_BoxIcon.h"
#include "world/map/bonus/BonusStageIconPaidTag.h"
#include "world/map/bonus/LobbyBonusStageIcon.h"
#include "roles/NotificationBadges.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"

namespace tavor::test {
namespace {

// Builds the map's small reward and list widgets in code on bare engine objects, drives them with
// activation, clicks and frames, then reads back texts, active flags and recorded calls. The base
// fixture resets the shared engine around each test, so objects and clock do not carry over. The
// derived fixtures wire one widget each and answer its services with lambdas over fixture fields.
// A test therefore changes a field first and then triggers the widget, by a click, a refresh or a
// frame, before it checks. Callbacks handed to a service are kept where the test must choose the
// moment of the answer.
class ObjectsBoxesTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::Engine::ResetForTests();
        // Log entries are kept apart from the engine instance, so they are cleared on their own.
        engine::Debug::Clear();
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    engine::Engine& E() { return engine::Engine::Instance(); }
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        return E().CreateObject(name, &parent->transform());
    }

    // The callback yields no value, so the master gets no content through it. The box services
    // hand out a pointer to this member, which stays valid through the test because fixture
    // members outlive TearDown.
    GlobalMaster master{"/nonexistent/tavor-world-boxes", [] { return std::optional<std::string>(); }};
};

// ---- Hidden-stage reward box ----

class HiddenBoxTest : public ObjectsBoxesTest {
public:
    // Built hidden, as the ready popup places it.
    HiddenBoxIcon* MakeBox() {
        auto* obj = E().CreateObject("HiddenBox");
        // Inactive before any component is added: activation is what triggers the opening by
        // itself, so the bubble, its clip and its services must all be in place first.
        obj->SetActive(false);
        auto* box = obj->AddComponent<HiddenBoxIcon>();
        box->buttonBoxArea = obj->AddComponent<engine::Button>();
        auto* bubbleObj = Child(obj, "Bubble");
        auto* bubble = bubbleObj->AddComponent<HiddenRewardBubble_BoxIcon>();
        bubble->animationComp = bubbleObj->AddComponent<engine::Animation>();
        // Half a second and not looping, so the opening comes to an end. The first test relies on
        // that end to see the bubble close without a tap.
        bubble->animationComp->AddClip(engine::AnimationClip{"AN_Hiddenstage_Reward", 0.5, false});
        bubble->buttonDimmed = Child(bubbleObj, "Dimmed")->AddComponent<engine::Button>();
        HiddenRewardBubble_BoxIcon::Services s;
        s.master = [this] { return &master; };
        s.getPreferenceFlag = [this](std::string_view key) {
            // Looks up without inserting: an unknown key reads as false and stays absent. A key
            // found later by prefs.at was therefore really written by the box or set by the test.
            auto it = prefs.find(std::string(key));
            return it != prefs.end() && it->second;
        };
        s.setPreferenceFlag = [this](std::string_view key, bool value) { prefs[std::string(key)] = value; };
        bubble->SetServices(std::move(s));
        box->hiddenRewardBubble = bubble;
        return box;
    }
    static bool BubbleShown(const HiddenBoxIcon* box) {
        // Asks for the state in the hierarchy, not the bubble's own flag: while the box is
        // inactive the bubble counts as hidden, even if its own flag is on.
        return box->hiddenRewardBubble->gameObject().activeInHierarchy();
    }
    std::map<std::string, bool> prefs;
};

TEST_F(HiddenBoxTest, TheBubbleOpensByItselfOncePerWorld) {
    HiddenBoxIcon* box = MakeBox();
    // Init on an inactive box opens nothing. The second argument is the world number, and it ends
    // the preference key checked below.
    box->Init("2-20-0", 1);
    EXPECT_FALSE(BubbleShown(box));
    box->gameObject().SetActive(true);
    EXPECT_TRUE(BubbleShown(box));
    // The flag is already written while the bubble is still open, not when it closes. A missing
    // key would make at() throw and fail the test.
    EXPECT_TRUE(prefs.at("tavor.world.special-stage-reward-shown-world1"));
    // The opening plays out and closes the bubble.
    ASSERT_TRUE(E().RunUntil([&] { return !BubbleShown(box); }, 120));

    // Shown again, or another box of the same world: no opening by itself.
    box->gameObject().SetActive(false);
    // The same box goes through activation a second time, which would open the bubble again if the
    // stored flag were not read.
    box->gameObject().SetActive(true);
    EXPECT_FALSE(BubbleShown(box));
    // A fresh box has no memory of its own, but it shares the fixture's prefs. It stays closed
    // because of the stored flag, not because of a field in the first box.
    HiddenBoxIcon* again = MakeBox();
    again->Init("2-20-0", 1);
    again->gameObject().SetActive(true);
    EXPECT_FALSE(BubbleShown(again));

    // The next world's box opens once for that world.
    HiddenBoxIcon* next = MakeBox();
    // World 1's flag is set by now, so an opening here shows that the flags are kept per world.
    next->Init("2-40-0", 2);
    next->gameObject().SetActive(true);
    EXPECT_TRUE(BubbleShown(next));
    EXPECT_TRUE(prefs.at("tavor.world.special-stage-reward-shown-world2"));
}

TEST_F(HiddenBoxTest, ATapOnTheBoxOpensTheBubbleAndTheDimmedAreaClosesIt) {
    // With the flag set beforehand the box will not open its bubble, so the tap below is the only
    // thing that can.
    prefs["tavor.world.special-stage-reward-shown-world1"] = true;
    HiddenBoxIcon* box = MakeBox();
    box->Init("2-20-0", 1);
    box->gameObject().SetActive(true);
    // One frame passes, so an opening delayed to the next frame would be caught too.
    E().RunFrames(1);
    EXPECT_FALSE(BubbleShown(box));
    box->buttonBoxArea->Click();
    EXPECT_TRUE(BubbleShown(box));
    box->hiddenRewardBubble->ButtonDimmed()->Click();
    EXPECT_FALSE(BubbleShown(box));
}

// Three slots meet two rewards: slots are filled in order, and the one left over is switched off
// instead of showing an old or empty entry.
TEST_F(ObjectsBoxesTest, RewardSlotsShowTheirEntriesAndHideTheRest) {
    auto* root = E().CreateObject("Bubble");
    auto* bubble = root->AddComponent<HiddenRewardBubble_BoxIcon>();
    std::vector<HiddenRewardBubbleItemInfo*> slots;
    for (int i = 0; i < 3; ++i) {
        auto* slot = Child(root, "Slot" + std::to_string(i))->AddComponent<HiddenRewardBubbleItemInfo>();
        slot->quantityText = Child(&slot->gameObject(), "Qty")->AddComponent<engine::Text>();
        slots.push_back(slot);
    }
    std::vector<proto::RewardData> rewards(2);
    rewards[0].set_itemtype(proto::ITEM_TYPE_HEART);
    rewards[0].set_itemid(proto::HEART_TYPE_TIME);
    // Deliberately not 1: the slot must show "1" for the timed heart, and a slot that simply
    // printed the quantity would show "30".
    rewards[0].set_quantity(30);
    rewards[1].set_itemtype(proto::ITEM_TYPE_HEART);
    rewards[1].set_itemid(proto::HEART_TYPE_COUNT);
    rewards[1].set_quantity(5);
    bubble->InitRewardSlots(slots, rewards);
    EXPECT_TRUE(slots[0]->gameObject().activeSelf());
    EXPECT_TRUE(slots[1]->gameObject().activeSelf());
    EXPECT_FALSE(slots[2]->gameObject().activeSelf());
    // A timed heart counts as one.
    EXPECT_EQ(slots[0]->quantityText->text, "1");
    EXPECT_EQ(slots[1]->quantityText->text, "5");
}

TEST_F(ObjectsBoxesTest, TheQuantityBackgroundWidensWithTheText) {
    auto* obj = E().CreateObject("Quantity");
    auto* rect = obj->AddComponent<engine::RectTransform>();
    // The start width of 10 is in none of the cases, so even the empty text has to set a width.
    // The height of 24 must survive each call.
    rect->sizeDelta = {10, 24};
    auto* text = obj->AddComponent<engine::Text>();
    // The width follows the number of characters, in uneven steps: 35, 46, 58, 72, 88 for one to
    // five. Empty text and six or more characters get 35. All cases run on the same rect, so
    // "123456" coming after 88 also shows that the width can shrink again.
    const std::vector<std::pair<std::string, float>> cases = {
        {"", 35}, {"7", 35}, {"12", 46}, {"123", 58}, {"1234", 72}, {"12345", 88}, {"123456", 35}, {"1234567", 35}};
    for (const auto& [quantity, width] : cases) {
        SCOPED_TRACE(quantity);
        text->text = quantity;
        HiddenRewardBubbleItemInfo::ResizeQuantityTextBgImage(text, &obj->transform());
        EXPECT_FLOAT_EQ(rect->sizeDelta.x, width);
        EXPECT_FLOAT_EQ(rect->sizeDelta.y, 24);
    }
}

TEST_F(ObjectsBoxesTest, TheCrosswayBoxTooltipOpensAboveTheBox) {
    auto* obj = E().CreateObject("CrosswayBox");
    // Kept inactive until the button and the services are set, so the box first becomes active
    // fully wired.
    obj->SetActive(false);
    auto* box = obj->AddComponent<CrosswayBoxIcon>();
    box->_tooltipButton = Child(obj, "Tooltip")->AddComponent<engine::Button>();
    std::vector<std::tuple<engine::Vector3, MS_FILE_TYPE, std::string, float>> opened;
    CrosswayBoxIcon::Services s;
    s.openTooltip = [&](engine::Vector3 p, MS_FILE_TYPE t, std::string_view k, float a) {
        // The key arrives as a view that may not outlive the call, so it is copied into a string
        // before it is stored.
        opened.emplace_back(p, t, std::string(k), a);
    };
    box->SetServices(std::move(s));
    obj->SetActive(true);
    obj->transform().SetPosition({3, 4, 0});
    box->_tooltipButton->Click();
    ASSERT_EQ(opened.size(), 1u);
    // The box stands at y 4 and the tooltip is asked for at 4 + 110 = 114. The position is read at
    // the tap, since the box was moved after it was activated.
    EXPECT_FLOAT_EQ(std::get<0>(opened[0]).y, 114);
    EXPECT_EQ(std::get<1>(opened[0]), MS_FILE_TYPE::Tutorial_Explain);
    EXPECT_EQ(std::get<2>(opened[0]), "Tooltip_Msg_ChallengeStageReward");
    EXPECT_FLOAT_EQ(std::get<3>(opened[0]), 3);
}

// ---- Bonus-stage icon ----

class BonusIconTest : public ObjectsBoxesTest {
public:
    // The icon is active from the start and gets its services last. If the trigger tutorial is
    // cleared beforehand, the right look is already showing when this returns, without a frame.
    LobbyBonusStageIcon* MakeIcon() {
        auto* obj = E().CreateObject("BonusIcon");
        auto* icon = obj->AddComponent<LobbyBonusStageIcon>();
        icon->triggerTutorialEventKey = kTrigger;
        icon->objRoot = Child(obj, "Root");
        icon->txtFreeTag = Child(icon->objRoot, "Free")->AddComponent<engine::Text>();
        icon->paidTag = Child(icon->objRoot, "Paid");
        paidTag = icon->paidTag->AddComponent<BonusStageIconPaidTag>();
        paidTag->txtBonusRatio = Child(icon->paidTag, "Ratio")->AddComponent<engine::Text>();
        icon->btnIcon = icon->objRoot->AddComponent<engine::Button>();
        LobbyBonusStageIcon::Services s{.sounds = sounds, .tutorials = tutorials, .badges = badges};
        // An empty status compares unequal to 0, so missing store info does not count as free.
        s.isFreeToday = [this] { return status == 0; };
        s.openBonusStage = [this](LobbyBonusStageIcon::IconState, std::function<void(std::int32_t)> onClosed) {
            ++opens;
            // Holding the callback keeps the shop "open" until the test calls closeShop with the
            // result it wants.
            closeShop = std::move(onClosed);
        };
        s.bonusStageStatus = [this] { return status; };
        s.bonusRatio = [this] { return bonusRatio; };
        icon->SetServices(std::move(s));
        return icon;
    }
    BonusStageIconPaidTag* paidTag = nullptr;
    std::string bonusRatio = "1.5";
    static constexpr auto kTrigger = static_cast<proto::TutorialEventKey>(30);
    void ClearTheTrigger() { tutorials.clearedByManager = {kTrigger}; }
    RecordingTutorials tutorials;
    // 0 gives the free look, 1 the paid look, 2 and 3 hide the icon, and an empty value means the
    // store's info is not there.
    std::optional<std::int32_t> status = 0;
    int opens = 0;
    RecordingNotificationBadges badges;
    std::function<void(std::int32_t)> closeShop;
    RecordingSounds sounds;
};

TEST_F(BonusIconTest, HiddenUntilTheTriggerTutorialIsClearedThenShownFromThatFrame) {
    LobbyBonusStageIcon* icon = MakeIcon();
    E().RunFrames(3);
    EXPECT_FALSE(icon->objRoot->activeSelf());
    // Another lesson, or the trigger in the login's table only: still hidden.
    tutorials.clearedByManager = {kTrigger + 1};
    tutorials.clearedInLoginTable = {kTrigger};
    E().RunFrames(1);
    EXPECT_FALSE(icon->objRoot->activeSelf());
    ClearTheTrigger();
    // No refresh is called here: the icon notices the cleared tutorial by itself within one frame.
    E().RunFrames(1);
    EXPECT_TRUE(icon->objRoot->activeSelf());
    EXPECT_TRUE(icon->txtFreeTag->gameObject().activeSelf());
    EXPECT_FALSE(icon->paidTag->activeSelf());

    status = 1;
    // Once the icon is shown, the test asks for each new look with RefreshUI after changing the
    // status.
    icon->RefreshUI();
    EXPECT_FALSE(icon->txtFreeTag->gameObject().activeSelf());
    EXPECT_TRUE(icon->paidTag->activeSelf());
    for (std::int32_t other : {2, 3}) {
        status = other;
        icon->RefreshUI();
        EXPECT_FALSE(icon->objRoot->activeSelf());
    }
    // Without the store's info nothing changes.
    status = 0;
    // The loop left the root hidden, so status 0 first brings it back. Only then can the empty
    // status show that it leaves a visible icon visible.
    icon->RefreshUI();
    status.reset();
    icon->RefreshUI();
    EXPECT_TRUE(icon->objRoot->activeSelf());
}

TEST_F(BonusIconTest, ThePaidLookShowsTheStoresBonusRatioOnItsTag) {
    // Cleared before the icon is made, so the paid look can be checked without running a frame.
    ClearTheTrigger();
    status = 1;
    LobbyBonusStageIcon* icon = MakeIcon();
    ASSERT_TRUE(icon->paidTag->activeSelf());
    EXPECT_EQ(paidTag->txtBonusRatio->text, "x1.5");
    // Ratio and status change together: the refresh in the free look must not touch the tag, so
    // the new "2" appears only after the paid look returns.
    bonusRatio = "2";
    status = 0;
    icon->RefreshUI();
    // The free look leaves the tag as it was.
    EXPECT_EQ(paidTag->txtBonusRatio->text, "x1.5");
    status = 1;
    icon->RefreshUI();
    EXPECT_EQ(paidTag->txtBonusRatio->text, "x2");
}

TEST_F(BonusIconTest, EveryShopCloseGivesTheButtonBack) {
    ClearTheTrigger();
    LobbyBonusStageIcon* icon = MakeIcon();
    ASSERT_TRUE(icon->objRoot->activeSelf());
    ASSERT_TRUE(icon->btnIcon->Click());
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_COMMON.SFX_Button_in01"});
    // The button is locked while the shop is open, so a second tap cannot open it twice. The close
    // callback is what unlocks it.
    EXPECT_FALSE(icon->btnIcon->interactable);
    // Closed with NONE: the button comes back, no badge refresh.
    closeShop(0);
    EXPECT_TRUE(icon->btnIcon->interactable);
    EXPECT_TRUE(badges.refreshes.empty());
    ASSERT_TRUE(icon->btnIcon->Click());
    closeShop(1);
    EXPECT_TRUE(icon->btnIcon->interactable);
    // One refresh carrying three types, not three refreshes. Since the list holds a single entry,
    // it also shows that the close with 0 added none.
    EXPECT_EQ(badges.refreshes, (std::vector<std::vector<proto::NotificationType>>{
                                    {proto::NOTIFICATION_TYPE_MISSION, proto::NOTIFICATION_TYPE_MAILBOX,
                                     proto::NOTIFICATION_TYPE_SHOP}}));
}

// ---- Chapter row of the world list ----

class ChapterRowTest : public ObjectsBoxesTest {
public:
    ChapterListSlotView* MakeRow() {
        auto* obj = E().CreateObject("Row");
        auto* row = obj->AddComponent<ChapterListSlotView>();
        row->button = obj->AddComponent<engine::Button>();
        row->starCount = Child(obj, "Stars")->AddComponent<engine::Text>();
        row->chapterNumber = Child(obj, "Chapter")->AddComponent<engine::Text>();
        row->stageNumber = Child(obj, "StageNumber")->AddComponent<engine::Text>();
        row->gaugeBar = Child(obj, "Gauge")->AddComponent<engine::Image>();
        row->imgStar = Child(obj, "Star");
        row->imgLock = Child(obj, "Lock");
        ChapterListSlotView::Services s;
        s.goToChapter = [this](std::int32_t n) { goTo.push_back(n); };
        s.openComingSoonPopup = [this] { ++comingSoon; };
        s.currentChapterNumber = [this] { return shownChapter; };
        s.closeWorldList = [this] { ++closes; };
        row->SetServices(std::move(s));
        // A frame passes so the row is already running when a test hands it data.
        E().RunFrames(1);
        return row;
    }
    std::vector<std::int32_t> goTo;
    int comingSoon = 0;
    int closes = 0;
    // Starts at 1 so that it differs from the chapter tapped in the test, and the row has
    // something to wait for.
    std::int32_t shownChapter = 1;
};

TEST_F(ChapterRowTest, AnUnreleasedChapterShowsUnknownsAndATapAnnouncesIt) {
    ChapterListSlotView* row = MakeRow();
    // No data means an unreleased chapter, so the number shown comes from the second argument.
    // Pure red and pure green tell the two colours apart: the first goes to the chapter number,
    // the second to the stage number.
    row->SetData(std::nullopt, 4, engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1});
    EXPECT_EQ(row->starCount->text, "0/??");
    EXPECT_FLOAT_EQ(row->gaugeBar->fillAmount(), 0);
    EXPECT_FALSE(row->imgStar->activeSelf());
    EXPECT_TRUE(row->imgLock->activeSelf());
    EXPECT_EQ(row->chapterNumber->text, "Navi_Chapter 4");
    EXPECT_FLOAT_EQ(row->chapterNumber->color.r, 1);
    EXPECT_FLOAT_EQ(row->stageNumber->color.g, 1);
    // The row reports 0 although its label says 4, because the reported number comes from the data
    // and there is none.
    EXPECT_EQ(row->GetChapterNumber(), 0);
    row->button->Click();
    EXPECT_EQ(comingSoon, 1);
    EXPECT_TRUE(goTo.empty());
}

TEST_F(ChapterRowTest, AReleasedChapterShowsItsStarsAndATapGoesThere) {
    ChapterListSlotView* row = MakeRow();
    ChapterListSlotView::ChapterData data;
    data.chapterNumber = 3;
    data.stageNumber_first = 41;
    data.stageNumber_last = 60;
    data.star = 15;
    data.starMax = 60;
    data.starCount = "15/60";
    data.unlock = true;
    row->SetData(data, 3, {}, {});
    EXPECT_EQ(row->starCount->text, "15/60");
    // 15 of 60 stars fill 15 / 60 = 0.25 of the bar. The text beside it is the ready-made string
    // from the data.
    EXPECT_FLOAT_EQ(row->gaugeBar->fillAmount(), 0.25f);
    EXPECT_TRUE(row->imgStar->activeSelf());
    EXPECT_FALSE(row->imgLock->activeSelf());
    EXPECT_EQ(row->GetChapterNumber(), 3);

    row->button->Click();
    // The tap only asks for the move. The row then keeps checking the shown chapter frame by
    // frame, and shownChapter is still 1 here.
    EXPECT_EQ(goTo, std::vector<std::int32_t>{3});
    // The list closes only once the map shows that chapter.
    E().RunFrames(5);
    EXPECT_EQ(closes, 0);
    shownChapter = 3;
    E().RunFrames(2);
    // Exactly one close after two frames: the wait ends with its first match and does not fire
    // again.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(comingSoon, 0);
}

}  // namespace
}  // namespace tavor::test
