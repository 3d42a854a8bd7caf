/*
 * Runs JsonSyntaxError over broken JSON and checks the code, member and byte offset it reports,
 * then that its description does not repeat the input.
 */
#include "platform/JsonSyntax.h"

#include <gtest/gtest.h>

#include <string>

namespace tavor::platform {
namespace {

TEST(JsonSyntaxError, SaysWhereAndInWhichMemberTheTextStops) {
    struct Case {
        const char* name;
        std::string text;
        ResultCode code;
        // The outermost member being read, so a fault below "b" is reported under "a"; empty
        // between members and outside the object.
        const char* member;
        // Counted from 0. A cut text gives its length, 16 in the first row; the bad UTF-8 gives 8,
        // the byte that fails to continue 0xC3.
        std::size_t offset;
    };
    const Case cases[] = {
        {"cut inside a text", R"({"tavor.un": "12)", ResultCode::Truncated, "tavor.un", 16},
        {"empty", "", ResultCode::Truncated, "", 0},
        {"blank", "  ", ResultCode::Truncated, "", 2},
        {"cut after a member", R"({"a":1,)", ResultCode::Truncated, "", 7},
        {"bad key", "{oops", ResultCode::Malformed, "", 1},
        {"invalid UTF-8 in a text", "{\"k\": \"\xC3\x28\"}", ResultCode::Malformed, "k", 8},
        {"inside a nested value", R"({"a": {"b": [1, x]}})", ResultCode::Malformed, "a", 16},
        {"after the object", R"({"a":1} x)", ResultCode::Malformed, "", 8},
        {"number beyond a double", R"({"n": 1e999})", ResultCode::Malformed, "n", 10},
        {"top level array", "[1, 2", ResultCode::Truncated, "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultError e = JsonSyntaxError(c.text);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.field, c.member);
        // Ends the test when there is no offset, because the next check dereferences the optional.
        ASSERT_TRUE(e.offset.has_value());
        EXPECT_EQ(*e.offset, c.offset);
        EXPECT_FALSE(e.text.empty());
    }
}

TEST(JsonSyntaxError, NeverQuotesTheText) {
    const ResultError e = JsonSyntaxError(R"({"pin": "secret-1234)");
    EXPECT_EQ(e.Describe().find("secret"), std::string::npos) << e.Describe();
}

}  // namespace
}  // namespace tavor::platform
