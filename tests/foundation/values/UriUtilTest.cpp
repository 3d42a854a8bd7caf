#include "foundation/values/UriUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tavor {
namespace {

using Expected = std::vector<std::pair<std::string, std::string>>;

Expected AsList(const UriUtil::QueryMap& map) { return Expected(map.begin(), map.end()); }

TEST(UriUtilTest, ParsesATableOfQueries) {
    struct Case {
        const char* query;
        Expected expected;  // in the map's (case-insensitive) key order
    };
    const Case cases[] = {
        {"?a=1&b=x%2By&A=2", {{"a", "1,2"}, {"b", "x y"}}},
        {"a=1,2", {{"a", "1,2"}}},
        {"A=1&a=2", {{"A", "1,2"}}},                    // the first form of a key is kept
        {"k=v=w", {{"k", "v"}}},                          // after a second "=" is dropped
        {"name=Mo+Ri%20Ka", {{"name", "Mo Ri Ka"}}},
        {"%E3%81%82=%C3%A9", {{"\xE3\x81\x82", "\xC3\xA9"}}},  // UTF-8 escapes
        {"bad=%ZZ%4", {{"bad", "%ZZ%4"}}},                // broken escapes stay as written
        {"x=%C3%28", {{"x", "%C3("}}},                    // not UTF-8: the lead stays escaped
        {"x=%ED%A0%80", {{"x", "%ED%A0%80"}}},            // a surrogate is not a character
        {"=v", {{"", "v"}}},
        {"a=", {{"a", ""}}},
        {"a=&a=1", {{"a", ",1"}}},
        {"?q?=1&r?=2", {{"q", "1"}, {"r?", "2"}}},        // "?" goes from the first key only
        {"%3Fa=1", {{"a", "1"}}},                         // ... also when escaped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsList(UriUtil::ParseQueryString(c.query)), c.expected) << c.query;
    }
}

TEST(UriUtilTest, PiecesWithoutEqualsAreSkipped) {
    const std::pair<const char*, Expected> cases[] = {
        {"", {}},
        {"?", {}},
        {"a=1&", {{"a", "1"}}},
        {"&&a=1&&", {{"a", "1"}}},
        {"flag&a=1", {{"a", "1"}}},
        {"?flag", {}},
    };
    for (const auto& [query, expected] : cases) {
        EXPECT_EQ(AsList(UriUtil::ParseQueryString(query)), expected) << query;
    }
}

TEST(UriUtilTest, LookupIgnoresCase) {
    auto map = UriUtil::ParseQueryString("Token=abc");
    ASSERT_TRUE(map.contains("TOKEN"));
    EXPECT_EQ(map.find("token")->first, "Token");
    EXPECT_EQ(map.at("tOkEn"), "abc");
}

}  // namespace
}  // namespace tavor
