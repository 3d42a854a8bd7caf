/*
 * Answers a game client's frames over a loopback peer from in-memory players, a script of forced
 * outcomes and the master data. Handle receives each frame, drops it if the connection was
 * refused, counts one-way signals, offers the rest to the script's hook and then to the handlers
 * until one takes it. Authentication ties a connection to an account, and login creates that
 * account's player, so later requests go from connection to account to player. One mutex guards
 * this state; the functions here send their replies and pushes after releasing it.
 */
#include "support/DevGameServer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

#include "base.pb.h"
#include "realtime/wire/RealtimeProtocols.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

namespace wire = com::velgrin::skarn::common::protocol;
using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::FromPayloads;
using frames::Is;

LoopbackPeerOptions PeerOptions(const DevGameServerOptions& options) {
    LoopbackPeerOptions peer;
    peer.port = options.port;
    peer.identity = options.identity;
    return peer;
}

// The default clock: milliseconds since the Unix epoch, UTC.
std::int64_t SystemMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The peer's options are read from the options member, since value has been moved from by then;
// options therefore has to be declared before peer.
DevGameServer::DevGameServer(DevGameServerOptions value) : options(std::move(value)), peer(PeerOptions(options)) {
    // Filled in before a frame can arrive, because the handlers call the clock without checking
    // it, and an empty std::function throws.
    if (!options.clockMilliseconds) options.clockMilliseconds = SystemMilliseconds;
    peer.OnFrame([this](LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
        Handle(p, id, frame);
    });
}

// The frame callback captures this, so the peer is stopped before the members it uses are
// destroyed.
DevGameServer::~DevGameServer() { peer.Stop(); }

// Replaces the whole script. Requests read it as they are handled, so a change counts from the
// next read on and does not alter players or held logins already made.
void DevGameServer::SetScript(DevGameServerScript value) {
    std::lock_guard lock(mutex);
    script = value;
}

DevGameServerScript DevGameServer::Script() const {
    std::lock_guard lock(mutex);
    return script;
}

// An empty function brings back the system clock.
void DevGameServer::SetClockMilliseconds(std::function<std::int64_t()> clock) {
    std::lock_guard lock(mutex);
    options.clockMilliseconds = clock ? std::move(clock) : SystemMilliseconds;
}

// Takes the held logins out under the lock and answers them after it, so each is answered once and
// a second call returns 0. The answers were built when the logins came in; a script changed since
// then does not affect them.
int DevGameServer::ReleaseHeldLogins() {
    std::vector<HeldLogin> held;
    {
        std::lock_guard lock(mutex);
        held.swap(heldLogins);
    }
    for (const HeldLogin& login : held) peer.Reply(login.connection, login.request, login.answer);
    return static_cast<int>(held.size());
}

DevGameServerStats DevGameServer::Stats() const {
    std::lock_guard lock(mutex);
    DevGameServerStats out = stats;
    // The player count is filled in on the copy, from the map's size at this moment.
    out.players = static_cast<int>(players.size());
    return out;
}

