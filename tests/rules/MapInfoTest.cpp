/*
 * Exercises MapInfo and its nested Block through GoogleTest: map ids, stage numbering, the
 * per-block status stack, breakability rules, colour collection, layout lookups and conversion to
 * protobuf. Small cases set fields directly, while those needing a whole layout get one from
 * StageMapBuilder. The status stack is the shared thread: its top entry feeds the breakability
 * predicates and the protobuf conversion, and its ownership decides what a copy may change.
 * Table-driven cases stream a name or key into each expectation so that a failure identifies its
 * row.
 */
#include "rules/map/MapInfo.h"

#include <gtest/gtest.h>

#include "support/StageMapBuilder.h"

namespace tavor {
namespace {

using test::StageMapBuilder;
using Block = MapInfo::Block;
using Status = MapInfo::BlockStatusInfo;

TEST(MapInfoTest, MapIds) {
    MapInfo m;
    m.mapType = proto::GAME_MAP_TYPE_STAGE;
    m.mainIndex = 12;
    // An id has three parts joined by dashes: a number for the map type, mainIndex and the sub
    // index. GetSubMapID puts its argument in the last part.
    EXPECT_EQ(m.GetMapID(), "1-12-0");
    EXPECT_EQ(m.GetSubMapID(3), "1-12-3");

    struct Case {
        proto::GameMapType type;
        const char* next;
    };
    // The next main map adds one to mainIndex and resets the sub index, so 7 with sub index 4
    // becomes 8-0. Tutorial and hidden stages get the same leading 1 as the normal stage above,
    // while event and bonus stages get 0.
    for (const auto& c : {Case{proto::GAME_MAP_TYPE_EVENT_STAGE, "0-8-0"}, Case{proto::GAME_MAP_TYPE_MULTI, "3-8-0"},
                          Case{proto::GAME_MAP_TYPE_TUTORIAL, "1-8-0"}, Case{proto::GAME_MAP_TYPE_HIDDEN_STAGE, "1-8-0"},
                          Case{proto::GAME_MAP_TYPE_BONUS_STAGE, "0-8-0"}}) {
        MapInfo s;
        s.mapType = c.type;
        s.mainIndex = 7;
        s.subIndex = 4;
        EXPECT_EQ(s.GetNextMainMapID(), c.next) << c.type;
    }
    m.mapType = proto::GAME_MAP_TYPE_EVENT_STAGE;
    EXPECT_TRUE(m.IsEventStage());
    EXPECT_FALSE(m.IsEventWorld());
}

TEST(MapInfoTest, SetMapIndexPlacesStagesInWorldsAndChapters) {
    struct Case {
        proto::GameMapType type;
        std::int32_t stage, world, chapter, number;
    };
    // The rows imply 20 stages per chapter and two chapters per world, with chapterNumber running
    // on across worlds. Stage 61 gives 60 / 20 = 3 full chapters before it, hence chapter number
    // 4, which is the second chapter of world 2. Stage 0 lands in the first chapter, and a bonus
    // stage gets zero in all three fields.
    const Case cases[] = {
        {proto::GAME_MAP_TYPE_STAGE, 1, 1, 1, 1},   {proto::GAME_MAP_TYPE_STAGE, 20, 1, 1, 1},
        {proto::GAME_MAP_TYPE_STAGE, 21, 1, 2, 2},  {proto::GAME_MAP_TYPE_STAGE, 40, 1, 2, 2},
        {proto::GAME_MAP_TYPE_STAGE, 41, 2, 1, 3},  {proto::GAME_MAP_TYPE_HIDDEN_STAGE, 61, 2, 2, 4},
        {proto::GAME_MAP_TYPE_STAGE, 0, 1, 1, 1},   {proto::GAME_MAP_TYPE_BONUS_STAGE, 41, 0, 0, 0},
    };
    for (const auto& c : cases) {
        MapInfo m;
        m.mapType = c.type;
        m.mainIndex = c.stage;
        // Starting from 9, a value no row expects, proves that SetMapIndex writes all three
        // fields, including the zeros of a bonus stage.
        m.worldIndex = m.chapterIndex = m.chapterNumber = 9;
        m.SetMapIndex();
        EXPECT_EQ(m.worldIndex, c.world) << c.stage;
        EXPECT_EQ(m.chapterIndex, c.chapter) << c.stage;
        EXPECT_EQ(m.chapterNumber, c.number) << c.stage;
    }
}

TEST(MapInfoTest, StatusStack) {
    Block b;
    EXPECT_EQ(b.TopStatus(), MapInfo::emptyStatus);
    EXPECT_FALSE(b.RemoveTopStatus());
    EXPECT_FALSE(b.TopStatusValueCountdown());

    // Setting NONE on an empty stack pushes nothing, and its value 5 is dropped.
    b.SetTopStatus(proto::BLOCK_STATUS_NONE, 5);
    EXPECT_EQ(b.TopStatus(), MapInfo::emptyStatus);
    b.SetTopStatus(proto::BLOCK_STATUS_CLOUD);
    // The extra parentheses keep the preprocessor from splitting the braced initializer at its
    // comma into separate macro arguments.
    EXPECT_EQ(b.TopStatus(), (Status{proto::BLOCK_STATUS_CLOUD, 0}));
    b.SetTopStatus(proto::BLOCK_STATUS_DUST, 4);  // replaces the top
    ASSERT_EQ(b.statusInfoList->size(), 1u);
    b.SetTopStatus(proto::BLOCK_STATUS_BUBBLE);  // keeps the value
    EXPECT_EQ(b.TopStatus(), (Status{proto::BLOCK_STATUS_BUBBLE, 4}));

    // Adding the status that is already on top updates that entry instead of stacking a second
    // one, so two ICE calls leave BUBBLE 4 below a single ICE 3.
    b.AddStatus(proto::BLOCK_STATUS_ICE, 1);
    b.AddStatus(proto::BLOCK_STATUS_ICE, 3);
    ASSERT_EQ(b.statusInfoList->size(), 2u);
    EXPECT_EQ(b.TopStatus(), (Status{proto::BLOCK_STATUS_ICE, 3}));
    b.AddStatus(proto::BLOCK_STATUS_ICE);  // carries 3 over
    EXPECT_EQ(b.TopStatus(), (Status{proto::BLOCK_STATUS_ICE, 3}));
    b.AddStatus(proto::BLOCK_STATUS_HELMET);  // new status: value 0
    EXPECT_EQ(b.TopStatus(), (Status{proto::BLOCK_STATUS_HELMET, 0}));
    // NONE is ignored here too, so the stack stays BUBBLE 4, ICE 3, HELMET 0.
    b.AddStatus(proto::BLOCK_STATUS_NONE);
    EXPECT_EQ(b.statusInfoList->size(), 3u);

    b.SetTopStatus(proto::BLOCK_STATUS_DUST, 0);
    // The countdown does not stop at zero: 0 becomes -1, the entry stays on the stack, and the
    // call still returns true. It returned false above only because the stack was empty.
    EXPECT_TRUE(b.TopStatusValueCountdown());
    EXPECT_EQ(b.TopStatus(), (Status{proto::BLOCK_STATUS_DUST, -1}));
    EXPECT_TRUE(b.RemoveTopStatus());
    EXPECT_EQ(b.TopStatus(), (Status{proto::BLOCK_STATUS_ICE, 3}));
    b.ClearStatus();
    EXPECT_EQ(b.TopStatus(), MapInfo::emptyStatus);
}

TEST(MapInfoTest, CopiesShareTheStatusListAndClonesOfTheMapDoNot) {
    Block a;
    a.AddStatus(proto::BLOCK_STATUS_ICE, 1);
    // Block::Clone shares the status list with its source, so the BOX pushed through the copy also
    // becomes the top of the original.
    Block copy = a.Clone();
    copy.AddStatus(proto::BLOCK_STATUS_BOX, 2);
    EXPECT_EQ(a.TopStatus().status, proto::BLOCK_STATUS_BOX);

    auto map = StageMapBuilder(2, 1).Virus(0, 0, proto::COLOR_TYPE_RED).Status(0, 0, proto::BLOCK_STATUS_ICE, 1).Build();
    MapInfo clone = map.Clone();
    // Equality goes by content, since the cloned map compares equal while owning separate status
    // lists. Changing one status in the clone is enough to make them differ.
    EXPECT_EQ(clone, map);
    clone.startMap[0][0].AddStatus(proto::BLOCK_STATUS_DUST, 1);
    EXPECT_EQ(map.startMap[0][0].TopStatus().status, proto::BLOCK_STATUS_ICE);
    EXPECT_NE(clone, map);
}

TEST(MapInfoTest, BreakabilityPredicates) {
    auto block = [](proto::BlockType type, proto::BlockStatus status = proto::BLOCK_STATUS_NONE, std::int32_t hp = 1,
                    std::int32_t attribute = 0) {
        Block b;
        b.blockType = type;
        b.hp = hp;
        b.attribute = attribute;
        // With the default NONE this adds nothing, so those rows test the bare block type.
        b.AddStatus(status, 0);
        return b;
    };
    struct Case {
        const char* name;
        Block b;
        bool breakable, gimmick, shell, adjacent;
        BREAKABLE_TYPE byStatus;
    };
    // A deciding status outranks the type: BUBBLE makes an otherwise unbreakable wall breakable,
    // and LOCKED makes a virus unbreakable. Such a covered block does not count as a breakable
    // gimmick, as the ice cube in ice shows. Some types depend on their state instead: the bulb
    // needs attribute 1, and the ox turns breakable when hp is down from 2 to 1.
    const Case cases[] = {
        {"virus", block(proto::BLOCK_TYPE_VIRUS), true, false, false, false, BREAKABLE_TYPE::None},
        {"wall", block(proto::BLOCK_TYPE_GIMMICK_WALL), false, false, false, true, BREAKABLE_TYPE::None},
        {"wall in a bubble", block(proto::BLOCK_TYPE_GIMMICK_WALL, proto::BLOCK_STATUS_BUBBLE), true, false, false, true,
         BREAKABLE_TYPE::Breakable},
        {"locked virus", block(proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_LOCKED), false, false, false, false,
         BREAKABLE_TYPE::NonBreakable},
        {"brick", block(proto::BLOCK_TYPE_GIMMICK_BRICK), true, true, true, true, BREAKABLE_TYPE::None},
        {"coin brick", block(proto::BLOCK_TYPE_GIMMICK_COIN_BRICK), true, true, false, true, BREAKABLE_TYPE::None},
        {"lock", block(proto::BLOCK_TYPE_GIMMICK_LOCK), true, true, true, false, BREAKABLE_TYPE::None},
        {"ice cube in ice", block(proto::BLOCK_TYPE_GIMMICK_ICE_CUBE, proto::BLOCK_STATUS_ICE), true, false, false, true,
         BREAKABLE_TYPE::Breakable},
        {"dark bulb", block(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB), false, false, false, false,
         BREAKABLE_TYPE::None},
        {"lit bulb", block(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, proto::BLOCK_STATUS_NONE, 1, 1), true, true,
         true, true, BREAKABLE_TYPE::None},
        {"fresh ox", block(proto::BLOCK_TYPE_GIMMICK_OX, proto::BLOCK_STATUS_NONE, 2), false, false, false, false,
         BREAKABLE_TYPE::None},
        {"hit ox", block(proto::BLOCK_TYPE_GIMMICK_OX, proto::BLOCK_STATUS_NONE, 1), true, true, true, true,
         BREAKABLE_TYPE::None},
        {"virus in a box", block(proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_BOX), true, false, false, true,
         BREAKABLE_TYPE::Breakable},
        {"random shell", block(proto::BLOCK_TYPE_HELP_RANDOM_SHELL), true, false, false, true, BREAKABLE_TYPE::None},
        {"big coin", block(proto::BLOCK_TYPE_SPECIAL_BIG_COIN), false, false, false, false, BREAKABLE_TYPE::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.b.IsBreakableBlock(), c.breakable) << c.name;
        EXPECT_EQ(c.b.IsBreakableGimmickBlock(), c.gimmick) << c.name;
        EXPECT_EQ(c.b.IsBreakableByShellBlock(), c.shell) << c.name;
        // This predicate is independent of IsBreakableBlock: a bare wall reacts to adjacent breaks
        // though it is not breakable, and a lock is breakable but does not react.
        EXPECT_EQ(c.b.IsBreakableByBreakingOfAdjacentBlocks(), c.adjacent) << c.name;
        EXPECT_EQ(c.b.GetBreakableBlockStatus(), c.byStatus) << c.name;
    }
    EXPECT_TRUE(block(proto::BLOCK_TYPE_PILL_ONE).IsPill());
    EXPECT_TRUE(block(proto::BLOCK_TYPE_MOVE_VIRUS).IsVirus());
    EXPECT_TRUE(block(proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX).IsHelpBlock());
    // HELP_BLOCK_MAX is an end marker and lies outside the help range.
    EXPECT_FALSE(block(proto::BLOCK_TYPE_HELP_BLOCK_MAX).IsHelpBlock());
    EXPECT_TRUE(block(proto::BLOCK_TYPE_HELP_RANDOM_FLOWER).IsHelpRandomBlock());
    EXPECT_FALSE(block(proto::BLOCK_TYPE_HELP_FLOWER).IsHelpRandomBlock());
}

TEST(MapInfoTest, GetAllColorsReplacesRandomByThePossibleColours) {
    auto b = StageMapBuilder(3, 2, 1).Rows({"Y?.", "G.y"});
    b.RegenCell(2, 0, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_PINK);
    const auto plain = b.Build();
    const proto::BlockType viruses[] = {proto::BLOCK_TYPE_VIRUS};
    // Without possible random colours, RANDOM itself stays in the result. Pink comes from the
    // regen layer, so both layers are searched, and each colour is listed once.
    EXPECT_EQ(plain.GetAllColors(viruses),
              (std::vector<proto::ColorType>{proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_GREEN, proto::COLOR_TYPE_PINK,
                                             proto::COLOR_TYPE_RANDOM}));
    b.Rule().possibleRandomVirus = {{proto::COLOR_TYPE_RED, 1}, {proto::COLOR_TYPE_BLUE, 1}};
    const auto withRandom = b.Build();
    // Once possible colours are set, red and blue take the place of RANDOM. Calling without a type
    // list applies no type filter.
    EXPECT_EQ(withRandom.GetAllColors(),
              (std::vector<proto::ColorType>{proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_YELLOW,
                                             proto::COLOR_TYPE_GREEN, proto::COLOR_TYPE_PINK}));
    const proto::BlockType pills[] = {proto::BLOCK_TYPE_PILL_ONE};
    // Green and pink drop out because only viruses carry them, but red and blue remain for pills
    // too, although they come from possibleRandomVirus.
    EXPECT_EQ(withRandom.GetAllColors(pills),
              (std::vector<proto::ColorType>{proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_YELLOW}));
}

TEST(MapInfoTest, LayoutLookups) {
    MapInfo empty;
    // A map without any layout yields an empty optional instead of failing.
    EXPECT_FALSE(empty.GetStartMap(0, 0).has_value());
    const auto map = StageMapBuilder(2, 2, 1).Virus(1, 1, proto::COLOR_TYPE_RED).Build();
    ASSERT_TRUE(map.GetStartMap(1, 1).has_value());
    EXPECT_EQ(map.GetStartMap(1, 1)->colorType1, proto::COLOR_TYPE_RED);
    // Valid coordinates run from 0 to 1 on both axes here; going past the width or below zero
    // gives an empty optional.
    EXPECT_FALSE(map.GetStartMap(2, 0).has_value());
    EXPECT_FALSE(map.GetStartMap(0, -1).has_value());
    EXPECT_TRUE(map.GetRegenMap(1, 0).has_value());
    // The regen layer has its own height, one row here, so (1, 1) is outside it although the start
    // map has that cell.
    EXPECT_FALSE(map.GetRegenMap(1, 1).has_value());
}

TEST(MapInfoTest, ConversionsAndTexts) {
    Block b;
    b.blockType = proto::BLOCK_TYPE_PILL_TWO;
    b.colorType1 = proto::COLOR_TYPE_RED;
    b.colorType2 = proto::COLOR_TYPE_BLUE;
    b.point = {3, 4};
    b.rotType = proto::ROTATION_TYPE_180;
    b.uid = 9;
    b.hp = 2;
    b.attribute = 5;
    b.AddStatus(proto::BLOCK_STATUS_ICE, 1);
    b.AddStatus(proto::BLOCK_STATUS_DUST, 6);
    const auto info = b.ToBlockInfo();
    EXPECT_EQ(info.blocktype(), proto::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(info.colortype2(), proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(info.posx(), 3);
    EXPECT_EQ(info.posy(), 4);
    EXPECT_EQ(info.rotationtype(), proto::ROTATION_TYPE_180);
    // The single status fields mirror the top of the stack, DUST 6, while the repeated list
    // carries the whole stack from bottom to top, starting with ICE.
    EXPECT_EQ(info.statustype(), proto::BLOCK_STATUS_DUST);
    EXPECT_EQ(info.statusvalue(), 6);
    EXPECT_EQ(info.uid(), 9);
    EXPECT_EQ(info.attribute(), 5);
    ASSERT_EQ(info.statusinfolist_size(), 2);
    EXPECT_EQ(info.statusinfolist(0).status(), proto::BLOCK_STATUS_ICE);

    const auto back = MapInfo::GetBlockStatusInfoByProto(info.statusinfolist());
    // Converting the list back keeps order and values, so the last element is again the top.
    EXPECT_EQ(back, (std::vector<Status>{{proto::BLOCK_STATUS_ICE, 1}, {proto::BLOCK_STATUS_DUST, 6}}));

    EXPECT_EQ((MapInfo::FixedPill{proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE}).ToString(), "Red\tBlue");
    EXPECT_EQ((MapInfo::ProbabilityTable{3, 7, 25}).ToString(), "3 ~ 7\t25%");
}

}  // namespace
}  // namespace tavor
