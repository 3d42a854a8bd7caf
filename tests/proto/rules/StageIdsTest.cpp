/*
 * Checks how stage ids are split and built, which key a stage's record is stored under, and how
 * stars, clears and end types decide progress. Map type, main index and sub index travel together
 * as a StageId, and the text forms join them with dashes. The key tests matter because a wrongly
 * built id simply finds no record. Most rules here are plain functions over values, so the tests
 * need no shared setup.
 */
#include "proto/rules/StageIds.h"

#include <gtest/gtest.h>

#include "Event.pb.h"
#include "proto/messages/MessageConventions.h"

namespace tavor {
namespace {

TEST(StageIdsTest, SplitsMapIds) {
    struct Case {
        const char* text;
        std::optional<StageId> expected;
    };
    // At least three numeric parts are needed, and text after the third is ignored, so
    // "2-20-3-extra" still splits. An empty part, a letter or a number too large for the index
    // gives no id instead of a partial one.
    const Case cases[] = {
        {"1-25-0", StageId{1, 25, 0}},
        {"7-10001-0", StageId{7, 10001, 0}},
        {"2-20-3-extra", StageId{2, 20, 3}},
        {"1-25", std::nullopt},
        {"1-x-0", std::nullopt},
        {"1-25-", std::nullopt},
        {"", std::nullopt},
        {"1-99999999999-0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitMapId(c.text), c.expected) << c.text;
    EXPECT_EQ(MapId(1, 25, 0), "1-25-0");
}

// The progress push keys the player's event-stage records by stage id; a
// round's stage is looked up under "5-{mapGroupId}-{stage}".
TEST(StageIdsTest, EventStageIdsFindTheProgressRecords) {
    // stageMap {"5-12-3": Stage{star 2}}, written by hand.
    const std::vector<std::uint8_t> bytes{0x08, 0x07, 0x12, 0x0C, 0x0A, 0x06, '5', '-', '1', '2',
                                          '-', '3', 0x12, 0x02, 0x40, 0x02};
    const auto info = ParseMessage<proto::EventStageProgressStateInfo>(bytes);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->eventid(), 7);
    const auto& map = info->stagemap();
    ASSERT_TRUE(map.contains(EventStageId(12, 3)));
    EXPECT_EQ(map.at(EventStageId(12, 3)).star(), 2);
    // The other stages of the round must stay unfound, so that a missing record isn't mistaken for
    // progress.
    for (int stage = 1; stage <= kEventStagesPerRound; ++stage) {
        if (stage != 3) {
            EXPECT_FALSE(map.contains(EventStageId(12, stage))) << stage;
        }
    }
    // Swapping group and stage builds a different key, "5-3-12", so the argument order matters.
    EXPECT_FALSE(map.contains(EventStageId(3, 12)));
    EXPECT_EQ(EventStageId(1, 5), "5-1-5");
}

TEST(StageIdsTest, RecordKeysByMapType) {
    EXPECT_EQ(StageRecordKey({2, 20, 4}), (StageId{2, 20, 0}));  // hidden: main index alone
    EXPECT_EQ(StageRecordKey({1, 20, 4}), (StageId{1, 20, 4}));
    EXPECT_EQ(StageRecordKey({6, 3, 1}), (StageId{6, 3, 1}));
    // Map types 3 and 7 get no key, so a caller must test the result before looking up a record.
    EXPECT_FALSE(StageRecordKey({3, 1, 0}));
    EXPECT_FALSE(StageRecordKey({7, 10001, 0}));
}

// The type is given as a plain number and cast to the enum. The main and sub index stay at 0,
// since the star sums are taken by world.
proto::Stage MakeStage(int type, int world, int star, bool clear) {
    proto::Stage s;
    s.set_maptype(proto::GameMapType(type));
    s.set_worldindex(world);
    s.set_star(star);
    s.set_clear(clear);
    return s;
}

TEST(StageIdsTest, StarsAndUnlocking) {
    const std::vector<proto::Stage> stages = {
        MakeStage(1, 1, 3, true), MakeStage(1, 1, 2, false),  // not cleared: does not count
        MakeStage(2, 1, 3, false),                           // hidden counts whatever its clear
        MakeStage(1, 2, 3, true)};
    // World 1 counts only the cleared 3 of its normal stages. Asking for hidden stages too adds 3
    // more, giving 6, and world 2 is left out both times.
    EXPECT_EQ(WorldStars(stages, 1, false), 3);
    EXPECT_EQ(WorldStars(stages, 1, true), 6);
    // Twenty stages give 20 * 3 = 60 stars. The extra 3 are added only when both flags are true.
    EXPECT_EQ(ChapterMaxStars(20, false, true), 60);
    EXPECT_EQ(ChapterMaxStars(20, true, true), 63);
    EXPECT_EQ(ChapterMaxStars(20, true, false), 60);
    EXPECT_TRUE(IsWorldHiddenStageOpen(60, 60));
    EXPECT_FALSE(IsWorldHiddenStageOpen(59, 60));

    EXPECT_TRUE(IsChapterOpen(1, false, 1, false));
    EXPECT_FALSE(IsChapterOpen(2, false, 4, true));  // world without a record
    EXPECT_TRUE(IsChapterOpen(2, true, 4, true));
    EXPECT_FALSE(IsChapterOpen(1, false, 2, false));
    EXPECT_TRUE(IsChapterCleared(2, 40));
    EXPECT_FALSE(IsChapterCleared(2, 39));
}

TEST(StageIdsTest, Results) {
    proto::Stage stage = MakeStage(1, 1, 3, false);
    // A clear with fewer stars must not lower the record: 3 stays after a result of 1, then rises
    // to 4. The clear flag is set even when the stars don't change.
    ApplyClearResult(stage, 1);
    EXPECT_EQ(stage.star(), 3);
    EXPECT_TRUE(stage.clear());
    ApplyClearResult(stage, 4);
    EXPECT_EQ(stage.star(), 4);

    // An end type of NONE is taken as a clear for event stages only of the two map types tried; a
    // normal stage keeps NONE.
    EXPECT_EQ(EffectiveEndType(proto::GAME_END_TYPE_NONE, proto::GAME_MAP_TYPE_EVENT_STAGE), proto::GAME_END_TYPE_CLEAR);
    EXPECT_EQ(EffectiveEndType(proto::GAME_END_TYPE_NONE, proto::GAME_MAP_TYPE_STAGE), proto::GAME_END_TYPE_NONE);
    EXPECT_TRUE(IsFailedPlay(proto::GAME_END_TYPE_FAIL));
    EXPECT_FALSE(IsFailedPlay(proto::GAME_END_TYPE_GIVEUP));

    // The main index decides first: a at 3-2 comes before b at 4-0 although its sub index is
    // larger. With equal main indexes the sub index decides.
    proto::Stage a, b;
    a.set_mainindex(3);
    a.set_subindex(2);
    b.set_mainindex(4);
    EXPECT_TRUE(StageOrderLess(a, b));
    b.set_mainindex(3);
    b.set_subindex(1);
    EXPECT_TRUE(StageOrderLess(b, a));
    EXPECT_TRUE(EventWorldStaysOnHighest(proto::WORLD_RELATION_TYPE_LAST_CHAPTER, true));
    EXPECT_FALSE(EventWorldStaysOnHighest(proto::WORLD_RELATION_TYPE_LAST_CHAPTER, false));
    EXPECT_FALSE(EventWorldStaysOnHighest(proto::WORLD_RELATION_TYPE_START_WORLD, true));
}

}  // namespace
}  // namespace tavor