// Whole seconds in UTC, the milliseconds cut off: 1500 gives 1970-01-01T00:00:01Z.
std::string DevGameServer::ClockText(std::int64_t milliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A new player's characters: the starter doctor and two assistants, owned
// at rank 1 in the normal costume and equipped in the same slots of both
// modes.
void DevGameServer::GiveStarterCharacters(devgame::OwnedCharactersData& owned) {
    const devgame::CharacterCode starters[] = {devgame::CHARACTER_CODE_DR_01, devgame::CHARACTER_CODE_SUB_01,
                                               devgame::CHARACTER_CODE_SUB_02};
    // The slot number picks the starter and is also its key in each mode's slot map.
    for (int slot = 0; slot < 3; ++slot) {
        devgame::CharacterData* data = owned.add_characterlist();
        data->set_charactercode(starters[slot]);
        data->set_rank(1);
        data->set_charactercostumetype(devgame::COSTUME_TYPE_NONE);
        (*owned.mutable_charactercostumemap())[starters[slot]].add_costumlist(devgame::COSTUME_TYPE_NONE);
        for (const devgame::GameMode mode : {devgame::GAME_MODE_SINGLE, devgame::GAME_MODE_MULTI}) {
            (*(*owned.mutable_equippedcharactermap())[mode].mutable_slotmap())[slot] = starters[slot];
        }
    }
    // Two more doctors to choose from on the buddy screen, in no slot.
    for (const devgame::CharacterCode code : {devgame::CHARACTER_CODE_DR_02, devgame::CHARACTER_CODE_DR_19}) {
        devgame::CharacterData* data = owned.add_characterlist();
        data->set_charactercode(code);
        data->set_rank(1);
        data->set_charactercostumetype(devgame::COSTUME_TYPE_NONE);
        (*owned.mutable_charactercostumemap())[code].add_costumlist(devgame::COSTUME_TYPE_NONE);
    }
}

// Finds the account's player or makes one; the script's new-player settings apply only at that
// first login. Returns a copy, so what the login handler adds for one answer does not stay with
// the player. The caller holds the mutex.
devgame::GameLoginRes DevGameServer::PlayerFor(const std::string& accountId) {
    auto [it, made] = players.try_emplace(accountId);
    if (made) {
        auto& player = it->second;
        player.set_userno(nextUserNo++);
        player.set_nickname("Player" + std::to_string(player.userno()));
        // The review prompt may show (the lobby still asks for its stage).
        player.set_enableappreview(true);
        *player.mutable_propertydata() = newPlayerWallet.value_or(devgame::UserPropertyData());
        auto& hearts = *player.mutable_propertydata()->mutable_heartsdata();
        // Hearts come from the first source that has them: the script, then the wallet set for new
        // players, then the master data's maximum, which is a full row.
        if (script.newPlayerHearts) {
            hearts = *script.newPlayerHearts;
        } else if (!newPlayerWallet || !newPlayerWallet->has_heartsdata()) {
            hearts.set_hearts(options.master.Part(devgame::HEART_DATA).heartbasedata().maxheart());
        }
        GiveStarterCharacters(*player.mutable_ownedcharacters());
        // A new player stands in world 1.
        auto& world = (*player.mutable_progressstate()->mutable_singleprogressstate()->mutable_worldmap())[1];
        world.set_worldindex(1);
        world.set_open(true);
        // The stage-ready popup's item tutorials are behind a new player.
        player.add_tutorialeventidlist(kMoveCountItemTutorial);
        player.add_tutorialeventidlist(kReadyItemTutorial);
        // Lessons listed here count as completed, so they are left out only when the script wants
        // a player who has yet to take them.
        if (!script.newToLessons) {
            for (const std::int32_t lesson : kFirstLessons) player.add_tutorialeventidlist(lesson);
        }
        if (!script.newToVersusLessons) {
            for (const std::int32_t lesson : kVersusLessons) player.add_tutorialeventidlist(lesson);
        }
        if (script.leagueBoxStartKeys) {
            player.mutable_progressstate()->mutable_multiprogressstate()->set_leagueboxkeys(*script.leagueBoxStartKeys);
        }
        for (const auto& badge : script.newPlayerBadges) *player.add_badgedatalist() = badge;
        // Runs last, so the script can change anything set above.
        if (script.editNewPlayer) script.editNewPlayer(player);
    }
    return it->second;
}

// Null when the connection has not authenticated or its account has not logged in. The pointer
// leads into the shared map, so the caller holds the mutex for as long as it uses it.
devgame::GameLoginRes* DevGameServer::PlayerOf(LoopbackFramePeer::ConnectionId id) {
    const auto account = accounts.find(id);
    if (account == accounts.end()) return nullptr;
    const auto player = players.find(account->second);
    return player == players.end() ? nullptr : &player->second;
}

// Gives the wallet to the players there are and to those made later, then pushes it to the
// connections that have logged in. The receivers are listed under the lock and told after it.
void DevGameServer::SetWallets(const devgame::UserPropertyData& wallet) {
    std::vector<std::pair<LoopbackFramePeer::ConnectionId, std::string>> told;
    {
        std::lock_guard lock(mutex);
        newPlayerWallet = wallet;
        for (auto& [account, player] : players) *player.mutable_propertydata() = wallet;
        for (const auto& [id, subId] : loginSubIds) {
            // A login's sub id can outlast its account, which a refused authentication removes, so
            // the account is checked too.
            if (accounts.contains(id)) told.emplace_back(id, subId);
        }
    }
    devgame::SyncPropertySig sig;
    *sig.mutable_propertydata() = wallet;
    for (const auto& [id, subId] : told) peer.Push(id, sig, GameServiceId, subId);
}

// Cuts the authenticated connections and returns how many there were. The players stay, so an
// account that logs in again finds its record.
int DevGameServer::DropConnections() {
    std::vector<LoopbackFramePeer::ConnectionId> cut;
    Outbox out;
    {
        std::lock_guard lock(mutex);
        for (const auto& [id, account] : accounts) cut.push_back(id);
        // The players' matches end by give-up (or hold them for their
        // return); the opponent is told first.
        for (const auto id : cut) DropFromVersus(id, out);
        accounts.clear();
        loginSubIds.clear();
        stats.drops += static_cast<int>(cut.size());
    }
    // Goes out before the cuts, so that the match messages gathered above are sent first.
    Send(peer, out);
    for (const auto id : cut) peer.Cut(id);
    return static_cast<int>(cut.size());
}

// Takes messages that get no reply; true tells Handle that the frame is done with. An opt-out
// whose body cannot be read is still counted but leaves the last one known in place.
bool DevGameServer::CountSignal(const Frame& frame) {
    if (Is<devgame::SetOptOutMsg>(frame)) {
        const auto message = BodyOf<devgame::SetOptOutMsg>(frame);
        std::lock_guard lock(mutex);
        ++stats.optOutMessages;
        if (message) stats.lastOptOut = *message;
        return true;
    }
    if (!Is<devgame::UserLocationSigC>(frame)) return false;
    std::lock_guard lock(mutex);
    ++stats.userLocations;
    return true;
}

// Drops and counts frames from a refused connection. Authentication passes, or the client could
// not try again; a connection that has not tried yet is not in the set and passes as well.
bool DevGameServer::GateRefused(LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<wire::AuthenticationReq>(frame)) return false;
    std::lock_guard lock(mutex);
    if (!refusedConnections.contains(id)) return false;
    ++stats.framesAfterRefusal;
    return true;
}

