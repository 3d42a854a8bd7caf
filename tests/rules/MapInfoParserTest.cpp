/*
 * Feeds map bytes to the reader and checks the resulting map, or the exact error text with its
 * byte offset. The bytes come from three sources: laid down by hand through Bytes, written by
 * MapInfoWriter, or read from the sample stages. Hand-made bytes matter because a mistake shared
 * by reader and writer would cancel out in a round trip. Smallest is the base for patched input,
 * and the offset constants hold for that map alone, since any string or list with content moves
 * the fields behind it. RichMap is the counterpart with the lists and grids filled.
 */
#include "rules/map/MapInfoParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "TavorSourceDir.h"
#include "support/StageMapBuilder.h"

namespace tavor {
namespace {

using test::StageMapBuilder;

// Little-endian bytes laid down by hand from the format, independent of
// MapInfoWriter.
struct Bytes {
    std::vector<std::uint8_t> b;
    // The low byte goes first: 259 becomes 03 01 00 00, and -1 becomes four FF bytes. Returning
    // the object lets calls chain in the order in which the fields lie in the data.
    Bytes& i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>(u >> s));
        return *this;
    }
    // Copies the bit pattern instead of converting the value, so 0.5f is stored as 00 00 00 3F.
    Bytes& f32(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return i32(static_cast<std::int32_t>(u));
    }
    Bytes& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // The prefix counts bytes, not characters, and no terminator follows: "1-7-0" takes 4 + 5 = 9
    // bytes.
    Bytes& str(const std::string& s) {
        i32(static_cast<std::int32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The argument counts four-byte fields, not bytes, so zeros(6) adds 24. It serves for floats
    // too, because 0.0f has all bits clear.
    Bytes& zeros(int count32) {
        for (int i = 0; i < count32; ++i) i32(0);
        return *this;
    }
};

// Offsets in the smallest map.
constexpr std::size_t kNextIdCount = 29;
// The empty id takes bytes 0 to 3, six int32 values and one byte reach to 28, and the nextId count
// at 29 and the empty title at 33 put the width at 37.
constexpr std::size_t kWidth = 37;
constexpr std::size_t kHeight = 41;
// With width 0 no grid bytes lie between the sizes and this count. After regenLine at 45 come one
// flag byte and two int32 values, which gives 58.
constexpr std::size_t kBigCoinCount = 58;
constexpr std::size_t kAsteroidRandomCount = 66;
// Five empty counts from 58 put the start of the rule at 78; three floats and seven int32 values
// then take 40 bytes.
constexpr std::size_t kGoalScoreCount = 118;
// From 118 the goal scores take 4 bytes, two int32 values 8, grayScale 1, the random virus count
// 4, four floats 16 and six int32 values 24, together 57.
constexpr std::size_t kFixedPillCount = 175;

// Overwrites four bytes in place, so the length and all later offsets stay as they were. Raising a
// list count this way does not add elements; a test that wants them present inserts them itself.
// The four bytes from `at` must lie inside the vector.
void Patch(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Has 64 four-byte fields and three single bytes, at offsets 28, 49 and 130: 64 * 4 + 3 = 259. A
// field added to the format has to be added here at its place, and the offset constants behind it
// move along.
std::vector<std::uint8_t> Smallest() {
    Bytes m;
    m.str("").zeros(6).u8(0).i32(0).str("");
    m.zeros(3).u8(0).zeros(2);
    m.zeros(5);
    // Rule: 3 floats, 7 int32, goalScore, 2 int32, grayScale, random viruses,
    // 4 floats, 6 int32, fixed pills, 5 tables, flask (2 lists + 5 int32),
    // map generation (array, 5 int32, weights).
    m.zeros(3 + 7 + 1 + 2).u8(0).zeros(1 + 4 + 6 + 1 + 5 + 2 + 5 + 1 + 5 + 1);
    m.i32(0);  // missions
    return m.b;
}

std::vector<std::uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A map that uses every part of the format.
MapInfo RichMap() {
    // A field that is left at its default compares equal even if the reader drops it, so a new
    // field of the format needs some other value here to be covered by the round trip. Each call
    // builds a new map, and calls must give equal maps, because one test compares what it read
    // with a second call.
    StageMapBuilder b(4, 3, 2);
    b.Type(proto::GAME_MAP_TYPE_STAGE, 12).Title("Zwölf").Rows({"R.BY", "#..g", "Y?*."});
    b.Pill(1, 0, proto::ROTATION_TYPE_90, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    // The order of the two calls matters: the status added last is the top one, which the round
    // trip test expects to be LOCKED.
    b.Status(0, 2, proto::BLOCK_STATUS_ICE, 2).Status(0, 2, proto::BLOCK_STATUS_LOCKED, 1);
    b.At(3, 2).cloudShowTime = 1.5f;
    b.At(3, 2).cloudHideTime = -0.25f;
    b.At(3, 2).size = {2, 1};
    b.At(3, 2).attribute = -7;
    b.At(3, 2).hp = 3;
    b.At(3, 2).uid = 99;
    b.RegenCell(2, 1, proto::BLOCK_TYPE_GIMMICK_LOCK, proto::COLOR_TYPE_GREEN);
    // Edges lie around the cells, so their indices go one further than those of the cells: row 3
    // on a board of height 3 and column 4 on one of width 4 are the last valid ones.
    b.HEdge(1, 3, proto::EDGE_TYPE_CHAIN_GOLD, 5).VEdge(4, 2, proto::EDGE_TYPE_CHAIN_SILVER, 6);
    // The reserve has as many rows of horizontal edges as it has rows of cells, not one more. With
    // two reserve rows, 1 is the last valid row index.
    b.Map().regenMapHEdge[3][1].edgeType = proto::EDGE_TYPE_CHAIN_GOLD;
    b.Map().nextId = {"1-13-0", "2-1-0"};
    b.Map().worldRelationType = proto::WORLD_RELATION_TYPE_LAST_WORLD;
    b.Map().isIncreaseCleanLevel = true;
    b.Map().bigCoin = {{true, {1, 1}, {2, 2}}, {false, {0, 1}, {1, 1}}};
    b.Map().specialAsteroid = {{true, {2, 0}, {1, 1}}};
    b.Map().specialAsteroidRandomCount = {2, 1};
    b.Map().specialAsteroidRandomRegenCount = {0, 0, 3};
    b.Map().lightBulb = {{{{0, 0}, {3, 2}}}, {}, {{{1, 1}}}};
    auto& r = b.Rule();
    r.pillMoveLineTime = 0.3f;
    r.pillBreakAfterSpeed = 0.05f;
    r.pillCreateCoolTime = 0.3f;
    r.regenTime = 4;
    r.regenDownLineCount = 2;
    r.regenMinVirusCount = 3;
    r.regenUsePillCount = 5;
    r.playableCharacter = 1003;
    r.playDifficulty = 2;
    r.playType = 2;
    r.goalScore = {1000, 2000, 3000};
    r.pillMoveLimitCount = 30;
    r.gameTimeLimit = 120;
    r.grayScale = true;
    r.possibleRandomVirus = {{proto::COLOR_TYPE_RED, 2}, {proto::COLOR_TYPE_SKY, 4}};
    r.statusCloudShowMin = 1.0f;
    r.statusCloudShowMax = 2.0f;
    r.statusCloudHideMin = 0.5f;
    r.statusCloudHideMax = 0.75f;
    r.bonusBlockCoinMin = 1;
    r.bonusBlockCoinMax = 5;
    r.bonusBlockRandomCount = 2;
    r.missionCoinMin = 3;
    r.missionCoinMax = 6;
    r.missionCoinRandomCount = 1;
    b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE).FixedPill(proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_YELLOW);
    r.moveVirusCreationTable = {{0, 3, 50}, {4, 7, 50}};
    r.gimmickFlaskCreatoinTable = {{1, 2, 100}};
    r.iceCubeTargetingTable = {{0, 11, 25}};
    r.soapTargetingTable = {{2, 5, 75}};
    r.asteroidCreationTable = {{3, 7, 25}};
    r.flaskBlock = {{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_GIMMICK_BRICK},
                    {proto::BLOCK_STATUS_BUBBLE},
                    10, 20, 30, 40, 50};
    r.mapGeneration.randomInfo = {2, 4, 6, 9,
                                  {{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, 1, 3},
                                   {proto::BLOCK_TYPE_GIMMICK_ICE_CUBE, proto::BLOCK_STATUS_DUST, 0, 2}},
                                  30, {0, 5, 5}};
    b.Mission(proto::MISSION_TYPE_SELECT_VIRUS, {{proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, proto::BLOCK_STATUS_NONE, 4}});
    b.Mission(proto::MISSION_TYPE_ALL_VIRUS);
    return b.Build();
}

TEST(MapInfoParserTest, SmallestMapIsTwoHundredFiftyNineBytesWithEverythingEmpty) {
    const auto bytes = Smallest();
    // Comes first because the offset constants rely on this length; if it is off, the patched
    // fields of other tests are likely to be the wrong ones.
    ASSERT_EQ(bytes.size(), MapInfoParser::MinMapBytes);
    const auto map = MapInfoParser::ReadMapFromBytes(bytes);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(*map, MapInfo{});
    EXPECT_TRUE(map->startMap.empty());
    EXPECT_TRUE(map->startMapHEdge.empty());
    EXPECT_TRUE(map->mission.empty());
    // The writer lays down the same bytes for a default definition.
    EXPECT_EQ(MapInfoParser::WriteMapToBytes(MapInfo{}), bytes);
}

TEST(MapInfoParserTest, EveryTruncationGivesNoMapAndTrailingBytesAreIgnored) {
    for (const auto& bytes : {Smallest(), MapInfoParser::WriteMapToBytes(RichMap())}) {
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            // The data carries no total length, so the reader finds the end of a map only by
            // reading its last field. Each shorter prefix, the empty one included, therefore
            // leaves some field incomplete and must give no map.
            ASSERT_EQ(MapInfoParser::ReadMapFromBytes(std::span(bytes.data(), n)), nullptr) << "length " << n;
        }
        auto longer = bytes;
        // If the reader went on past the missions, these bytes would change the result or make it
        // fail.
        longer.insert(longer.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x01});
        const auto whole = MapInfoParser::ReadMapFromBytes(bytes);
        const auto extra = MapInfoParser::ReadMapFromBytes(longer);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(*whole, *extra);
    }
}

TEST(MapInfoParserTest, WriteThenReadGivesAnEqualMap) {
    const auto original = RichMap();
    const auto bytes = MapInfoParser::WriteMapToBytes(original);
    const auto read = MapInfoParser::ReadMapFromBytes(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, original);
    EXPECT_EQ(read->title, "Zwölf");
    ASSERT_TRUE(read->GetStartMap(0, 2).has_value());
    EXPECT_EQ(read->GetStartMap(0, 2)->TopStatus().status, proto::BLOCK_STATUS_LOCKED);
    // Writing what was read gives the same bytes again.
    EXPECT_EQ(MapInfoParser::WriteMapToBytes(*read), bytes);
}

// A 2 × 1 board with one reserve row, every field given by hand.
TEST(MapInfoParserTest, GoldenMapWrittenByHand) {
    Bytes m;
    // The id string is followed by six int32 values, and the world relation comes after them as a
    // single byte, which leaves the fields behind it unaligned.
    m.str("1-7-0").i32(1).i32(7).i32(0).i32(1).i32(1).i32(1);
    m.u8(3);  // LastWorld: one byte
    m.i32(1).str("1-8-0").str("T");
    // Width 2, height 1 and regenLine 1 stand ahead of the grids because they settle how many
    // records each grid has; no grid carries a count of its own.
    m.i32(2).i32(1).i32(1).u8(1).i32(1).i32(0);
    // startMap 2 × 1: a red virus with three statuses, then an empty cell.
    m.i32(11).i32(0).i32(0).i32(1).i32(1).i32(0).i32(0);
    // A count of 3, then pairs of status and value. The first pair is the front of the list, ICE
    // with 1, and the last is the top status, CLOUD with 2.
    m.i32(3).i32(15).i32(1).i32(16).i32(0).i32(17).i32(2);
    m.i32(1).i32(0).f32(0.5f).f32(1.5f).i32(1).i32(1);
    // An empty cell still takes a full record: uid, x, y, four zero fields, a status count of 0
    // and six more fields, 14 * 4 = 56 bytes.
    m.i32(0).i32(1).i32(0).zeros(4).i32(0).zeros(6);
    // regenMap 2 × 1: blue virus, then a pill.
    m.i32(0).i32(0).i32(0).i32(1).i32(2).i32(0).i32(0).i32(0).i32(1).i32(0).f32(0).f32(0).i32(1).i32(1);
    // Kind 2 is a two-part pill, here with colours 3 and 4. The 1 after them is the rotation and
    // reads back as 90 degrees.
    m.i32(0).i32(1).i32(0).i32(2).i32(3).i32(4).i32(1).i32(0).i32(1).i32(0).f32(0).f32(0).i32(1).i32(1);
    // startMapHEdge 2 × 2, startMapVEdge 3 × 1, regenMapHEdge 2 × 1, regenMapVEdge 3 × 1.
    m.i32(7).i32(1).i32(1).zeros(3).zeros(3).zeros(3);
    // Two cells in a row have three vertical edges. The middle record, with uid 8, must land at
    // startMapVEdge[1][0].
    m.zeros(3).i32(8).i32(2).i32(2).zeros(3);
    m.zeros(3).zeros(3);
    m.zeros(3).zeros(3).zeros(3);
    // big coin, asteroids, asteroid counts, light bulbs (a group with count 0 in the middle).
    m.i32(1).u8(1).i32(0).i32(0).i32(2).i32(1);
    m.i32(0);
    m.i32(2).i32(1).i32(0);
    m.i32(0);
    // Each group brings its own count: 1 with (1, 0), then 0, then 1 with (0, 0). The empty group
    // must stay as an entry, or the third would move up to index 1.
    m.i32(3).i32(1).i32(1).i32(0).i32(0).i32(1).i32(0).i32(0);
    // Rule.
    m.f32(0.25f).f32(0.125f).f32(0.5f).i32(4).i32(1).i32(2).i32(6).i32(1001).i32(3).i32(1);
    m.i32(2).i32(100).i32(200);
    m.i32(25).i32(90).u8(0);
    m.i32(1).i32(11).i32(3);  // a possible random colour 11 is allowed
    m.f32(1).f32(2).f32(3).f32(4);
    m.i32(1).i32(2).i32(3).i32(4).i32(5).i32(6);
    m.i32(1).i32(1).i32(2);
    // Five tables in a row, each with its own count: one entry {0, 3, 50}, none, one entry {2, 5,
    // 75}, none, none. An empty table still takes its count.
    m.i32(1).i32(0).i32(3).i32(50).i32(0).i32(1).i32(2).i32(5).i32(75).i32(0).i32(0);
    m.i32(1).i32(1).i32(1).i32(19).i32(1).i32(2).i32(3).i32(4).i32(5);
    m.i32(3).i32(0).i32(5).i32(5).i32(4).i32(2).i32(9).i32(6).i32(30);
    m.i32(1).i32(12).i32(1).i32(1).i32(3);  // status before type
    // Missions.
    m.i32(1).i32(1).i32(1).i32(1).i32(2).i32(0).i32(5);

    const auto map = MapInfoParser::ReadMapFromBytes(m.b);
    ASSERT_NE(map, nullptr);
    const auto& g = *map;
    EXPECT_EQ(g.id, "1-7-0");
    EXPECT_EQ(g.GetMapID(), "1-7-0");
    EXPECT_EQ(g.worldRelationType, proto::WORLD_RELATION_TYPE_LAST_WORLD);
    EXPECT_EQ(g.nextId, std::vector<std::string>{"1-8-0"});
    EXPECT_EQ(g.title, "T");
    EXPECT_TRUE(g.isIncreaseCleanLevel);
    EXPECT_EQ(g.mapVirusCount, 1);
    ASSERT_EQ(g.startMap.size(), 2u);
    const auto& virus = g.startMap[0][0];
    EXPECT_EQ(virus.uid, 11);
    EXPECT_EQ(virus.blockType, proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(virus.colorType1, proto::COLOR_TYPE_RED);
    ASSERT_EQ(virus.statusInfoList->size(), 3u);
    EXPECT_EQ(virus.statusInfoList->front(), (MapInfo::BlockStatusInfo{proto::BLOCK_STATUS_ICE, 1}));
    EXPECT_EQ(virus.TopStatus(), (MapInfo::BlockStatusInfo{proto::BLOCK_STATUS_CLOUD, 2}));
    EXPECT_EQ(virus.cloudShowTime, 0.5f);
    EXPECT_EQ(virus.cloudHideTime, 1.5f);
    EXPECT_EQ(virus.size, Point(1, 1));
    EXPECT_EQ(g.startMap[1][0].point, Point(1, 0));
    EXPECT_EQ(g.regenMap[0][0].colorType1, proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(g.regenMap[1][0].blockType, proto::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(g.regenMap[1][0].rotType, proto::ROTATION_TYPE_90);
    EXPECT_EQ(g.regenMap[1][0].colorType1, proto::COLOR_TYPE_YELLOW);
    EXPECT_EQ(g.regenMap[1][0].colorType2, proto::COLOR_TYPE_GREEN);
    ASSERT_EQ(g.startMapHEdge.size(), 2u);
    ASSERT_EQ(g.startMapHEdge[0].size(), 2u);
    EXPECT_EQ(g.startMapHEdge[0][0], (MapInfo::Edge{7, proto::EDGE_TYPE_CHAIN_GOLD, proto::EDGE_DIR_TYPE_HORIZONTAL}));
    ASSERT_EQ(g.startMapVEdge.size(), 3u);
    EXPECT_EQ(g.startMapVEdge[1][0], (MapInfo::Edge{8, proto::EDGE_TYPE_CHAIN_SILVER, proto::EDGE_DIR_TYPE_VERTICAL}));
    EXPECT_EQ(g.regenMapHEdge.size(), 2u);
    EXPECT_EQ(g.regenMapVEdge.size(), 3u);
    ASSERT_EQ(g.bigCoin.size(), 1u);
    EXPECT_EQ(g.bigCoin[0], (MapInfo::OutsizeData{true, {0, 0}, {2, 1}}));
    EXPECT_TRUE(g.specialAsteroid.empty());
    EXPECT_EQ(g.specialAsteroidRandomCount, (std::vector<std::int32_t>{1, 0}));
    EXPECT_TRUE(g.specialAsteroidRandomRegenCount.empty());
    ASSERT_EQ(g.lightBulb.size(), 3u);
    EXPECT_EQ(g.lightBulb[0].positionList, std::vector<Point>{Point(1, 0)});
    EXPECT_TRUE(g.lightBulb[1].positionList.empty());
    EXPECT_EQ(g.lightBulb[2].positionList, std::vector<Point>{Point(0, 0)});
    const auto& r = g.rule;
    EXPECT_EQ(r.pillMoveLineTime, 0.25f);
    EXPECT_EQ(r.regenUsePillCount, 6);
    EXPECT_EQ(r.playableCharacter, 1001);
    EXPECT_EQ(r.playType, 1);
    EXPECT_EQ(r.goalScore, (std::vector<std::int32_t>{100, 200}));
    EXPECT_EQ(r.gameTimeLimit, 90);
    EXPECT_EQ(r.possibleRandomVirus, (std::vector<MapInfo::ColorCount>{{proto::COLOR_TYPE_RANDOM, 3}}));
    EXPECT_EQ(r.statusCloudHideMax, 4.0f);
    EXPECT_EQ(r.missionCoinRandomCount, 6);
    EXPECT_EQ(r.fixedPills, (std::vector<MapInfo::FixedPill>{{proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE}}));
    EXPECT_EQ(r.moveVirusCreationTable, (std::vector<MapInfo::ProbabilityTable>{{0, 3, 50}}));
    EXPECT_TRUE(r.gimmickFlaskCreatoinTable.empty());
    EXPECT_EQ(r.iceCubeTargetingTable, (std::vector<MapInfo::ProbabilityTable>{{2, 5, 75}}));
    EXPECT_TRUE(r.asteroidCreationTable.empty());
    EXPECT_EQ(r.flaskBlock.creationBlockTypeList, std::vector<proto::BlockType>{proto::BLOCK_TYPE_VIRUS});
    EXPECT_EQ(r.flaskBlock.creationBlockStatusList, std::vector<proto::BlockStatus>{proto::BLOCK_STATUS_BOX});
    EXPECT_EQ(r.flaskBlock.statusCreationProb, 5);
    const auto& gen = r.mapGeneration.randomInfo;
    EXPECT_EQ(gen.blockColorWeight, (std::vector<std::int32_t>{0, 5, 5}));
    EXPECT_EQ(gen.blockLineMax, 4);
    EXPECT_EQ(gen.blockLineMin, 2);
    EXPECT_EQ(gen.blockNumMax, 9);
    EXPECT_EQ(gen.blockNumMin, 6);
    EXPECT_EQ(gen.genNearSameColorPob, 30);
    ASSERT_EQ(gen.blockWeightList.size(), 1u);
    EXPECT_EQ(gen.blockWeightList[0].blockStatus, proto::BLOCK_STATUS_VIRUS_BRICK);
    EXPECT_EQ(gen.blockWeightList[0].blockType, proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(gen.blockWeightList[0].wMax, 3);
    ASSERT_EQ(g.mission.size(), 1u);
    EXPECT_EQ(g.mission[0].missionType, proto::MISSION_TYPE_SELECT_VIRUS);
    EXPECT_EQ(g.mission[0].blockList,
              (std::vector<MapInfo::MissionBlock>{{proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_BLUE, proto::BLOCK_STATUS_NONE, 5}}));

    // The writer produces the hand-made bytes exactly.
    EXPECT_EQ(MapInfoParser::WriteMapToBytes(g), m.b);
}

TEST(MapInfoParserTest, GridSizesFollowTheFormat) {
    // Width 3 with no rows: only one row of horizontal start edges is read.
    {
        const auto bytes = MapInfoParser::WriteMapToBytes(StageMapBuilder(3, 0, 0).Build());
        // The start grid has width * (height + 1) horizontal edges, so three remain even at height
        // 0. Each edge takes three int32 values, 12 bytes.
        EXPECT_EQ(bytes.size(), MapInfoParser::MinMapBytes + 3 * 12);
        const auto map = MapInfoParser::ReadMapFromBytes(bytes);
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(map->startMap.empty());
        EXPECT_TRUE(map->regenMap.empty());
        EXPECT_TRUE(map->startMapVEdge.empty());
        EXPECT_TRUE(map->regenMapHEdge.empty());
        EXPECT_TRUE(map->regenMapVEdge.empty());
        ASSERT_EQ(map->startMapHEdge.size(), 3u);
        EXPECT_EQ(map->startMapHEdge[2].size(), 1u);
    }
    // 7 × 12 with 4 reserve rows: 9236 bytes of grids (reserve horizontal edges 7 × 4).
    {
        const auto bytes = MapInfoParser::WriteMapToBytes(StageMapBuilder(7, 12, 4).Build());
        // 84 start cells and 28 reserve cells at 56 bytes give 6272. The start edges, 7 * 13 + 8 *
        // 12 = 187, give 2244 at 12 bytes each, and the reserve edges, 7 * 4 + 8 * 4 = 60, give
        // 720. The sum is 9236.
        EXPECT_EQ(bytes.size(), MapInfoParser::MinMapBytes + 9236);
        const auto map = MapInfoParser::ReadMapFromBytes(bytes);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->regenMapHEdge.size(), 7u);
        EXPECT_EQ(map->regenMapHEdge[0].size(), 4u);
    }
    // Width 0: no grid whatever height and regenLine say, even sizes that
    // could not be read with a width.
    for (const auto& [height, regenLine] : {std::pair{12, 0}, std::pair{-1, -7},
                                           std::pair{std::numeric_limits<std::int32_t>::max(), MapInfo::MaxRegenLine + 1}}) {
        auto bytes = Smallest();
        Patch(bytes, kHeight, height);
        // regenLine directly follows the height.
        Patch(bytes, kHeight + 4, regenLine);
        const auto map = MapInfoParser::ReadMapFromBytes(bytes);
        ASSERT_NE(map, nullptr) << height;
        EXPECT_EQ(map->height, height);
        EXPECT_EQ(map->regenLine, regenLine);
        EXPECT_TRUE(map->startMap.empty() && map->regenMap.empty() && map->startMapHEdge.empty() &&
                    map->startMapVEdge.empty() && map->regenMapHEdge.empty() && map->regenMapVEdge.empty());
        // The odd sizes are written back as they were read, not brought into range.
        EXPECT_EQ(MapInfoParser::WriteMapToBytes(*map), bytes);
    }
}

// These three lists treat a negative count as empty. The int32 arrays do not:
// specialAsteroidRandomCount and goalScore report a negative count as an error in the next test,
// so the two kinds of list need separate handling in the reader.
TEST(MapInfoParserTest, ListCountsOfZeroOrLessAreEmpty) {
    auto bytes = Smallest();
    Patch(bytes, kNextIdCount, -5);
    Patch(bytes, kBigCoinCount, std::numeric_limits<std::int32_t>::min());
    Patch(bytes, kFixedPillCount, -1);
    const auto map = MapInfoParser::ReadMapFromBytes(bytes);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->nextId.empty());
    EXPECT_TRUE(map->bigCoin.empty());
    EXPECT_TRUE(map->rule.fixedPills.empty());
}

TEST(MapInfoParserTest, BadCountsAndSizesSayWhichFieldFailedAndWhere) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        // Height and regenLine are limited only when the width is not 0, so the cases for them
        // patch the width as well.
        std::vector<std::pair<std::size_t, std::int32_t>> patches;
        ResultCode code;
        const char* error;
    };
    // An offset names the start of the failing field, while the bytes left are counted from behind
    // it: for goalScore 259 - 118 - 4 = 137. A big coin takes at least 17 bytes, and 2147483647 *
    // 17 = 36507221999 no longer fits into 32 bits, so the needed size must be computed in a wider
    // type. The start cells need 64 * 64 * 56 = 229376.
    const Case cases[] = {
        {{{0, -1}}, ResultCode::OutOfRange, "id length -1 below 0 at offset 0"},
        {{{0, 1000}}, ResultCode::OutOfRange, "id length 1000 above the 255 bytes left at offset 0"},
        {{{0, kMax}}, ResultCode::OutOfRange, "id length 2147483647 above the 255 bytes left at offset 0"},
        {{{kAsteroidRandomCount, -1}}, ResultCode::OutOfRange, "specialAsteroidRandomCount count -1 below 0 at offset 66"},
        {{{kGoalScoreCount, -2}}, ResultCode::OutOfRange, "goalScore count -2 below 0 at offset 118"},
        {{{kGoalScoreCount, 1 << 28}}, ResultCode::OutOfRange,
         "goalScore count 268435456 needs 1073741824 bytes, only 137 left at offset 118"},
        {{{kBigCoinCount, kMax}}, ResultCode::OutOfRange,
         "bigCoin count 2147483647 needs at least 36507221999 bytes, only 197 left at offset 58"},
        {{{kNextIdCount, 100}}, ResultCode::OutOfRange, "nextId count 100 needs at least 400 bytes, only 226 left at offset 29"},
        {{{kWidth, -1}}, ResultCode::OutOfRange, "width -1 below 0 at offset 37"},
        {{{kWidth, MapInfo::MaxBoardSide + 1}}, ResultCode::OutOfRange, "width 65 above 64 at offset 37"},
        {{{kWidth, kMax}}, ResultCode::OutOfRange, "width 2147483647 above 64 at offset 37"},
        {{{kWidth, 2}, {kHeight, MapInfo::MaxBoardSide + 1}}, ResultCode::OutOfRange, "height 65 above 64 at offset 41"},
        {{{kWidth, 2}, {kHeight, -1}}, ResultCode::OutOfRange, "height -1 below 0 at offset 41"},
        {{{kWidth, 2}, {kHeight + 4, MapInfo::MaxRegenLine + 1}}, ResultCode::OutOfRange,
         "regenLine 257 above 256 at offset 45"},
        // Width set with a grid that would need more bytes than remain.
        {{{kWidth, MapInfo::MaxBoardSide}, {kHeight, MapInfo::MaxBoardSide}}, ResultCode::OutOfRange,
         "startMap 64 x 64 records need at least 229376 bytes, only 201 left at offset 58"},
    };
    for (const auto& c : cases) {
        // Every case starts from a new copy, so patches of one case cannot reach the next.
        auto bytes = Smallest();
        for (const auto& [at, value] : c.patches) Patch(bytes, at, value);
        EXPECT_EQ(MapInfoParser::ReadMapFromBytes(bytes), nullptr) << c.error;
        // Both entry points must refuse the data, but only ReadMap gives the reason. Its text is
        // compared as a whole, so a change of wording in the reader shows up here.
        const auto read = MapInfoParser::ReadMap(bytes);
        ASSERT_FALSE(read) << c.error;
        EXPECT_EQ(read.Error().code, c.code) << c.error;
        EXPECT_EQ(read.Error().Describe(), c.error);
    }
}

TEST(MapInfoParserTest, ErrorsNameTheElementInsideListsAndGrids) {
    // Bytes behind the insertion point move back, while those before it keep their offsets. A
    // count patched just ahead of its new elements thus stays where the constant says.
    auto insert = [](std::vector<std::uint8_t>& bytes, std::size_t at, const Bytes& extra) {
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), extra.b.begin(), extra.b.end());
    };
    // A successful read gives a text that matches no expected message, so the check fails plainly
    // and Error is not called on a result without one.
    auto describe = [](const std::vector<std::uint8_t>& bytes) {
        const auto read = MapInfoParser::ReadMap(bytes);
        return read ? std::string("(read)") : read.Error().Describe();
    };
    // Cut one byte short: the missions' count is the last field.
    {
        // 258 bytes remain, and the mission count starts at 255, which leaves three of its four
        // bytes.
        auto bytes = Smallest();
        bytes.pop_back();
        EXPECT_EQ(describe(bytes), "mission needs 4 bytes, only 3 left at offset 255");
        EXPECT_EQ(MapInfoParser::ReadMap(bytes).Error().code, ResultCode::Truncated);
        // Now the data stops exactly where the width would begin. With nothing left at all, the
        // message is worded differently from the one for a partly present field.
        bytes.resize(kWidth);
        EXPECT_EQ(describe(bytes), "width needs 4 bytes, the data ends at offset 37");
    }
    // Thirteen colour weights, one more than there are colours.
    {
        auto bytes = Smallest();
        constexpr std::size_t kColorWeightCount = 227;
        Patch(bytes, kColorWeightCount, 13);
        // The thirteen weights really are there, so the limit of 12 makes the read fail and not a
        // lack of bytes.
        insert(bytes, kColorWeightCount + 4, Bytes().zeros(13));
        EXPECT_EQ(describe(bytes), "blockColorWeight count 13 above 12 at offset 227");
    }
    // The second fixed pill's right colour.
    {
        auto bytes = Smallest();
        Patch(bytes, kFixedPillCount, 2);
        // The pills start at 179 and take two int32 values each, which puts the second one's right
        // colour at 179 + 8 + 4 = 191.
        insert(bytes, kFixedPillCount + 4, Bytes().i32(1).i32(2).i32(3).i32(13));
        EXPECT_EQ(describe(bytes), "fixedPills[1].rightColor 13 is not a colour at offset 191");
    }
    // An asteroid count beyond the cells of the largest board.
    {
        auto bytes = Smallest();
        Patch(bytes, kAsteroidRandomCount, 1);
        // 64 * 64 = 4096 is the most that is allowed, so 4097 is the first value refused. The
        // element lies right behind the count, at 66 + 4 = 70.
        insert(bytes, kAsteroidRandomCount + 4, Bytes().i32(MapInfo::MaxBoardCells + 1));
        EXPECT_EQ(describe(bytes), "specialAsteroidRandomCount[0] 4097 above 4096 at offset 70");
    }
    // A cell of the start layout: (1, 0) is the second record from offset 58,
    // its second colour 20 bytes into the record.
    {
        auto map = StageMapBuilder(2, 2, 1).Build();
        // The writer stores the value without checking it, which lets it produce bad input. One
        // record of 56 bytes comes before this one: 58 + 56 + 20 = 134.
        map.startMap[1][0].colorType2 = static_cast<proto::ColorType>(99);
        EXPECT_EQ(describe(MapInfoParser::WriteMapToBytes(map)),
                  "startMap[1][0].colorType2 99 is not a colour at offset 134");
    }
}

