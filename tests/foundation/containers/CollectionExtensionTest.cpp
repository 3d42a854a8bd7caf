/*
 * Tests TryAdd for maps and for plain collections. Both refuse an absent key or item, such as an
 * empty optional or a null pointer, but only the map form refuses duplicates. The result tells
 * whether something was added.
 */
#include "foundation/containers/CollectionExtension.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavor {
namespace {

TEST(CollectionExtensionTest, MapTryAddRefusesAbsentAndExistingKeys) {
    std::map<std::optional<std::string>, int> map;
    EXPECT_TRUE(CollectionExtension::TryAdd(map, std::optional<std::string>("a"), 1));
    EXPECT_FALSE(CollectionExtension::TryAdd(map, std::optional<std::string>("a"), 2));
    EXPECT_FALSE(CollectionExtension::TryAdd(map, std::optional<std::string>(), 3));
    ASSERT_EQ(map.size(), 1u);
    // The refused second call did not overwrite the first value.
    EXPECT_EQ(map.at("a"), 1);

    // A raw pointer key counts as absent when it is null, just like the empty optional above.
    std::map<const char*, int> byPointer;
    EXPECT_FALSE(CollectionExtension::TryAdd(byPointer, static_cast<const char*>(nullptr), 1));
    EXPECT_TRUE(byPointer.empty());
}

TEST(CollectionExtensionTest, CollectionTryAddRefusesAbsentAndAddsDuplicates) {
    std::vector<std::shared_ptr<int>> list;
    auto item = std::make_shared<int>(4);
    EXPECT_TRUE(CollectionExtension::TryAdd(list, item));
    EXPECT_TRUE(CollectionExtension::TryAdd(list, item));
    EXPECT_FALSE(CollectionExtension::TryAdd(list, std::shared_ptr<int>()));
    EXPECT_EQ(list.size(), 2u);

    std::vector<int> values;
    EXPECT_TRUE(CollectionExtension::TryAdd(values, 0));  // a plain value is always present
    EXPECT_EQ(values.size(), 1u);
}

}  // namespace
}  // namespace tavor
