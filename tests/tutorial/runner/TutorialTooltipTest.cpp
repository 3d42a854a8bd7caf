/*
 * Checks the tutorial tooltip, the trigger that words and opens it, and the lock that frees a
 * control once its tutorial is clear. The first two fixtures hand the components small lookup
 * functions over entries they own, so predecessor chains and clear flags can be set directly. The
 * last one gives no lookups and loads a real table into the TutorialManager, from wire bytes
 * through the ordered master tables. In each case the components are wired while inactive and do
 * their first work on activation.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/MasterWire.h"
#include "app/master/TutorialTable.h"
#include "proto/messages/MessageConventions.h"
#include "tutorial/engine/TutorialManager.h"
#include "assets/text/FakeTextService.h"
#include "tutorial/runner/TutorialSelectableUITrigger.h"
#include "tutorial/runner/TutorialTooltip.h"
#include "ui/UiFixture.h"

namespace tavor {
namespace {

// A negative beginMain leaves the begin condition unset, whereas 0 sets a condition whose main
// stage is 0. The predecessor is a plain pointer that the entry does not own.
TutorialInfo Entry(std::int32_t eventId, std::int32_t beginMain, TutorialInfo* predecessor = nullptr) {
    TutorialInfo e;
    e.baseData.set_eventid(eventId);
    if (beginMain >= 0) e.beginStageCondition = StageId{1, beginMain, 1};
    e.prevTutorialInfo = predecessor;
    return e;
}

class TutorialTooltipTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        text->SetLanguage(MS_LANG_TYPE(0));
        text->AddText(MS_LANG_TYPE(0), "Tutorial_Explain/Tooltip_Msg_Stage", "Opens at stage {0}");
        // The second language puts {0} elsewhere in the sentence, so a changed language shows in
        // the whole text and not just in one word.
        text->AddText(MS_LANG_TYPE(1), "Tutorial_Explain/Tooltip_Msg_Stage", "Stage {0} opens it");
        text->AddText(MS_LANG_TYPE(0), "Tutorial_Explain/Tooltip_Msg_SubCharacter", "Clear {0} for helpers");
        SetTextService(text);
        auto* tip = engine().CreateObject("Tooltip");
        tip->AddComponent<engine::Button>();
        tooltip = tip->AddComponent<TutorialTooltip>();
        tooltip->descText = engine().CreateObject("Desc", &tip->transform())->AddComponent<engine::Text>();
    }
    void TearDown() override {
        SetTextService(nullptr);
        UiFixture::TearDown();
    }
    // Builds a trigger for one event key and activates it last. Its description is ready on
    // return, without a frame being run.
    TutorialTooltipTrigger* Trigger(TutorialTooltipTrigger::TooltipTypes type, std::int32_t key) {
        auto* go = Inactive("Trigger");
        go->AddComponent<engine::Button>();
        auto* trigger = go->AddComponent<TutorialTooltipTrigger>();
        trigger->tooltipType = type;
        trigger->tutorialEventKey = static_cast<proto::TutorialEventKey>(key);
        trigger->tooltip = tooltip;
        // An unknown id gives null. A found entry is handed out as a pointer into the map, so
        // later changes to it are visible to the trigger.
        trigger->SetServices({.getTutorialInfo = [this](std::int32_t id) -> const TutorialInfo* {
            auto it = entries.find(id);
            return it == entries.end() ? nullptr : &it->second;
        }});
        go->SetActive(true);
        return trigger;
    }
    bool Shown() { return tooltip->gameObject().activeSelf(); }

    std::shared_ptr<test::FakeTextService> text = std::make_shared<test::FakeTextService>();
    TutorialTooltip* tooltip = nullptr;
    // Entries point at each other as predecessors. A std::map keeps its elements in place when
    // more are added, so those pointers stay valid; a vector could move them.
    std::map<std::int32_t, TutorialInfo> entries;
};

TEST_F(TutorialTooltipTest, ShowsForItsTimeAndANewShowRestartsIt) {
    EXPECT_FALSE(Shown());  // hides itself when created
    tooltip->Show(1.0, "first");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(tooltip->GetText(), "first");
    // Half a second passes before the second Show. The 45 frames after it bring the total to 1.25
    // seconds, past the end of the first showing, so a visible tooltip means the time was
    // restarted. Another 20 frames make 65 since the second Show, about 1.08 seconds, and it is
    // gone.
    engine().RunFrames(30, 1.0 / 60);
    tooltip->Show(1.0, "second");
    engine().RunFrames(45, 1.0 / 60);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(tooltip->GetText(), "second");
    engine().RunFrames(20, 1.0 / 60);
    EXPECT_FALSE(Shown());

    tooltip->Show(5.0, "");
    EXPECT_EQ(tooltip->GetText(), "second");  // an empty text keeps the shown one
    ASSERT_TRUE(tooltip->button->Click());
    EXPECT_FALSE(Shown());
    // 400 frames are about 6.7 seconds, well past the 5 seconds asked for. The click has ended
    // that showing, and its old deadline changes nothing.
    engine().RunFrames(400, 1.0 / 60);
    EXPECT_FALSE(Shown());
}

TEST_F(TutorialTooltipTest, TriggerNamesTheStageOfTheNearestBoundedEntryAndOpensForOneAndAHalfSeconds) {
    // A chain from 102 through 101 to 100. Entry 102 has no begin condition and 101 has main stage
    // 0, so the search passes over both and takes 7 from entry 100.
    entries.emplace(100, Entry(100, 7));
    entries.emplace(101, Entry(101, 0, &entries.at(100)));
    entries.emplace(102, Entry(102, -1, &entries.at(101)));
    auto* trigger = Trigger(TutorialTooltipTrigger::TooltipTypes::ContentsOpen, 102);
    EXPECT_EQ(trigger->desc, "Opens at stage 7");
    EXPECT_EQ(text->lookups.back(), "Tutorial_Explain/Tooltip_Msg_Stage@14");

    text->SetLanguage(MS_LANG_TYPE(1));
    // Nobody touches the trigger between the two checks: the change of language alone has to
    // reword its description.
    EXPECT_EQ(trigger->desc, "Stage 7 opens it");

    ASSERT_TRUE(trigger->button->Click());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(tooltip->GetText(), "Stage 7 opens it");
    // One and a half seconds are 90 frames. After 88 the tooltip is still up, after 92 it is
    // closed.
    engine().RunFrames(88, 1.0 / 60);
    EXPECT_TRUE(Shown());
    engine().RunFrames(4, 1.0 / 60);
    EXPECT_FALSE(Shown());
}

TEST_F(TutorialTooltipTest, TriggerEdgeCases) {
    entries.emplace(200, Entry(200, 0));
    entries.emplace(201, Entry(201, 0, &entries.at(200)));
    // No entry in this chain has a stage above 0, so the text is still built, with 0 in it.
    EXPECT_EQ(Trigger(TutorialTooltipTrigger::TooltipTypes::UnholdSubCharacter, 201)->desc, "Clear 0 for helpers");
    // An id without an entry gives an empty description, and so does a tooltip type outside the
    // known ones, here 5.
    EXPECT_EQ(Trigger(TutorialTooltipTrigger::TooltipTypes::ContentsOpen, 999)->desc, "");
    EXPECT_EQ(Trigger(static_cast<TutorialTooltipTrigger::TooltipTypes>(5), 201)->desc, "");

    // A damaged table whose predecessors loop still gives a text.
    entries.emplace(300, Entry(300, 0));
    entries.emplace(301, Entry(301, 0, &entries.at(300)));
    // Entries 300 and 301 now name each other, so a walk that ends only at a null predecessor
    // would never return.
    entries.at(300).prevTutorialInfo = &entries.at(301);
    EXPECT_EQ(Trigger(TutorialTooltipTrigger::TooltipTypes::ContentsOpen, 301)->desc, "Opens at stage 0");
}

class TutorialSelectableUITriggerTest : public test::UiFixture {
protected:
    // The two lookups answer separately. isClearTutorial gives a fixed answer for the state at the
    // start, while getTutorialInfo hands out the fixture's entry, whose isClear a test can change
    // later.
    TutorialSelectableUITrigger* Lock(bool clearedAtStart) {
        auto* go = Inactive("Lock");
        auto* lock = go->AddComponent<TutorialSelectableUITrigger>();
        lock->selector = engine().CreateObject("Control", &go->transform())->AddComponent<engine::Button>();
        lock->disableObj = engine().CreateObject("Locked", &go->transform());
        lock->enableObj = engine().CreateObject("Unlocked", &go->transform());
        lock->triggerTutorialEventKey = static_cast<proto::TutorialEventKey>(entry.baseData.eventid());
        lock->SetServices({.isClearTutorial = [clearedAtStart](std::int32_t) { return clearedAtStart; },
                           .getTutorialInfo = [this](std::int32_t id) -> const TutorialInfo* {
                               return id == entry.baseData.eventid() ? &entry : nullptr;
                           }});
        go->SetActive(true);
        return lock;
    }
    // Unlocked and Locked are not opposites. Each needs the control and both marker objects to
    // agree, so a half-switched lock fails both.
    static bool Unlocked(const TutorialSelectableUITrigger& lock) {
        return lock.selector->interactable && lock.enableObj->activeSelf() && !lock.disableObj->activeSelf();
    }
    static bool Locked(const TutorialSelectableUITrigger& lock) {
        return !lock.selector->interactable && !lock.enableObj->activeSelf() && lock.disableObj->activeSelf();
    }
    TutorialInfo entry = Entry(20050, 3);
};

// No frame is run, so the unlocked state has to be reached on activation.
TEST_F(TutorialSelectableUITriggerTest, AClearedTutorialStartsUnlockedWithoutWatching) {
    auto* lock = Lock(true);
    EXPECT_TRUE(Unlocked(*lock));
    EXPECT_FALSE(lock->IsWatching());
}

TEST_F(TutorialSelectableUITriggerTest, UnlocksInTheFirstFrameThatFindsTheEntryClearAndNeverLocksAgain) {
    auto* lock = Lock(false);
    EXPECT_TRUE(Locked(*lock));
    EXPECT_TRUE(lock->IsWatching());
    Frame(3);
    EXPECT_TRUE(Locked(*lock));

    // The lock sees the change by looking at the entry each frame, so one frame is enough. It then
    // stops watching, which is why taking the flag back has no effect.
    entry.isClear = true;
    Frame();
    EXPECT_TRUE(Unlocked(*lock));
    EXPECT_FALSE(lock->IsWatching());
    entry.isClear = false;
    Frame(3);
    EXPECT_TRUE(Unlocked(*lock));
}

// The entry is still not clear here. SetInteractable(true) opens the lock anyway and ends the
// watch with it.
TEST_F(TutorialSelectableUITriggerTest, AControllerMayUnlockEarly) {
    auto* lock = Lock(false);
    lock->SetInteractable(true);
    EXPECT_TRUE(Unlocked(*lock));
    EXPECT_FALSE(lock->IsWatching());
}

// The running client's path: no lookups given, the manager's table answers.
class TutorialOverlaysOnTheManagerTest : public test::UiFixture {
protected:
    // Ignores completions and runs a notice's callback at once, as if the notice had been closed
    // immediately.
    struct NoServer final : TutorialTableServices {
        void CompleteTutorial(const std::vector<std::int32_t>&, bool) override {}
        void ShowNotice(std::string_view, std::string_view, std::function<void()> onClosed) override {
            if (onClosed) onClosed();
        }
    };
    // Builds one table row. privEvent names the preceding event, and the middle number of begin is
    // the stage the tooltip names: "1-4-1" leads to "Stage 4".
    static proto::TutorialBaseData Row(int eventId, int privEvent, const char* begin) {
        proto::TutorialBaseData row;
        row.set_eventid(eventId);
        row.set_eventconditiontype(proto::TUTORIAL_EVENT_CONDITION_TYPE_WORLD_MAP_STAY);
        row.set_firstevent(1);
        row.set_privevent(privEvent);
        row.set_stagelvconditionstart(begin);
        row.set_stagelvconditionend("0");
        row.set_tutorialtype(proto::TUTORIAL_TYPE_DEMO);
        return row;
    }
    void SetUp() override {
        UiFixture::SetUp();
        std::string wire;
        int key = 1000;
        // Keys count down, 1000 for event 20040 and 999 for 20050, so the order on the wire
        // differs from the sorted order of the keys.
        for (const auto& row : {Row(20040, 0, "1-4-1"), Row(20050, 20040, "0")}) wire += test::IntEntry(8, key--, row);
        const auto bytes = test::Bytes(wire);
        // The key order is read from the raw bytes, since a parsed protobuf map does not keep the
        // order of its entries.
        auto order = MasterKeyOrder::Read(bytes);
        auto part = ParseMessage<proto::MasterDataRes>(std::span<const std::uint8_t>(bytes));
        // A fatal failure in SetUp makes googletest skip the test body, so neither the
        // dereferences below nor the test run on data that failed to parse.
        ASSERT_TRUE(order && part);
        OrderedMasterTables tables;
        tables.Merge(std::move(*part), *order);
        // Event 20040 counts as completed and 20050 does not, which gives the test one open and
        // one closed lock.
        const std::vector<std::int32_t> completed = {20040};
        table.SetData(tables, completed, 4);
        TutorialManager::Inst()->SetTutorials(&table);
        SetTextService(text);
    }
    void TearDown() override {
        SetTextService(nullptr);
        UiFixture::TearDown();
    }
    NoServer server;
    // Built from server, so it has to be declared after it: members are constructed in order of
    // declaration.
    TutorialTable table{server};
    std::shared_ptr<test::FakeTextService> text = std::make_shared<test::FakeTextService>();
};

TEST_F(TutorialOverlaysOnTheManagerTest, LockAndTooltipReadTheManagersEntries) {
    auto* go = Inactive("Controls");
    // These locks get a control but no marker objects, so they also have to work with both left
    // unset.
    auto* cleared = go->AddComponent<TutorialSelectableUITrigger>();
    cleared->triggerTutorialEventKey = static_cast<proto::TutorialEventKey>(20040);
    cleared->selector = engine().CreateObject("A", &go->transform())->AddComponent<engine::Button>();
    auto* pending = go->AddComponent<TutorialSelectableUITrigger>();
    pending->triggerTutorialEventKey = static_cast<proto::TutorialEventKey>(20050);
    pending->selector = engine().CreateObject("B", &go->transform())->AddComponent<engine::Button>();
    auto* tip = engine().CreateObject("Tip", &go->transform())->AddComponent<TutorialTooltip>();
    auto* trigger = go->AddComponent<TutorialTooltipTrigger>();
    trigger->tutorialEventKey = static_cast<proto::TutorialEventKey>(20050);
    trigger->tooltip = tip;
    text->SetLanguage(MS_LANG_TYPE(0));
    text->AddText(MS_LANG_TYPE(0), "Tutorial_Explain/Tooltip_Msg_Stage", "Stage {0}");
    // Activation comes after the text is registered and both keys are set; the checks that follow
    // run without a frame in between.
    go->SetActive(true);

    EXPECT_TRUE(cleared->selector->interactable);
    EXPECT_FALSE(pending->selector->interactable);
    EXPECT_EQ(trigger->desc, "Stage 4");  // 20050 has no bound: its predecessor's

    // Changes the entry inside the manager's table. The pending lock has to pick it up from there
    // in the next frame.
    table.GetTutorialInfo(20050)->isClear = true;
    Frame();
    EXPECT_TRUE(pending->selector->interactable);
}

}  // namespace
}  // namespace tavor
