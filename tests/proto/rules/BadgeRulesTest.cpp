/*
 * Checks the badge rules on plain protobuf rows: which category a type number falls into, which
 * texts belong to a badge, and how a set of held badges behaves. BadgeBook carries the state:
 * Replace sets its content, Add extends it, and SetWorn and MarkViewed change flags and report
 * whether anything changed. Categories then serve to filter newly gained badges.
 */
#include "proto/rules/BadgeRules.h"

#include <gtest/gtest.h>

namespace tavor {
namespace {

// Type and grade are taken as ints and cast, so tests can also use numbers outside the known
// ranges.
proto::UserBadgeData Badge(int type, int grade, int order, bool equip = false, bool isNew = false) {
    proto::UserBadgeData b;
    b.set_badgetype(proto::BadgeType(type));
    b.set_badgegradetype(proto::BadgeGradeType(grade));
    b.set_order(order);
    b.set_isequip(equip);
    b.set_isnew(isNew);
    return b;
}

TEST(BadgeRulesTest, CategoriesExcludeTheirBounds) {
    struct Case {
        int type;
        std::optional<BadgeCategory> category;
    };
    // A category lies strictly between two bounds. For World, 100001 and 100016 are the outermost
    // types inside, while 100000 and 100017 belong to no category.
    const Case cases[] = {
        {100000, std::nullopt}, {100001, BadgeCategory::World}, {100016, BadgeCategory::World},
        {100017, std::nullopt}, {200010, BadgeCategory::EventStage}, {300002, BadgeCategory::Single},
        {400001, BadgeCategory::Multi}, {500001, BadgeCategory::EventWorld}, {0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BadgeCategoryOf(c.type), c.category) << c.type;
    EXPECT_EQ(WorldBadgeType(3), proto::BADGE_TYPE_WORLD_3);
}

TEST(BadgeRulesTest, PictureNamesAndSerials) {
    EXPECT_EQ(BadgePictureName(proto::BADGE_TYPE_WORLD_1, proto::BADGE_GRADE_TYPE_GOLD), "world1_gold");
    EXPECT_EQ(BadgePictureName(proto::BADGE_TYPE_SINGLE_HIGHSCORE, proto::BADGE_GRADE_TYPE_PLATINUM),
              "singlehighscore_platinum");
    auto platinum = Badge(100001, proto::BADGE_GRADE_TYPE_PLATINUM, 0);
    platinum.set_serialnumber(7);
    // The serial is padded to four digits, and longer numbers are not cut. A gold badge gets no
    // text even with a serial set.
    EXPECT_EQ(BadgeSerialText(platinum), "0007");
    platinum.set_serialnumber(12345);
    EXPECT_EQ(BadgeSerialText(platinum), "12345");
    auto gold = Badge(100001, proto::BADGE_GRADE_TYPE_GOLD, 0);
    gold.set_serialnumber(7);
    EXPECT_FALSE(BadgeSerialText(gold));
}

TEST(BadgeRulesTest, GainRouteText) {
    proto::BadgeBaseData row;
    row.set_conditionvalue(1500000);
    // Without a description the row has no gain route, so the result is empty although the
    // template and the value are there.
    EXPECT_EQ(BadgeGainRouteText(&row, "Score {0} points"), "");  // empty label
    row.set_badgedescription("Badge_HighScore");
    EXPECT_EQ(BadgeGainRouteLabel(&row), "Badge_HighScore");
    EXPECT_EQ(BadgeGainRouteText(&row, "Score {0} points"), "Score 1,500,000 points");
    // A placeholder without its closing brace is not replaced, and the text comes back as it was.
    EXPECT_EQ(BadgeGainRouteText(&row, "Score {0 points"), "Score {0 points");
    EXPECT_EQ(BadgeGainRouteText(nullptr, "Score {0} points"), "");
}

TEST(BadgeRulesTest, HeldBadgesOnePerTypeWithWornOne) {
    BadgeBook book;
    // Type 100001 comes twice, and the later row replaces the earlier one along with its grade,
    // order and worn flag.
    book.Replace({Badge(100001, 1, 5), Badge(100002, 2, 3, false, true), Badge(100001, 3, 9, true), Badge(0, 1, 1)});
    ASSERT_NE(book.Find(100001), nullptr);
    EXPECT_EQ(book.Find(100001)->badgegradetype(), 3);  // the later one is held
    EXPECT_EQ(book.WornType(), 100001);

    // One badge is worn at a time, so wearing this one takes the other off. Repeating the call
    // changes nothing and gives false.
    EXPECT_TRUE(book.SetWorn(100002));
    EXPECT_FALSE(book.Find(100001)->isequip());
    EXPECT_TRUE(book.Find(100002)->isequip());
    EXPECT_FALSE(book.SetWorn(100002));
    EXPECT_TRUE(book.SetWorn(0));  // taking it off
    EXPECT_FALSE(book.Find(100002)->isequip());

    // True only while the badge is still marked new, so a caller can tell the first view from
    // later ones.
    EXPECT_TRUE(book.MarkViewed(100002));
    EXPECT_FALSE(book.MarkViewed(100002));

    book.Add({Badge(400001, 2, 3)});
    const auto byOrder = book.SortedList(BadgeSort::Order);
    ASSERT_EQ(byOrder.size(), 3u);  // the NONE entry is left out
    // Sorting puts the highest value first.
    EXPECT_EQ(byOrder[0].order(), 9);
    const auto byGrade = book.SortedList(BadgeSort::Grade);
    EXPECT_EQ(byGrade[0].badgetype(), 100001);
    // The two remaining badges tie at grade 2 and order 3, so the checks hold whichever of them
    // comes first.
    EXPECT_EQ(byGrade[1].order(), 3);
    EXPECT_EQ(byGrade[2].order(), 3);
}

TEST(BadgeRulesTest, GainedBadgesByCategory) {
    const auto selected = SelectBadgesOfCategories(
        {Badge(100004, 1, 0), Badge(200001, 1, 0), Badge(300001, 1, 0)},
        {BadgeCategory::World, BadgeCategory::Single});
    // The event stage badge is left out, and the others keep the order in which they were given.
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[1].badgetype(), 300001);
}

}  // namespace
}  // namespace tavor
