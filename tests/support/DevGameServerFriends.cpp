// The development server's friends: each player's friends, requests and
// candidates from sample data, the social syncs recorded, hearts and heart
// requests cooling down, and the invitation link with its token.
#include <algorithm>
#include <charconv>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Friends.pb.h"
#include "User.pb.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {

using frames::BodyOf;
using frames::Is;

// Kept per account, not per connection, so a player who logs in again finds the same friends,
// requests and cooldowns.
struct DevGameServer::FriendsState {
    std::vector<devgame::FriendStageData> friends;  // with their places in world 1
    std::vector<devgame::FriendRequestData> requests;
    std::vector<devgame::HalvernFriendCandidateData> candidates;
    // User numbers this player has sent a heart to. Being in the set is the whole cooldown; no
    // time is stored.
    std::set<std::int64_t> heartCooldown;
    // Separate from the set above, so asking a friend for a heart does not use up the right to
    // send one.
    std::set<std::int64_t> giveMeHeartCooldown;
};

namespace {

// Used both to build the token in the invitation link and to read it back in InviteOwner, so the
// two stay in step.
constexpr const char* kInvitePrefix = "inv-";
constexpr std::int32_t kSampleWorld = 1;

// `portrait`: a character of the sample content.
devgame::FriendStageData Friend(std::int64_t userNo, const char* nickname, const char* friendship,
                                std::int32_t stageMainIndex, const char* portrait) {
    devgame::FriendStageData row;
    row.set_userno(userNo);
    row.set_nickname(nickname);
    row.set_thumbnail(portrait);
    row.set_friendshiptype(friendship);
    // Only friends from a network get an id there: 9003 becomes "sns-9003", while a game friend's
    // stays unset.
    if (std::string(friendship) != "game") row.set_snsuserid("sns-" + std::to_string(userNo));
    row.set_stagemainindex(stageMainIndex);
    return row;
}

// Carries the three lists to FriendsOf, which moves them into a new FriendsState; the cooldown
// sets have no sample data and start empty.
struct SampleFriends {
    std::vector<devgame::FriendStageData> friends;
    std::vector<devgame::FriendRequestData> requests;
    std::vector<devgame::HalvernFriendCandidateData> candidates;
};

// `picture`: Hana's picture address (empty: none).
SampleFriends MakeSampleFriends(const std::string& picture) {
    SampleFriends sample;
    SampleFriends* state = &sample;
    // Mika and Ren (the friend mail's senders) share a stage.
    state->friends = {Friend(9001, "Mika", "game", 2, "1"), Friend(9002, "Ren", "game", 2, "2"),
                      Friend(9003, "Sora", "zinnet", 3, "6")};
    devgame::FriendRequestData first;
    first.set_requestid("req-9101");
    first.set_userno(9101);
    first.set_nickname("Yuki");
    first.set_thumbnail("2");
    devgame::FriendRequestData second;
    // This request is given no request id, unlike the first, so an answer to it matches only when
    // it carries none either.
    second.set_userno(9102);
    second.set_nickname("Hana");
    second.set_thumbnail(picture);
    state->requests = {first, second};
    devgame::HalvernFriendCandidateData taro;
    taro.set_userno(9201);
    taro.set_appnickname("Taro");
    taro.set_appname("Tavor");
    devgame::HalvernFriendCandidateData kai;
    kai.set_userno(9202);
    kai.set_appnickname("Kai");
    kai.set_appname("Tavor");
    // Pending from the start, so a friend request to 9202 is refused at once, while one to 9201
    // goes through the first time.
    kai.set_ispendingrequest(true);
    state->candidates = {taro, kai};
    return sample;
}

// "<world> zinnet:<yes|no> facebook:<yes|no>": what a world-map ask wanted.
std::string FriendsStageAsk(const devgame::FriendsStageReq& req) {
    // An ask for world 1 with messenger friends only is recorded as "1 zinnet:yes facebook:no".
    return std::to_string(req.world()) + " zinnet:" + (req.includezinnetfriends() ? "yes" : "no") +
           " facebook:" + (req.includefbfriends() ? "yes" : "no");
}

// The friends' places in the asked world (only the sample world has any):
// game friends always, Facebook friends when asked for, and the messenger
// friends whatever the flags, as the client must leave out those of a
// network it is logged out of.
devgame::FriendsStageRes FriendsStageAnswer(const devgame::FriendsStageReq& req,
                                            const std::vector<devgame::FriendStageData>& friends) {
    devgame::FriendsStageRes res;
    // Another world is not an error; it gets an empty list.
    if (req.world() != kSampleWorld) return res;
    for (const auto& f : friends) {
        const bool wanted = f.friendshiptype() == "game" || f.friendshiptype() == "zinnet" ||
                            (f.friendshiptype() == "facebook" && req.includefbfriends());
        if (wanted) *res.add_friendsstagelist() = f;
    }
    return res;
}

// The user number an invitation token names, or none.
std::optional<std::int64_t> InviteOwner(const std::string& token) {
    const std::string prefix = kInvitePrefix;
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    if (token.rfind(prefix, 0) != 0) return std::nullopt;
    std::int64_t userNo = 0;
    const char* begin = token.data() + prefix.size();
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(begin, end, userNo);
    // All three tests matter: "inv-99999999999999999999" overflows and sets ec, "inv-12x" stops at
    // the x before the end, and "inv-" has no digits. "inv-9001" passes and gives 9001.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return userNo;
}

}  // namespace