TEST(MapInfoParserTest, OutOfRangeValuesAreRejected) {
    using Edit = void (*)(MapInfo&);
    struct Case {
        const char* name;
        Edit edit;
    };
    const Case cases[] = {
        {"colour 12", [](MapInfo& m) { m.startMap[0][0].colorType1 = proto::COLOR_TYPE_MAX; }},
        {"negative colour", [](MapInfo& m) { m.startMap[1][0].colorType2 = static_cast<proto::ColorType>(-1); }},
        {"block kind 50", [](MapInfo& m) { m.startMap[0][1].blockType = static_cast<proto::BlockType>(50); }},
        {"block kind marker", [](MapInfo& m) { m.regenMap[0][0].blockType = proto::BLOCK_TYPE_GIMMICK_BLOCK_MAX; }},
        {"status 20", [](MapInfo& m) { m.startMap[0][0].AddStatus(proto::BLOCK_STATUS_MAX, 0); }},
        {"status 5", [](MapInfo& m) { m.startMap[0][0].AddStatus(static_cast<proto::BlockStatus>(5), 0); }},
        {"rotation 4", [](MapInfo& m) { m.startMap[0][0].rotType = static_cast<proto::RotationType>(4); }},
        {"edge kind 3", [](MapInfo& m) { m.startMapHEdge[0][0].edgeType = static_cast<proto::EdgeType>(3); }},
        {"edge direction 7", [](MapInfo& m) { m.regenMapVEdge[0][0].edgeDirType = static_cast<proto::EdgeDirType>(7); }},
        {"cell footprint beyond the board", [](MapInfo& m) { m.startMap[0][0].size = {MapInfo::MaxBoardSide + 1, 1}; }},
        {"negative cell footprint", [](MapInfo& m) { m.startMap[0][0].size = {1, -1}; }},
        {"huge big coin", [](MapInfo& m) { m.bigCoin = {{true, {0, 0}, {1, std::numeric_limits<std::int32_t>::max()}}}; }},
        {"asteroid anchor far away", [](MapInfo& m) { m.specialAsteroid = {{false, {0, std::numeric_limits<std::int32_t>::max()}, {1, 1}}}; }},
        {"negative asteroid anchor", [](MapInfo& m) { m.specialAsteroid = {{true, {-1, 0}, {1, 1}}}; }},
        {"more asteroid sizes than the board", [](MapInfo& m) { m.specialAsteroidRandomCount.assign(MapInfo::MaxBoardSide + 1, 0); }},
        {"asteroid count beyond the board", [](MapInfo& m) { m.specialAsteroidRandomRegenCount = {MapInfo::MaxBoardCells + 1}; }},
        {"random virus colour", [](MapInfo& m) { m.rule.possibleRandomVirus = {{static_cast<proto::ColorType>(99), 1}}; }},
        {"fixed pill colour", [](MapInfo& m) { m.rule.fixedPills = {{proto::COLOR_TYPE_RED, static_cast<proto::ColorType>(13)}}; }},
        {"flask kind", [](MapInfo& m) { m.rule.flaskBlock.creationBlockTypeList = {static_cast<proto::BlockType>(3000)}; }},
        {"flask status", [](MapInfo& m) { m.rule.flaskBlock.creationBlockStatusList = {static_cast<proto::BlockStatus>(-3)}; }},
        {"weight kind", [](MapInfo& m) { m.rule.mapGeneration.randomInfo.blockWeightList = {{static_cast<proto::BlockType>(11), proto::BLOCK_STATUS_NONE, 0, 1}}; }},
        {"weight status", [](MapInfo& m) { m.rule.mapGeneration.randomInfo.blockWeightList = {{proto::BLOCK_TYPE_VIRUS, static_cast<proto::BlockStatus>(21), 0, 1}}; }},
        {"colour weights beyond the colours", [](MapInfo& m) { m.rule.mapGeneration.randomInfo.blockColorWeight.assign(13, 1); }},
        {"random block count beyond the board", [](MapInfo& m) { m.rule.mapGeneration.randomInfo.blockNumMax = std::numeric_limits<std::int32_t>::max(); }},
        {"random line beyond the board", [](MapInfo& m) { m.rule.mapGeneration.randomInfo.blockLineMax = MapInfo::MaxBoardSide + 1; }},
        {"mission kind", [](MapInfo& m) { m.mission = {{static_cast<proto::MissionType>(6), {}}}; }},
        {"mission block colour", [](MapInfo& m) { m.mission = {{proto::MISSION_TYPE_SELECT_VIRUS, {{proto::BLOCK_TYPE_VIRUS, static_cast<proto::ColorType>(12), proto::BLOCK_STATUS_NONE, 1}}}}; }},
        {"mission block status", [](MapInfo& m) { m.mission = {{proto::MISSION_TYPE_SELECT_GIMMICK, {{proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, static_cast<proto::BlockStatus>(10), 1}}}}; }},
    };
    const auto base = StageMapBuilder(2, 2, 1).Rows({"R.", ".B"}).Build();
    // The unedited map has to read, or the rejections below would say nothing about the edited
    // fields.
    ASSERT_NE(MapInfoParser::ReadMapFromBytes(MapInfoParser::WriteMapToBytes(base)), nullptr);
    for (const auto& c : cases) {
        // Each edit gets its own clone, so a rejection can only come from the one change named in
        // the case.
        auto map = base.Clone();
        c.edit(map);
        EXPECT_EQ(MapInfoParser::ReadMapFromBytes(MapInfoParser::WriteMapToBytes(map)), nullptr) << c.name;
    }
    // The largest allowed values still read.
    auto edge = base.Clone();
    // The limit is the side of the largest board, 64, not the size of this map, so the footprint
    // is accepted on a board of 2 by 2.
    edge.startMap[0][0].size = {MapInfo::MaxBoardSide, MapInfo::MaxBoardSide};
    edge.startMap[1][1].colorType1 = proto::COLOR_TYPE_RANDOM;
    // COLOR_TYPE_MAX is allowed here as a number of weights, one for each colour from 0 to 11. As
    // the colour of a cell the same value is refused above.
    edge.rule.mapGeneration.randomInfo.blockColorWeight.assign(proto::COLOR_TYPE_MAX, 1);
    // Only the upper bound applies to the elements: -1 is kept, although the count of the list
    // itself may not be negative.
    edge.specialAsteroidRandomCount = {MapInfo::MaxBoardCells, -1};
    edge.mapType = static_cast<proto::GameMapType>(42);  // taken as read
    const auto read = MapInfoParser::ReadMapFromBytes(MapInfoParser::WriteMapToBytes(edge));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, edge);
}

