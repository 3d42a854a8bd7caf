#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/native/YlemNativeStandIn.h"
#include "sdk/ylem/YlemErrorCodes.h"
#include "sdk/ylem/YlemPINVOKE.h"
#include "sdk/ylem/YlemProxies.h"

namespace Ylem {
namespace {

struct CodeRow {
    const char* table;
    std::int32_t code;
    const char* name;
};

std::string NameIn(const std::string& table, std::int32_t code) {
    if (table == "IdentityError") return std::string(Name(static_cast<IdentityError>(code)));
    if (table == "GraphError") return std::string(Name(static_cast<GraphError>(code)));
    if (table == "ApiError") return std::string(Name(static_cast<ApiError>(code)));
    if (table == "ZinnetAuthError") return std::string(Name(static_cast<ZinnetAuthError>(code)));
    return std::string(Name(static_cast<HttpResponseCode>(code)));
}

// The ends and a few inner rows of each table, with the enum's value.
TEST(YlemErrorCodesTest, TablesHoldTheirCodesAndNames) {
    const CodeRow rows[] = {
        {"IdentityError", -512, "AuthInvalidRequestParameterError"},
        {"IdentityError", -533, "AuthenticationProviderTokenNotRefreshable"},
        {"IdentityError", -546, "AuthorizationAccessTokenExpiredError"},
        {"GraphError", -1024, "InvalidParameterError"},
        {"GraphError", -1041, "NoDataError"},
        {"GraphError", -1076, "EventNotCompletedError"},
        {"ApiError", -3840, "BadRequestError"},
        {"ApiError", -3857, "InvalidAccessTokenError"},
        {"ApiError", -3877, "HTTP_REQUEST_TIMEOUT"},
        {"ApiError", -3888, "NETWORK_CONNECTION"},
        {"ZinnetAuthError", -4096, "Unknown"},
        {"ZinnetAuthError", -4099, "AuthenticationCanceled"},
        {"ZinnetAuthError", -4103, "InvalidValueType"},
        {"HttpResponseCode", -1, "REQUEST_NOT_MADE"},
        {"HttpResponseCode", 200, "OK"},
        {"HttpResponseCode", 418, "IM_A_TEAPOT"},
        {"HttpResponseCode", 422, "UNPROC_ENTITY"},
        {"HttpResponseCode", 451, "REDIRECT"},
        {"HttpResponseCode", 599, "NETWORK_CONNECT_TIMEOUT"},
    };
    for (const CodeRow& row : rows) EXPECT_EQ(NameIn(row.table, row.code), row.name) << row.table << " " << row.code;
    EXPECT_EQ(static_cast<int>(GraphError::EventUnsupportedEventProcedureError), -1075);
    EXPECT_EQ(static_cast<int>(ApiError::HTTP_SLOW_DOWN), -3874);
    EXPECT_EQ(static_cast<int>(HttpResponseCode::BANDWIDTH_LIMIT_EXCEEDED), 509);
    // Codes a table lacks have no name there.
    EXPECT_EQ(NameIn("GraphError", -512), "");
    EXPECT_EQ(NameIn("HttpResponseCode", 421), "");
}

TEST(YlemErrorCodesTest, UnknownErrorIsOneCodeInThreeTables) {
    EXPECT_EQ(static_cast<int>(IdentityError::UnknownError), -4080);
    EXPECT_EQ(static_cast<int>(GraphError::UnknownError), -4080);
    EXPECT_EQ(static_cast<int>(ApiError::UnknownError), -4080);
    EXPECT_EQ(DescribeErrorCode(-4080), "IdentityError.UnknownError/GraphError.UnknownError/ApiError.UnknownError");
    EXPECT_EQ(DescribeErrorCode(-4100), "ZinnetAuthError.MissingAccessToken");
    // A code outside every table passes through as its number.
    EXPECT_EQ(DescribeErrorCode(-777), "-777");
}

class YlemErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        YlemStandIn_Reset();
        liveAtStart = YlemStandIn_LiveObjects();
    }
    void TearDown() override { EXPECT_EQ(YlemStandIn_LiveObjects(), liveAtStart); }
    int liveAtStart = 0;
};

