// MultiLeague.proto against the generated descriptors.
#include <gtest/gtest.h>

#include "proto/SchemaShape.h"

namespace tavor::schema_shape {
namespace {

// The schema has just two messages and no enum, so header and messages share one test. The request
// is empty and the answer carries all the figures.
TEST(MultiLeagueSchemaTest, HeaderAndMessages) {
  ExpectHeader({"MultiLeague.proto", {"Result.proto"}, {}});
  ExpectMessages("MultiLeague.proto",
                 {
                     {"MultiLeagueAdjustmentSigC", {}},
                     {"MultiLeagueAdjustmentSigS",
                      {"1 error ErrorCode", "2 oldMmrPoints int32", "3 adjustmentMmrPoints int32",
                       "4 rewardGold int32", "5 coinPerMmrPoint int32"}},
                 });
}

// Each figure takes two bytes: 1200 is 9 * 128 + 48, written 0xB0 0x09. The last case sets only
// field 3, so its bytes start straight at tag 0x18.
TEST(MultiLeagueSchemaTest, GoldenEncodings) {
  const Golden cases[] = {
      {"MultiLeagueAdjustmentSigC", "", {}},
      {"MultiLeagueAdjustmentSigS",
       "error: INVALID_RESPONSE oldMmrPoints: 1200 adjustmentMmrPoints: 1000 rewardGold: 2000 coinPerMmrPoint: 10",
       {0x08, 0x03, 0x10, 0xB0, 0x09, 0x18, 0xE8, 0x07, 0x20, 0xD0, 0x0F, 0x28, 0x0A}},
      {"MultiLeagueAdjustmentSigS", "adjustmentMmrPoints: 1000", {0x18, 0xE8, 0x07}},
  };
  for (const Golden& golden : cases) ExpectGolden(golden);
}

}  // namespace
}  // namespace tavor::schema_shape
