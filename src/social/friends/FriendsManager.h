#pragma once
// The client's front for the friend exchanges with the game server: each
// operation goes through the friend requests (FriendRequests), whose replies
// it turns into the client's `Error` value and friend records. Two more send
// the heart messages through the player's social network instead.
//
// A reply that never came answers INVALID_RESPONSE (3); content is given only
// on success (a null pointer otherwise). A successful world-map reply with no
// row gives no list at all. The social networks' logins are read at the
// moment of sending.
//
// Threading and re-entrancy: main thread only. Answers come from the request
// API's pump, never before a call returns, except the social SDK's fetch of
// a sync, which may answer at once. The friend requests must outlive this
// object; an answer that arrives after they are gone is dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Friends.pb.h"
#include "app/Error.h"
#include "app/play/UserData.h"
#include "roles/Texts.h"
#include "session/social/FriendRequests.h"
#include "social/friends/FriendInfo.h"
#include "social/links/SocialFriendCache.h"

namespace tavor::social {

// A friendship as the wire writes it: "game", "zinnet", "facebook", "none".
std::string_view FriendshipText(FriendshipType type);

class FriendsManager {
public:
    using FriendsResult = std::function<void(const Error& error)>;
    using SyncFriendsResult = std::function<void(const Error& error, std::int32_t count)>;
    using HalvernFriendsResult =
        std::function<void(const Error& error, const std::vector<proto::HalvernFriendCandidateData>* friendsList)>;
    using FriendsListResult = std::function<void(const Error& error, const std::vector<SnsFriendInfo>* friendsList)>;
    using PendingFriendRequestResult =
        std::function<void(const Error& error, const std::vector<proto::FriendRequestData>* requestList)>;
    using FriendInvitationUrlResult = std::function<void(const Error& error, const std::string* url)>;
    using FriendsStageResult =
        std::function<void(const Error& error, const std::vector<FriendStageInfo>* friendsStageList)>;
    using FriendInviteTokenResult =
        std::function<void(const Error& error, const proto::FriendInfoByInviteTokenRes* reply)>;

    struct Services {
        // The Facebook request's text ("Facebook_HeartRequestMsg" of
        // "Base_Common").
        Texts& texts;
        // The social logins and friend caches (the records' names, the
        // world-map request's include flags).
        SocialFriendCache social{};
        // The messenger's heart-request and present template messages, and a
        // Facebook app request (user id, text); unset: nothing is sent.
        std::function<void(const std::string& snsUserId)> zinnetHeartRequest{};
        std::function<void(const std::string& snsUserId)> zinnetPresent{};
        std::function<void(const std::string& snsUserId, const std::string& message)> facebookRequest{};
    };

    FriendsManager(FriendRequests& requests, Services services);

    // ---- Lists ----
    void LoadHalvernFriendCandidate(HalvernFriendsResult result);
    void LoadPendingFriendRequest(PendingFriendRequestResult result);
    // `index` is the page size.
    void LoadFriendsList(SnsType type, std::int32_t page, std::int32_t index, FriendsListResult result);
    // Not blocking.
    void LoadFriendsStageList(std::int32_t world, FriendsStageResult result);

    // ---- Requests ----
    void SendFriendRequest(FriendRequestType type, std::int64_t targetUserNo, FriendsResult result);
    void AcceptFriendRequest(std::int64_t targetUserNo, const std::string& requestId, FriendsResult result);
    void DeclineFriendRequest(std::int64_t targetUserNo, const std::string& requestId, FriendsResult result);
    void Unfriend(std::int64_t targetUserNo, FriendsResult result);

    // ---- Hearts and invitations ----
    void SendHeart(std::int64_t targetUserNo, FriendsResult result);
    void GiveMeHeart(std::int64_t targetUserNo, FriendshipType friendship, const std::string& snsUserId,
                     FriendsResult result);
    void FriendInvitationUrl(FriendInvitationUrlResult result);
    // The result may be absent.
    void InviteTokenFriendRequest(const std::string& token, FriendInviteTokenResult result);

    // ---- Social graph (results may be absent) ----
    void SyncSnsFriends(SnsType type, SyncFriendsResult result);
    void DeleteSnsFriends(SnsType type, FriendsResult result);
    void GiveMeHeartWithSNS(SnsType type, std::int64_t targetUserNo, const std::string& snsUserId);
    void SendHeartWithSNS(SnsType type, const std::string& snsUserId);

    static FriendshipType ConvertFriendshipStringToEnum(std::string_view text) {
        return tavor::ConvertFriendshipStringToEnum(text);
    }

    FriendRequests& Requests() { return _requests; }

private:
    FriendRequests& _requests;
    Services _services;
};

// Fills the friend store's sync, delete and invite-token services from the
// manager that `manager` gives at the moment of asking (none: the request
// could not go out, INVALID_RESPONSE).
void SetFriendServices(GlobalFriend::Services& friends, std::function<FriendsManager*()> manager);

}  // namespace tavor::social