// Gives the account's state, making it from the sample data at the first call. Returns null when
// the connection has no account or the account no player. The caller holds the mutex, as the maps
// are read and may grow here.
DevGameServer::FriendsState* DevGameServer::FriendsOf(LoopbackFramePeer::ConnectionId id) {
    const auto account = accounts.find(id);
    if (account == accounts.end() || players.find(account->second) == players.end()) return nullptr;
    // A new entry starts with a null pointer and is filled in below; an existing one is left
    // untouched, with every change the player has made.
    auto [state, made] = friendStates.try_emplace(account->second);
    if (made) {
        SampleFriends sample = MakeSampleFriends(script.friendPictureUrl);
        for (auto& known : sample.friends) {
            // Replaces the made-up "sns-9003" with the scripted id. It happens only when the state
            // is made, so setting the script value later does not reach an account that already
            // has its state.
            if (known.userno() == 9003 && !script.messengerFriendSnsUserId.empty()) {
                known.set_snsuserid(script.messengerFriendSnsUserId);
            }
        }
        state->second = std::make_shared<FriendsState>();
        state->second->friends = std::move(sample.friends);
        state->second->requests = std::move(sample.requests);
        state->second->candidates = std::move(sample.candidates);
    }
    // The map's entry keeps ownership; the caller only borrows the pointer.
    return state->second.get();
}

