#include "foundation/containers/MultiKeyDictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace tavor {
namespace {

TEST(MultiKeyDictionaryTest, IndexerCreatesInnerMapsAndContainsKeyLooksTwoLevelsDeep) {
    MultiKeyDictionary<std::string, int, std::string> dict;
    EXPECT_FALSE(dict.ContainsKey("a", 1));
    EXPECT_EQ(dict.size(), 0u);  // ContainsKey adds nothing

    EXPECT_TRUE(dict["a"].empty());
    EXPECT_EQ(dict.size(), 1u);  // reading a new key adds an empty inner map

    dict["a"][1] = "one";
    dict["b"][2] = "two";
    EXPECT_TRUE(dict.ContainsKey("a", 1));
    EXPECT_FALSE(dict.ContainsKey("a", 2));
    EXPECT_TRUE(dict.ContainsKey("b", 2));
    EXPECT_EQ(dict["a"].at(1), "one");
    EXPECT_EQ(dict.size(), 2u);
}

}  // namespace
}  // namespace tavor
