/*
 * Checks how TutorialTable builds entries from the master tables and decides which tutorials are
 * clear, which may run and which completions to report. The first SetData builds the entries,
 * grouped by condition type, applies the completed list and may report further completions itself;
 * a later SetData only refreshes the clear marks. Whether an entry may run depends on its own
 * marks, its predecessor and the need conditions, which StartEntry, FinishEntry and ConditionLeft
 * change in turn. Reports and notices go out through TutorialTableServices, which the fixture
 * records, so the tests can compare their order and close a notice when they choose.
 */
#include "app/master/TutorialTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/MasterWire.h"
#include "app/master/TutorialWire.h"
#include "proto/messages/MessageConventions.h"

namespace tavor::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Ids = std::vector<std::int32_t>;

// The numeric values matter, not just the names: groups are searched from low to high, and the
// walk that completes predecessors goes from high to low.
constexpr int kWorldMapStay = gp::TUTORIAL_EVENT_CONDITION_TYPE_WORLD_MAP_STAY;  // 4
constexpr int kStageReady = gp::TUTORIAL_EVENT_CONDITION_TYPE_STAGE_READY_OPEN;  // 7
constexpr int kLobbyEnter = gp::TUTORIAL_EVENT_CONDITION_TYPE_WORLD_MAP_ENTER;   // 15
constexpr int kFlagClear = gp::TUTORIAL_EVENT_CONDITION_TYPE_FLAG_INGAME_CLEAR;  // 101
constexpr int kAlways = gp::TUTORIAL_EVENT_CONDITION_TYPE_ALWAYS;                // 1000

// Records what the table asks for and carries out nothing. A notice keeps its onClosed callback,
// so a test decides when, or whether, the notice is closed.
struct RecordingServices final : TutorialTableServices {
    std::vector<Ids> reports;
    std::vector<bool> blockingReports;  // one per report
    struct Notice {
        std::string title, message;
        std::function<void()> onClosed;
    };
    std::vector<Notice> notices;

    void CompleteTutorial(const Ids& eventIds, bool blocking) override {
        reports.push_back(eventIds);
        blockingReports.push_back(blocking);
    }
    void ShowNotice(std::string_view title, std::string_view message, std::function<void()> onClosed) override {
        notices.push_back({std::string(title), std::string(message), std::move(onClosed)});
    }
};

gp::TutorialDetailBaseData Line(int eventId, std::string key) {
    gp::TutorialDetailBaseData line;
    line.set_event_id(eventId);
    line.set_tutorialmsgkey(std::move(key));
    return line;
}


class TutorialTableTest : public ::testing::Test {
protected:
    // Declared before the table, which is constructed with it and must not outlive it.
    RecordingServices services;
    TutorialTable table{services};

    // The defaults describe a new player with nothing completed and highest stage 0. Only the
    // first call on a table builds entries, so a test that needs other rows needs another table.
    void Build(const std::vector<gp::TutorialBaseData>& rows, Ids completed = {}, int highest = 0,
               const std::vector<gp::TutorialDetailBaseData>& lines = {}) {
        table.SetData(TutorialTables(rows, lines), completed, highest);
    }
    // Throws for an unknown id, so a wrong id in a test fails with a message instead of
    // dereferencing null.
    TutorialInfo& Entry(int eventId) {
        TutorialInfo* entry = table.GetTutorialInfo(eventId);
        if (entry == nullptr) throw std::logic_error("no entry " + std::to_string(eventId));
        return *entry;
    }
};

