// The messenger link in the running client, over the development server and
// the social-graph SDK's native stand-in: after the login the client logs
// both links down; the player links the messenger; the friend store's
// token check passes and reports the 1,200 messenger friends who play the
// game, read in three pages, to the server; and a refused friend answer
// (6003) reaches the crash reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "app/stores/GlobalFriend.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/native/YlemNativeStandIn.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/services/CrashReporter.h"
#include "session/social/FriendRequests.h"
#include "social/links/SocialZinnet.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

std::vector<std::string> StandInRequests() {
    std::vector<std::string> out;
    for (int i = 0; i < YlemStandIn_RequestCount(); ++i) {
        char buf[256];
        YlemStandIn_Request(i, buf, sizeof buf);
        out.emplace_back(buf);
    }
    return out;
}

class SocialLinksRoadTest : public MessengerRoadFixture {
protected:
    static GlobalFriend& Friends() { return *dynamic_cast<GlobalFriend*>(Global::Inst().Friend()); }
};

TEST_F(SocialLinksRoadTest, TheMessengerLinkReportsItsInGameFriends) {
    YlemStandIn_SetAccount("zinnet-me", "zinnet-token");
    YlemStandIn_SetFriends(1200, 40);
    StartHost();
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    ASSERT_TRUE(ReachTheLobby()) << All();
    EXPECT_TRUE(Logged("social: messenger not linked, facebook not linked")) << All();

    // The link button's login.
    social::SocialZinnet& zinnet = social::SocialZinnet::Inst();
    std::vector<ErrorCode> linked;
    zinnet.Login([&](ErrorCode code) { linked.push_back(code); });
    ASSERT_TRUE(RunUntil([&] { return !linked.empty(); }, 400)) << All();
    EXPECT_EQ(linked[0], ErrorCode::NONE);
    EXPECT_TRUE(zinnet.IsLoggedIn());
    EXPECT_FALSE(AdvancedPlayerPrefs::GetString(PrefKeys::ZinnetLinkDate).empty());

    // The server knows the link: the token is checked, then the friends go up.
    Friends().VerifyGameServerLinkedZinnet(true, false);
    ASSERT_TRUE(RunUntil([] { return Friends().ZinnetFriendsCount == 1200; }, 600)) << All();
    EXPECT_EQ(server->Game()->Stats().friendSyncs, (std::vector<std::string>{"zinnet 1200"}));
    // The first login's repair found no device link and signed out.
    EXPECT_EQ(StandInRequests(),
              (std::vector<std::string>{"logout", "login", "verifyToken", "refreshToken", "verifyToken", "getGameFriends 0 500",
                                        "getGameFriends 500 500", "getGameFriends 1000 500"}));
    ASSERT_TRUE(zinnet.GetFriendInfo("g1199"));

    // A friend answer refused with 6003 is reported.
    FriendRequests::Services services;
    services.fetchSocialFriends = [](SnsType, std::function<void(const FriendRequests::SocialFriends&)> done) {
        done({});
    };
    services.socialUserId = [](SnsType) { return std::string(); };
    FriendRequests friends(Global::Inst().Server(), std::move(services));
    proto::FriendRequestData gone;
    gone.set_userno(424242);
    gone.set_requestid("req-none");
    ErrorCode declined = ErrorCode::NONE;
    friends.DeclineFriendRequest(gone, [&](ErrorCode code) { declined = code; });
    ASSERT_TRUE(RunUntil([&] { return declined != ErrorCode::NONE; }, 400)) << All();
    EXPECT_EQ(declined, ErrorCode::GF_ALREADY_FRIENDSHIP_OR_INVALID_REQUEST_ID);
    auto* reports = dynamic_cast<platform::RecordingCrashReporter*>(&CrashReporter::Inst().Client());
    ASSERT_NE(reports, nullptr);
    int found = 0;
    for (const auto& report : reports->Reports()) {
        if (report.message != "response:DeclineFriendRequestRes error:GfAlreadyFriendshipOrInvalidRequestId") continue;
        ++found;
        const auto& tab = report.metadata.at(CrashReporter::KEY_CATEGORY_ERROR);
        EXPECT_EQ(tab.at(CrashReporter::KEY_ERROR_CATEGORY), "social");
        EXPECT_EQ(tab.at(CrashReporter::KEY_ERROR_CODE), "6003");
        EXPECT_EQ(report.userId, CrashReporter::EncodeUserNo(100001));
    }
    EXPECT_EQ(found, 1) << All();
}

}  // namespace
}  // namespace tavor
