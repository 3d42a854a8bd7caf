/*
 * Exercises SingleGameInfo, the single player progress model, against master data that the tests
 * write by hand. The fixture's AddMap and AddChapter save map parts into a GlobalMaster, and
 * SetStageMap then builds the stage tables from that store and lays a login's server records over
 * them. Master data therefore has to be saved before the SetStageMap call that should see it.
 * Entries are shared pointers which a rebuild replaces, so the tests look stages up again after
 * each login. Faults show up in two lists the fixture fills: reports from the error sink and
 * lastChapterFaults from the store's handler.
 */
#include "app/play/SingleGameInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GameBase.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/time/TimeHelper.h"
#include "foundation/logging/ErrorReport.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "rules/map/MapInfo.h"

namespace tavor::test {
namespace {

using Stage = SingleGameInfo::StageData;

// One map of the master data as a test describes it. The defaults place it in world 1, chapter 1.
// The ids in next are the only link between stages: a stage's predecessor is derived from the maps
// that name it here.
struct MapSpec {
    std::string id;
    std::int32_t world = 1;
    std::int32_t chapterIndex = 1;
    std::int32_t chapterNumber = 1;
    std::vector<std::string> next;
};

// A main stage has sub index 0, so NormalId(5) gives "1-5-0" and NormalId(5, 1) gives "1-5-1", its
// first sub stage.
std::string NormalId(std::int32_t main, std::int32_t sub = 0) {
    return MapInfo::MakeMapID(proto::GAME_MAP_TYPE_STAGE, main, sub);
}

// The id, type and place are set independently of each other, so the caller has to keep them in
// agreement; nothing here derives one from another.
proto::Stage ServerStage(const std::string& id, proto::GameMapType type, std::int32_t main, std::int32_t sub,
                         std::int32_t stars, bool clear) {
    proto::Stage stage;
    stage.set_mapid(id);
    stage.set_maptype(type);
    stage.set_mainindex(main);
    stage.set_subindex(sub);
    stage.set_star(stars);
    stage.set_clear(clear);
    return stage;
}

proto::Stage Cleared(std::int32_t main, std::int32_t sub = 0, std::int32_t stars = 3) {
    return ServerStage(NormalId(main, sub), proto::GAME_MAP_TYPE_STAGE, main, sub, stars, true);
}

// A master-data store whose stage maps are plain map ids: the reader hands
// out the definition kept for that id. Each map comes in its own part, so
// the store's table keeps the order of the calls.
class SingleGameInfoTest : public ::testing::Test {
protected:
    // The three callbacks set up here capture this, so they may run only while the fixture lives.
    // The sink that was in force before is kept so that the destructor can put it back.
    SingleGameInfoTest() {
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        // The bytes of a stage map are just its id. An id without a definition yields null instead
        // of a map.
        master.SetStageMapReader([this](std::span<const std::uint8_t> bytes) -> std::shared_ptr<const MapInfo> {
            const auto held = definitions.find(std::string(bytes.begin(), bytes.end()));
            return held == definitions.end() ? nullptr : held->second;
        });
        master.SetLastChapterFaultHandler([this](proto::ErrorCode code) { lastChapterFaults.push_back(code); });
        _previousSink = ErrorReport::SetSink([this](int code, std::string_view text, std::string_view) {
            reports.emplace_back(code, std::string(text));
        });
    }
    // The preferences and the error sink are process-wide, so both are handed back here. Leaving
    // the sink in place would let a later test's report write into the reports list of a destroyed
    // fixture.
    ~SingleGameInfoTest() override {
        ErrorReport::SetSink(std::move(_previousSink));
        platform::SetPreferences(nullptr);
    }

    // The definition reads type, main and sub from a well-formed id; other
    // ids get a normal stage 0-0.
    void AddMap(const MapSpec& spec) {
        auto map = std::make_shared<MapInfo>();
        map->id = spec.id;
        std::int32_t type = 1, main = 0, sub = 0;
        // sscanf returns how many numbers it converted, and only three count as well-formed. "1-2"
        // converts two and "1-x-0" converts one, so both take the other branch and the partly
        // filled locals are not used.
        if (std::sscanf(spec.id.c_str(), "%d-%d-%d", &type, &main, &sub) == 3) {
            map->mapType = static_cast<proto::GameMapType>(type);
            map->mainIndex = main;
            map->subIndex = sub;
        } else {
            map->mapType = proto::GAME_MAP_TYPE_STAGE;
        }
        map->worldIndex = spec.world;
        map->chapterIndex = spec.chapterIndex;
        map->chapterNumber = spec.chapterNumber;
        map->nextId = spec.next;
        // The definition is stored before the part is saved, so the reader can find it no matter
        // how early the store asks for it.
        definitions[spec.id] = map;
        proto::MasterDataRes part;
        (*part.mutable_mapbasedata())[spec.id].set_mapdata(spec.id);
        master.SaveMaster(part);
    }

