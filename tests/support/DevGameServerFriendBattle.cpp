// The development server's friend battles between players logged in at
// the same time: the invitation, its answer or time-out, and the
// "friendbattle" room whose match opens once both players asked for it.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Friends.pb.h"
#include "Multi.pb.h"
#include "User.pb.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {

using frames::BodyOf;
using frames::Is;

namespace {

// A room name goes out only with an accepted battle, beside code 0; refusals, declines and
// time-outs pass the code alone and leave the field unset.
devgame::FriendBattleInfoSigS BattleOutcome(std::int32_t code, const std::string& room = {}) {
    devgame::FriendBattleInfoSigS outcome;
    outcome.set_resultcode(code);
    if (!room.empty()) outcome.set_roomname(room);
    return outcome;
}

}  // namespace

// Reads the shared account, player and login maps without locking, so the caller must already hold
// the mutex. Returns 0 when the player has no open, logged-in connection, and callers take 0 as
// offline.
LoopbackFramePeer::ConnectionId DevGameServer::OnlineConnectionOf(LoopbackFramePeer& p, std::int64_t userNo) {
    LoopbackFramePeer::ConnectionId found = 0;
    // The latest connection of the player counts (a relogin opens a new one).
    for (const auto& [connection, account] : accounts) {
        const auto player = players.find(account);
        if (player == players.end() || player->second.userno() != userNo) continue;
        // Callers rely on the result having a login sub id: InvitePlayer looks it up with at(),
        // which throws for a missing key.
        if (!loginSubIds.contains(connection) || p.Transport().IsClosed(connection)) continue;
        // With connections 3 and 7 both open for one player the result is 7; once 7 is closed it
        // is 3.
        found = std::max(found, connection);
    }
    return found;
}

// Needs the mutex held, like OnlineConnectionOf, which it uses to give each other player one row
// however many connections the account has.
std::vector<devgame::ConnectedFriendData> DevGameServer::PlayersOnline(LoopbackFramePeer& p,
                                                                       LoopbackFramePeer::ConnectionId id) {
    std::vector<devgame::ConnectedFriendData> rows;
    const auto me = accounts.find(id);
    if (me == accounts.end()) return rows;
    // Starting with the asker's own account keeps the asker out of the list, even when a second
    // connection of that account is open.
    std::set<std::string> listed{me->second};
    for (const auto& [connection, account] : accounts) {
        const auto player = players.find(account);
        if (player == players.end() || listed.contains(account)) continue;
        // Older or closed connections are passed over here, so the row's state below is judged on
        // the connection that an invitation would reach.
        if (OnlineConnectionOf(p, player->second.userno()) != connection) continue;
        listed.insert(account);
        // Both ends of an open invitation count, so the inviter shows as busy while waiting too.
        const bool inInvite = std::any_of(friendBattleInvites.begin(), friendBattleInvites.end(),
                                          [c = connection](const FriendBattleInvite& i) {
                                              return i.inviter == c || i.invitee == c;
                                          });
        devgame::ConnectedFriendData row;
        row.set_userno(player->second.userno());
        row.set_nickname(player->second.nickname());
        row.set_thumbnail(player->second.thumbnail());
        const auto& multi = player->second.progressstate().multiprogressstate();
        row.set_mmrpoints(multi.mmrpoints());
        row.set_leaguegrade(1);
        // State 2 is busy, in a match or an open invitation, and 1 is free.
        row.set_state(versusOf.contains(connection) || inInvite ? 2 : 1);
        row.set_friendshiptype("GAME");
        rows.push_back(std::move(row));
    }
    return rows;
}

// Called with the mutex held. It always puts exactly one message in the outbox, a refusal to the
// inviter or an invitation to the invitee, and HandleFriendBattle relies on that to know the
// challenge was dealt with.
void DevGameServer::InvitePlayer(LoopbackFramePeer::ConnectionId id, LoopbackFramePeer::ConnectionId invitee,
                                 Outbox& out) {
    const std::string inviterSubId = loginSubIds.contains(id) ? loginSubIds.at(id) : std::string();
    const devgame::GameLoginRes* inviter = PlayerOf(id);
    const bool busy = versusOf.contains(invitee) ||
                      std::any_of(friendBattleInvites.begin(), friendBattleInvites.end(),
                                  [invitee](const FriendBattleInvite& i) { return i.invitee == invitee; });
    // The last test stops players from challenging themselves through their own connection.
    if (inviter == nullptr || busy || invitee == id) {
        out.Add(id, inviterSubId, BattleOutcome(devgame::NOT_FRIEND_BATTLE_MATCHING_USER));
        return;
    }
    // The user number is stored beside the connection because the answer names its inviter by
    // number. The time is what CheckFriendBattleInvites measures from.
    friendBattleInvites.push_back(FriendBattleInvite{id, invitee, inviter->userno(), options.clockMilliseconds()});
    ++stats.friendBattleInvites;
    devgame::ReceiveFriendBattleSigS1_1 invitation;
    invitation.set_frienduserno(inviter->userno());
    invitation.set_thumbnail(inviter->thumbnail());
    invitation.set_nickname(inviter->nickname());
    invitation.set_friendshiptype("GAME");
    out.Add(invitee, loginSubIds.at(invitee), invitation);
}