TEST_F(TutorialTableTest, EntriesGroupLinesBoundsAndPredecessors) {
    // After event id and condition come 1 for a one-time or 0 for a repeatable entry, the
    // predecessor's id, and the begin and end stage. Event 20010 occurs twice with different
    // conditions and so gives two entries.
    Build({TutorialRow(20010, kStageReady, 1, 0, "1-3-0", "1-a-0"), TutorialRow(20020, 20), TutorialRow(20030, kWorldMapStay, 1, -20010),
           TutorialRow(20010, kWorldMapStay), TutorialRow(20040, kAlways, 1, 77777)},
          {}, 0, {Line(20010, "B"), Line(20030, "X"), Line(20010, "A")});

    EXPECT_EQ(table.GetTutorialInfo(20020), nullptr);  // condition 20 is no member: never runs
    EXPECT_FALSE(table.IsClearTutorial(20020));
    EXPECT_EQ(table.Group(20).size(), 0u);
    ASSERT_EQ(table.Group(kWorldMapStay).size(), 2u);
    EXPECT_EQ(table.Group(kWorldMapStay)[0]->baseData.eventid(), 20030);  // table order within a group

    // The first entry in group order: condition 4 comes before 7.
    TutorialInfo& first = Entry(20010);
    EXPECT_EQ(first.baseData.eventconditiontype(), kWorldMapStay);
    // The predecessor is given as -20010, and the link is found by the id without its sign. The
    // sign only turns the meaning round: run while that one is not clear.
    EXPECT_EQ(Entry(20030).prevTutorialInfo, &first);

    const TutorialInfo& ready = *table.Group(kStageReady)[0];
    EXPECT_EQ(ready.beginStageCondition, (StageId{1, 3, 0}));
    EXPECT_FALSE(ready.endStageCondition);  // not three decimal integers: no bound
    // Lines are matched by event id alone; the line for 20030 is not among them.
    ASSERT_EQ(ready.detailList.size(), 2u);
    EXPECT_EQ(ready.detailList[0].tutorialmsgkey(), "B");  // table order, not key order
    EXPECT_EQ(Entry(20040).prevTutorialInfo, nullptr);     // names no row
    EXPECT_TRUE(ready.doAction);
    EXPECT_THAT(services.reports, IsEmpty());
}

TEST_F(TutorialTableTest, CompletedListMarksOneTimeEntriesClear) {
    Build({TutorialRow(20010, kWorldMapStay, 1), TutorialRow(20020, kWorldMapStay, 0), TutorialRow(20030, kWorldMapStay, 1)},
          {20010, 20020});
    // Both listed entries get a count of 1, but only the one-time entry becomes clear, since a
    // repeatable one must be able to run again.
    EXPECT_TRUE(Entry(20010).isClear);
    EXPECT_EQ(Entry(20010).clearCount, 1);
    EXPECT_FALSE(Entry(20020).isClear);  // repeatable: completed once, not clear
    EXPECT_EQ(Entry(20020).clearCount, 1);
    EXPECT_FALSE(Entry(20030).isClear);
    EXPECT_EQ(Entry(20030).clearCount, 0);
    EXPECT_THAT(services.reports, IsEmpty());
}

TEST_F(TutorialTableTest, ClientCompletesReachedFlagRows) {
    // With highest stage 5, the begin bounds 0 and 5 are reached and 6 is not, so reaching a stage
    // includes the stage itself. 20140 with bound 1 is reached too but needs no report.
    Build({TutorialRow(20080, kFlagClear, 1, 0, "0"), TutorialRow(20500, kFlagClear, 1, 0, "1-5-0"),
           TutorialRow(20600, kFlagClear, 1, 0, "1-6-0"), TutorialRow(20140, kFlagClear, 1, 0, "1-1-0")},
          {20140}, 5);
    // A begin bound of "0" counts as main index 0; 20140 was listed already.
    EXPECT_THAT(services.reports, ElementsAre(Ids{20080}, Ids{20500}));
    EXPECT_THAT(services.blockingReports, ElementsAre(true, true));  // made while the table is built
    EXPECT_THAT(table.ClientCompletedList(), ElementsAre(20080, 20500));
    EXPECT_TRUE(Entry(20500).isClear);
    EXPECT_FALSE(Entry(20600).isClear);
    // The ids from the server come first, then those the client completed, in the order of their
    // reports.
    EXPECT_THAT(table.CompletedList(), ElementsAre(20140, 20080, 20500));
}

TEST_F(TutorialTableTest, FlagRowWithoutBoundIsCompletedForANewPlayer) {
    // Bound 0 against highest stage 0: equality is enough, so the row completes before any stage
    // has been played.
    Build({TutorialRow(20080, kFlagClear, 1, 0, "0")}, {}, 0);
    EXPECT_THAT(services.reports, ElementsAre(Ids{20080}));
    EXPECT_TRUE(table.IsClearTutorial(20080));
}

