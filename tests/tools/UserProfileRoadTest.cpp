// Another player's profile in the running client, over the development
// server: a friend through the messenger shows the friend's messenger name
// and the messenger mark, and cannot be removed there, once the messenger is
// linked and its friends are cached; unlinked, the profile shows the game
// picture and no messenger name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "app/stores/GlobalFriend.h"
#include "platform/native/YlemNativeStandIn.h"
#include "social/links/SocialZinnet.h"
#include "social/popups/profile/PopupUserProfile.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"

namespace tavor {
namespace {

// The sample messenger friend Sora, and the stand-in's name for messenger
// friend g2.
constexpr std::int64_t kSora = 9003;
constexpr const char* kSoraOnTheMessenger = "g2";
constexpr const char* kSoraMessengerName = "Game friend 2";

struct ProfileCase {
    const char* name;
    bool linked;
    const char* shownName;  // the social name label
};

void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.name; }

class UserProfileRoadTest : public MessengerRoadFixture, public ::testing::WithParamInterface<ProfileCase> {
protected:
    static GlobalFriend& Friends() { return *dynamic_cast<GlobalFriend*>(Global::Inst().Friend()); }
};

TEST_P(UserProfileRoadTest, AMessengerFriendsProfileShowsTheMessengerNameWhileLinked) {
    const ProfileCase& c = GetParam();
    YlemStandIn_SetAccount("zinnet-me", "zinnet-token");
    YlemStandIn_SetFriends(3, 0);
    test::DevGameServerScript script;
    script.messengerFriendSnsUserId = kSoraOnTheMessenger;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    if (c.linked) {
        std::vector<ErrorCode> linked;
        social::SocialZinnet::Inst().Login([&](ErrorCode code) { linked.push_back(code); });
        ASSERT_TRUE(RunUntil([&] { return !linked.empty(); }, 400)) << All();
        ASSERT_EQ(linked[0], ErrorCode::NONE);
        Friends().VerifyGameServerLinkedZinnet(true, false);
        ASSERT_TRUE(RunUntil([] { return Friends().ZinnetFriendsCount == 3; }, 600)) << All();
    }

    // As a friend row's picture opens it.
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    PopupUserProfile::Args args;
    args.UserNo = kSora;
    PopupManager::GetInstance()->Open<PopupUserProfile>(std::move(args), {}, true, POPUP_DEPTH::DEFAULT);
    ASSERT_TRUE(RunUntil([] { return Top<PopupUserProfile>() != nullptr && !Global::Inst().Indicator().IsShow(); },
                         400))
        << All();
    PopupUserProfile* profile = Top<PopupUserProfile>();
    ASSERT_TRUE(RunUntil([&] { return profile->txtNickname->text == "Sora"; }, 200)) << All();
    EXPECT_EQ(profile->txtSnsNickname->text, c.shownName);
    ASSERT_FALSE(profile->imgIconSns.empty());
    EXPECT_TRUE(profile->imgIconSns[0]->activeSelf()) << "the messenger mark";
    EXPECT_FALSE(profile->btnRemoveFriend->gameObject().activeSelf()) << "a messenger friend is not removed here";
}

INSTANTIATE_TEST_SUITE_P(Messenger, UserProfileRoadTest,
                         ::testing::Values(ProfileCase{"Linked", true, kSoraMessengerName},
                                           ProfileCase{"NotLinked", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