// Answers the friend messages listed here and returns false for others. The mutex is held from the
// check to the reply, so a request is decided and applied as one step.
bool DevGameServer::HandleFriends(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    const bool known =
        Is<devgame::SyncSnsFriendsReq>(frame) || Is<devgame::DeleteSnsFriendsReq>(frame) ||
        Is<devgame::HalvernFriendCandidateListReq>(frame) || Is<devgame::PendingFriendRequestReq>(frame) ||
        Is<devgame::SendFriendRequestReq>(frame) || Is<devgame::AcceptFriendRequestReq>(frame) ||
        Is<devgame::DeclineFriendRequestReq>(frame) || Is<devgame::UnfriendReq>(frame) ||
        Is<devgame::SendHeartReq>(frame) || Is<devgame::FriendsListReq>(frame) ||
        Is<devgame::GiveMeHeartReq>(frame) || Is<devgame::FriendInviteUrlReq>(frame) ||
        Is<devgame::FriendsStageReq>(frame) || Is<devgame::FriendInfoByInviteTokenReq>(frame) ||
        Is<devgame::ProfileReq>(frame);
    // Left before the lock and the counter, so other messages neither wait here nor count as
    // friend requests.
    if (!known) return false;

    std::lock_guard lock(mutex);
    ++stats.friendRequests;
    // Either pointer may be null. The branches below then skip their work, and reply turns the
    // answer into USER_NOT_FOUND.
    const devgame::GameLoginRes* player = PlayerOf(id);
    FriendsState* state = FriendsOf(id);
    // Every branch ends here, so errors rank alike: first the branch's own, then the scripted one,
    // then USER_NOT_FOUND. The response is taken by value and can be any type with an error field.
    const auto reply = [&](auto res, devgame::ErrorCode error) {
        if (error == devgame::NONE && script.friendsError != devgame::NONE) error = script.friendsError;
        if (error == devgame::NONE && (player == nullptr || state == nullptr)) error = devgame::USER_NOT_FOUND;
        if (error != devgame::NONE) {
            // Drops whatever a branch had filled in, so a refused answer carries nothing but its
            // error.
            res.Clear();
            res.set_error(error);
        }
        p.Reply(id, frame, res);
        return true;
    };
    // Refusals decided below are only applied when nothing else refuses.
    const bool usable = player != nullptr && state != nullptr && script.friendsError == devgame::NONE;
    // When the state is not usable this gives an empty iterator that belongs to no list. It must
    // not be compared with end() or dereferenced, so callers check usable first.
    const auto friendAt = [&](std::int64_t userNo) {
        return usable ? std::find_if(state->friends.begin(), state->friends.end(),
                                     [userNo](const auto& f) { return f.userno() == userNo; })
                      : std::vector<devgame::FriendStageData>::iterator{};
    };
    // Tests usable before anything else, which makes it fit to call without a check of one's own.
    const auto isFriend = [&](std::int64_t userNo) { return usable && friendAt(userNo) != state->friends.end(); };

    if (Is<devgame::ProfileReq>(frame)) {
        // The player's own profile, a friend's, or a stranger's made from the
        // user number; the heart cooldown as the sent hearts left it.
        const auto req = BodyOf<devgame::ProfileReq>(frame);
        devgame::ProfileRes res;
        if (!req) return reply(res, devgame::INVALID_REQUEST_PARAMETER);
        if (usable) {
            const std::int64_t target = req->userno();
            const auto known = friendAt(target);
            // The player's own number is tested before the friends, and anyone in neither group
            // falls through to the made-up name, such as "Player777" for 777.
            if (target == player->userno()) {
                res.set_nickname(player->nickname());
            } else if (known != state->friends.end()) {
                res.set_nickname(known->nickname());
                res.set_thumbnail(known->thumbnail());
                (*res.mutable_friendshipmap())[known->friendshiptype()] = known->snsuserid();
            } else {
                res.set_nickname("Player" + std::to_string(target));
            }
            // Reads the set that SendHeartReq fills, so a profile opened after sending a heart
            // shows the cooldown.
            res.set_iscooldownsendingheart(state->heartCooldown.count(target) > 0);
            // Fixed figures: 12 stars for oneself, 30 for anyone else, and the values below are
            // the same for everybody.
            res.set_totalstars(target == player->userno() ? 12 : 30);
            res.set_currentstage(5);
            res.set_mmrpoints(1200);
            res.set_highestmmrpoints(1300);
            res.set_leaguegrade(3);
        }
        return reply(res, devgame::NONE);
    }
        if (Is<devgame::SyncSnsFriendsReq>(frame)) {
        const auto req = BodyOf<devgame::SyncSnsFriendsReq>(frame);
        // Records the network and how many ids came, such as "zinnet 3"; the friends list itself
        // is not changed by a sync.
        if (req && usable) stats.friendSyncs.push_back(req->snstype() + " " + std::to_string(req->frienduseridlist_size()));
        return reply(devgame::SyncSnsFriendsRes(), req ? devgame::NONE : devgame::INVALID_REQUEST_PARAMETER);
    }
    if (Is<devgame::DeleteSnsFriendsReq>(frame)) {
        const auto req = BodyOf<devgame::DeleteSnsFriendsReq>(frame);
        // Recorded as the network and the user's id there; the friends list keeps its rows.
        if (req && usable) stats.friendDeletes.push_back(req->snstype() + " " + req->snsuserid());
        return reply(devgame::DeleteSnsFriendsRes(), req ? devgame::NONE : devgame::INVALID_REQUEST_PARAMETER);
    }
    if (Is<devgame::HalvernFriendCandidateListReq>(frame)) {
        devgame::HalvernFriendCandidateListRes res;
        if (usable) {
            for (const auto& c : state->candidates) *res.add_friendslist() = c;
        }
        // Passed as the branch's own error, so it wins over the scripted error for all friend
        // messages, and a list already filled is cleared.
        return reply(res, script.candidateError);
    }
    if (Is<devgame::PendingFriendRequestReq>(frame)) {
        devgame::PendingFriendRequestRes res;
        if (usable) {
            for (const auto& r : state->requests) *res.add_requestlist() = r;
        }
        return reply(res, devgame::NONE);
    }
    if (Is<devgame::SendFriendRequestReq>(frame)) {
        const auto req = BodyOf<devgame::SendFriendRequestReq>(frame);
        devgame::ErrorCode error = devgame::NONE;
        // An unreadable body or another channel is refused before the target is looked at.
        if (!req || (req->channelcode() != "HALVERN_ACCOUNT" && req->channelcode() != "IN_APP_CODE")) {
            error = devgame::INVALID_REQUEST_PARAMETER;
        } else if (usable) {
            // May be end(): a target reached by code need not be among the candidates, so each use
            // below checks for it.
            const auto candidate = std::find_if(state->candidates.begin(), state->candidates.end(),
                                                [&](const auto& c) { return c.userno() == req->targetuserno(); });
            // The order decides which refusal is given: oneself first, then an existing friend,
            // then a candidate already asked.
            if (req->targetuserno() == player->userno()) {
                error = devgame::GF_THE_CONDITION_IS_NOT_MET;
            } else if (isFriend(req->targetuserno())) {
                error = devgame::GF_ALREADY_FRIENDSHIP;
            } else if (candidate != state->candidates.end() && candidate->ispendingrequest()) {
                error = devgame::GF_PENDING_FRIEND_REQUEST;
            } else {
                // The mark makes a second request to the same candidate fail as pending: 9201 is
                // accepted once and then refused. A target outside the candidates has no mark and
                // is recorded each time.
                if (candidate != state->candidates.end()) candidate->set_ispendingrequest(true);
                stats.friendRequestsSent.push_back(std::to_string(req->targetuserno()) + " " + req->channelcode());
            }
        }
        return reply(devgame::SendFriendRequestRes(), error);
    }
    // Accepting and declining share the lookup, the record and the removal; only accepting adds a
    // friend, and each needs its own response type.
    if (Is<devgame::AcceptFriendRequestReq>(frame) || Is<devgame::DeclineFriendRequestReq>(frame)) {
        const bool accept = Is<devgame::AcceptFriendRequestReq>(frame);
        // Stays empty when the body can't be read, which becomes the parameter error below.
        std::optional<std::pair<std::int64_t, std::string>> asked;
        if (accept) {
            if (auto req = BodyOf<devgame::AcceptFriendRequestReq>(frame)) asked.emplace(req->targetuserno(), req->requestid());
        } else if (auto req = BodyOf<devgame::DeclineFriendRequestReq>(frame)) {
            asked.emplace(req->targetuserno(), req->requestid());
        }
        devgame::ErrorCode error = asked ? devgame::NONE : devgame::INVALID_REQUEST_PARAMETER;
        if (asked && usable) {
            const auto at = std::find_if(state->requests.begin(), state->requests.end(), [&](const auto& r) {
                // The number and the request id must both fit, so 9101 with another id is refused.
                return r.userno() == asked->first && r.requestid() == asked->second;
            });
            if (at == state->requests.end()) {
                // Also the answer to a repeated accept or decline, since the first one removed the
                // request.
                error = devgame::GF_ALREADY_FRIENDSHIP_OR_INVALID_REQUEST_ID;
            } else {
                if (accept) {
                    // The new friend takes name and picture from the request and becomes a game
                    // friend at stage 1, so UnfriendReq can remove it again.
                    devgame::FriendStageData made;
                    made.set_userno(at->userno());
                    made.set_nickname(at->nickname());
                    made.set_thumbnail(at->thumbnail());
                    made.set_friendshiptype("game");
                    made.set_stagemainindex(1);
                    state->friends.push_back(made);
                }
                // Accepting the first sample request is recorded as "accept 9101 req-9101".
                stats.friendRequestAnswers.push_back(std::string(accept ? "accept " : "decline ") +
                                                     std::to_string(asked->first) + " " + asked->second);
                // Comes last, because the friend row above is read through this iterator and
                // erasing invalidates it.
                state->requests.erase(at);
            }
        }
        if (accept) return reply(devgame::AcceptFriendRequestRes(), error);
        return reply(devgame::DeclineFriendRequestRes(), error);
    }
    if (Is<devgame::UnfriendReq>(frame)) {
        const auto req = BodyOf<devgame::UnfriendReq>(frame);
        devgame::ErrorCode error = req ? devgame::NONE : devgame::INVALID_REQUEST_PARAMETER;
        if (req && usable) {
            const auto at = friendAt(req->targetuserno());
            // Only a game friend can be removed here.
            if (at == state->friends.end() || at->friendshiptype() != "game") {
                // Covers strangers and network friends alike: 9003 is a messenger friend and is
                // refused, 9001 is removed.
                error = devgame::GF_THE_CONDITION_IS_NOT_MET;
            } else {
                state->friends.erase(at);
            }
        }
        return reply(devgame::UnfriendRes(), error);
    }
    if (Is<devgame::SendHeartReq>(frame) || Is<devgame::GiveMeHeartReq>(frame)) {
        // True for sending a heart, false for asking for one; it picks the cooldown set, the error
        // code and the response type below.
        const bool give = Is<devgame::SendHeartReq>(frame);
        std::optional<std::int64_t> target;
        if (give) {
            if (auto req = BodyOf<devgame::SendHeartReq>(frame)) target = req->targetuserno();
        } else if (auto req = BodyOf<devgame::GiveMeHeartReq>(frame)) {
            const std::string& kind = req->friendshiptype();
            // Another friendship type leaves the target empty, so the request fails as a bad
            // parameter, just like an unreadable body.
            if (kind == "game" || kind == "zinnet" || kind == "facebook") target = req->targetuserno();
        }
        devgame::ErrorCode error = target ? devgame::NONE : devgame::INVALID_REQUEST_PARAMETER;
        if (target && usable) {
            std::set<std::int64_t>& cooldown = give ? state->heartCooldown : state->giveMeHeartCooldown;
            // Tested before the insert below, so a refused target does not start a cooldown.
            // IsBoardFriend lets through numbers that are not in the friends list.
            if (!isFriend(*target) && !IsBoardFriend(*target)) {
                error = devgame::GF_THE_CONDITION_IS_NOT_MET;
            } else if (!cooldown.insert(*target).second) {
                error = give ? devgame::SNS_ALREADY_SENT_HEART : devgame::SNS_ALREADY_SENT_GIVE_ME_HEART;
            } else if (give) {
                // Only sent hearts are recorded; an accepted request for a heart leaves just its
                // cooldown.
                stats.heartsSent.push_back(*target);
            }
        }
        if (give) return reply(devgame::SendHeartRes(), error);
        return reply(devgame::GiveMeHeartRes(), error);
    }
    if (Is<devgame::FriendsListReq>(frame)) {
        const auto req = BodyOf<devgame::FriendsListReq>(frame);
        devgame::FriendsListRes res;
        devgame::ErrorCode error = req && (req->snstype() == "zinnet" || req->snstype() == "facebook")
                                       ? devgame::NONE
                                       : devgame::INVALID_REQUEST_PARAMETER;
        if (error == devgame::NONE && usable) {
            // Points into the player's friends instead of copying them; the list does not change
            // while the lock is held, so the pointers stay valid.
            std::vector<const devgame::FriendStageData*> linked;
            for (const auto& f : state->friends) {
                if (f.friendshiptype() == req->snstype()) linked.push_back(&f);
            }
            // Counts all friends of that network, not just those on the asked page, so a client
            // can tell how many pages there are.
            res.set_totalcount(static_cast<std::int32_t>(linked.size()));
            // A negative size becomes 0 and gives the total without rows; anything above 500 is
            // cut to 500.
            const std::int64_t size = std::clamp(req->size(), 0, 500);
            // Pages count from 0, and a negative page is read as the first. The product is made in
            // 64 bits, since a large page times 500 would not fit in 32. With 3 friends, page 1 of
            // size 2 starts at index 2 and gives one row.
            const std::int64_t first = std::int64_t{std::max(0, req->page())} * size;
            for (std::int64_t i = first; i < first + size && i < static_cast<std::int64_t>(linked.size()); ++i) {
                const auto& f = *linked[static_cast<std::size_t>(i)];
                devgame::SnsFriendData& row = *res.add_friendslist();
                row.set_userno(f.userno());
                row.set_nickname(f.nickname());
                row.set_friendshiptype(f.friendshiptype());
                row.set_snsuserid(f.snsuserid());
                // Shows the cooldown of asking for a heart, not the one of sending it.
                row.set_iscooldowngivemeheart(state->giveMeHeartCooldown.contains(f.userno()));
                row.add_friendshiplist(f.friendshiptype());
            }
        }
        return reply(res, error);
    }
    if (Is<devgame::FriendInviteUrlReq>(frame)) {
        devgame::FriendInviteUrlRes res;
        // The token is the prefix and the player's number, so player 41 gets "inv-41", which
        // InviteOwner turns back into 41.
        if (usable) res.set_inviteurl("https://invite.tavor.invalid/?token=" + std::string(kInvitePrefix) +
                                      std::to_string(player->userno()));
        return reply(res, devgame::NONE);
    }
    if (Is<devgame::FriendsStageReq>(frame)) {
        const auto req = BodyOf<devgame::FriendsStageReq>(frame);
        devgame::FriendsStageRes res;
        // Recorded for each readable ask, even one that is then refused by the script.
        if (req) stats.friendsStageAsks.push_back(FriendsStageAsk(*req));
        if (req && usable) res = FriendsStageAnswer(*req, state->friends);
        return reply(res, req ? devgame::NONE : devgame::INVALID_REQUEST_PARAMETER);
    }
    // FriendInfoByInviteTokenReq
    const auto req = BodyOf<devgame::FriendInfoByInviteTokenReq>(frame);
    devgame::FriendInfoByInviteTokenRes res;
    devgame::ErrorCode error = req ? devgame::NONE : devgame::INVALID_REQUEST_PARAMETER;
    if (req) stats.inviteTokens.push_back(req->token());
    if (req && usable) {
        // Starts as refused; only finding the token's owner below clears it.
        error = devgame::GF_INVITE_TOKEN_EXPIRED_OR_INVALID;
        if (const auto owner = InviteOwner(req->token())) {
            // Goes through all known players, whether or not they are logged in now.
            for (const auto& [account, other] : players) {
                if (other.userno() != *owner) continue;
                res.set_userno(other.userno());
                res.set_nickname(other.nickname());
                res.set_thumbnail(other.thumbnail());
                error = devgame::NONE;
            }
            // The player's own friends are the second choice, so a token such as "inv-9001" can
            // name a sample friend who is no player here. The error test keeps a player found
            // above from being overwritten.
            if (const auto f = friendAt(*owner); error != devgame::NONE && f != state->friends.end()) {
                res.set_userno(f->userno());
                res.set_nickname(f->nickname());
                res.set_thumbnail(f->thumbnail());
                error = devgame::NONE;
            }
        }
    }
    return reply(res, error);
}

