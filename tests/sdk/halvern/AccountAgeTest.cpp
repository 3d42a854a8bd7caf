/*
 * Checks how an age in whole years is worked out and which age limits the account facade draws
 * from it. The table tests pass both dates directly; the facade tests link an account with a
 * chosen birth date and then move the clock. The local date comes from a replaceable wall clock
 * with its own UTC offset, so no result depends on the day the tests run.
 */
#include "sdk/halvern/AccountAge.h"

#include <gtest/gtest.h>

#include "sdk/halvern/HalvernTestSupport.h"

namespace tavor {
namespace {

struct AgeRow {
    const char* name;
    CivilDate birth;
    CivilDate today;
    // No value means that the dates give no age, which is different from an age of 0.
    std::optional<std::int32_t> years;
};

TEST(AccountAgeTest, WholeYearsByMonthAndDay) {
    // The year difference drops by one while today's month and day come before the birthday's.
    // Born 29 February 2004, 28 February 2017 gives 13 - 1 = 12, and 1 March gives 13. Counting
    // days within the year would fail for 31 December 2004: it is day 366, while 31 December 2017
    // is day 365. Dates that do not exist or lie in the future give no age.
    const std::vector<AgeRow> rows = {
        {"day before birthday", {2004, 5, 10}, {2024, 5, 9}, 19},
        {"on birthday", {2004, 5, 10}, {2024, 5, 10}, 20},
        {"15 stays 15 on 1 January", {2008, 12, 31}, {2024, 1, 1}, 15},
        {"13th birthday in a common year", {2004, 5, 10}, {2017, 5, 10}, 13},
        {"31 December of a leap year, common year", {2004, 12, 31}, {2017, 12, 31}, 13},
        {"29 February birthday on 28 February", {2004, 2, 29}, {2017, 2, 28}, 12},
        {"29 February birthday on 1 March", {2004, 2, 29}, {2017, 3, 1}, 13},
        {"29 February birthday in a leap year", {2004, 2, 29}, {2020, 2, 29}, 16},
        {"1 March birthday on 29 February", {2004, 3, 1}, {2020, 2, 29}, 15},
        {"born today", {2024, 5, 10}, {2024, 5, 10}, 0},
        {"month unset", {2004, 0, 10}, {2024, 5, 10}, std::nullopt},
        {"day unset", {2004, 5, 0}, {2024, 5, 10}, std::nullopt},
        {"year unset", {0, 5, 10}, {2024, 5, 10}, std::nullopt},
        {"30 February", {2004, 2, 30}, {2024, 5, 10}, std::nullopt},
        {"29 February of a common year", {2005, 2, 29}, {2024, 5, 10}, std::nullopt},
        {"month 13", {2004, 13, 1}, {2024, 5, 10}, std::nullopt},
        {"born after today", {2024, 5, 11}, {2024, 5, 10}, std::nullopt},
    };
    for (const AgeRow& row : rows) {
        EXPECT_EQ(AccountAge::YearsOld(row.birth, row.today), row.years) << row.name;
    }
}

class AccountAgeFacadeTest : public HalvernFixture {
protected:
    // The birth date must be set before linking, which is when the facade takes it over.
    void LinkBornOn(int y, int m, int d) {
        native->platformAccount->birthdayYear = y;
        native->platformAccount->birthdayMonth = m;
        native->platformAccount->birthdayDay = d;
        ASSERT_EQ(SignInAndLink(), ErrorCode::NONE);
    }
};

TEST(AccountAgeTest, LocalTodayFollowsTheClockAndItsOffset) {
    using namespace std::chrono;
    // 15:00 UTC on 31 December plus nine hours is midnight on 1 January, so the offset alone
    // changes the day and the year.
    auto clock = std::make_shared<platform::ManualWallClock>(sys_days(year(2023) / 12 / 31) + hours(15), 9 * 3600);
    platform::SetWallClock(clock);
    EXPECT_EQ(AccountAge::LocalToday(), (CivilDate{2024, 1, 1}));  // 00:00 in UTC+9
    clock->SetOffsetSeconds(0);
    EXPECT_EQ(AccountAge::LocalToday(), (CivilDate{2023, 12, 31}));
    platform::SetWallClock(nullptr);
}

TEST_F(AccountAgeFacadeTest, ChecksOfALinkedAccountByItsBirthDate) {
    struct Row {
        CivilDate today;
        bool legalRequest, adult, underSixteen;
    };
    LinkBornOn(2004, 5, 10);
    // The rows pair the day before a birthday with the birthday itself, for 13, 16 and 20. Born 10
    // May 2004, the user is 12 on 9 May 2017 and a legal request user, and is 13 a day later and
    // no longer one.
    const std::vector<Row> rows = {
        {{2017, 5, 9}, true, false, true},    {{2017, 5, 10}, false, false, true},
        {{2020, 5, 9}, false, false, true},   {{2020, 5, 10}, false, false, false},
        {{2024, 5, 9}, false, false, false},  {{2024, 5, 10}, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.today.year) + "-" + std::to_string(row.today.month) + "-" +
                     std::to_string(row.today.day));
        // Only the clock moves between rows; the account stays linked, so the answers must follow
        // the current date and not the date of linking.
        SetToday(row.today.year, static_cast<unsigned>(row.today.month), static_cast<unsigned>(row.today.day));
        EXPECT_EQ(facade().IsLegalRequestUser(), row.legalRequest);
        EXPECT_EQ(facade().IsAdultUser(), row.adult);
        EXPECT_EQ(facade().GetUserInfo().IsUnderSixteenYearsOld, row.underSixteen);
    }
}

TEST_F(AccountAgeFacadeTest, UnknownBirthDateGetsTheChildProtections) {
    // The year alone would make this an adult, but without a month there is no age, and each check
    // then falls to the protective side.
    LinkBornOn(1980, 0, 10);
    EXPECT_TRUE(facade().IsLegalRequestUser());
    EXPECT_FALSE(facade().IsAdultUser());
    EXPECT_TRUE(facade().GetUserInfo().IsUnderSixteenYearsOld);
}

TEST_F(AccountAgeFacadeTest, UnlinkingResetsTheAgeFlagAndKeepsTheAvatar) {
    native->platformAccount->avvo = platform::KestraNativeStandIn::Json{
        {"imageUriTemplate", "{imageOrigin}/{id}.{format}?v={etag}"}, {"avvoId", "A1"},
        {"imageOrigin", "https://img"}, {"etag", "e1"}};
    LinkBornOn(2012, 1, 1);
    const UserInfo& linked = facade().GetUserInfo();
    ASSERT_TRUE(linked.IsUnderSixteenYearsOld);
    // Copied, because the user info is held by reference and is read again after unlinking.
    const std::string url = linked.AvvoProfileUrl;
    EXPECT_EQ(url.rfind("https://img/A1.png", 0), 0u) << url;
    EXPECT_EQ(facade().GetImageUrlAvvo(), url);

    // The native side drops the link first; the facade learns of it only by authenticating again.
    native->account.linkedAccountId.reset();
    bool done = false;
    facade().RetryAuthenticate([&](ErrorCode) { done = true; });
    PumpUntil([&] { return done; });
    const UserInfo& unlinked = facade().GetUserInfo();
    EXPECT_FALSE(unlinked.IsLinkedHalvern);
    EXPECT_EQ(unlinked.HalvernAccountId, "");
    EXPECT_FALSE(unlinked.IsUnderSixteenYearsOld);
    EXPECT_EQ(unlinked.AvvoProfileUrl, url);
    // Without a link both checks are false, unlike a linked account with an unknown birth date,
    // which counts as a legal request user.
    EXPECT_FALSE(facade().IsLegalRequestUser());
    EXPECT_FALSE(facade().IsAdultUser());
    // The record keeps the old picture address, but the getter returns nothing once the link is
    // gone.
    EXPECT_EQ(facade().GetImageUrlAvvo(), "");
}

}  // namespace
}  // namespace tavor
