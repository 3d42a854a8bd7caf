#include "sdk/LogReportHelper.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GameBase.pb.h"
#include "foundation/logging/ErrorReport.h"
#include "platform/CrashReporter.h"

namespace tavor {
namespace {

namespace pb = com::ostrum::brisa::kvend::common::model::protocol;

ErrorCode Code(int v) { return static_cast<ErrorCode>(v); }

class LogReportHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::CrashReportSettings settings;
        settings.apiKey = "test-key";
        settings.releaseStage = "Real";
        client.Start(settings);
        LogReportHelper::SetCrashReporter(&client);
    }
    void TearDown() override {
        LogReportHelper::SetCrashReporter(nullptr);
        ErrorReport::SetSink({});
    }
    platform::RecordingCrashReporter client;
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

    LogReportHelper::SendReportWithMessage(Code(6003), "friend request gone", false);
    ASSERT_EQ(client.Reports().size(), 1u);
    EXPECT_EQ(client.Reports()[0].message, "friend request gone");
    EXPECT_EQ(client.Reports()[0].category, "social");
    EXPECT_EQ(client.Reports()[0].code, 6003);
}

TEST(LogReportHelperCategoryTest, CategoryByCodeRange) {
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
    pb::ServerClockRes res;
    res.set_error(pb::GF_ALREADY_FRIENDSHIP_OR_INVALID_REQUEST_ID);
    LogReportHelper::SendReport(&res);

    pb::ServerClockRes newer;
    newer.set_error(Code(12345));  // a code this client does not know
    LogReportHelper::SendReport(newer);

    ASSERT_EQ(client.Reports().size(), 2u);
    EXPECT_EQ(client.Reports()[0].message, "response:ServerClockRes error:GfAlreadyFriendshipOrInvalidRequestId");
    EXPECT_EQ(client.Reports()[0].category, "social");
    EXPECT_EQ(client.Reports()[0].code, 6003);
    EXPECT_EQ(client.Reports()[1].message, "response:ServerClockRes error:12345");
    EXPECT_EQ(client.Reports()[1].category, "platform");
}

TEST_F(LogReportHelperTest, RepliesWithoutErrorFieldAndNullRepliesReportNothing) {
    LogReportHelper::SendReport(nullptr);
    LogReportHelper::SendReport(pb::ServerClockReq());
    EXPECT_TRUE(client.Reports().empty());
}

TEST_F(LogReportHelperTest, WithoutClientNothingIsSent) {
    LogReportHelper::SetCrashReporter(nullptr);
    LogReportHelper::SendReportWithMessage(Code(1006), "No item data list");
    LogReportHelper::SetCrashReporter(&client);
    EXPECT_TRUE(client.Reports().empty());
}

TEST_F(LogReportHelperTest, LowerLayerReportsGoThroughTheFilter) {
    LogReportHelper::InstallErrorReportSink();
    ErrorReport::Send(1006, "No item data list");
    ErrorReport::Send(3, "No user property data", "player");
    ErrorReport::Send(1, "cancelled");
    ASSERT_EQ(client.Reports().size(), 2u);
    EXPECT_EQ(client.Reports()[0].code, 1006);
    EXPECT_EQ(client.Reports()[0].message, "No item data list");
    EXPECT_EQ(client.Reports()[0].category, "base");
    EXPECT_EQ(client.Reports()[1].category, "player");
}

}  // namespace
}  // namespace tavor