// ---- Friend battles ----

namespace {

// State uses the same values as PlayersOnline: 1 for free, 2 for busy.
devgame::ConnectedFriendData Connected(const devgame::FriendStageData& f, std::int32_t state, std::int64_t mmr,
                                       std::int32_t grade) {
    devgame::ConnectedFriendData row;
    row.set_userno(f.userno());
    row.set_nickname(f.nickname());
    row.set_thumbnail(f.thumbnail());
    row.set_mmrpoints(mmr);
    row.set_leaguegrade(grade);
    row.set_state(state);
    row.set_friendshiptype(f.friendshiptype());
    row.set_snsuserid(f.snsuserid());
    return row;
}

// The connected friends among the player's, in this order: Ren free, Mika
// busy.
std::vector<devgame::ConnectedFriendData> ConnectedOf(const std::vector<devgame::FriendStageData>& friends) {
    std::vector<devgame::ConnectedFriendData> rows;
    // The rows follow this list, not the order of the friends, and no other friend ever shows as
    // connected.
    for (const std::int64_t userNo : {9002, 9001}) {
        const auto f = std::find_if(friends.begin(), friends.end(), [userNo](const auto& row) { return row.userno() == userNo; });
        // A friend the player has removed drops out of the connected list as well.
        if (f == friends.end()) continue;
        rows.push_back(userNo == 9002 ? Connected(*f, 1, 1250, 3) : Connected(*f, 2, 980, 2));
    }
    return rows;
}

}  // namespace