TEST(MapInfoParserTest, InvalidUtf8BecomesReplacementCharacters) {
    auto bytes = Smallest();
    // FF can never occur in UTF-8 and gives one replacement character. E2 82 starts a three-byte
    // sequence that 'c' cuts off, and the two bytes together give one more. C3 A9 is valid and
    // stays.
    const std::vector<std::uint8_t> text = {'a', 0xFF, 'b', 0xE2, 0x82, 'c', 0xC3, 0xA9};
    // The length counts the eight raw bytes, not the characters that come out of them.
    Patch(bytes, 0, static_cast<std::int32_t>(text.size()));
    bytes.insert(bytes.begin() + 4, text.begin(), text.end());
    const auto map = MapInfoParser::ReadMapFromBytes(bytes);
    ASSERT_NE(map, nullptr);
    // The literal is split because a hex escape takes in every hex digit that follows, and 'b' and
    // 'c' are hex digits.
    EXPECT_EQ(map->id, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xC3\xA9");
}

TEST(MapInfoParserTest, ReadAllMapKeepsAbsentEntriesForUnreadableMaps) {
    const auto good = MapInfoParser::WriteMapToBytes(RichMap());
    auto bad = Smallest();
    Patch(bad, kWidth, -3);
    std::vector<std::uint8_t> all;
    Bytes count;
    count.i32(3);
    all.insert(all.end(), count.b.begin(), count.b.end());
    all.insert(all.end(), good.begin(), good.end());
    // The failed map stops right after its bad sizes (width, height,
    // regenLine); the next one starts there.
    all.insert(all.end(), bad.begin(), bad.begin() + static_cast<std::ptrdiff_t>(kWidth + 12));
    // The data has no marks between maps. If the reader resumed anywhere but behind the three
    // sizes of the failed map, this one would be read from the wrong bytes and the check of
    // maps[2] would fail.
    all.insert(all.end(), good.begin(), good.end());
    MapInfoReader reader(all);
    const auto maps = MapInfoParser::ReadAllMap(reader);
    ASSERT_EQ(maps.size(), 3u);
    ASSERT_NE(maps[0], nullptr);
    EXPECT_EQ(*maps[0], RichMap());
    EXPECT_EQ(maps[1], nullptr);
    ASSERT_NE(maps[2], nullptr);
    EXPECT_EQ(*maps[2], RichMap());

    // A count above what the data holds: every map that is there is kept, a
    // cut-off last record is an absent entry, and no entry is made ahead.
    Bytes huge;
    huge.i32(std::numeric_limits<std::int32_t>::max());
    huge.b.insert(huge.b.end(), good.begin(), good.end());
    huge.b.insert(huge.b.end(), good.begin(), good.end());
    {
        MapInfoReader hugeReader(huge.b);
        const auto kept = MapInfoParser::ReadAllMap(hugeReader);
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_TRUE(kept[0] && kept[1]);
        // A map takes at least 259 bytes, so the length of the data limits how many can be there.
        // Reserving by the count alone would ask for 2147483647 entries.
        EXPECT_LE(kept.capacity(), huge.b.size() / MapInfoParser::MinMapBytes);
    }
    huge.b.insert(huge.b.end(), good.begin(), good.begin() + 30);
    MapInfoReader cutReader(huge.b);
    const auto cut = MapInfoParser::ReadAllMap(cutReader);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_TRUE(cut[0] && cut[1]);
    EXPECT_EQ(cut[2], nullptr);
    // The error stays in the reader after the list is returned, so a caller can see why the last
    // entry is absent.
    ASSERT_TRUE(cutReader.Error().has_value());
    EXPECT_EQ(cutReader.Error()->code, ResultCode::Truncated);
}

TEST(MapInfoParserTest, HiddenListHasNoFlagByte) {
    Bytes b;
    // Two records of four int32 values and no flag, followed by a 9. Reading the 9 afterwards
    // proves that exactly 16 bytes were taken for each record; the flag of both comes out false.
    b.i32(2).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(1).i32(1).i32(9);
    MapInfoReader reader(b.b);
    const auto list = reader.ReadHiddenList();
    ASSERT_FALSE(reader.Failed());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (MapInfo::OutsizeData{false, {1, 2}, {3, 4}}));
    EXPECT_EQ(list[1], (MapInfo::OutsizeData{false, {5, 6}, {1, 1}}));
    EXPECT_EQ(reader.ReadInt32(), 9);
}

