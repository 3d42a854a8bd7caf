/*
 * Runs the account adapter against the shared facade and the scripted native half. Linking is
 * asynchronous: the test holds an empty optional, pumps until the callback fills it, and only then
 * reads the user record. An error on the native side must come back as the matching ErrorCode and
 * leave the record unlinked.
 */
#include "sdk/halvern/HalvernAccountAdapter.h"

#include <gtest/gtest.h>

#include <optional>

#include "sdk/halvern/HalvernTestSupport.h"

namespace tavor {
namespace {

class HalvernAccountAdapterTest : public HalvernFixture {
protected:
    HalvernAccountAdapter adapter;
};

TEST_F(HalvernAccountAdapterTest, LinkAnswersThroughTheFacadeAndTheRecordFollows) {
    SignIn();
    EXPECT_EQ(adapter.GetUserInfo().baaSUserId, "baas-user-1");
    EXPECT_EQ(adapter.GetUserInfo().halvernAccountId, "");

    // A child's account: born 2010-05-11, so 13 on 2024-05-10.
    native->platformAccount->birthdayYear = 2010;
    native->platformAccount->birthdayMonth = 5;
    native->platformAccount->birthdayDay = 11;
    native->platformAccount->country = "FR";
    std::optional<ErrorCode> result;
    adapter.LinkHalvernAccount([&](ErrorCode e) { result = e; });
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(*result, ErrorCode::NONE);

    const HalvernUserInfo info = adapter.GetUserInfo();
    EXPECT_EQ(info.baaSUserId, "baas-user-1");
    EXPECT_EQ(info.halvernAccountId, "halvern-1");
    EXPECT_TRUE(info.isUnderSixteenYearsOld);
    EXPECT_EQ(adapter.GetHalvernAccountCountry(), "FR");
    // The country of the linked account is separate from the general one, which linking leaves
    // alone.
    EXPECT_EQ(adapter.GetCountry(), "JP");
}

TEST_F(HalvernAccountAdapterTest, FailuresAndTheDeviceResetReachTheNativeHalf) {
    SignIn();
    // Makes only the next link call fail; code 409 must arrive as "already linked with another
    // user".
    native->FailNext("LinkHalvernAccount", "KESTRA_ERROR", 409);
    std::optional<ErrorCode> result;
    adapter.LinkHalvernAccount([&](ErrorCode e) { result = e; });
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(*result, ErrorCode::VRK_HALVERN_ACCOUNT_ALREADY_LINKED_WITH_OTHER_USER);
    EXPECT_EQ(adapter.GetUserInfo().halvernAccountId, "");

    adapter.ResetDeviceAccount();
    // The reset has no callback to wait for, so pending work is run before the command list is
    // read.
    Settle();
    EXPECT_EQ(native->CommandMethods().back(), "ResetDeviceAccount");
}

}  // namespace
}  // namespace tavor