    // Chapter n: main stages (n−1)×20+1 … n×20 on one path, and with
    // `subs` a crossway at its 5th stage leading through sub stages 1 and 2
    // back to its 6th; with `hidden` the hidden stage at its last main index.
    void AddChapter(std::int32_t world, std::int32_t chapterIndex, std::int32_t chapterNumber, bool subs,
                    bool hidden) {
        // Chapter 1 starts at main stage 1 and chapter 2 at (2 − 1) × 20 + 1 = 21, which makes its
        // range 21 to 40.
        const std::int32_t first = (chapterNumber - 1) * 20 + 1;
        for (std::int32_t main = first; main < first + 20; ++main) {
            // The last stage of a chapter also names a successor, the first stage of the next
            // chapter. For chapter 1 that is "1-21-0", which the store holds only if chapter 2 is
            // added as well.
            MapSpec spec{NormalId(main), world, chapterIndex, chapterNumber, {NormalId(main + 1)}};
            // In chapter 1 stage 5 then leads to both 6 and 5-1. The main path stays first in the
            // list, and the sub stage is the second way.
            if (subs && main == first + 4) spec.next.push_back(NormalId(main, 1));
            AddMap(spec);
        }
        // The side path rejoins the main one: in chapter 1 it runs 5, 5-1, 5-2, 6. Stage 6 is thus
        // named by both 5 and 5-2.
        if (subs) {
            AddMap({NormalId(first + 4, 1), world, chapterIndex, chapterNumber, {NormalId(first + 4, 2)}});
            AddMap({NormalId(first + 4, 2), world, chapterIndex, chapterNumber, {NormalId(first + 5)}});
        }
        if (hidden) {
            // For chapter 1 the hidden stage is "2-20-0". It shares main index 20 with the last
            // normal stage, has no successor, and is named by no other map.
            AddMap({MapInfo::MakeMapID(proto::GAME_MAP_TYPE_HIDDEN_STAGE, first + 19, 0), world, chapterIndex,
                    chapterNumber, {}});
        }
    }

    void SetLastChapterNumber(std::int32_t number) {
        proto::MasterDataRes part;
        // The number is saved as a part of its own and merges into the store, so it can be set or
        // changed after the chapters without losing their maps.
        part.mutable_drquillobasedata()->mutable_game()->set_lastchapternumber(number);
        master.SaveMaster(part);
    }

    // Progress whose stage map holds the stages and whose last cleared
    // stage is the given one.
    static proto::SingleProgessStateData Progress(const std::vector<proto::Stage>& stages,
                                                  std::optional<proto::Stage> last, std::int32_t totalStars = 0) {
        proto::SingleProgessStateData progress;
        // The map is keyed by the stage's id, so if two stages carry the same id the later one
        // wins.
        for (const proto::Stage& stage : stages) (*progress.mutable_stagemap())[stage.mapid()] = stage;
        // Without a value the field stays unset. That is a different case from a last cleared
        // stage that is present but has no id, and the fault cases need both.
        if (last) *progress.mutable_lastclearedstage() = *last;
        progress.set_totalstars(totalStars);
        return progress;
    }

    // Every main stage up to `main` cleared with 3 stars, the last one the
    // highest.
    void ClearUpTo(std::int32_t main) {
        // Each call is a complete new login, not an addition to the last one: ClearUpTo(40) after
        // ClearUpTo(39) rebuilds the tables and sends 40 records again.
        std::vector<proto::Stage> stages;
        for (std::int32_t m = 1; m <= main; ++m) stages.push_back(Cleared(m));
        info.SetStageMap(Progress(stages, Cleared(main)));
    }

