#pragma once
// The friend exchanges with the game server, each a request answered by one
// reply, read as the type named for its request:
// - the social-graph sync: the friends of a social service are fetched from
//   its SDK first, and only then sent with the player's own id there; the
//   caller hears the code and the number of ids sent;
// - forgetting a service's friends, the heart-request list (page 0 of 500),
//   the friends' world-map positions (the only request that does not block
//   input);
// - candidates, received requests, sending, accepting and declining a
//   request, unfriending, hearts given and asked for, the invitation link and
//   the owner of an invitation token.
// A request that could not be sent answers INVALID_RESPONSE (3); a failed
// answer carries no list and changes nothing.
//
// Effects here: an unfriended player leaves the friend store's lists, a
// heart sent marks that friend's heart as cooling down in the store.
//
// Threading and re-entrancy: main thread only. Answers arrive from the
// request API's pump; the SDK's fetch may answer before the call returns.
// An answer that arrives after this object is gone is dropped. The request
// API must outlive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Friends.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/stores/GlobalFriend.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "proto/messages/FriendsMessages.h"

namespace tavor {

// How the player found the target of a friend request.
enum class FriendRequestType : std::int32_t { IN_APP_CODE = 0, HALVERN_ACCOUNT = 1 };

std::string_view SnsTypeText(SnsType type);
std::string_view ChannelCodeOf(FriendRequestType type);

class FriendRequests final : public HookOwner {
public:
    // The player's friends on a social service, as its SDK lists them.
    struct SocialFriends {
        // 0: fetched; else the SDK's error code (nothing is sent).
        std::int32_t code = 0;
        std::string myUserId;
        std::vector<std::string> friendUserIds;
    };

    struct Services {
        // Required: the friends of a service from its SDK.
        std::function<void(SnsType, std::function<void(const SocialFriends&)>)> fetchSocialFriends;
        // Required: the player's own id on a service; empty when logged out.
        std::function<std::string(SnsType)> socialUserId;
        // Optional: the friend store for the local effects (none: no effect).
        std::function<GlobalFriend*()> friendStore;

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    using CodeCallback = std::function<void(ErrorCode)>;
    template <class Row>
    using ListCallback = std::function<void(ErrorCode, const std::vector<Row>&)>;

    // The link button's wait for the game login before a sync: checked at
    // once and after each of at most this many one-second waits.
    static constexpr int kSyncLoginWaits = 16;

    FriendRequests(GameServerRequests& server, Services services);
    ~FriendRequests();
    FriendRequests(const FriendRequests&) = delete;
    FriendRequests& operator=(const FriendRequests&) = delete;

    std::string HookOwnerName() const override { return "FriendRequests"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // ---- Social graph ----
    void SyncSnsFriends(SnsType type, std::function<void(ErrorCode, std::int32_t count)> done);
    // Syncs once `isLoggedIn` holds, checked at once and after each wait;
    // sends nothing and never answers when the last check fails.
    engine::Task SyncWhenLoggedIn(SnsType type, std::function<bool()> isLoggedIn,
                                  std::function<void(ErrorCode, std::int32_t count)> done);
    void DeleteSnsFriends(SnsType type, CodeCallback done);
    // Page `page` of `size` friends (the heart-request list: page 0 of 500).
    void LoadFriendsList(SnsType mainSns, ListCallback<proto::SnsFriendData> done, std::int32_t page = 0,
                         std::int32_t size = kFriendsListPageSize);
    // Not blocking; none when the request could not be sent.
    void LoadFriendsStageList(bool includeZinnet, bool includeFacebook, std::int32_t world,
                              std::function<void(std::optional<proto::FriendsStageRes>)> done);

    // ---- Candidates and requests ----
    void LoadHalvernFriendCandidate(std::function<void(const CandidateList&)> done);
    void LoadPendingFriendRequest(ListCallback<proto::FriendRequestData> done);
    void SendFriendRequest(FriendRequestType type, std::int64_t targetUserNo, CodeCallback done);
    void AcceptFriendRequest(const proto::FriendRequestData& row, CodeCallback done);
    void DeclineFriendRequest(const proto::FriendRequestData& row, CodeCallback done);
    void Unfriend(std::int64_t targetUserNo, CodeCallback done);

    // ---- Hearts and invitations ----
    void SendHeart(std::int64_t targetUserNo, CodeCallback done);
    void GiveMeHeart(const proto::SnsFriendData& row, CodeCallback done);
    void FriendInvitationUrl(std::function<void(ErrorCode, const std::string& inviteUrl)> done);
    // A failure answers a reply holding only its code.
    void InviteTokenFriendRequest(const std::string& token,
                                  std::function<void(const proto::FriendInfoByInviteTokenRes&)> done);

private:
    template <class Res, class OnReply>
    void Ask(const google::protobuf::Message& request, OnReply onReply, bool blocking = true);
    template <class Res>
    void AskCode(const google::protobuf::Message& request, CodeCallback done, std::function<void()> onSuccess = {});
    GlobalFriend* Store() const;

    GameServerRequests& _server;
    Services _services;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