TEST_F(TutorialTableTest, ClearEntriesCompleteTheirPredecessors) {
    // Only 10012 of the first chain is listed. Going down, condition 15 completes 10011 in
    // condition 7, and that one then completes 10010 in condition 4. Going up, 10011 would not yet
    // be clear when its turn came, and 10010 would be missed.
    Build({TutorialRow(10010, kWorldMapStay), TutorialRow(10011, kStageReady, 1, 10010), TutorialRow(10012, kLobbyEnter, 1, 10011),
           // Not completed: a flag predecessor, a "while not clear" link, one completed before.
           TutorialRow(20140, kFlagClear, 1, 0, "1-9-0"), TutorialRow(20150, kLobbyEnter, 1, 20140),
           TutorialRow(20091, kWorldMapStay), TutorialRow(20160, kLobbyEnter, 1, -20091),
           TutorialRow(20170, kWorldMapStay, 0), TutorialRow(20180, kLobbyEnter, 1, 20170)},
          {10012, 20150, 20160, 20170, 20180});
    // The walk runs from condition 15 down, so 10011 completes and then 10010.
    EXPECT_THAT(services.reports, ElementsAre(Ids{10011}, Ids{10010}));
    EXPECT_TRUE(Entry(10010).isClear);
    EXPECT_EQ(Entry(10011).clearCount, 1);
    EXPECT_FALSE(Entry(20140).isClear);
    EXPECT_FALSE(Entry(20091).isClear);
    // 20170 is repeatable and so not marked clear; its count shows that it was completed before,
    // and it is not counted again.
    EXPECT_EQ(Entry(20170).clearCount, 1);
}

TEST_F(TutorialTableTest, TwentiethStageAndPillPassSpecialCases) {
    const auto rows = std::vector{TutorialRow(20900, kWorldMapStay, 1, 0, "1-20-0"), TutorialRow(10050, kStageReady),
                                  TutorialRow(10080, kStageReady), TutorialRow(10082, kStageReady, 0)};
    // Stage 20 is not reached at 19, so 20900 stays open. 10050 is complete and 10080 is not,
    // which sends four ids in a single report, including 10081 and 10083, which have no row here.
    Build(rows, {10050}, 19);
    EXPECT_FALSE(Entry(20900).isClear);
    EXPECT_THAT(services.reports, ElementsAre(Ids{10080, 10081, 10082, 10083}));
    EXPECT_TRUE(Entry(10080).isClear);
    EXPECT_EQ(Entry(10082).clearCount, 1);

    RecordingServices other;
    TutorialTable reached(other);
    // At 20 the entry 20900 is completed although its condition is not the flag one.
    reached.SetData(TutorialTables(rows), Ids{10050, 10080}, 20);
    EXPECT_THAT(other.reports, ElementsAre(Ids{20900}));  // 10080 clear: no pill-pass report
    EXPECT_TRUE(reached.IsClearTutorial(20900));
}

TEST_F(TutorialTableTest, LaterDataOnlyRefreshesClearMarks) {
    Build({TutorialRow(20010, kWorldMapStay, 1), TutorialRow(20020, kWorldMapStay, 0), TutorialRow(20080, kFlagClear, 1, 0, "0"),
           TutorialRow(20030, kWorldMapStay, 1)},
          {20010, 20020}, 0);
    // Marks that differ from what the refresh should leave, so that its effect can be seen.
    Entry(20030).forceToStart = true;
    Entry(20020).isClear = true;
    services.reports.clear();

    // A new login: the rows of this data are not read, only the clear marks.
    table.SetData(TutorialTables({TutorialRow(20030, kAlways, 1)}), Ids{20030}, 50);
    // Highest stage 50 sets off no report: the client completes rows only while the table is first
    // built.
    EXPECT_THAT(services.reports, IsEmpty());
    EXPECT_FALSE(Entry(20010).isClear);  // no longer listed by the server
    EXPECT_TRUE(Entry(20080).isClear);   // client-completed
    EXPECT_TRUE(Entry(20030).isClear);
    EXPECT_FALSE(Entry(20030).forceToStart);
    EXPECT_FALSE(Entry(20020).isClear);
    // The new data gives this event condition 1000, yet the entry keeps the row it was built from.
    EXPECT_EQ(Entry(20030).baseData.eventconditiontype(), kWorldMapStay);
    // The refresh takes back the clear mark but not the count.
    EXPECT_EQ(Entry(20010).clearCount, 1);
}