TEST_F(YlemErrorTest, RecordFieldsAndResponseHeaders) {
    Error empty;
    EXPECT_FALSE(empty.hasError());
    EXPECT_EQ(empty.getCode(), Error::NoError());
    EXPECT_EQ(empty.getResponseCode(), HttpResponseCode::REQUEST_NOT_MADE);

    Error retry(static_cast<int>(ApiError::NetworkError), true);
    EXPECT_TRUE(retry.shouldRetry());
    retry.setRetryable(false);
    EXPECT_FALSE(retry.shouldRetry());

    Error error(static_cast<int>(GraphError::InternalServerError), "Internal", "server broke");
    EXPECT_TRUE(error.hasError());
    EXPECT_EQ(error.getName(), "Internal");
    EXPECT_EQ(error.getMessage(), "server broke");
    error.setName("Renamed");
    error.setMessage("text");
    error.setCode(static_cast<int>(GraphError::NoDataError));
    error.setResponseCode(HttpResponseCode::SERVICE_UNAVAILABLE);
    EXPECT_EQ(error.getResponseCode(), HttpResponseCode::SERVICE_UNAVAILABLE);

    StringStringMap headers;
    headers.Add("Retry-After", "30");
    error.setResponseHeaders(&headers);
    EXPECT_TRUE(error.responseHeaderExists("Retry-After"));
    EXPECT_FALSE(error.responseHeaderExists("Date"));
    auto inside = error.getResponseHeaders();
    ASSERT_NE(inside, nullptr);
    EXPECT_FALSE(inside->OwnsNative());
    EXPECT_EQ(inside->getitem("Retry-After"), "30");

    // The copy is the native side's: it carries every field.
    Error copy(error);
    EXPECT_TRUE(copy.OwnsNative());
    EXPECT_EQ(copy.getName(), "Renamed");
    EXPECT_EQ(copy.getCode(), -1041);
    EXPECT_TRUE(copy.responseHeaderExists("Retry-After"));
    inside->Dispose();  // borrowed: the error keeps its map
    EXPECT_TRUE(error.responseHeaderExists("Retry-After"));

    EXPECT_THROW(error.setResponseHeaders(nullptr), YlemException);
    EXPECT_EQ(SWIGPendingException::NumExceptionsPending(), 0);
}

TEST_F(YlemErrorTest, CredentialsReferencesCopiesAndEquality) {
    Credentials credentials;
    auto same = credentials.withAccessToken("t-1");
    ASSERT_NE(same, nullptr);
    EXPECT_FALSE(same->OwnsNative());
    EXPECT_EQ(same->Handle(), credentials.Handle());
    same->Dispose();  // deletes nothing
    EXPECT_EQ(credentials.getAccessToken(), "t-1");
    credentials.withExpiration(1700000000);
    StringList permissions;
    permissions.Add("profile");
    credentials.withPermissions(&permissions);
    auto granted = credentials.getPermissions();
    EXPECT_TRUE(granted->OwnsNative());
    EXPECT_EQ(granted->ToVector(), (std::vector<std::string>{"profile"}));
    granted->Add("changed");  // a copy: the record keeps its list
    EXPECT_EQ(credentials.getPermissions()->Count(), 1);

    Credentials copy(credentials);
    EXPECT_TRUE(copy.Equals(&credentials));
    EXPECT_FALSE(copy.OpNotEqual(&credentials));
    copy.setExpiration(1);
    EXPECT_FALSE(copy.Equals(&credentials));
    EXPECT_EQ(copy.getExpiration(), 1);
    try {
        copy.Equals(nullptr);
        FAIL() << "no error";
    } catch (const YlemException& e) {
        EXPECT_EQ(e.Kind(), ExceptionKind::ArgumentNull);
        EXPECT_EQ(e.ParamName(), "rhs");
    }
}

}  // namespace
}  // namespace Ylem
