/*
 * Checks Base64Decode on texts with full, partial and no padding, then on texts it must refuse.
 */
#include "platform/codec/Base64.h"

#include <gtest/gtest.h>

namespace tavor::platform {
namespace {

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Base64Test, DecodesWithAndWithoutPadding) {
    // "Zm9vYg" lacks its padding and still gives four bytes; "+/8=" covers the two digits that are
    // neither letters nor numerals.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"Zg==", "f"}, {"Zm8=", "fo"}, {"Zm9v", "foo"}, {"Zm9vYg", "foob"}, {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"}, {"+/8=", "\xfb\xff"}};
    for (const auto& [in, out] : cases) {
        auto r = Base64Decode(in);
        // The message is built only on failure, so Error() is not called on a success, where it
        // would throw.
        ASSERT_TRUE(r) << in << ": " << r.Error().Describe();
        EXPECT_EQ(AsText(*r), out) << in;
    }
}

TEST(Base64Test, RefusesBadTextWithItsOffset) {
    auto bad = Base64Decode("Zm9v*mFy");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().code, ResultCode::Malformed);
    EXPECT_EQ(bad.Error().offset, 4u);
    EXPECT_FALSE(Base64Decode("Zm9=v"));   // padding inside
    EXPECT_FALSE(Base64Decode("Zm9vY"));   // a lone character
    EXPECT_FALSE(Base64Decode("Zg=="  "Zg=="));
}

}  // namespace
}  // namespace tavor::platform
