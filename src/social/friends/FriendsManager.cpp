/*
 * Passes friend actions on to the request layer and reshapes the answers for callers: a code
 * becomes an `Error`, and data becomes a pointer that is null on failure. Friend rows are first
 * built into records with the help of the social cache. The data pointers refer to objects that
 * live only while the callback runs, so a caller copies what it wants to keep. Result callbacks
 * may be empty, in which case the answer is dropped. Hearts sent through a social network take
 * another path, through optional service functions that report nothing back.
 */
#include "social/friends/FriendsManager.h"

#include <utility>

namespace tavor::social {
namespace {

// Accepting and declining send the same row; the request id goes with the user number to name the
// request being answered.
proto::FriendRequestData RequestRow(std::int64_t targetUserNo, const std::string& requestId) {
    proto::FriendRequestData row;
    row.set_userno(targetUserNo);
    row.set_requestid(requestId);
    return row;
}

// Adapts a caller's callback to the request layer's code-only form. An empty `result` still gives
// a callable wrapper, so the request layer never receives an empty function from here.
FriendRequests::CodeCallback AsCode(FriendsManager::FriendsResult result) {
    return [result = std::move(result)](ErrorCode code) {
        if (result) result(Error(code));
    };
}

}  // namespace

// Gives the text written into a request's friendship field. There is no `default` case, so a
// compiler that checks enum switches can point out a friendship added later; NONE and values
// outside the enum end at "none".
std::string_view FriendshipText(FriendshipType type) {
    switch (type) {
        case FriendshipType::GAME: return "game";
        case FriendshipType::ZINNET: return kSnsZinnetText;
        case FriendshipType::FACEBOOK: return kSnsFacebookText;
        case FriendshipType::NONE: break;
    }
    return "none";
}

// `_requests` is kept as a reference, so the request object must outlive the manager.
FriendsManager::FriendsManager(FriendRequests& requests, Services services)
    : _requests(requests), _services(std::move(services)) {}

// ---- Lists ----

void FriendsManager::LoadHalvernFriendCandidate(HalvernFriendsResult result) {
    _requests.LoadHalvernFriendCandidate([result = std::move(result)](const CandidateList& list) {
        if (!result) return;
        const Error error(list.error);
        // `offered` belongs to the list passed in, so the pointer ends with this call.
        result(error, list.error == proto::NONE ? &list.offered : nullptr);
    });
}

void FriendsManager::LoadPendingFriendRequest(PendingFriendRequestResult result) {
    _requests.LoadPendingFriendRequest(
        [result = std::move(result)](ErrorCode code, const std::vector<proto::FriendRequestData>& rows) {
            if (result) result(Error(code), code == proto::NONE ? &rows : nullptr);
        });
}

void FriendsManager::LoadFriendsList(SnsType type, std::int32_t page, std::int32_t index, FriendsListResult result) {
    _requests.LoadFriendsList(
        type,
        [social = _services.social, result = std::move(result)](ErrorCode code,
                                                                 const std::vector<proto::SnsFriendData>& rows) {
            if (!result) return;
            if (code != proto::NONE) return result(Error(code), nullptr);
            std::vector<SnsFriendInfo> friends;
            friends.reserve(rows.size());
            for (const proto::SnsFriendData& row : rows) friends.emplace_back(row, social);
            // `friends` is a local vector, destroyed as soon as `result` returns. An empty list
            // arrives here as a pointer to an empty vector, unlike in the stage list below.
            result(Error(code), &friends);
        },
        page, index);
}

void FriendsManager::LoadFriendsStageList(std::int32_t world, FriendsStageResult result) {
    // The login states are read when the request is sent, not when its reply arrives.
    _requests.LoadFriendsStageList(
        _services.social.ZinnetLoggedIn(), _services.social.FacebookLoggedIn(), world,
        [social = _services.social, result = std::move(result)](const std::optional<proto::FriendsStageRes>& reply) {
            if (!result) return;
            // A missing reply is turned into INVALID_RESPONSE. That also protects the next test:
            // its first half is then true, so `reply` isn't dereferenced.
            const ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
            // An empty list on success is no list.
            if (code != proto::NONE || reply->friendsstagelist().empty()) return result(Error(code), nullptr);
            std::vector<FriendStageInfo> rows;
            rows.reserve(static_cast<std::size_t>(reply->friendsstagelist_size()));
            for (const proto::FriendStageData& row : reply->friendsstagelist()) rows.emplace_back(row, social);
            result(Error(code), &rows);
        });
}

// ---- Requests ----

void FriendsManager::SendFriendRequest(FriendRequestType type, std::int64_t targetUserNo, FriendsResult result) {
    _requests.SendFriendRequest(type, targetUserNo, AsCode(std::move(result)));
}

void FriendsManager::AcceptFriendRequest(std::int64_t targetUserNo, const std::string& requestId,
                                         FriendsResult result) {
    _requests.AcceptFriendRequest(RequestRow(targetUserNo, requestId), AsCode(std::move(result)));
}

void FriendsManager::DeclineFriendRequest(std::int64_t targetUserNo, const std::string& requestId,
                                          FriendsResult result) {
    _requests.DeclineFriendRequest(RequestRow(targetUserNo, requestId), AsCode(std::move(result)));
}

void FriendsManager::Unfriend(std::int64_t targetUserNo, FriendsResult result) {
    _requests.Unfriend(targetUserNo, AsCode(std::move(result)));
}

// ---- Hearts and invitations ----

void FriendsManager::SendHeart(std::int64_t targetUserNo, FriendsResult result) {
    _requests.SendHeart(targetUserNo, AsCode(std::move(result)));
}

void FriendsManager::GiveMeHeart(std::int64_t targetUserNo, FriendshipType friendship, const std::string& snsUserId,
                                 FriendsResult result) {
    proto::SnsFriendData row;
    row.set_userno(targetUserNo);
    // The friendship travels as text, and the view is copied into a string for the message field.
    row.set_friendshiptype(std::string(FriendshipText(friendship)));
    row.set_snsuserid(snsUserId);
    _requests.GiveMeHeart(row, AsCode(std::move(result)));
}

void FriendsManager::FriendInvitationUrl(FriendInvitationUrlResult result) {
    _requests.FriendInvitationUrl([result = std::move(result)](ErrorCode code, const std::string& url) {
        if (result) result(Error(code), code == proto::NONE ? &url : nullptr);
    });
}

void FriendsManager::InviteTokenFriendRequest(const std::string& token, FriendInviteTokenResult result) {
    _requests.InviteTokenFriendRequest(token, [result = std::move(result)](const proto::FriendInfoByInviteTokenRes& reply) {
        // On success the caller gets the whole reply message; on failure only its error code is
        // passed on.
        if (result) result(Error(reply.error()), reply.error() == proto::NONE ? &reply : nullptr);
    });
}

// ---- Social graph ----

void FriendsManager::SyncSnsFriends(SnsType type, SyncFriendsResult result) {
    _requests.SyncSnsFriends(type, [result = std::move(result)](ErrorCode code, std::int32_t count) {
        // The count is passed on whatever the code is, so callers check the error before using it.
        if (result) result(Error(code), count);
    });
}

void FriendsManager::DeleteSnsFriends(SnsType type, FriendsResult result) {
    _requests.DeleteSnsFriends(type, AsCode(std::move(result)));
}

// The user number is accepted but not used; the friend is addressed by social id alone. No result
// is reported, and nothing happens when the network's function is unset.
void FriendsManager::GiveMeHeartWithSNS(SnsType type, std::int64_t, const std::string& snsUserId) {
    if (type == SnsType::ZINNET) {
        if (_services.zinnetHeartRequest) _services.zinnetHeartRequest(snsUserId);
        return;
    }
    if (type == SnsType::FACEBOOK && _services.facebookRequest) {
        // Facebook's function takes the message to show as well, so the text is looked up here;
        // the ZINNET one gets only the id.
        _services.facebookRequest(snsUserId, _services.texts.Text(MS_FILE_TYPE::Base_Common, "Facebook_HeartRequestMsg"));
    }
}

void FriendsManager::SendHeartWithSNS(SnsType type, const std::string& snsUserId) {
    // ZINNET is the one network handled here; for another type the call does nothing.
    if (type == SnsType::ZINNET && _services.zinnetPresent) _services.zinnetPresent(snsUserId);
}

// Connects the friend services to a manager that is looked up again on each call, so it may be
// created, replaced or absent after the wiring. Without a manager the answer is INVALID_RESPONSE,
// given before the call returns, so callers must be ready for `done` to run at once.
void SetFriendServices(GlobalFriend::Services& friends, std::function<FriendsManager*()> manager) {
    friends.syncSnsFriends = [manager](SnsType type, std::function<void(ErrorCode, std::int32_t)> done) {
        // Covers both an empty `manager` function and one that returns null.
        if (FriendsManager* m = manager ? manager() : nullptr) {
            m->SyncSnsFriends(type, [done = std::move(done)](const Error& error, std::int32_t count) {
                if (done) done(error.Type(), count);
            });
        } else if (done) {
            done(proto::INVALID_RESPONSE, 0);
        }
    };
    friends.deleteSnsFriends = [manager](SnsType type, std::function<void(ErrorCode)> done) {
        if (FriendsManager* m = manager ? manager() : nullptr) {
            m->DeleteSnsFriends(type, [done = std::move(done)](const Error& error) {
                if (done) done(error.Type());
            });
        } else if (done) {
            done(proto::INVALID_RESPONSE);
        }
    };
    friends.inviteTokenFriendRequest =
        [manager](const std::string& token, std::function<void(const proto::FriendInfoByInviteTokenRes&)> done) {
            FriendsManager* m = manager ? manager() : nullptr;
            if (m == nullptr) {
                if (!done) return;
                // This callback takes a reply instead of a code, so a failure is delivered as a
                // fresh reply with only its error set.
                proto::FriendInfoByInviteTokenRes failed;
                failed.set_error(proto::INVALID_RESPONSE);
                return done(failed);
            }
            m->InviteTokenFriendRequest(token, [done = std::move(done)](const Error& error,
                                                                        const proto::FriendInfoByInviteTokenRes* reply) {
                if (!done) return;
                // `reply` is set only on success; otherwise the error code is put back into a
                // reply, so `done` reads success and failure from the same field.
                if (reply) return done(*reply);
                proto::FriendInfoByInviteTokenRes failed;
                failed.set_error(error.Type());
                done(failed);
            });
        };
}

}  // namespace tavor::social