TEST(MapInfoParserTest, OldCellLayoutCarriesTheTopStatusInPlaceOfTheList) {
    MapGrid<MapInfo::Block> grid(1, std::vector<MapInfo::Block>(1));
    auto& b = grid[0][0];
    b.blockType = proto::BLOCK_TYPE_VIRUS;
    b.hp = 2;
    b.attribute = 77;
    b.AddStatus(proto::BLOCK_STATUS_ICE, 1);
    b.AddStatus(proto::BLOCK_STATUS_DUST, 4);
    MapInfoWriter writer;
    writer.Write(grid, 1, 1, 3);
    Bytes expected;
    // The top status 16 stands where the newer layout has the status count, then hp 2, then the
    // status value 4 in the place of the attribute. The ICE status below it and the attribute 77
    // are not written, and the record is again 56 bytes long.
    expected.i32(0).i32(0).i32(0).i32(1).i32(0).i32(0).i32(0).i32(16).i32(2).i32(4).f32(0).f32(0).i32(0).i32(0);
    EXPECT_EQ(writer.Bytes(), expected.b);
}

TEST(MapInfoParserTest, IntArrayWriteIsPaddedToItsSize) {
    MapInfoWriter writer;
    // The count that is written is the requested size 4, not the two elements given, and zeros
    // fill the rest.
    writer.Write(std::vector<std::int32_t>{7, 8}, 4);
    Bytes expected;
    expected.i32(4).i32(7).i32(8).i32(0).i32(0);
    EXPECT_EQ(writer.Bytes(), expected.b);
}

TEST(MapInfoParserTest, SampleStagesRead) {
    const char* root = TAVOR_SOURCE_DIR;
    ASSERT_NE(root, nullptr);
    const auto folder = std::filesystem::path(root) / "resources" / "stages";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".map") continue;
        ++count;
        const auto bytes = Read(entry.path());
        const auto map = MapInfoParser::ReadMapFromBytes(bytes);
        ASSERT_NE(map, nullptr) << entry.path();
        // Stricter than reading alone: a stage with bytes after its missions or a negative list
        // count could still be read, but would not come back the same.
        EXPECT_EQ(MapInfoParser::WriteMapToBytes(*map), bytes) << entry.path();
    }
    // Keeps the test from passing on a folder in which no stage was found.
    EXPECT_GE(count, 4);
}

}  // namespace
}  // namespace tavor
