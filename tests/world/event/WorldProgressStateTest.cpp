// The world-progress state: stage copies by id, the world switch, and the
// single-player stage's start and end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Single.pb.h"
#include "rules/map/MapInfo.h"
#include "stage/field/PuxsGameField.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor::test {
namespace {

// Drives the static world-progress state through its own calls and through the game field's start
// and end streams, then reads back what it kept. StageOf and MapInfoOf make their ids with the
// same MakeMapID call, so a published map and a stage in the world's map match by id. MapOf files
// stages as the world's map, which a test hands over with SetCurrentWorld before it publishes a
// start. The start is what takes the playing copy, so it has to come before the end whose record
// is checked.
proto::Stage StageOf(std::int32_t type, std::int32_t main, bool clear = false) {
    proto::Stage s;
    s.set_mapid(MapInfo::MakeMapID(type, main, 0));
    s.set_maptype(static_cast<proto::GameMapType>(type));
    s.set_mainindex(main);
    s.set_clear(clear);
    s.add_missionlist();
    return s;
}

// Keys are the main index, then the sub index; the type is not part of them. StageOf sets no sub
// index, so StageOf(6, 3) and StageOf(1, 4) land at [3][0] and [4][0], and of two stages with one
// main index only the later would remain.
WorldStageMapPtr MapOf(std::initializer_list<proto::Stage> stages) {
    auto map = std::make_shared<WorldStageMap>();
    for (const proto::Stage& s : stages) (*map)[s.mainindex()][s.subindex()] = s;
    return map;
}

std::shared_ptr<MapInfo> MapInfoOf(std::int32_t type, std::int32_t main) {
    auto m = std::make_shared<MapInfo>();
    m->id = MapInfo::MakeMapID(type, main, 0);
    m->mapType = static_cast<proto::GameMapType>(type);
    m->mainIndex = main;
    return m;
}

class WorldProgressStateTest : public ::testing::Test {
protected:
    // The state is static and outlives the fixture object, so it is reset on both sides of a test.
    void SetUp() override { WorldProgressState::ResetForTests(); }
    void TearDown() override { WorldProgressState::ResetForTests(); }
};

TEST_F(WorldProgressStateTest, GetStageCloneAnswersACopyOnlyForAWellFormedIdOfTheMapsType) {
    EXPECT_FALSE(WorldProgressState::GetStageClone("6-3-0")) << "no map yet";
    WorldProgressState::SetCurrentWorld("AstrineEvent", MapOf({StageOf(6, 3), StageOf(1, 4)}));

    std::optional<proto::Stage> copy = WorldProgressState::GetStageClone("6-3-0");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->mainindex(), 3);
    copy->set_clear(true);
    // Changing a nested mission too shows that the copy is deep, not just separate in its
    // top-level fields.
    copy->mutable_missionlist(0)->set_cleared(true);
    EXPECT_FALSE(WorldProgressState::StageMap()->at(3).at(0).clear()) << "the copy is not the map's stage";
    EXPECT_FALSE(WorldProgressState::StageMap()->at(3).at(0).missionlist(0).cleared());

    // 1-3-0 and 4-4-0 name a main index that is there under another type, 6-9-0 and 6-3-1 have no
    // entry in the map, and the others are malformed.
    for (const char* id : {"1-3-0", "6-3", "6-9-0", "6-3-1", "x-3-0", "6--3-0", "", "6-3-0x", "4-4-0"}) {
        EXPECT_FALSE(WorldProgressState::GetStageClone(id)) << id;
    }
    EXPECT_TRUE(WorldProgressState::GetStageClone("1-4-0")) << "the stage's own type answers";
    EXPECT_TRUE(WorldProgressState::GetStageClone("6-3-0-7")) << "only the first three parts are read";
}