// Returns true for the two messages it handles, even when nothing is sent, and false for others.
bool DevGameServer::HandleFriendBattlePlay(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id,
                                           const Frame& frame) {
    Outbox out;
    if (Is<devgame::ReceiveFriendBattleSigC>(frame)) {
        const auto answer = BodyOf<devgame::ReceiveFriendBattleSigC>(frame);
        {
            std::lock_guard lock(mutex);
            if (!answer) return true;
            // Recorded before the invitation is looked up, so an answer that comes too late is
            // counted as well.
            stats.friendBattleAnswers.push_back(answer->resultcode());
            const auto invite = std::find_if(friendBattleInvites.begin(), friendBattleInvites.end(),
                                             [&](const FriendBattleInvite& i) {
                                                 // Both must match: the invitation was sent to this
                                                 // connection, and by the player the answer names.
                                                 return i.invitee == id && i.inviterNo == answer->frienduserno();
                                             });
            const devgame::GameLoginRes* me = PlayerOf(id);
            if (invite == friendBattleInvites.end() || me == nullptr) {
                // Withdrawn or timed out already: no battle.
                if (answer->resultcode() == 0)
                    out.Add(id, frame.SubId(), BattleOutcome(devgame::NOT_FRIEND_BATTLE_MATCHING_USER));
            } else {
                // Copied first, because erasing the invitation invalidates the iterator and its
                // fields are still needed below.
                const FriendBattleInvite accepted = *invite;
                friendBattleInvites.erase(invite);
                const std::string inviterSubId =
                    loginSubIds.contains(accepted.inviter) ? loginSubIds.at(accepted.inviter) : std::string();
                if (answer->resultcode() == 0) {
                    // Inviter 41 accepted by player 57 gives "fb-41-57".
                    const std::string room =
                        "fb-" + std::to_string(accepted.inviterNo) + "-" + std::to_string(me->userno());
                    // A room either player was given before and never played in is gone.
                    std::erase_if(friendBattleRooms, [&](const auto& entry) {
                        const FriendBattleRoom& r = entry.second;
                        return !r.opened && (r.sides[0] == accepted.inviter || r.sides[1] == accepted.inviter ||
                                             r.sides[0] == id || r.sides[1] == id);
                    });
                    // The same pair gets the same name again, so this may find their earlier,
                    // opened room. Assigning a fresh one resets its flags; left opened, it would
                    // be skipped by the matching step below.
                    FriendBattleRoom& battle = friendBattleRooms[room];
                    battle = FriendBattleRoom{};
                    battle.sides[0] = accepted.inviter;
                    battle.sides[1] = id;
                    out.Add(accepted.inviter, inviterSubId, BattleOutcome(0, room));
                    out.Add(id, frame.SubId(), BattleOutcome(0, room));
                } else {
                    // Only the inviter is told of a decline; the invitee gets no message back.
                    out.Add(accepted.inviter, inviterSubId, BattleOutcome(devgame::MULTI_GAME_NOT_PLAY));
                }
            }
        }
        Send(p, out);
        return true;
    }
    if (Is<devgame::UserMatchingReq>(frame)) {
        {
            std::lock_guard lock(mutex);
            for (auto& [name, battle] : friendBattleRooms) {
                // The side is found by connection, not by user number; -1 means this room is not
                // the asker's.
                const int side = battle.sides[0] == id ? 0 : (battle.sides[1] == id ? 1 : -1);
                if (side < 0 || battle.opened) continue;
                battle.asked[side] = true;
                // The first request only marks its side and ends the search. When the other side
                // asks, both marks are set and the match opens.
                if (!battle.asked[0] || !battle.asked[1]) break;
                battle.opened = true;
                ++stats.friendBattleMatches;
                // LeaveVersus runs for both sides before OpenVersus, and both write to the same
                // outbox, so messages about an old match come before those of the new one.
                for (const LoopbackFramePeer::ConnectionId c : battle.sides) LeaveVersus(c, out);
                const auto subOf = [this](LoopbackFramePeer::ConnectionId c) {
                    return loginSubIds.contains(c) ? loginSubIds.at(c) : std::string();
                };
                OpenVersus(battle.sides[0], subOf(battle.sides[0]),
                           std::make_pair(battle.sides[1], subOf(battle.sides[1])), out, false);
                break;
            }
        }
        Send(p, out);
        return true;
    }
    return false;
}

// Takes the mutex itself, so it must not be called with it held. The notices are collected under
// the lock and sent after it.
void DevGameServer::CheckFriendBattleInvites(LoopbackFramePeer& p) {
    Outbox out;
    {
        std::lock_guard lock(mutex);
        const std::int64_t now = options.clockMilliseconds();
        std::erase_if(friendBattleInvites, [&](const FriendBattleInvite& invite) {
            // The limit itself counts as expired: with a limit of 10000, an invitation sent at
            // 5000 stays at 14999 and goes at 15000.
            if (now - invite.sentAt < script.friendBattleAnswerMilliseconds) return false;
            ++stats.friendBattleTimeouts;
            for (const LoopbackFramePeer::ConnectionId c : {invite.inviter, invite.invitee}) {
                // Either player may have left meanwhile; the one still connected is told all the
                // same.
                if (loginSubIds.contains(c) && !p.Transport().IsClosed(c))
                    out.Add(c, loginSubIds.at(c), BattleOutcome(devgame::TIMEOUT));
            }
            return true;
        });
    }
    Send(p, out);
}

}  // namespace tavor::test