void DevGameServer::HandleAuthentication(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id,
                                         const Frame& frame) {
    const auto request = BodyOf<wire::AuthenticationReq>(frame);
    const auto token = request ? FromPayloads<devgame::SessionAuthenticateReq>(request->payload()) : std::nullopt;
    wire::AuthenticationRes res;
    devgame::SessionAuthenticateRes verdict;
    {
        std::lock_guard lock(mutex);
        ++stats.authentications;
        // Counted, then cut without a verdict; the accounts and the gate stay as they were.
        if (script.cutAtAuthentication) {
            p.Transport().Cut(id);
            return;
        }
        // Needs a readable request with the session password, a readable payload with an id token,
        // and an account id.
        const bool accepted = request && request->password() == options.sessionPassword && token &&
                              !token->idtoken().empty() && !request->account_id().empty();
        res.set_result_code(accepted ? wire::AUTH_SUCCESS : wire::AUTH_FAIL_CONTENT);
        if (script.authResult) res.set_result_code(*script.authResult);
        // The gate follows the verdict sent, so a client is never told it is
        // in while its messages are dropped.
        if (res.result_code() == wire::AUTH_SUCCESS) {
            // A scripted success can open the gate for a request that was not accepted. No account
            // is recorded for it, so a login on a new connection then fails.
            if (accepted) accounts[id] = request->account_id();
            refusedConnections.erase(id);
        } else {
            // Refused, also over a session that was authenticated before.
            accounts.erase(id);
            refusedConnections.insert(id);
            ++stats.refusedAuthentications;
        }
        // The payload's error comes from the script and is independent of the result code above.
        verdict.set_error(script.authError);
    }
    (*res.mutable_service_ids())["game"] = GameServiceId;
    *res.add_payload() = LoopbackFramePeer::PayloadFor(verdict);
    p.Reply(id, frame, res);
}

