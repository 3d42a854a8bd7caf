/*
 * Turns friend actions into typed server requests and reduces each reply to what the caller needs:
 * a code, a list or the whole message. Requests go through Ask, which drops an answer once the
 * shared alive flag is cleared. AskCode builds on it for calls that need only a code, and runs a
 * local effect before the caller's callback; unfriending and sending a heart use that effect to
 * update the friend store. The social sync has two stages, an SDK fetch and then a server request,
 * and the flag is checked after both.
 */
#include "session/social/FriendRequests.h"

#include <utility>


namespace tavor {

// Any value other than FACEBOOK gets the Zinnet text, so a new SnsType needs its own branch here.
std::string_view SnsTypeText(SnsType type) {
    return type == SnsType::FACEBOOK ? kSnsFacebookText : kSnsZinnetText;
}

// A type other than HALVERN_ACCOUNT is sent under the in-app code channel.
std::string_view ChannelCodeOf(FriendRequestType type) {
    return type == FriendRequestType::HALVERN_ACCOUNT ? kChannelHalvernAccount : kChannelInAppCode;
}

void FriendRequests::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("fetchSocialFriends", fetchSocialFriends).Need("socialUserId", socialUserId);
}

FriendRequests::FriendRequests(GameServerRequests& server, Services services)
    : _server(server), _services(std::move(services)) {}

// Pending callbacks hold a raw this pointer. The cleared flag stops them even if one of them has
// the bool locked at that moment.
FriendRequests::~FriendRequests() { *_alive = false; }

// Asked for again at each use rather than kept. The result may be null, so callers test it before
// they touch the store.
GlobalFriend* FriendRequests::Store() const { return _services.friendStore ? _services.friendStore() : nullptr; }

template <class Res, class OnReply>
void FriendRequests::Ask(const google::protobuf::Message& request, OnReply onReply, bool blocking) {
    _server.Request<Res>(
        request,
        [alive = std::weak_ptr<bool>(_alive), onReply = std::move(onReply)](std::optional<Res> reply) {
            // This test comes before onReply, which is what lets callers capture a raw this in the
            // reply handlers they pass.
            const auto live = alive.lock();
            if (!live || !*live) return;
            onReply(reply);
        },
        blocking);
}

template <class Res>
void FriendRequests::AskCode(const google::protobuf::Message& request, CodeCallback done,
                             std::function<void()> onSuccess) {
    Ask<Res>(request, [done = std::move(done), onSuccess = std::move(onSuccess)](const std::optional<Res>& reply) {
        // A missing reply becomes INVALID_RESPONSE, so onSuccess runs only for a reply that exists
        // and reports NONE. It runs before done, so the caller's callback already sees the changed
        // store.
        const ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
        if (code == proto::NONE && onSuccess) onSuccess();
        if (done) done(code);
    });
}

// ---- Social graph ----

void FriendRequests::SyncSnsFriends(SnsType type, std::function<void(ErrorCode, std::int32_t)> done) {
    if (!_services.fetchSocialFriends) {
        if (done) done(proto::INVALID_RESPONSE, 0);
        return;
    }
    // The fetch does not go through Ask, so its callback needs its own flag check before it uses
    // this to send the second request.
    _services.fetchSocialFriends(
        type, [this, type, alive = std::weak_ptr<bool>(_alive), done = std::move(done)](const SocialFriends& found) {
            const auto live = alive.lock();
            if (!live || !*live) return;
            if (found.code != 0) {
                if (done) done(static_cast<ErrorCode>(found.code), 0);
                return;
            }
            // The count is what was sent, not what the server confirmed. With 12 friends found, a
            // server refusal answers its code with 12, while an SDK failure answers its code with
            // 0.
            const auto count = static_cast<std::int32_t>(found.friendUserIds.size());
            Ask<proto::SyncSnsFriendsRes>(
                SyncSnsFriendsRequest(SnsTypeText(type), found.myUserId, found.friendUserIds),
                [done, count](const std::optional<proto::SyncSnsFriendsRes>& reply) {
                    const ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
                    if (done) done(code, count);
                });
        });
}

engine::Task FriendRequests::SyncWhenLoggedIn(SnsType type, std::function<bool()> isLoggedIn,
                                              std::function<void(ErrorCode, std::int32_t)> done) {
    // Holding only a weak reference lets the coroutine notice after a wait that the object is
    // gone, and leave before it touches a member.
    const std::weak_ptr<bool> alive = _alive;
    // The counter runs from 0 to 16, which gives up to 17 login checks around 16 waits, about 16
    // seconds. The limit is tested after the login check, so the last wait is still followed by a
    // check.
    for (int waits = 0;; ++waits) {
        if (alive.expired()) co_return;
        if (isLoggedIn && isLoggedIn()) {
            SyncSnsFriends(type, std::move(done));
            co_return;
        }
        if (waits == kSyncLoginWaits) co_return;
        co_await engine::WaitForSeconds(1.0);
    }
}

void FriendRequests::DeleteSnsFriends(SnsType type, CodeCallback done) {
    // The id is read when the call is made, and is empty when the hook is not set.
    const std::string me = _services.socialUserId ? _services.socialUserId(type) : std::string();
    AskCode<proto::DeleteSnsFriendsRes>(DeleteSnsFriendsRequest(SnsTypeText(type), me), std::move(done));
}

