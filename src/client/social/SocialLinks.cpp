/*
 * Connects the friend store, the social link interface and the login hooks to the Facebook and
 * Zinnet adapters. Queries and actions pick an adapter by SnsType, with FACEBOOK going to one and
 * any other value to the other. The adapters are singletons that hold the login state, so the
 * functions here keep none of their own and read it afresh on each call.
 */
#include "client/social/SocialLinks.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "sdk/halvern/SnsLinks.h"
#include "sdk/halvern/SocialHalvern.h"
#include "session/BrisaNet.h"
#include "social/links/SocialFacebook.h"
#include "social/links/SocialZinnet.h"

namespace tavor {
namespace {

using social::SocialFacebook;
using social::SocialZinnet;

// Takes a getter for the friend requests instead of a pointer, so the object can be installed
// before the requests exist and follows them if they are replaced.
class ClientSnsLinks final : public ISnsLinks {
public:
    explicit ClientSnsLinks(std::function<FriendRequests*()> requests) : _requests(std::move(requests)) {}
    bool IsLoggedIn(SnsType type) override { return IsSnsLoggedIn(type); }
    void Logout(SnsType type) override {
        if (type == SnsType::FACEBOOK) {
            SocialFacebook::Inst().Logout(nullptr);
        } else {
            SocialZinnet::Inst().Logout(nullptr);
        }
    }
    // With no getter, or a getter that returns null, the callback receives INVALID_RESPONSE before
    // this method returns. Callers must be ready for an answer during the call itself.
    void DeleteSnsFriends(SnsType type, std::function<void(ErrorCode)> onResult) override {
        FriendRequests* requests = _requests ? _requests() : nullptr;
        if (requests == nullptr) {
            if (onResult) onResult(ErrorCode::INVALID_RESPONSE);
            return;
        }
        requests->DeleteSnsFriends(type, std::move(onResult));
    }

private:
    std::function<FriendRequests*()> _requests;
};

}  // namespace

// Fills the store's adapter hooks. The store's callbacks take plain ints, so the lambdas convert
// each ErrorCode and tolerate an empty `done`.
void AddSocialAdapters(GlobalFriend::Services& friends) {
    friends.zinnet.init = [] {
        // The language source is set before Init so that it is already in place when the adapter
        // starts. It is a function, so the language is looked up when asked for, not fixed here.
        SocialZinnet::Inst().SetLanguage([] { return SocialHalvern::Inst().GetLanguage(); });
        SocialZinnet::Inst().Init();
    };
    friends.zinnet.verifyAccessToken = [](std::function<void(int)> done) {
        SocialZinnet::Inst().VerifyAccessToken([done](ErrorCode code) {
            if (done) done(static_cast<int>(code));
        });
    };
    friends.zinnet.logout = [] { SocialZinnet::Inst().Logout(nullptr); };
    friends.facebook.init = [] { SocialFacebook::Inst().Init(); };
    friends.facebook.verifyAccessToken = [](std::function<void(int)> done) {
        SocialFacebook::Inst().VerifyAccessToken([done](ErrorCode code) {
            if (done) done(static_cast<int>(code));
        });
    };
    friends.facebook.logout = [] { SocialFacebook::Inst().Logout(nullptr); };
    friends.facebook.onApplicationPause = [](bool paused) { SocialFacebook::Inst().HandleAppPause(paused); };
}

void InstallSnsLinks(std::function<FriendRequests*()> requests) {
    SetSnsLinks(std::make_shared<ClientSnsLinks>(std::move(requests)));
}

bool IsSnsLoggedIn(SnsType type) {
    return type == SnsType::FACEBOOK ? SocialFacebook::Inst().IsLoggedIn() : SocialZinnet::Inst().IsLoggedIn();
}

RankSocialLogins SocialLogins() { return {.zinnet = IsSnsLoggedIn(SnsType::ZINNET), .facebook = IsSnsLoggedIn(SnsType::FACEBOOK)}; }

// Brings both adapters' answers into one shape. For example, a list with user ids "a" and "b"
// gives friendUserIds {"a", "b"}. A null list gives an empty vector, so `code` is what separates a
// failure from having no friends.
void FetchSocialFriends(SnsType type, std::function<void(const FriendRequests::SocialFriends&)> done) {
    if (type == SnsType::FACEBOOK) {
        SocialFacebook::Inst().TryGetFriends([done](ErrorCode code, const std::vector<social::FacebookFriendInfo>* list) {
            FriendRequests::SocialFriends friends{.code = static_cast<std::int32_t>(code),
                                                  .myUserId = SocialFacebook::Inst().UserId(),
                                                  .friendUserIds = {}};
            if (list) {
                for (const auto& f : *list) friends.friendUserIds.push_back(f.UserId);
            }
            if (done) done(friends);
        });
        return;
    }
    SocialZinnet::Inst().TryGetInGameFriends(
        [done](ErrorCode code, const std::vector<social::ZinnetFriendInfo>* list) {
            FriendRequests::SocialFriends friends{.code = static_cast<std::int32_t>(code),
                                                  .myUserId = SocialZinnet::Inst().UserId(),
                                                  .friendUserIds = {}};
            if (list) {
                for (const auto& f : *list) friends.friendUserIds.push_back(f.UserId);
            }
            if (done) done(friends);
        });
}

std::string SocialUserId(SnsType type) {
    return type == SnsType::FACEBOOK ? SocialFacebook::Inst().UserId() : SocialZinnet::Inst().UserId();
}

void AddSocialLoginLog(BrisaNetServices& net) {
    // The hook set earlier is moved into the new one before the assignment replaces it, so it
    // still runs, and runs first. Calling this function twice chains two loggers and writes the
    // line twice per login.
    net.afterLogin = [before = std::move(net.afterLogin)](const gameproto::GameLoginRes& answer, bool relogin) {
        if (before) before(answer, relogin);
        engine::Debug::Log(std::string("social: messenger ") +
                           (IsSnsLoggedIn(SnsType::ZINNET) ? "linked" : "not linked") + ", facebook " +
                           (IsSnsLoggedIn(SnsType::FACEBOOK) ? "linked" : "not linked"));
    };
}

}  // namespace tavor