void DevGameServer::Handle(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (GateRefused(id, frame)) return;
    if (CountSignal(frame)) return;
    // Copied under the lock and called without it, so the hook can use the server's own locking
    // methods. If it returns true, it has dealt with the frame and no handler sees it.
    decltype(script.answerFirst) answerFirst;
    {
        std::lock_guard lock(mutex);
        answerFirst = script.answerFirst;
    }
    if (answerFirst && answerFirst(p, id, frame)) return;
    // These run for each frame that gets this far, ahead of the handlers.
    CheckMatchmaking(p, id, frame.SubId());
    CheckVersus(p, id);
    CheckFriendBattleInvites(p);
    // Each handler returns true once it has taken the frame, which ends the search. Frames that no
    // handler and no branch below takes get no reply.
    if (HandleVersus(p, id, frame)) return;
    if (HandleRoom(p, id, frame)) return;
    if (HandleSinglePlay(p, id, frame)) return;
    if (HandleShop(p, id, frame)) return;
    if (HandleEvents(p, id, frame)) return;
    if (HandleBonusStage(p, id, frame)) return;
    if (HandleWorldMap(p, id, frame)) return;
    if (HandleWorldList(p, id, frame)) return;
    if (HandleLeagueAdjustment(p, id, frame)) return;
    if (HandlePlayItems(p, id, frame)) return;
    if (HandleMail(p, id, frame)) return;
    if (HandleScout(p, id, frame)) return;
    if (HandleMissions(p, id, frame)) return;
    if (HandleRichEvent(p, id, frame)) return;
    if (HandleLeagueBox(p, id, frame)) return;
    if (HandleRank(p, id, frame)) return;
    if (HandleFriends(p, id, frame)) return;
    if (HandleScoutRates(p, id, frame)) return;
    if (HandleFriendBattle(p, id, frame)) return;
    if (HandleAccount(p, id, frame)) return;
    if (Is<wire::AuthenticationReq>(frame)) {
        HandleAuthentication(p, id, frame);
        return;
    }
    if (Is<wire::LoginReq>(frame)) {
        wire::LoginRes res;
        res.set_service_id(GameServiceId);
        const auto request = BodyOf<wire::LoginReq>(frame);
        const auto facts = request ? FromPayloads<devgame::GameLoginReq>(request->payload()) : std::nullopt;
        bool loggedIn = false;
        bool held = false;
        Outbox out;
        {
            std::lock_guard lock(mutex);
            ++stats.logins;
            // A login whose payload cannot be read is still counted and answered; only the
            // recorded facts keep their earlier values.
            if (facts) {
                stats.lastLoginDeviceId = facts->deviceid();
                stats.lastLoginDeviceLanguage = facts->devicelanguage();
                stats.lastLoginRequest = *facts;
            }
            const auto account = accounts.find(id);
            // Login needs an earlier authentication on the same connection.
            if (account == accounts.end()) {
                res.set_result_code(wire::LOGIN_FAIL_CONTENT);
            } else {
                // A copy of the stored player: the error, game mode, tutorials and question box
                // set below belong to this answer alone.
                auto login = PlayerFor(account->second);
                login.set_error(script.loginError);
                // A player held in a versus match takes it up again.
                if (script.loginError == devgame::NONE && RejoinVersus(p, id, frame.SubId(), account->second, out)) {
                    login.set_gamemode(devgame::GAME_MODE_MULTI);
                }
                // Remembered for later pushes, such as the wallet from SetWallets, which go to the
                // sub id of the login.
                loginSubIds[id] = frame.SubId();
                for (const std::int32_t event : script.loginTutorials) login.add_tutorialeventidlist(event);
                if (script.questionBoxStage) {
                    // The question box as the stage-event refresh names it.
                    auto& single = *login.mutable_progressstate()->mutable_singleprogressstate();
                    single.mutable_questionboxstage()->set_mapid(*script.questionBoxStage);
                    // An end time on the server's clock: at 1000000 ms with 60000 ms scripted, the
                    // box ends at 1060000.
                    single.set_questionboxendtime(options.clockMilliseconds() + script.questionBoxMilliseconds);
                }
                // Comes after the other changes and before the player is packed into the reply, so
                // the script has the last word on it.
                if (script.editLogin) script.editLogin(login);
                if (script.loginResult) res.set_result_code(*script.loginResult);
                *res.add_payload() = LoopbackFramePeer::PayloadFor(login);
                loggedIn = script.loginError == devgame::NONE;
            }
            held = script.holdLogins;
            // Keeps the finished answer with its request for ReleaseHeldLogins.
            if (held) heldLogins.push_back(HeldLogin{id, frame, res});
        }
        if (held) {
            Send(p, out);
            return;
        }
        // The login's own reply goes first, so the client has it before match messages, events and
        // offers arrive.
        p.Reply(id, frame, res);
        Send(p, out);
        if (loggedIn) {
            PushRunningEvents(p, id, frame.SubId());
            PushLoginSpecialOffers(p, id, frame.SubId());
        }
        return;
    }
    if (Is<devgame::MasterDataReq>(frame)) {
        HandleMasterData(p, id, frame);
        return;
    }
    if (Is<devgame::ServerClockReq>(frame)) {
        devgame::ServerClockRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.clockRequests;
            if (script.clockError != devgame::NONE) {
                res.set_error(script.clockError);
            } else {
                res.set_clock(ClockText(options.clockMilliseconds()));
            }
        }
        p.Reply(id, frame, res);
        return;
    }
    if (Is<wire::Ping>(frame)) {
        {
            std::lock_guard lock(mutex);
            ++stats.pings;
        }
        p.Reply(id, frame, wire::Pong());
        return;
    }
    if (Is<wire::LogoutReq>(frame)) {
        p.Reply(id, frame, wire::LogoutRes());
        return;
    }
    if (Is<wire::LeaveRoomReq>(frame)) {
        wire::LeaveRoomRes res;
        Outbox out;
        {
            std::lock_guard lock(mutex);
            // Counts down by one for each refusal: with 2, the next two requests fail and the
            // third leaves the room.
            if (script.refuseLeaves > 0) {
                // The room stays, as a server that could not let the player go.
                --script.refuseLeaves;
                ++stats.leavesRefused;
                res.set_result_code(wire::LEAVE_ROOM_FAIL_CONTENT);
            } else {
                ++stats.roomsLeft;
                // Leaving ends the player's part in a versus match and forgets the account's
                // single-play room, results and continues; the player record is kept.
                LeaveVersus(id, out);
                if (const auto account = accounts.find(id); account != accounts.end()) {
                    singleRooms.erase(account->second);
                    singleResults.erase(account->second);
                    singleContinues.erase(account->second);
                }
            }
        }
        p.Reply(id, frame, res);
        Send(p, out);
        return;
    }
    if (Is<devgame::ContentRewardReceivedStatusReq>(frame)) {
        const auto request = BodyOf<devgame::ContentRewardReceivedStatusReq>(frame);
        devgame::ContentRewardReceivedStatusRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.contentRewardRequests;
            // Records -1 when the request cannot be read.
            stats.lastContentRewardIdx = request ? request->rewardidx() : -1;
            res.set_error(script.contentRewardError);
            res.set_rewardedcount(script.contentRewardedCount);
            res.set_maxrewardlimit(script.contentRewardLimit);
        }
        if (request) res.set_rewardidx(request->rewardidx());
        p.Reply(id, frame, res);
        return;
    }
    // The download's reward claimed: granted to the mailbox, so the reply
    // carries the wallet as it stands.
    if (Is<devgame::ReceiveContentRewardReq>(frame)) {
        const auto request = BodyOf<devgame::ReceiveContentRewardReq>(frame);
        devgame::ReceiveContentRewardRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.contentRewardsReceived;
            if (const auto account = accounts.find(id); account != accounts.end())
                *res.mutable_propertydata() = players[account->second].propertydata();
        }
        if (request) res.set_rewardidx(request->rewardidx());
        p.Reply(id, frame, res);
        return;
    }
    if (Is<devgame::NotificationBadgeReq>(frame)) {
        const auto request = BodyOf<devgame::NotificationBadgeReq>(frame);
        devgame::NotificationBadgeRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.badgeRequests;
            const std::vector<int> types =
                request ? std::vector<int>(request->notificationtype().begin(), request->notificationtype().end())
                        : std::vector<int>{};
            // Answers each type asked for, in the order given. A type the script does not name
            // gets a count of 0 and no dot; a scripted 3 gives a dot and the count 3.
            for (const int type : types) {
                const auto scripted = script.badgeCounts.find(type);
                const std::int32_t count = scripted == script.badgeCounts.end() ? 0 : scripted->second;
                auto* entry = res.add_notificationbadgelist();
                entry->set_notificationtype(static_cast<devgame::NotificationType>(type));
                entry->set_notificationbadgetype(count > 0 ? devgame::NOTIFICATION_BADGE_TYPE_DOT
                                                           : devgame::NOTIFICATION_BADGE_TYPE_NONE);
                entry->set_count(count);
            }
        }
        p.Reply(id, frame, res);
        return;
    }
    if (Is<devgame::StartMultiTutorialReq>(frame)) {
        const auto request = BodyOf<devgame::StartMultiTutorialReq>(frame);
        devgame::StartMultiTutorialRes res;
        {
            std::lock_guard lock(mutex);
            const std::string mapId = request ? request->mapid() : std::string();
            // Recorded before the outcome is known, so refused requests are listed too.
            stats.practiceMapRequests.push_back(mapId);
            const auto maps = options.master.Part(devgame::MAP_DATA).mapbasedata();
            const auto map = maps.find(mapId);
            // A scripted error wins over the lookup; otherwise a map missing from the master data
            // is refused.
            if (script.practiceMapError) {
                res.set_error(*script.practiceMapError);
            } else if (map == maps.end()) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else {
                res.set_mapdata(map->second.mapdata());
            }
        }
        p.Reply(id, frame, res);
        return;
    }
    if (Is<devgame::CompleteTutorialReq>(frame)) {
        const auto request = BodyOf<devgame::CompleteTutorialReq>(frame);
        {
            std::lock_guard lock(mutex);
            devgame::GameLoginRes* player = PlayerOf(id);
            ++stats.tutorialCompletionRequests;
            if (request) {
                // Counts each event as it was sent, repeats included, and even without a player.
                // An event sent twice adds 2 here but is listed once with the player below.
                for (const std::int32_t event : request->tutorialeventidlist()) ++stats.tutorialCompletions[event];
            }
            if (request && player != nullptr) {
                for (const std::int32_t event : request->tutorialeventidlist()) {
                    const auto& listed = player->tutorialeventidlist();
                    // The login answer lists each completed tutorial once.
                    if (std::find(listed.begin(), listed.end(), event) == listed.end()) {
                        player->add_tutorialeventidlist(event);
                    }
                }
            }
        }
        p.Reply(id, frame, devgame::CompleteTutorialRes());
        return;
    }
}