// Handles the list, the challenge and its withdrawal, and hands anything else to
// HandleFriendBattlePlay, whose result tells whether the message was known.
bool DevGameServer::HandleFriendBattle(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::ConnectedFriendListReq>(frame)) {
        devgame::ConnectedFriendListRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.connectedFriendLists;
            FriendsState* state = FriendsOf(id);
            // Here a missing player is reported before the scripted error, the other way round
            // from HandleFriends.
            if (state == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else if (script.friendsError != devgame::NONE) {
                res.set_error(script.friendsError);
            } else {
                for (auto& row : ConnectedOf(state->friends)) *res.add_connectedfriendlist() = std::move(row);
                // Logged-in players follow the sample friends; PlayersOnline needs the lock held
                // in this block.
                for (auto& row : PlayersOnline(p, id)) *res.add_connectedfriendlist() = std::move(row);
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::FriendBattleSendSigC>(frame)) {
        const auto sig = BodyOf<devgame::FriendBattleSendSigC>(frame);
        devgame::FriendBattleInfoSigS outcome;
        Outbox invited;
        {
            std::lock_guard lock(mutex);
            // A player who is really online comes first and gets a true invitation. An unreadable
            // body counts as 0, the same as nobody online, and goes on to the sample friends.
            if (const auto invitee = sig ? OnlineConnectionOf(p, sig->frienduserno()) : 0; invitee != 0) {
                stats.friendBattleChallenges.push_back(sig->frienduserno());
                InvitePlayer(id, invitee, invited);
            }
        }
        // InvitePlayer leaves either an invitation or a refusal, so an empty outbox can only mean
        // that nobody was online under that number.
        if (!invited.items.empty()) {
            Send(p, invited);
            return true;
        }
        {
            std::lock_guard lock(mutex);
            const devgame::GameLoginRes* player = PlayerOf(id);
            FriendsState* state = FriendsOf(id);
            bool free = false;
            if (sig && state != nullptr) {
                // The block above records a challenge only when it also ends the handling, so each
                // one is recorded once.
                stats.friendBattleChallenges.push_back(sig->frienduserno());
                for (const auto& row : ConnectedOf(state->friends)) {
                    // Only a connected sample friend in state 1 can be challenged: 9002 can, 9001
                    // is busy and is refused.
                    free = free || (row.userno() == sig->frienduserno() && row.state() == 1);
                }
            }
            if (!free || player == nullptr) {
                outcome.set_resultcode(devgame::NOT_FRIEND_BATTLE_MATCHING_USER);
            } else if (!script.friendBattleOutcome) {
                // With no scripted outcome the challenge is taken but gets no answer, so the
                // client is left waiting.
                return true;
            } else {
                outcome.set_resultcode(*script.friendBattleOutcome);
                if (*script.friendBattleOutcome == 0) {
                    // A scripted 0 is an accepted battle and needs a room, named like those of
                    // real players: "fb-41-9002" for player 41. Other codes go out without one.
                    outcome.set_roomname("fb-" + std::to_string(player->userno()) + "-" +
                                         std::to_string(sig->frienduserno()));
                }
            }
        }
        // Sent as a push under the sub id of the challenge, not as a reply to it.
        p.Push(id, outcome, GameServiceId, frame.SubId());
        return true;
    }
    if (Is<devgame::FriendBattleCancelSigC>(frame)) {
        std::lock_guard lock(mutex);
        ++stats.friendBattleCancels;
        // Withdraws whatever this connection has sent out. The invitee is not told; accepting
        // afterwards finds no invitation and gets NOT_FRIEND_BATTLE_MATCHING_USER.
        std::erase_if(friendBattleInvites, [id](const FriendBattleInvite& invite) { return invite.inviter == id; });
        return true;
    }
    return HandleFriendBattlePlay(p, id, frame);
}

}  // namespace tavor::test
