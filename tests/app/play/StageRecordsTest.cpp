/*
 * Checks how stage records are built from the map list and then overlaid with the progress of a
 * login. The maps decide which stages exist and where they lie; the login supplies stars, clear
 * flags, the question box and the worlds. Stages are matched by type, main index and sub index, so
 * the keys of the login's own map do not matter. SetStageMap starts afresh from its two arguments,
 * and the tests call it twice to show that nothing from the earlier login stays behind.
 */
#include "app/play/StageRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/map/MapInfo.h"

namespace tavor::test {
namespace {

// Sets the place in the world and nothing else. The main and sub index are absent here, so the
// indices the tests look up can come just from the map's id.
std::shared_ptr<const MapInfo> Map(std::int32_t world, std::int32_t chapterIndex, std::int32_t chapterNumber) {
    auto map = std::make_shared<MapInfo>();
    map->worldIndex = world;
    map->chapterIndex = chapterIndex;
    map->chapterNumber = chapterNumber;
    return map;
}

// Leaves world and chapter unset, as a record takes those from its map. The id is derived from the
// indices, which keeps the stage consistent even where a test files it under a foreign key.
proto::Stage ServerStage(proto::GameMapType type, int mainIndex, int subIndex, int stars, bool clear) {
    proto::Stage stage;
    stage.set_mapid(MapInfo::MakeMapID(type, mainIndex, subIndex));
    stage.set_maptype(type);
    stage.set_mainindex(mainIndex);
    stage.set_subindex(subIndex);
    stage.set_star(stars);
    stage.set_clear(clear);
    return stage;
}

TEST(StageRecordsTest, BuildsARecordPerStageMapOfTheRecordedTypesFromTheMapsPlace) {
    // Twelve ids go in and six become records. The null maps sit under ids that are turned down
    // anyway, by type or by form.
    const StageRecords::Maps maps = {
        {"1-1-0", Map(1, 1, 1)},   {"1-21-2", Map(1, 2, 2)}, {"2-20-0", Map(1, 1, 1)},
        {"5-3-0", Map(0, 0, 0)},   {"6-4-1", Map(0, 0, 0)},  {"3-1-0", Map(0, 0, 0)},  // versus: none
        {"4-1-0", Map(0, 0, 0)},   {"7-10001-0", nullptr},                             // tutorial, bonus: none
        {"1-x-0", Map(1, 1, 1)},   {"1-5", Map(1, 1, 1)},    {"", nullptr},            // unreadable ids
        {"1-30-0-extra", Map(2, 1, 2)},                                                // extra parts are allowed
    };
    StageRecords records;
    records.SetStageMap(maps, {});
    // Size six together with the six ids found below proves that none of the other entries got in.
    ASSERT_EQ(records.Records().size(), 6u);
    for (const char* id : {"1-1-0", "1-21-2", "2-20-0", "5-3-0", "6-4-1", "1-30-0-extra"}) {
        EXPECT_EQ(records.Records().count(id), 1u) << id;
    }
    // The id "1-21-2" reads as type 1, main index 21, sub index 2, while world 1 and chapter 2
    // come from Map(1, 2, 2).
    const proto::Stage* branch = records.GetStage(proto::GAME_MAP_TYPE_STAGE, 21, 2);
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(branch->mapid(), "1-21-2");
    EXPECT_EQ(branch->worldindex(), 1);
    EXPECT_EQ(branch->chapterindex(), 2);
    EXPECT_EQ(branch->chapternumber(), 2);
    EXPECT_EQ(branch->star(), 0);
    EXPECT_FALSE(branch->clear());
    EXPECT_NE(records.GetStage(proto::GAME_MAP_TYPE_STAGE, 30, 0), nullptr);
    EXPECT_EQ(records.GetStage(proto::GAME_MAP_TYPE_MULTI, 1, 0), nullptr);
    // Main index 30 has a record, but the highest index counts cleared stages, and nothing is
    // cleared yet.
    EXPECT_EQ(records.GetHighestStageMainIndex(), 0);
}

TEST(StageRecordsTest, LaysTheServersStagesOverTheirRecordsAndDropsTheRest) {
    const StageRecords::Maps maps = {{"1-1-0", Map(1, 1, 1)}, {"1-2-0", Map(1, 1, 1)}, {"2-20-0", Map(1, 1, 1)},
                                     {"5-3-0", Map(0, 0, 0)}, {"6-4-0", Map(0, 0, 0)}};
    proto::SingleProgessStateData progress;
    auto& stages = *progress.mutable_stagemap();
    stages["1-1-0"] = ServerStage(proto::GAME_MAP_TYPE_STAGE, 1, 0, 3, true);
    // Matched by its place, not by its key.
    stages["some key"] = ServerStage(proto::GAME_MAP_TYPE_HIDDEN_STAGE, 20, 0, 2, true);
    stages["5-3-0"] = ServerStage(proto::GAME_MAP_TYPE_EVENT_STAGE, 3, 0, 1, true);
    // The event world keeps the map's record; a stage without a record is dropped.
    stages["6-4-0"] = ServerStage(proto::GAME_MAP_TYPE_EVENT_WORLD, 4, 0, 3, true);
    stages["1-99-0"] = ServerStage(proto::GAME_MAP_TYPE_STAGE, 99, 0, 3, true);
    *progress.mutable_lastclearedstage() = ServerStage(proto::GAME_MAP_TYPE_STAGE, 1, 0, 3, true);
    *progress.mutable_questionboxstage() = ServerStage(proto::GAME_MAP_TYPE_STAGE, 2, 0, 0, false);

    StageRecords records;
    records.SetStageMap(maps, progress);

    // Five maps give five records: the overlay changes records and adds none.
    ASSERT_EQ(records.Records().size(), 5u);
    EXPECT_EQ(records.Records().count("1-99-0"), 0u);
    EXPECT_EQ(records.Records().count("some key"), 0u);
    struct Expect {
        proto::GameMapType type;
        int mainIndex;
        int stars;
        bool clear;
    };
    for (const Expect& e : {Expect{proto::GAME_MAP_TYPE_STAGE, 1, 3, true}, Expect{proto::GAME_MAP_TYPE_STAGE, 2, 0, false},
                            Expect{proto::GAME_MAP_TYPE_HIDDEN_STAGE, 20, 2, true},
                            Expect{proto::GAME_MAP_TYPE_EVENT_STAGE, 3, 1, true},
                            Expect{proto::GAME_MAP_TYPE_EVENT_WORLD, 4, 0, false}}) {
        const proto::Stage* stage = records.GetStage(e.type, e.mainIndex, 0);
        // Stops the test on a missing record, because the next lines dereference the pointer.
        ASSERT_NE(stage, nullptr) << e.type << " " << e.mainIndex;
        EXPECT_EQ(stage->star(), e.stars) << e.type << " " << e.mainIndex;
        EXPECT_EQ(stage->clear(), e.clear) << e.type << " " << e.mainIndex;
    }
    // Hidden stage 20 and event stage 3 are cleared too, yet do not count. Had the stage with
    // index 99 been kept, this would be 99.
    EXPECT_EQ(records.GetHighestStageMainIndex(), 1);
    EXPECT_EQ(records.QuestionBoxStageId(), "1-2-0");

    // A later login starts again from the maps.
    records.SetStageMap(maps, {});
    // The record itself is still there because the maps create it; the stars and clear flag laid
    // over it are gone.
    ASSERT_NE(records.GetStage(proto::GAME_MAP_TYPE_STAGE, 1, 0), nullptr);
    EXPECT_FALSE(records.GetStage(proto::GAME_MAP_TYPE_STAGE, 1, 0)->clear());
    EXPECT_EQ(records.GetHighestStageMainIndex(), 0);
    EXPECT_EQ(records.QuestionBoxStageId(), "") << "no question box in that login";
}

// The world records are the login's, replaced whole by each rebuild; a
// claimed box marks only a world the player has a record of.
TEST(StageRecordsTest, TheWorldsComeFromEachLoginAndAClaimMarksAHeldWorld) {
    proto::SingleProgessStateData progress;
    // A reference into the message, so the later erase changes what the second SetStageMap reads.
    auto& worlds = *progress.mutable_worldmap();
    worlds[1].set_worldindex(1);
    worlds[1].set_open(true);
    worlds[2].set_worldindex(2);
    worlds[2].set_hiddenstagereward(true);
    StageRecords records;
    records.SetStageMap({}, progress);

    ASSERT_EQ(records.Worlds().size(), 2u);
    EXPECT_FALSE(records.HiddenStageRewardReceived(1));
    EXPECT_TRUE(records.HiddenStageRewardReceived(2));
    EXPECT_TRUE(records.HiddenStageRewardReceived(7)) << "no record: nothing to claim";
    EXPECT_TRUE(records.MarkHiddenStageRewardReceived(1));
    EXPECT_TRUE(records.HiddenStageRewardReceived(1));
    EXPECT_TRUE(records.Worlds().at(1).open());
    // For a world without a record the query says received while the mark fails, and the failed
    // mark must not create an entry.
    EXPECT_FALSE(records.MarkHiddenStageRewardReceived(7));
    EXPECT_EQ(records.Worlds().count(7), 0u);

    worlds.erase(2);
    records.SetStageMap({}, progress);
    ASSERT_EQ(records.Worlds().size(), 1u);
    // The mark lived in the records and not in the login message, so the rebuild brings back the
    // unclaimed state of world 1.
    EXPECT_FALSE(records.HiddenStageRewardReceived(1)) << "the login's record again";
    records.Clear();
    EXPECT_TRUE(records.Worlds().empty());
}

}  // namespace
}  // namespace tavor::test
