/*
 * Checks that InstallStageMapReader turns the map rows held by GlobalMaster into map objects, and
 * that a row it cannot read is reported and left out while the others are kept. Rows saved earlier
 * are read on installation, rows saved afterwards by SaveMaster.
 */
#include "app/master/StageMapReading.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "app/MasterWire.h"
#include "rules/map/MapInfo.h"
#include "rules/map/MapInfoParser.h"
#include "support/StageMapBuilder.h"

namespace tavor::test {
namespace {

TEST(StageMapReadingTest, UnreadableMapIsSkippedAndReportedOthersReadByTheRulesReader) {
    GlobalMaster master{"/nonexistent/tavor-stage-map-reading", [] { return std::optional<std::string>(); }};
    std::vector<std::pair<gp::ErrorCode, std::string>> reports;
    // Set before the reader is installed, because the broken map is reported during installation.
    master.SetReportSink([&](gp::ErrorCode code, const std::string& text) { reports.emplace_back(code, text); });

    const auto first = StageMapBuilder(3, 2).Type(gp::GAME_MAP_TYPE_STAGE, 1).Rows({"R.B", ".Y."}).Bytes();
    const auto third = StageMapBuilder(2, 1).Type(gp::GAME_MAP_TYPE_STAGE, 3).Virus(1, 0, gp::COLOR_TYPE_BLUE).Bytes();
    auto broken = StageMapBuilder(2, 1).Type(gp::GAME_MAP_TYPE_STAGE, 2).Bytes();
    broken.pop_back();  // one byte short

    gp::MasterDataRes part;
    (*part.mutable_mapbasedata())["1-1-0"] = MapRow(first);
    (*part.mutable_mapbasedata())["1-2-0"] = MapRow(broken);
    (*part.mutable_mapbasedata())["1-3-0"] = MapRow(third);
    master.SaveMaster(part);
    EXPECT_TRUE(master.MapInfoFromMasterData().empty());  // no reader yet

    InstallStageMapReader(master);

    ASSERT_EQ(master.MapInfoFromMasterData().size(), 2u);
    const auto one = master.GetMapInfo("1-1-0");
    const auto three = master.GetMapInfo("1-3-0");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(one->GetMapID(), "1-1-0");
    EXPECT_EQ(one->width, 3);
    ASSERT_TRUE(one->GetStartMap(2, 1).has_value());
    // The rows are given from the top down: the B ending the first string "R.B" is found at x 2, y
    // 1, the upper of two rows.
    EXPECT_EQ(one->GetStartMap(2, 1)->colorType1, gp::COLOR_TYPE_BLUE);
    EXPECT_EQ(three->GetStartMap(1, 0)->blockType, gp::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(master.GetMapInfo("1-2-0"), nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, gp::INVALID_BASE_DATA);
    EXPECT_THAT(reports[0].second, ::testing::HasSubstr("1-2-0"));

    // A later part that mends the broken map makes it readable too.
    gp::MasterDataRes fix;
    (*fix.mutable_mapbasedata())["1-2-0"] = MapRow(StageMapBuilder(2, 1).Type(gp::GAME_MAP_TYPE_STAGE, 2).Bytes());
    master.SaveMaster(fix);
    ASSERT_NE(master.GetMapInfo("1-2-0"), nullptr);
    EXPECT_EQ(master.GetMapInfo("1-2-0")->mainIndex, 2);
    // The mended row replaces the one under the same key, and the two maps read before stay
    // available.
    EXPECT_EQ(master.MapInfoFromMasterData().size(), 3u);
}

}  // namespace
}  // namespace tavor::test
