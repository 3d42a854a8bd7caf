/*
 * Drives LogReportHelper with error codes and protobuf replies and checks what reaches a recording
 * crash reporter client. A report passes a filter on its code, gets a category from the code's
 * range or from the caller, and lands in the recorder with message and metadata. The reporter,
 * configuration, preferences and error sink are process-wide, so the fixture sets them up before
 * each test and puts them back afterwards. Reports count only once the reporter has been started
 * with Init.
 */
#include "sdk/LogReportHelper.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Friends.pb.h"
#include "GameBase.pb.h"
#include "foundation/logging/ErrorReport.h"
#include "foundation/prefs/Configuration.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "sdk/services/CrashReporter.h"

namespace tavor {
namespace {

namespace pb = com::ostrum::brisa::kvend::common::model::protocol;

// Casting lets the tests use numbers that have no enumerator, such as 12345.
ErrorCode Code(int v) { return static_cast<ErrorCode>(v); }

class LogReportHelperTest : public ::testing::Test {
protected:
    // Init comes last, after the client and scene name are in place; a report sent before it is
    // dropped.
    void SetUp() override {
        platform::SetPreferences(prefs);
        Configuration::Reset();
        CrashReporter::ResetForTests();
        CrashReporter::Inst().SetClient(recording);
        CrashReporter::Inst().SetSceneName([] { return std::string("WorldMapScene"); });
        CrashReporter::Inst().Init("0123456789abcdef0123456789abcdef", "1.0", "Real", {});
    }
    void TearDown() override {
        CrashReporter::ResetForTests();
        // One test installs a sink here; left in place, it would carry over into later tests in
        // the same process.
        ErrorReport::SetSink({});
        Configuration::Reset();
        platform::SetPreferences(nullptr);
    }
    // Uses at() on both levels, so a missing tab or key throws and fails the test instead of
    // reading as an empty string.
    static std::string Tab(const platform::CrashReport& report, const char* key) {
        return report.metadata.at(CrashReporter::KEY_CATEGORY_ERROR).at(key);
    }
    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    std::shared_ptr<platform::RecordingCrashReporter> recording = std::make_shared<platform::RecordingCrashReporter>();
    // Must stay declared after `recording`, because members are initialised in declaration order
    // and this binds to the object it points to.
    platform::RecordingCrashReporter& client = *recording;
};

TEST_F(LogReportHelperTest, OrdinaryOutcomesAreNeverReported) {
    for (int code : {0, 1, 3001, 4015, 6001, 6002, 6011, 6012, 6050}) {
        SCOPED_TRACE(code);
        LogReportHelper::SendReportWithMessage(Code(code), "m", true);
        pb::ServerClockRes res;
        res.set_error(Code(code));
        LogReportHelper::SendReport(res);
    }
    EXPECT_TRUE(client.Reports().empty());

    // 6003 sits right beside the silent 6001 and 6002 in the social range, so the filter has to go
    // by single codes, not by category.
    LogReportHelper::SendReportWithMessage(Code(6003), "friend request gone", false);
    ASSERT_EQ(client.Reports().size(), 1u);
    EXPECT_EQ(client.Reports()[0].message, "friend request gone");
    EXPECT_EQ(Tab(client.Reports()[0], CrashReporter::KEY_ERROR_CATEGORY), "social");
    EXPECT_EQ(Tab(client.Reports()[0], CrashReporter::KEY_ERROR_CODE), "6003");
}

TEST(LogReportHelperCategoryTest, CategoryByCodeRange) {
    // Mostly the edges of each range. 9999 is the exception: it is base although 9998 and 10000 on
    // either side are platform. Codes below 3000, negative ones included, are base too.
    const std::vector<std::pair<int, std::string>> table = {
        {9999, "base"},    {9000, "platform"}, {9998, "platform"}, {10000, "platform"}, {8999, "mailbox"},
        {7000, "mailbox"}, {6999, "social"},   {6000, "social"},   {5000, "ingame"},    {5999, "ingame"},
        {4999, "purchase"}, {4000, "purchase"}, {3000, "user"},    {3999, "user"},      {2999, "base"},
        {2, "base"},       {0, "base"},        {-1, "base"},
    };
    for (const auto& [code, category] : table) {
        SCOPED_TRACE(code);
        EXPECT_EQ(LogReportHelper::GetCategory(Code(code)), category);
    }
}

TEST_F(LogReportHelperTest, ReplyIsReportedWithItsTypeAndCodeNames) {
    pb::FriendsListRes res;
    // This enumerator's number is 6003, and its name appears in the message in camel case,
    // GF_ALREADY becoming GfAlready.
    res.set_error(pb::GF_ALREADY_FRIENDSHIP_OR_INVALID_REQUEST_ID);
    LogReportHelper::SendReport(&res);

    pb::ServerClockRes newer;
    newer.set_error(Code(12345));  // a code this client does not know
    LogReportHelper::SendReport(newer);

    ASSERT_EQ(client.Reports().size(), 2u);
    const platform::CrashReport& first = client.Reports()[0];
    EXPECT_EQ(first.message, "response:FriendsListRes error:GfAlreadyFriendshipOrInvalidRequestId");
    EXPECT_EQ(first.severity, "error");
    // Compares the whole tab, so an extra key fails as well as a wrong value.
    EXPECT_EQ(first.metadata.at(CrashReporter::KEY_CATEGORY_ERROR),
              (platform::CrashReportTab{{"errorCategory", "social"}, {"errorCode", "6003"},
                                        {"errorScene", "WorldMapScene"}}));
    EXPECT_EQ(first.metadata.count(CrashReporter::KEY_CATEGORY_CHARACTER), 0u);
    // With no name to print, the message falls back to the number; 12345 still gets a category, as
    // codes from 10000 up count as platform.
    EXPECT_EQ(client.Reports()[1].message, "response:ServerClockRes error:12345");
    EXPECT_EQ(Tab(client.Reports()[1], CrashReporter::KEY_ERROR_CATEGORY), "platform");
}

TEST_F(LogReportHelperTest, RepliesWithoutErrorFieldAndNullRepliesReportNothing) {
    LogReportHelper::SendReport(nullptr);
    LogReportHelper::SendReport(pb::ServerClockReq());
    EXPECT_TRUE(client.Reports().empty());
}

TEST_F(LogReportHelperTest, NothingIsSentBeforeTheReporterStarts) {
    // Undoes the Init done in SetUp, so the reporter is back in its unstarted state.
    CrashReporter::ResetForTests();
    auto later = std::make_shared<platform::RecordingCrashReporter>();
    CrashReporter::Inst().SetClient(later);
    LogReportHelper::SendReportWithMessage(Code(1006), "No item data list");
    // Starting afterwards shows that the early report was not queued for later delivery. Code 1006
    // is reportable once started, so the filter is not what keeps the list empty.
    CrashReporter::Inst().Init("k", "1.0", "Real", {});
    EXPECT_TRUE(later->Reports().empty());
}

TEST_F(LogReportHelperTest, LowerLayerReportsGoThroughTheFilter) {
    LogReportHelper::InstallErrorReportSink();
    ErrorReport::Send(1006, "No item data list");
    // A category given by the caller wins over the code's range: 3 alone would be base, but the
    // report carries "player".
    ErrorReport::Send(3, "No user property data", "player");
    ErrorReport::Send(1, "cancelled");
    // Three sends give two reports, since code 1 is stopped by the same filter as direct calls.
    ASSERT_EQ(client.Reports().size(), 2u);
    EXPECT_EQ(Tab(client.Reports()[0], CrashReporter::KEY_ERROR_CODE), "1006");
    EXPECT_EQ(client.Reports()[0].message, "No item data list");
    EXPECT_EQ(Tab(client.Reports()[0], CrashReporter::KEY_ERROR_CATEGORY), "base");
    EXPECT_EQ(Tab(client.Reports()[1], CrashReporter::KEY_ERROR_CATEGORY), "player");
}

}  // namespace
}  // namespace tavor