TEST_F(TutorialTableTest, NeedConditionForms) {
    table.SetNeedConditionData(1, true);
    table.SetNeedConditionData(1, true, Point{3, 4});
    // Each raise without a number adds one, and a cell may come along with it.
    EXPECT_EQ(table.NeedCondition(1).count, 2);
    EXPECT_EQ(table.NeedCondition(1).cell, (Point{3, 4}));
    table.SetNeedConditionData(1, false);
    EXPECT_FALSE(table.NeedCondition(1).on);
    EXPECT_EQ(table.NeedCondition(1).count, 2);  // lowering does not count
    table.SetNeedConditionData(6, true, 12);
    table.SetNeedConditionData(6, true, 4);
    // A raise with a number replaces the count instead of adding to it: 12, then 4, gives 4.
    EXPECT_EQ(table.NeedCondition(6).count, 4);
    table.SetNeedConditionData(12, true, engine::Vector2{10.5f, 2});
    EXPECT_FLOAT_EQ(table.NeedCondition(12).position.x, 10.5f);
    EXPECT_EQ(table.NeedCondition(12).count, 1);
    // Neither 17 nor -1 names a need condition. Setting them does nothing, and reading them gives
    // one that is off.
    table.SetNeedConditionData(17, true);
    table.SetNeedConditionData(-1, true, 5);
    EXPECT_FALSE(table.NeedCondition(17).on);
    EXPECT_FALSE(table.NeedCondition(-1).on);
}

TEST_F(TutorialTableTest, EligibilityFromTheTableState) {
    auto counted = TutorialRow(20200, kStageReady, 1);
    counted.set_needactioncondition(gp::TUTORIAL_NEED_ACTION_CONDITION_TYPE_OPENED_EQUIP_ITEM_COUNT);
    // The bounds are inclusive: counts 2 and 3 pass, and 4 below is refused.
    counted.set_needactionconditionlower(2);
    counted.set_needactionconditionhigher(3);
    auto loose = TutorialRow(20210, kStageReady, 1);
    loose.set_needactioncondition(1);
    loose.set_needactionconditionlower(1);  // Higher 0: the count is ignored
    Build({TutorialRow(20091, kWorldMapStay), TutorialRow(20110, kWorldMapStay, 1, -20091), counted, loose});

    TutorialInfo& notYetOpen = Entry(20110);
    EXPECT_TRUE(table.IsEligible(notYetOpen, true));
    EXPECT_FALSE(table.IsEligible(notYetOpen, false));
    // The link -20091 holds only while 20091 is not clear, so clearing it closes 20110.
    Entry(20091).isClear = true;
    EXPECT_FALSE(table.IsEligible(notYetOpen, true));
    notYetOpen.forceToStart = true;
    EXPECT_TRUE(table.IsEligible(notYetOpen, false));  // a replay skips every step

    TutorialInfo& items = Entry(20200);
    // No count has been set yet, so the need condition is off and the entry cannot run.
    EXPECT_FALSE(table.IsEligible(items, true));
    table.SetNeedConditionData(11, true, 4);
    EXPECT_FALSE(table.IsEligible(items, true));
    table.SetNeedConditionData(11, true, 3);
    EXPECT_TRUE(table.IsEligible(items, true));
    table.StartEntry(items);
    // Starting the entry uses up its need condition, so it cannot run again until the condition is
    // raised anew.
    EXPECT_FALSE(table.NeedCondition(11).on);
    EXPECT_FALSE(table.IsEligible(items, true));

    // A count of 40 passes although Lower is 1, because without an upper bound only the raised
    // state counts.
    table.SetNeedConditionData(1, true, 40);
    EXPECT_TRUE(table.IsEligible(Entry(20210), true));
}

TEST_F(TutorialTableTest, ExceptionNoticeBeforeATutorialWhosePredecessorTheClientCompleted) {
    // 20080 is completed by the client during the build, which makes 20090 the entry that is due a
    // notice; 20100 follows 20090, which nobody has completed.
    Build({TutorialRow(20080, kFlagClear, 1, 0, "0"), TutorialRow(20090, kWorldMapStay, 1, 20080),
           TutorialRow(20100, kWorldMapStay, 1, 20090)});
    ASSERT_THAT(table.ClientCompletedList(), ElementsAre(20080));

    int ran = 0;
    table.ShowExceptionNoticeIfDue(Entry(20100), [&] { ++ran; });
    EXPECT_EQ(ran, 1);  // its predecessor was not completed by the client: no notice
    EXPECT_THAT(services.notices, IsEmpty());

    table.ShowExceptionNoticeIfDue(Entry(20090), [&] { ++ran; });
    ASSERT_EQ(services.notices.size(), 1u);
    EXPECT_EQ(services.notices[0].title, "Notice");
    EXPECT_EQ(services.notices[0].message, "Tutorial_ExceptionUserNotice");
    EXPECT_EQ(ran, 1);  // waits for the close
    services.notices[0].onClosed();
    EXPECT_EQ(ran, 2);
    // Closing the notice empties the list, so the next call for the same entry runs its action at
    // once.
    EXPECT_THAT(table.ClientCompletedList(), IsEmpty());

    table.ShowExceptionNoticeIfDue(Entry(20090), [&] { ++ran; });
    EXPECT_EQ(services.notices.size(), 1u);
    EXPECT_EQ(ran, 3);
}