TEST_F(WorldProgressStateTest, ANewWorldForgetsThePlayAndTheReservationTheSameWorldKeepsThemWithItsFreshMap) {
    WorldProgressState::SetCurrentWorld("AstrineEvent", MapOf({StageOf(6, 1)}));
    EXPECT_TRUE(WorldProgressState::IsEventRegistered());
    const auto map = MapInfoOf(6, 1);
    PuxsGameField::OnGameStarted().OnNext({map, proto::GameStartMsg()});
    PuxsGameField::OnGameEnded().OnNext({map, proto::GameResult()});
    WorldProgressState::SetIsNextStageReservedToOpen(true);
    ASSERT_TRUE(WorldProgressState::RecentPlayedStage());

    // The id is unchanged but the map is a new object with the stage cleared, so what survives is
    // tied to the id and not to the map.
    WorldProgressState::SetCurrentWorld("AstrineEvent", MapOf({StageOf(6, 1, true)}));
    EXPECT_TRUE(WorldProgressState::RecentPlayedStage());
    EXPECT_TRUE(WorldProgressState::IsNextStageReservedToOpen());
    EXPECT_TRUE(WorldProgressState::GetStageClone("6-1-0")->clear()) << "the fresh progress is read";

    WorldProgressState::SetCurrentWorld("", nullptr);  // the lobby
    EXPECT_EQ(WorldProgressState::WorldID(), "");
    EXPECT_FALSE(WorldProgressState::StageMap());
    EXPECT_FALSE(WorldProgressState::RecentPlayedStage());
    EXPECT_FALSE(WorldProgressState::IsNextStageReservedToOpen());
}

TEST_F(WorldProgressStateTest, APlaysEndKeepsTheCopyTakenAtItsStartOnlyForTheSameStage) {
    WorldProgressState::SetCurrentWorld("AstrineEvent", MapOf({StageOf(6, 1), StageOf(6, 2)}));
    const auto first = MapInfoOf(6, 1);
    PuxsGameField::OnGameStarted().OnNext({first, proto::GameStartMsg()});
    ASSERT_TRUE(WorldProgressState::CurrentPlayingStage());
    // The world's map changes while the stage is played: the copy does not.
    (*WorldProgressState::StageMap())[1][0].set_clear(true);
    // The ended map has the id of the playing copy, so that copy becomes the recent one, still
    // uncleared as it was at the start.
    PuxsGameField::OnGameEnded().OnNext({first, proto::GameResult()});
    ASSERT_TRUE(WorldProgressState::RecentPlayedStage());
    EXPECT_FALSE(WorldProgressState::RecentPlayedStage()->clear());
    EXPECT_FALSE(WorldProgressState::CurrentPlayingStage());

    // Another stage's result drops the playing copy and records nothing.
    PuxsGameField::OnGameStarted().OnNext({first, proto::GameStartMsg()});
    EXPECT_FALSE(WorldProgressState::RecentPlayedStage()) << "a new start forgets the last play";
    // Stage 6-2-0 is in the world's map, so it is the mismatch with the playing 6-1-0, not a
    // failed lookup, that leaves nothing recorded.
    PuxsGameField::OnGameEnded().OnNext({MapInfoOf(6, 2), proto::GameResult()});
    EXPECT_FALSE(WorldProgressState::RecentPlayedStage());
    EXPECT_FALSE(WorldProgressState::CurrentPlayingStage());

    // A single-player stage outside the world has no copy.
    PuxsGameField::OnGameStarted().OnNext({MapInfoOf(1, 1), proto::GameStartMsg()});
    EXPECT_FALSE(WorldProgressState::CurrentPlayingStage());
}

TEST_F(WorldProgressStateTest, SelectStageKeepsACopyOrNone) {
    WorldProgressState::SetCurrentWorld("AstrineEvent", MapOf({StageOf(6, 2)}));
    WorldProgressState::SelectStage("6-2-0");
    ASSERT_TRUE(WorldProgressState::SelectedStage());
    EXPECT_EQ(WorldProgressState::SelectedStage()->mapid(), "6-2-0");
    // A malformed id clears the earlier selection instead of leaving 6-2-0 selected.
    WorldProgressState::SelectStage("6-2");
    EXPECT_FALSE(WorldProgressState::SelectedStage());
    EXPECT_FALSE(WorldProgressState::SelectedMapInfo());
}

}  // namespace
}  // namespace tavor::test