// The map part cut into parts that each fit a frame's body with room for
// the envelope; maps in key order, at least one per part.
std::vector<devgame::MasterDataRes> DevGameServer::SplitMapPart(const devgame::MasterDataRes& maps) {
    constexpr std::size_t kPartBytes = 48 * 1024;
    // Protobuf maps have no fixed order, so the keys are sorted to make the parts the same each
    // time. The pointers lead into maps, which has to outlive them.
    std::map<std::string, const devgame::MapBaseData*> ordered;
    for (const auto& [key, map] : maps.mapbasedata()) ordered.emplace(key, &map);
    std::vector<devgame::MasterDataRes> parts;
    devgame::MasterDataRes current;
    current.set_datacode(maps.datacode());
    std::size_t bytes = 0;
    for (const auto& [key, map] : ordered) {
        // An estimate of what the entry takes up: the serialized map, its key and 16 bytes on top.
        const std::size_t size = map->ByteSizeLong() + key.size() + 16;
        // Starts a new part when this map would not fit. With entries of 20000 bytes, two make
        // 40000 and a third would pass 49152, so it opens the next part. A map larger than the
        // limit gets a part of its own, since an empty part is not closed.
        if (bytes > 0 && bytes + size > kPartBytes) {
            parts.push_back(std::move(current));
            current = devgame::MasterDataRes();
            current.set_datacode(maps.datacode());
            bytes = 0;
        }
        (*current.mutable_mapbasedata())[key] = *map;
        bytes += size;
    }
    // Also runs when there are no maps, so the caller has at least one part to send.
    parts.push_back(std::move(current));
    return parts;
}