void FriendRequests::LoadFriendsList(SnsType mainSns, ListCallback<proto::SnsFriendData> done, std::int32_t page,
                                     std::int32_t size) {
    Ask<proto::FriendsListRes>(FriendsListRequest(SnsTypeText(mainSns), page, size),
                               [done = std::move(done)](const std::optional<proto::FriendsListRes>& reply) {
                                   const ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
                                   std::vector<proto::SnsFriendData> rows;
                                   // The reply is dereferenced only under NONE, which a missing
                                   // reply cannot produce. On failure done gets the code with an
                                   // empty list.
                                   if (code == proto::NONE) rows.assign(reply->friendslist().begin(),
                                                                        reply->friendslist().end());
                                   if (done) done(code, rows);
                               });
}

void FriendRequests::LoadFriendsStageList(bool includeZinnet, bool includeFacebook, std::int32_t world,
                                          std::function<void(std::optional<proto::FriendsStageRes>)> done) {
    Ask<proto::FriendsStageRes>(
        FriendsStageRequest(includeZinnet, includeFacebook, world),
        [done = std::move(done)](const std::optional<proto::FriendsStageRes>& reply) {
            // The reply is passed on whole, so the caller has to test both that it exists and that
            // its error() is NONE.
            if (done) done(reply);
        },
        /*blocking=*/false);
}

// ---- Candidates and requests ----

void FriendRequests::LoadHalvernFriendCandidate(std::function<void(const CandidateList&)> done) {
    Ask<proto::HalvernFriendCandidateListRes>(
        proto::HalvernFriendCandidateListReq(),
        [done = std::move(done)](const std::optional<proto::HalvernFriendCandidateListRes>& reply) {
            // The optional goes to ReadCandidateList as it came, so a missing reply is handled
            // there and not here.
            if (done) done(ReadCandidateList(reply));
        });
}

void FriendRequests::LoadPendingFriendRequest(ListCallback<proto::FriendRequestData> done) {
    Ask<proto::PendingFriendRequestRes>(
        proto::PendingFriendRequestReq(),
        [done = std::move(done)](const std::optional<proto::PendingFriendRequestRes>& reply) {
            const ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
            std::vector<proto::FriendRequestData> rows;
            if (code == proto::NONE) rows.assign(reply->requestlist().begin(), reply->requestlist().end());
            if (done) done(code, rows);
        });
}

void FriendRequests::SendFriendRequest(FriendRequestType type, std::int64_t targetUserNo, CodeCallback done) {
    AskCode<proto::SendFriendRequestRes>(SendFriendRequestRequest(targetUserNo, ChannelCodeOf(type)),
                                         std::move(done));
}

void FriendRequests::AcceptFriendRequest(const proto::FriendRequestData& row, CodeCallback done) {
    AskCode<proto::AcceptFriendRequestRes>(AcceptFriendRequestRequest(row), std::move(done));
}

void FriendRequests::DeclineFriendRequest(const proto::FriendRequestData& row, CodeCallback done) {
    AskCode<proto::DeclineFriendRequestRes>(DeclineFriendRequestRequest(row), std::move(done));
}

void FriendRequests::Unfriend(std::int64_t targetUserNo, CodeCallback done) {
    // The store is fetched when the answer arrives, not when the request is sent. Capturing this
    // is sound because AskCode runs the effect behind the flag check in Ask.
    AskCode<proto::UnfriendRes>(UnfriendRequest(targetUserNo), std::move(done), [this, targetUserNo] {
        if (GlobalFriend* store = Store()) store->RemoveFriendLocalInfo(targetUserNo);
    });
}

// ---- Hearts and invitations ----

void FriendRequests::SendHeart(std::int64_t targetUserNo, CodeCallback done) {
    // The cooldown is marked only after the server accepts the heart, so a failed send leaves the
    // friend's state as it was.
    AskCode<proto::SendHeartRes>(SendHeartRequest(targetUserNo), std::move(done), [this, targetUserNo] {
        if (GlobalFriend* store = Store()) store->UpdateFriendCooldownHeart(targetUserNo, true);
    });
}

void FriendRequests::GiveMeHeart(const proto::SnsFriendData& row, CodeCallback done) {
    AskCode<proto::GiveMeHeartRes>(GiveMeHeartRequest(row), std::move(done));
}

void FriendRequests::FriendInvitationUrl(std::function<void(ErrorCode, const std::string&)> done) {
    Ask<proto::FriendInviteUrlRes>(proto::FriendInviteUrlReq(),
                                   [done = std::move(done)](const std::optional<proto::FriendInviteUrlRes>& reply) {
                                       const ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
                                       if (done) done(code, code == proto::NONE ? reply->inviteurl() : std::string());
                                   });
}

void FriendRequests::InviteTokenFriendRequest(const std::string& token,
                                              std::function<void(const proto::FriendInfoByInviteTokenRes&)> done) {
    Ask<proto::FriendInfoByInviteTokenRes>(
        FriendInfoByInviteTokenRequest(token),
        [done = std::move(done)](const std::optional<proto::FriendInfoByInviteTokenRes>& reply) {
            // Without a callback there is nothing to do, since this call has no local effect.
            if (!done) return;
            if (reply && reply->error() == proto::NONE) {
                done(*reply);
                return;
            }
            // A new message is built so that no other field of a refused reply reaches the caller.
            proto::FriendInfoByInviteTokenRes failed;
            failed.set_error(reply ? reply->error() : proto::INVALID_RESPONSE);
            done(failed);
        });
}

}  // namespace tavor
