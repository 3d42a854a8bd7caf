/*
 * Checks Result, which holds a value or a ResultError, in its plain, move-only and void forms.
 * Values and errors both convert implicitly, so a function can return either one directly. Reading
 * the side that is not held throws BadResultAccess; ValueOr is the way to a fallback without a
 * throw.
 */
#include "platform/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavor {
namespace {

Result<std::int32_t> ParseDigit(char c) {
    // The offset is 3 whatever the character, so that the tests have a fixed number to expect.
    if (c < '0' || c > '9') return MakeError(ResultCode::Malformed, std::string("'") + c + "' is not a digit", "digit", 3);
    return c - '0';
}

TEST(ResultTest, HoldsEitherTheValueOrTheError) {
    const auto good = ParseDigit('7');
    ASSERT_TRUE(good);
    EXPECT_TRUE(good.HasValue());
    EXPECT_EQ(good.Value(), 7);
    EXPECT_EQ(*good, 7);
    EXPECT_EQ(good.ValueOr(-1), 7);
    EXPECT_THROW((void)good.Error(), BadResultAccess);

    const auto bad = ParseDigit('x');
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().code, ResultCode::Malformed);
    EXPECT_EQ(bad.Error().field, "digit");
    EXPECT_EQ(bad.Error().offset, 3u);
    EXPECT_EQ(bad.ValueOr(-1), -1);
    // Reading the value of an error is a programming fault that names the error.
    try {
        (void)bad.Value();
        FAIL() << "no exception";
    } catch (const BadResultAccess& e) {
        EXPECT_EQ(std::string(e.what()), "Result holds an error: digit 'x' is not a digit at offset 3");
    }
}

TEST(ResultTest, DescribeLeavesOutWhatIsAbsent) {
    struct Case {
        ResultError error;
        const char* text;
    };
    for (const Case& c : {
             Case{MakeError(ResultCode::OutOfRange, "count 13 above 12", "blockColorWeight", 1234),
                  "blockColorWeight count 13 above 12 at offset 1234"},
             Case{MakeError(ResultCode::Truncated, "needs 4 bytes, only 2 left", "", 0),
                  "needs 4 bytes, only 2 left at offset 0"},
             Case{MakeError(ResultCode::Malformed, "unknown key", "rule.speed"), "rule.speed unknown key"},
             Case{MakeError(ResultCode::NotFound, ""), "not found"},
         }) {
        // Field, text and offset are joined by spaces, and an absent one leaves no gap. Offset 0
        // counts as present, and with an empty text the name of the code stands in.
        EXPECT_EQ(c.error.Describe(), c.text);
    }
}

TEST(ResultTest, MoveOnlyValuesMoveOut) {
    Result<std::unique_ptr<int>> r = std::make_unique<int>(5);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r.Value(), 5);
    // Value() on an rvalue gives the pointer away, which a move-only type needs; on the lvalue
    // above it only gives access.
    std::unique_ptr<int> taken = std::move(r).Value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 5);

    Result<std::vector<int>> list = std::vector<int>{1, 2};
    EXPECT_EQ(list->size(), 2u);
    EXPECT_EQ(std::move(list).ValueOr(std::vector<int>{}), (std::vector<int>{1, 2}));
}

TEST(ResultTest, VoidFormIsSuccessOrAnError) {
    // Default construction means success, as there is no value to pass in.
    const Result<void> ok;
    EXPECT_TRUE(ok);
    EXPECT_THROW((void)ok.Error(), BadResultAccess);

    const Result<void> failed = MakeError(ResultCode::IoFailed, "disk full", "prefs.json");
    ASSERT_FALSE(failed);
    // Errors compare by content, so a second one built from the same parts is equal.
    EXPECT_EQ(failed.Error(), MakeError(ResultCode::IoFailed, "disk full", "prefs.json"));
    EXPECT_STREQ(ResultCodeName(failed.Error().code), "i/o failed");
}

}  // namespace
}  // namespace tavor