void DevGameServer::HandleMasterData(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    const auto request = BodyOf<devgame::MasterDataReq>(frame);
    DevGameServerScript now;
    {
        std::lock_guard lock(mutex);
        ++stats.masterRequests;
        // Copies the script whole, so the parts are built and sent without holding the lock.
        now = script;
    }
    // The request is counted but gets no answer if it cannot be read or the script turns answers
    // off.
    if (!request || !now.answerMasterData) return;
    const int code = request->datacode();
    devgame::MasterDataRes end;
    end.set_datacode(devgame::DATA_CODE_MAX);
    // A sequence number of 0 marks a request that expects no reply, so its data is pushed. With
    // another number, the map data takes the path below as one reply.
    if (code == devgame::MAP_DATA && frame.Seq() == 0) {
        // One way: the map part and the end marker come as pushes; the maps
        // in as many parts as one frame's body needs (the client merges
        // them row by row).
        const devgame::MasterDataRes maps =
            now.stageTableLeftOutOfChapter
                ? WithoutStageTableOfChapter(options.master.Part(devgame::MAP_DATA), *now.stageTableLeftOutOfChapter)
                : options.master.Part(devgame::MAP_DATA);
        for (const auto& part : SplitMapPart(maps)) {
            p.Push(id, part, GameServiceId, frame.SubId());
        }
        // Without this marker the client gets the maps but no sign that they are complete.
        if (now.sendMapEnd) p.Push(id, end, GameServiceId, frame.SubId());
        return;
    }
    // Codes from the end marker's upward name no part and are answered with the marker itself.
    if (code >= devgame::DATA_CODE_MAX) {
        p.Reply(id, frame, end);
    } else {
        p.Reply(id, frame, options.master.Part(code));
    }
}

}  // namespace tavor::test