TEST_F(TutorialTableTest, NoticeClosedAfterTheTableIsGoneDoesNothing) {
    // Held by pointer so that the table can be destroyed while its notice is still open.
    auto owned = std::make_unique<TutorialTable>(services);
    owned->SetData(TutorialTables({TutorialRow(20080, kFlagClear, 1, 0, "0"), TutorialRow(20090, kWorldMapStay, 1, 20080)}), Ids{}, 0);
    int ran = 0;
    owned->ShowExceptionNoticeIfDue(*owned->GetTutorialInfo(20090), [&] { ++ran; });
    owned.reset();
    ASSERT_EQ(services.notices.size(), 1u);
    services.notices[0].onClosed();
    // The close callback outlives the table, so it has to find out that the table is gone; it then
    // drops the waiting action as well.
    EXPECT_EQ(ran, 0);
}

TEST_F(TutorialTableTest, FinishingEntries) {
    auto autoPlay = TutorialRow(10010, kStageReady, 1);
    autoPlay.set_tutorialtype(gp::TUTORIAL_TYPE_AUTO_PLAY);
    Build({TutorialRow(20010, kWorldMapStay, 0), TutorialRow(20020, kAlways, 0), TutorialRow(20030, kWorldMapStay, 1), autoPlay});

    TutorialInfo& repeatable = Entry(20010);
    // Even a repeatable entry becomes clear when it finishes, or it would start again at once
    // while its condition still holds. ConditionLeft takes the mark off again.
    table.FinishEntry(repeatable);
    EXPECT_TRUE(repeatable.isClear);
    EXPECT_EQ(repeatable.clearCount, 1);
    EXPECT_FALSE(table.IsEligible(repeatable, true));
    table.ConditionLeft(kWorldMapStay);
    EXPECT_FALSE(repeatable.isClear);
    EXPECT_TRUE(table.IsEligible(repeatable, true));  // runs again when the world map is entered again

    // Condition 1000 is never left: clear until the next refresh of the marks.
    TutorialInfo& always = Entry(20020);
    table.FinishEntry(always);
    table.ConditionLeft(kWorldMapStay);
    EXPECT_FALSE(table.IsEligible(always, true));
    // Used here as the refresh of a later login; the empty tables do no harm because the rows are
    // not read again.
    table.SetData(TutorialTables({}), Ids{}, 0);
    EXPECT_TRUE(table.IsEligible(always, true));

    TutorialInfo& replayed = Entry(20030);
    replayed.forceToStart = true;
    table.FinishEntry(replayed);
    EXPECT_FALSE(replayed.forceToStart);
    // A replay drops the force mark and is reported, but does not raise the count.
    EXPECT_EQ(replayed.clearCount, 0);

    table.FinishEntry(Entry(10010));  // auto-play: its steps report it
    EXPECT_TRUE(Entry(10010).isClear);
    // One report for each entry that finished, the replay included; the auto-play entry 10010 is
    // not among them until ReportCompletion is called for it.
    EXPECT_THAT(services.reports, ElementsAre(Ids{20010}, Ids{20020}, Ids{20030}));
    table.ReportCompletion(10010);
    EXPECT_THAT(services.reports.back(), ElementsAre(10010));
    EXPECT_THAT(services.blockingReports, Each(false));  // at the end of an entry: no blocker
    // The refresh took the new login's list, extended by the reports since.
    EXPECT_THAT(table.CompletedList(), ElementsAre(20030, 10010));
}

TEST_F(TutorialTableTest, HiddenTutorialsReadAsClear) {
    Build({TutorialRow(20010, kWorldMapStay)});
    EXPECT_FALSE(table.IsClearTutorial(20010));
    // The switch comes before any lookup of the entry, so even an id without a row reads as clear.
    table.SetTutorialsHidden(true);
    EXPECT_TRUE(table.IsClearTutorial(20010));
    EXPECT_TRUE(table.IsClearTutorial(99999));
}

}  // namespace
}  // namespace tavor::test