    // The order of these members matters. info works on master for its whole life, so master is
    // declared first, which means it is built earlier and destroyed later.
    GlobalMaster master{"/nonexistent/tavor-single-game-info", [] { return std::optional<std::string>(); }};
    std::map<std::string, std::shared_ptr<const MapInfo>> definitions;
    std::vector<proto::ErrorCode> lastChapterFaults;
    std::vector<std::pair<int, std::string>> reports;
    SingleGameInfo info{master};

private:
    ErrorReport::Sink _previousSink;
};

// ---- Building the tables ----

TEST_F(SingleGameInfoTest, FilesEveryHeldMapByTypeAndPlaceWithItsPredecessorAndSortsEachChapter) {
    // Out of path order: the sub stage and a later main stage come first.
    AddMap({NormalId(2, 1), 1, 1, 1, {NormalId(3)}});
    AddMap({NormalId(3), 1, 1, 1, {}});
    // Stage 1 names both 2 and 2-1, so each of them gets main index 1 as its predecessor.
    AddMap({NormalId(1), 1, 1, 1, {NormalId(2), NormalId(2, 1)}});
    // Saved after 2-1, which also names stage 3. The later naming wins, and so the predecessor of
    // 3 becomes 2-0.
    AddMap({NormalId(2), 1, 1, 1, {NormalId(3)}});
    AddMap({"2-3-0", 1, 1, 1, {}});
    AddMap({"2-3-7", 1, 1, 1, {}});  // a second hidden map at main 3: the first stays
    AddMap({"5-9-2", 0, 0, 0, {}});
    AddMap({"6-4-1", 0, 0, 0, {}});
    // The two malformed ids get a definition of the normal stage type from AddMap and are still
    // not filed, so the text of the id decides and not only the type in the definition.
    for (const char* dropped : {"3-1-0", "4-1-0", "7-1-0", "1-2", "1-x-0"}) AddMap({dropped, 1, 1, 1, {}});
    // An empty progress is enough to build the tables. It has no last cleared stage, but with no
    // stars either that is not a fault.
    info.SetStageMap({});

    // Four normal stages, one hidden stage, and one map each of types 5 and 6 make 7. The second
    // hidden map and the five dropped ids add nothing.
    EXPECT_EQ(info.StageCount(), 7u);
    const auto first = info.GetStageData("1-1-0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->stage.mapid(), "1-1-0");
    EXPECT_EQ(first->stage.star(), 0);
    EXPECT_FALSE(first->stage.clear());
    EXPECT_EQ(first->stage.worldindex(), 1);
    EXPECT_EQ(first->stage.chapternumber(), 1);
    EXPECT_EQ(first->mapInfo, master.GetMapInfo("1-1-0")) << "shared with the store, not copied";
    EXPECT_FALSE(first->preStageIndex.has_value()) << "no map names the first stage";

    // Stage 3 is named by both 2-1 and 2-0; 2-0 comes later in the table.
    const auto third = info.GetStageData(3, 0, proto::GAME_MAP_TYPE_STAGE);
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(third->preStageIndex.has_value());
    EXPECT_EQ(third->preStageIndex->First, 2);
    EXPECT_EQ(third->preStageIndex->Second, 0);
    const auto sub = info.GetStageData(NormalId(2, 1));
    ASSERT_TRUE(sub && sub->preStageIndex);
    EXPECT_EQ(sub->preStageIndex->First, 1);

    ASSERT_EQ(info.chapterStage.size(), 1u);
    std::vector<std::string> order;
    for (const auto& entry : info.chapterStage.at(1)) order.push_back(entry->stage.mapid());
    // Sorted by main index and then by sub index, although 2-1 was saved first and 2-0 last. The
    // hidden stage belongs to chapter 1 too but is absent from this list.
    EXPECT_EQ(order, (std::vector<std::string>{"1-1-0", "1-2-0", "1-2-1", "1-3-0"}));
    EXPECT_EQ(info.chapterStage.at(1)[0], first) << "one entry, held by both tables";
    // The maps with chapter number 0 create no chapter record, so only chapter 1 remains.
    ASSERT_EQ(info.chapterInfo.size(), 1u);
    EXPECT_EQ(info.chapterInfo.at(1).worldindex(), 1);

    // A hidden stage is found by its main index alone: sub index 5 is asked for and the entry with
    // sub index 0 is returned.
    EXPECT_EQ(info.GetStageData(3, 5, proto::GAME_MAP_TYPE_HIDDEN_STAGE)->stage.mapid(), "2-3-0");
    EXPECT_NE(info.GetStageData("5-9-2"), nullptr);
    EXPECT_NE(info.GetStageData("6-4-1"), nullptr);
    EXPECT_TRUE(info.ContainsStage("5-9-2"));
    // For this type the sub index does count. "5-9-2" is held, and "5-9-3" at the same main index
    // is not.
    EXPECT_FALSE(info.ContainsStage("5-9-3"));
    // Malformed ids are never found; types without a table are not held but
    // answer true, as event worlds do.
    for (const char* id : {"1-2", "1-x-0", "", "1--0"}) {
        EXPECT_FALSE(info.ContainsStage(id)) << id;
        EXPECT_EQ(info.GetStageData(id), nullptr) << id;
    }
    for (const char* id : {"3-1-0", "4-1-0", "7-1-0", "6-99-0"}) {
        EXPECT_TRUE(info.ContainsStage(id)) << id;
    }
    for (const char* id : {"3-1-0", "4-1-0", "7-1-0"}) EXPECT_EQ(info.GetStageData(id), nullptr) << id;
}

// ---- The login's progress ----

TEST_F(SingleGameInfoTest, TheServersRecordsReplaceTheirEntriesAndTheLastClearedStageIsTheHighest) {
    AddChapter(1, 1, 1, true, true);
    AddMap({"5-1-1", 0, 0, 0, {}});
    proto::SingleProgessStateData progress = Progress(
        {Cleared(1, 0, 2), Cleared(5, 1, 1), Cleared(2, 0, 3),
         ServerStage("2-20-0", proto::GAME_MAP_TYPE_HIDDEN_STAGE, 20, 0, 3, false),
         ServerStage("5-1-1", proto::GAME_MAP_TYPE_EVENT_STAGE, 1, 1, 2, true),
         ServerStage("1-99-0", proto::GAME_MAP_TYPE_STAGE, 99, 0, 3, true),  // no master map
         ServerStage("4-1-0", proto::GAME_MAP_TYPE_TUTORIAL, 1, 0, 3, true)},
        Cleared(2));
    // The value's place counts, not the key.
    (*progress.mutable_stagemap())["odd key"] = Cleared(3, 0, 1);
    *progress.mutable_questionboxstage() = Cleared(4);
    progress.set_questionboxendtime(1'700'000'000'123);
    info.SetStageMap(progress);

    EXPECT_EQ(info.GetStageData(1, 0, proto::GAME_MAP_TYPE_STAGE)->stage.star(), 2);
    EXPECT_TRUE(info.GetStageData(5, 1, proto::GAME_MAP_TYPE_STAGE)->stage.clear());
    EXPECT_EQ(info.GetStageData(3, 0, proto::GAME_MAP_TYPE_STAGE)->stage.star(), 1);
    // Stage 4 arrives only as the question box stage. That sets the question box id and leaves the
    // stage's own record untouched.
    EXPECT_FALSE(info.GetStageData(4, 0, proto::GAME_MAP_TYPE_STAGE)->stage.clear());
    // The record is taken as the server sent it, so the 3 stars stand although its clear flag is
    // false.
    EXPECT_EQ(info.GetStageData(20, 0, proto::GAME_MAP_TYPE_HIDDEN_STAGE)->stage.star(), 3);
    EXPECT_EQ(info.GetStageData("5-1-1")->stage.star(), 2);
    EXPECT_FALSE(info.ContainsStage("1-99-0"));
    // 20 main stages, 2 sub stages, 1 hidden stage and 1 event stage make 24. The records for
    // "1-99-0" and "4-1-0" create no entries of their own.
    EXPECT_EQ(info.StageCount(), 24u);

    ASSERT_NE(info.highestStage, nullptr);
    // The highest stage is the one the server names as last cleared. It is not computed from the
    // records, where stages 3 and 5-1 are cleared as well.
    EXPECT_EQ(info.highestStage, info.GetStageData("1-2-0"));
    EXPECT_EQ(info.GetHighestStageMainIndex(), 2);
    EXPECT_EQ(info.GetWorldIndexOfHighestStage(), 1);
    EXPECT_EQ(info.GetChapterNumberOfHighestStage(), 1);
    EXPECT_EQ(info.GetHighestStageMapInfo(), master.GetMapInfo("1-2-0"));
    EXPECT_EQ(info.questionBoxStageId, "1-4-0");
    EXPECT_EQ(info.questionBoxEndTime, TimeHelper::ConverToDateTime(1'700'000'000'123));
    EXPECT_TRUE(reports.empty());

    // The predecessor of 3 (stage 2) is cleared; that of 7 (stage 6) is not.
    EXPECT_TRUE(info.IsPreStageClear(info.GetStageData("1-3-0").get()));
    EXPECT_FALSE(info.IsPreStageClear(info.GetStageData("1-7-0").get()));
    EXPECT_FALSE(info.IsPreStageClear(info.GetStageData("1-1-0").get())) << "no predecessor";
    EXPECT_FALSE(info.IsPreStageClear(nullptr));

    info.SetStageMap(Progress({}, std::nullopt));
    EXPECT_EQ(info.questionBoxStageId, "") << "no question box in that login";
    EXPECT_FALSE(info.GetStageData("1-1-0")->stage.clear()) << "rebuilt from the master data";
}

// One faulty or borderline login and the outcome expected of it. An empty report means that the
// login must pass without an error report.
struct FaultCase {
    const char* name;
    proto::SingleProgessStateData progress;
    std::optional<std::string> report;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure
// message instead of dumping the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SingleGameInfoFaultTest : public SingleGameInfoTest, public ::testing::WithParamInterface<FaultCase> {};

// A fault is reported with INVALID_RESPONSE and leaves the highest stage as
// it was (on the new entry of the same stage).
TEST_P(SingleGameInfoFaultTest, AMissingOrUnknownLastClearedStageIsReportedAndKeepsTheHighestStage) {
    AddChapter(1, 1, 1, false, false);
    // A valid login comes first, so there is a highest stage, 1-2-0, that the second login could
    // wrongly lose.
    info.SetStageMap(Progress({Cleared(1), Cleared(2)}, Cleared(2)));
    const auto before = info.highestStage;
    ASSERT_NE(before, nullptr);
    // Drops whatever the first login reported, so that the count below covers the second login
    // alone.
    reports.clear();

    info.SetStageMap(GetParam().progress);

    if (GetParam().report) {
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, proto::INVALID_RESPONSE);
        EXPECT_EQ(reports[0].second, *GetParam().report);
    } else {
        EXPECT_TRUE(reports.empty());
    }
    ASSERT_NE(info.highestStage, nullptr);
    EXPECT_EQ(info.highestStage->stage.mapid(), "1-2-0");
    EXPECT_EQ(info.highestStage, info.GetStageData("1-2-0")) << "an entry of the rebuilt table";
    // The comparison is meaningful because before still owns the old entry. Its address cannot
    // have been reused for the new one.
    EXPECT_NE(info.highestStage, before);
}

// Builds the same message as the fixture's Progress. A free function is needed because the
// parameter values are evaluated outside the fixture, where its protected members cannot be
// reached.
proto::SingleProgessStateData ProgressOf(std::vector<proto::Stage> stages, std::optional<proto::Stage> last,
                                         std::int32_t stars) {
    proto::SingleProgessStateData progress;
    for (const proto::Stage& stage : stages) (*progress.mutable_stagemap())[stage.mapid()] = stage;
    if (last) *progress.mutable_lastclearedstage() = *last;
    progress.set_totalstars(stars);
    return progress;
}

proto::Stage WithoutId(proto::Stage stage) {
    stage.clear_mapid();
    return stage;
}

// The cases mark out where the report begins. Without a last cleared stage, one star in total is
// accepted and two are reported. The stage named must also be known on both sides: stage 3 has a
// master map but no record in the progress, stage 40 has a record but no master map, and both are
// reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleGameInfoFaultTest,
    ::testing::Values(
        FaultCase{"NoLastStageOneStar", ProgressOf({Cleared(1)}, std::nullopt, 1), std::nullopt},
        FaultCase{"NoLastStageTwoStars", ProgressOf({Cleared(1)}, std::nullopt, 2),
                  std::string(SingleGameInfo::kNoLastClearedStage)},
        FaultCase{"LastStageWithoutId", ProgressOf({Cleared(1)}, WithoutId(Cleared(1)), 3),
                  std::string("No last cleared stage data")},
        FaultCase{"LastStageNotInTheStageMap", ProgressOf({Cleared(1)}, Cleared(3), 3),
                  std::string("Can't find last cleared stage[1-3-0] in the whole stage data")},
        FaultCase{"LastStageWithoutAMasterMap", ProgressOf({Cleared(40)}, Cleared(40), 3),
                  std::string("Can't find last cleared stage[1-40-0] in the whole stage data")}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

// ---- Stars ----

TEST_F(SingleGameInfoTest, AChapterOfTwentyMainAndTwoSubStagesHoldsSixtySixStarsSixtyNineWithItsHiddenStage) {
    AddChapter(1, 1, 1, true, true);
    AddChapter(2, 1, 2, false, false);
    SetLastChapterNumber(2);
    info.SetStageMap({});

    // (20 main + 2 sub stages) × 3 stars = 66, and the hidden stage adds 3 more for 69. Chapter 2
    // has only its 20 main stages, so its maximum is 60.
    EXPECT_EQ(info.GetChapterMaxStarCount(1, false), 66);
    EXPECT_EQ(info.GetChapterMaxStarCount(1, true), 69);
    EXPECT_EQ(info.GetChapterMaxStarCount(2, true), 60) << "no hidden stage";
    EXPECT_EQ(info.GetChapterMaxStarCount(9, true), 0) << "unknown chapter";
    EXPECT_EQ(info.GetMaxStarCount(1, false), 66);
    EXPECT_EQ(info.GetMaxStarCount(1, true), 69);
    EXPECT_EQ(info.GetMaxStarCount(3, true), 0);

    // Everything of chapter 1 with 3 stars: the maximum is reached.
    std::vector<proto::Stage> stages;
    for (std::int32_t main = 1; main <= 20; ++main) stages.push_back(Cleared(main));
    stages.push_back(Cleared(5, 1));
    stages.push_back(Cleared(5, 2));
    stages.push_back(ServerStage("2-20-0", proto::GAME_MAP_TYPE_HIDDEN_STAGE, 20, 0, 3, true));
    info.SetStageMap(Progress(stages, Cleared(20)));
    EXPECT_EQ(info.GetStarCount(1, false), 66);
    EXPECT_EQ(info.GetStarCount(1, true), 69);
    // The overload with two numbers takes a range of main indices, both ends included. The last
    // argument adds the hidden stages whose main index lies in that range.
    EXPECT_EQ(info.GetStarCount(1, 20, false), 66);
    EXPECT_EQ(info.GetStarCount(1, 20, true), 69);
    // Main index 5 covers the stages 5, 5-1 and 5-2 with 3 stars each, which gives 9.
    EXPECT_EQ(info.GetStarCount(5, 5, false), 9) << "every sub index of a main index";
    // Stage 19 alone gives 3. The hidden stage is asked for but sits at main index 20, outside the
    // range.
    EXPECT_EQ(info.GetStarCount(19, 19, true), 3);
    EXPECT_EQ(info.GetStarCount(20, 1, true), 0) << "max below min";
    EXPECT_EQ(info.GetStarCount(2, false), 0);
    // Stage 20 is the highest and its successor 21 lies in world 2, which is why the player
    // already stands there. The total still covers chapter 1, with the hidden stage's 3 stars
    // included.
    EXPECT_EQ(info.GetUserTotalStarCount(), 69) << "the player is in world 2; it has none yet";
}

TEST_F(SingleGameInfoTest, OnlyClearedNormalStagesCountWhileAHiddenStageCountsWhateverItsClearFlag) {
    AddChapter(1, 1, 1, false, true);
    // Stage 1 has 3 stars but is not cleared, stage 2 is cleared with 2, and the hidden stage has
    // 1 star without being cleared. The normal stages thus give 2, and with the hidden one the sum
    // is 3.
    info.SetStageMap(Progress({ServerStage(NormalId(1), proto::GAME_MAP_TYPE_STAGE, 1, 0, 3, false), Cleared(2, 0, 2),
                               ServerStage("2-20-0", proto::GAME_MAP_TYPE_HIDDEN_STAGE, 20, 0, 1, false)},
                              Cleared(2)));
    EXPECT_EQ(info.GetStarCount(1, false), 2);
    EXPECT_EQ(info.GetStarCount(1, true), 3);
    EXPECT_EQ(info.GetStarCount(1, 20, true), 3);
    EXPECT_EQ(info.GetStarCount(1, 19, true), 2) << "the hidden stage sits at main index 20";
}

// ---- Position and chapters ----

TEST_F(SingleGameInfoTest, BeforeAnyClearThePlayerStandsAtTheStart) {
    AddChapter(1, 1, 1, false, false);
    SetLastChapterNumber(10);
    proto::MasterDataRes part;
    part.mutable_systembasedata()->set_heartunlimitedstage(10);
    master.SaveMaster(part);
    info.SetStageMap({});

    EXPECT_EQ(info.highestStage, nullptr);
    // The two groups of getters differ when there is no highest stage. Those that describe the
    // highest stage answer 0 or null, while those that describe the player's position answer 1.
    EXPECT_EQ(info.GetHighestStageMainIndex(), 0);
    EXPECT_EQ(info.GetWorldIndexOfHighestStage(), 0);
    EXPECT_EQ(info.GetHighestStageMapInfo(), nullptr);
    EXPECT_EQ(info.GetUserChapterNumber(), 1);
    EXPECT_EQ(info.GetUserStageMainNumber(), 1);
    EXPECT_EQ(info.GetUserWorldNumber(), 1);
    EXPECT_FALSE(info.IsVisiableReviewPopup());
    EXPECT_FALSE(info.IsClearedChapter(1));
    EXPECT_FALSE(info.IsLastStageCleared());
    EXPECT_TRUE(info.IsHeartUnlimitedStage(nullptr));
    EXPECT_TRUE(info.IsHeartUnlimitedStage(info.GetStageData("1-10-0").get())) << "at most, not below";
    EXPECT_FALSE(info.IsHeartUnlimitedStage(info.GetStageData("1-11-0").get()));
    // The first chapter has no previous chapter whose last stage could be required, so it is open
    // from the start.
    EXPECT_TRUE(info.IsUnlockChapter(info.GetStageData("1-1-0").get()));
    EXPECT_TRUE(lastChapterFaults.empty());
}

TEST_F(SingleGameInfoTest, TheLastChapterHoldsThePlayerOnceItsLastStageIsTheHighest) {
    // Integer division puts two chapters into each world: chapters 1 and 2 into world 1, and
    // chapters 9 and 10 into world 5.
    for (std::int32_t chapter = 1; chapter <= 10; ++chapter) AddChapter((chapter + 1) / 2, 1, chapter, false, false);
    SetLastChapterNumber(10);
    ClearUpTo(199);
    // The last of 10 chapters with 20 stages each ends at main index 200.
    EXPECT_EQ(info.GetLastStageMainIndex(), 200);
    EXPECT_FALSE(info.IsLastStageCleared());
    EXPECT_EQ(info.GetUserChapterNumber(), 10);
    EXPECT_EQ(info.GetUserStageMainNumber(), 200);

    // The map of stage 200 names stage 201, which the store does not hold. Because 200 is the last
    // stage, the player stays on it instead of moving to a successor.
    ClearUpTo(200);
    EXPECT_TRUE(info.IsLastStageCleared());
    EXPECT_EQ(info.GetUserChapterNumber(), 10);
    EXPECT_EQ(info.GetUserStageMainNumber(), 200);
    EXPECT_EQ(info.GetUserWorldNumber(), 5);
    EXPECT_TRUE(lastChapterFaults.empty());

    // Without a usable last chapter number the store shows its box, and
    // every highest stage counts as the last one.
    SetLastChapterNumber(0);
    EXPECT_EQ(info.GetLastStageMainIndex(), 0);
    // With the last index at 0, the highest stage 200 is treated as being at the end, and the
    // player's position becomes that last index.
    EXPECT_EQ(info.GetUserStageMainNumber(), 0);
    EXPECT_FALSE(lastChapterFaults.empty());
    EXPECT_EQ(lastChapterFaults.front(), proto::UNKNOWN);
}

TEST_F(SingleGameInfoTest, ChaptersUnlockByThePreviousChaptersLastStageAndCountClearedByTheHighestStage) {
    AddChapter(1, 1, 1, false, false);
    AddChapter(1, 2, 2, false, false);
    AddChapter(1, 3, 3, false, false);
    AddChapter(2, 1, 4, false, false);
    SetLastChapterNumber(4);
    // Looks the stage up at each use, because every ClearUpTo replaces the entries and a pointer
    // kept from before would show the old login.
    const auto chapterThree = [&] { return info.GetStageData("1-41-0"); };

    // Stage 40, the last of chapter 2, is still open. That keeps chapter 3 locked and chapter 2
    // uncleared, while chapter 1 counts as cleared because its last stage, 20, lies behind the
    // highest one.
    ClearUpTo(39);
    EXPECT_FALSE(info.IsUnlockChapter(chapterThree().get()));
    EXPECT_FALSE(info.IsClearedChapter(2));
    EXPECT_TRUE(info.IsClearedChapter(1));
    EXPECT_TRUE(info.IsUnlockChapter(info.GetStageData("1-21-0").get()));
    EXPECT_EQ(info.GetUserChapterNumber(), 2);

    ClearUpTo(40);
    EXPECT_TRUE(info.IsUnlockChapter(chapterThree().get()));
    EXPECT_TRUE(info.IsClearedChapter(2));
    // The successor of 40 is 41, and that stage belongs to chapter 3.
    EXPECT_EQ(info.GetUserChapterNumber(), 3) << "the chapter of the next stage";
    EXPECT_EQ(info.GetChapterLastStage(2), info.GetStageData("1-40-0"));
    EXPECT_EQ(info.GetChapterLastStage(7), nullptr);

    // A chapter of world 2 needs that world's record besides stage 60.
    ClearUpTo(60);
    const auto worldTwo = info.GetStageData("1-61-0");
    EXPECT_FALSE(info.IsUnlockChapter(worldTwo.get()));
    // The subscript creates the record for world 2. Nothing else changes between the two checks,
    // so this record alone unlocks the chapter.
    info.worldInfo[2].set_worldindex(2);
    EXPECT_TRUE(info.IsUnlockChapter(worldTwo.get()));
    EXPECT_EQ(info.GetUserWorldNumber(), 2);
    EXPECT_FALSE(info.IsUnlockChapter(nullptr));
}

TEST_F(SingleGameInfoTest, TheReviewPromptWaitsForMainStageFortyTwoAsTheNextStage) {
    AddChapter(1, 1, 1, false, false);
    AddChapter(1, 2, 2, false, false);
    AddChapter(1, 3, 3, false, false);
    SetLastChapterNumber(3);
    GlobalMyInfo myInfo{master, {}};
    // Logs in with the stages up to the given one cleared. The player then stands on the next
    // stage, so 40, 41 and 42 stand for positions 41, 42 and 43, and only the middle one shows the
    // prompt.
    const auto review = [&](std::int32_t highest) {
        std::vector<proto::Stage> stages;
        for (std::int32_t m = 1; m <= highest; ++m) stages.push_back(Cleared(m));
        myInfo.singleGameInfo.SetStageMap(Progress(stages, Cleared(highest)));
        // The question is asked through the PlayerDataAccess base of GlobalMyInfo, so the answer
        // also covers the way from that interface to the progress held in singleGameInfo.
        return static_cast<const PlayerDataAccess&>(myInfo).IsVisiableReviewPopup();
    };
    EXPECT_FALSE(review(40));
    EXPECT_TRUE(review(41));
    EXPECT_FALSE(review(42));
}

// A highest stage below the last one whose map names no successor keeps the
// player in its own chapter and on it.
TEST_F(SingleGameInfoTest, AHighestStageWithoutASuccessorKeepsThePlayerOnIt) {
    AddMap({NormalId(1), 1, 1, 1, {NormalId(2)}});
    AddMap({NormalId(2), 1, 1, 1, {}});
    AddMap({NormalId(21), 1, 2, 2, {NormalId(77)}});  // names a map the master lacks
    SetLastChapterNumber(3);
    info.SetStageMap(Progress({Cleared(1), Cleared(2)}, Cleared(2)));
    // Stage 2 names no successor, so the position is taken from stage 2 itself.
    EXPECT_EQ(info.GetUserChapterNumber(), 1);
    EXPECT_EQ(info.GetUserStageMainNumber(), 2);
    info.SetStageMap(Progress({Cleared(21)}, Cleared(21)));
    // A successor that is named but unknown is handled differently from none at all. Both answers
    // fall back to 1, the values of the start, and not to the stage's own chapter 2 and main index
    // 21.
    EXPECT_EQ(info.GetUserChapterNumber(), 1) << "an unknown successor";
    EXPECT_EQ(info.GetUserStageMainNumber(), 1);
}

// ---- Names, crossways, rewards ----

struct NameCase {
    const char* name;
    proto::GameMapType type;
    std::int32_t world;
    std::int32_t main;
    std::int32_t sub;
    const char* shown;
};

// Gives GoogleTest a readable name for the case, as the overload for FaultCase does.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class SingleGameInfoNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SingleGameInfoNameTest, StageNames) {
    MapInfo map;
    map.mapType = GetParam().type;
    map.worldIndex = GetParam().world;
    map.mainIndex = GetParam().main;
    map.subIndex = GetParam().sub;
    EXPECT_EQ(SingleGameInfo::GetStageName(map), GetParam().shown);
}

// The type and the sub index choose the form of the name. A main or hidden stage shows its main
// index. A sub stage shows its world and a letter for the sub index, 1 for A and 2 for B, so world
// 2, main 25, sub 1 reads "2A" and the 25 is not shown. An event stage shows its sub index.
INSTANTIATE_TEST_SUITE_P(Cases, SingleGameInfoNameTest,
                         ::testing::Values(NameCase{"MainStage", proto::GAME_MAP_TYPE_STAGE, 1, 12, 0, "12"},
                                           NameCase{"FirstSubStage", proto::GAME_MAP_TYPE_STAGE, 2, 25, 1, "2A"},
                                           NameCase{"SecondSubStage", proto::GAME_MAP_TYPE_STAGE, 3, 45, 2, "3B"},
                                           NameCase{"EventStage", proto::GAME_MAP_TYPE_EVENT_STAGE, 0, 7, 3, "3"},
                                           NameCase{"HiddenStage", proto::GAME_MAP_TYPE_HIDDEN_STAGE, 1, 20, 0, "20"}),
                         [](const ::testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });

// One map is changed step by step, so each check builds on the changes before it and the order of
// the lines matters.
TEST(SingleGameInfoStaticTest, CrosswaysAndSubStagesFollowTheSuccessorsAndThePlace) {
    MapInfo map;
    map.mapType = proto::GAME_MAP_TYPE_STAGE;
    EXPECT_FALSE(SingleGameInfo::ExistNextStage(map));
    map.nextId = {"1-2-0"};
    EXPECT_TRUE(SingleGameInfo::ExistNextStage(map));
    EXPECT_FALSE(SingleGameInfo::IsTwoWayStartPoint(map));
    map.nextId.push_back("1-1-1");
    EXPECT_TRUE(SingleGameInfo::IsTwoWayStartPoint(map));
    EXPECT_FALSE(SingleGameInfo::IsSubStage(map));
    map.subIndex = 1;
    EXPECT_TRUE(SingleGameInfo::IsSubStage(map));
    // The sub index is still 1 here, so the change of type alone turns the answer to false.
    map.mapType = proto::GAME_MAP_TYPE_EVENT_STAGE;
    EXPECT_FALSE(SingleGameInfo::IsSubStage(map));
}

TEST_F(SingleGameInfoTest, TheClearRewardCharacterIsTheFirstDoctorAmongTheStagesExtraRewards) {
    AddChapter(1, 1, 1, false, false);
    // One row a part: the reward table keeps the order of the calls.
    const auto reward = [&](std::int32_t idx, std::int32_t group, proto::ItemType type, std::int32_t id) {
        proto::MasterDataRes part;
        auto& row = (*part.mutable_rewardbasedata())[idx];
        row.set_idx(idx);
        row.set_rewardgroup(group);
        row.set_itemtype(type);
        row.set_rewardid(id);
        master.SaveMaster(part);
    };
    // In group 100 the search passes over the coin and over character 36, takes character 7, and
    // never gets to 9. The order of these calls is therefore part of the expectation.
    reward(1, 100, proto::ITEM_TYPE_COIN, 0);
    reward(2, 100, proto::ITEM_TYPE_CHARACTER, 36);
    reward(3, 100, proto::ITEM_TYPE_CHARACTER, 7);
    reward(4, 100, proto::ITEM_TYPE_CHARACTER, 9);
    reward(5, 200, proto::ITEM_TYPE_COIN, 0);
    reward(6, 200, proto::ITEM_TYPE_GAME_ITEM, 11001);
    reward(7, 300, proto::ITEM_TYPE_CHARACTER, 36);
    // The stage rows can share one part, since each is looked up by its stage id and their order
    // plays no role.
    proto::MasterDataRes part;
    const auto stageRow = [&](const std::string& id, std::int32_t group) {
        auto& row = (*part.mutable_stagebasedata())[id];
        row.set_stageid(id);
        // This number ties a stage to its rewards: it names the rewardgroup of the reward rows,
        // not the idx of a single row.
        row.set_chapterclearrewardid(group);
    };
    stageRow("1-20-0", 100);
    stageRow("1-10-0", 200);
    stageRow("1-5-0", 300);
    master.SaveMaster(part);
    info.SetStageMap({});

    EXPECT_EQ(info.GetClearRewardCharacter(info.GetStageData("1-20-0").get()), proto::CharacterCode{7});
    EXPECT_EQ(info.GetClearRewardCharacter(info.GetStageData("1-10-0").get()), proto::CHARACTER_CODE_NONE)
        << "coins and items only";
    EXPECT_EQ(info.GetClearRewardCharacter(info.GetStageData("1-5-0").get()), proto::CHARACTER_CODE_NONE)
        << "36 is no doctor";
    EXPECT_EQ(info.GetClearRewardCharacter(info.GetStageData("1-1-0").get()), proto::CHARACTER_CODE_NONE)
        << "no stage row";
    EXPECT_EQ(info.GetClearRewardCharacter(nullptr), proto::CHARACTER_CODE_NONE);
}

// ---- Lifecycle ----

TEST_F(SingleGameInfoTest, ResetClearsThePerLoginStateAndKeepsTheTablesRewardsAndResult) {
    AddChapter(1, 1, 1, false, false);
    info.SetStageMap(Progress({Cleared(1), Cleared(2)}, Cleared(2)));
    // Remembers the current highest stage, 1-2-0, which gives Reset a previous highest stage to
    // clear.
    info.SetPreHighestStage();
    EXPECT_EQ(info.GetPreHighestStageIndex(), 2);
    info.userStage = info.GetStageData("1-3-0");
    info.clearedStage = info.highestStage;
    info.selectedMapInfo = master.GetMapInfo("1-3-0");
    info.worldInfo[1].set_worldindex(1);
    info.worldCoin = 5;
    info.chapterClearGainCoin = 30;
    info.prevStar = 2;
    info.questionBoxStageId = "1-4-0";
    info.questionBoxEndTime = TimeHelper::ConverToDateTime(1000);
    // Set against its default like the fields around it, so a field that Reset misses is noticed.
    // For this flag the reset value is true, unlike for the flags in the loop below.
    info.isFirstEnterWorldmapAfterLogin = false;
    // The loop goes over pointers because it has to write to the members. The check after the
    // reset only reads, so plain copies are enough there.
    for (bool* flag : {&info.highestStageChanged, &info.isGoToNextStage, &info.isGotoShopFromBonusStage,
                       &info.stagePlayed, &info.dramaGetMoreStar, &info.dramaHiddenStageOpen, &info.clearedNewStage,
                       &info.clearedNewHiddenStage, &info.clearedNewSubStage}) {
        *flag = true;
    }
    info.rewardsList.emplace_back().set_quantity(4);
    info.resultMsg.emplace();

    info.Reset();

    EXPECT_TRUE(info.chapterInfo.empty());
    EXPECT_TRUE(info.worldInfo.empty());
    EXPECT_EQ(info.worldCoin, 0);
    EXPECT_EQ(info.chapterClearGainCoin, 0);
    EXPECT_EQ(info.prevStar, 0);
    for (const auto* stage : {&info.preHighestStage, &info.highestStage, &info.userStage, &info.clearedStage}) {
        EXPECT_EQ(*stage, nullptr);
    }
    EXPECT_EQ(info.selectedMapInfo, nullptr);
    EXPECT_EQ(info.questionBoxStageId, "");
    EXPECT_EQ(info.questionBoxEndTime, ServerTime{});
    EXPECT_TRUE(info.isFirstEnterWorldmapAfterLogin);
    for (const bool flag : {info.highestStageChanged, info.isGoToNextStage, info.isGotoShopFromBonusStage,
                            info.stagePlayed, info.dramaGetMoreStar, info.dramaHiddenStageOpen, info.clearedNewStage,
                            info.clearedNewHiddenStage, info.clearedNewSubStage}) {
        EXPECT_FALSE(flag);
    }
    EXPECT_EQ(info.StageCount(), 20u) << "the stage tables stay";
    // The server's record survives along with its entry: stage 1 is still cleared, so Reset does
    // not rebuild the tables from the master data.
    EXPECT_TRUE(info.GetStageData("1-1-0")->stage.clear());
    EXPECT_EQ(info.chapterStage.size(), 1u);
    EXPECT_EQ(info.rewardsList.size(), 1u);
    EXPECT_TRUE(info.resultMsg.has_value());
}

// A rebuild makes new entries; the stage pointers follow to the same stage
// and drop a stage the master data no longer holds.
TEST_F(SingleGameInfoTest, ARebuildMovesTheStagePointersToTheNewEntries) {
    AddChapter(1, 1, 1, false, true);
    info.SetStageMap(Progress({Cleared(1), Cleared(2)}, Cleared(2)));
    info.userStage = info.GetStageData("1-3-0");
    // The hidden stage makes sure that the pointers are carried over by type as well as by place,
    // since a normal stage also sits at main index 20.
    info.clearedStage = info.GetStageData("2-20-0");
    // Keeps the old entry alive, so the new one must have a different address and the inequality
    // below is reliable.
    const auto oldUser = info.userStage;

    info.InitStageInfo();
    EXPECT_EQ(info.highestStage, info.GetStageData("1-2-0"));
    EXPECT_EQ(info.userStage, info.GetStageData("1-3-0"));
    EXPECT_NE(info.userStage, oldUser);
    EXPECT_EQ(info.clearedStage, info.GetStageData("2-20-0"));
    // InitStageInfo reads only the master data. The server's stars and clear flags come on top in
    // SetStageMap, so after a bare rebuild they are gone until the next login.
    EXPECT_FALSE(info.highestStage->stage.clear()) << "a rebuild alone makes fresh records";

    // Builds an entry by hand for main index 99. The record and the entry's own index both name
    // it, and chapter 1 ends at 20, so the rebuild finds no stage to move the pointer to.
    info.highestStage = std::make_shared<Stage>();
    info.highestStage->stage = Cleared(99);
    info.highestStage->mainIndex = 99;
    info.InitStageInfo();
    EXPECT_EQ(info.highestStage, nullptr) << "a stage the master data does not hold";
}

}  // namespace
}  // namespace tavor::test
