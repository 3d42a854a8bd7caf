// The development server's rooms and user matchmaking.
#include <algorithm>
#include <cstdint>
#include <span>

#include "Multi.pb.h"
#include "Single.pb.h"
#include "base.pb.h"
#include "rules/map/MapInfoParser.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

namespace wire = com::velgrin::skarn::common::protocol;
using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::FromPayloads;
using frames::Is;

}  // namespace

namespace {

// The stage's map with the time and pill items sent counted in its limits,
// as a game server gives it: the client takes the items in force off the
// limits and counts them back in while it shows each item. Map bytes that
// do not read are kept as they are.
std::string WithItemsInLimits(const std::string& bytes, const devgame::StageReadyReq& ready,
                              const devgame::MasterDataRes& itemPart) {
    const auto& rows = itemPart.inreadygameitembasedata();
    std::int32_t seconds = 0;
    std::int32_t pills = 0;
    // An item listed twice counts twice: with a time item worth 10, a limit of 60 seconds becomes
    // 80. Items missing from the table are skipped, and other item codes leave the limits alone.
    for (const auto& item : ready.useitemdata()) {
        const auto row = rows.find(item.itemcode());
        if (row == rows.end()) continue;
        if (item.itemcode() == devgame::ITEM_CODE_TIMEPLUS) seconds += row->second.itemvalue();
        if (item.itemcode() == devgame::ITEM_CODE_MOVECOUNT) pills += row->second.itemvalue();
    }
    // With nothing to add, the stored bytes go out untouched, without being parsed and written
    // again.
    if (seconds == 0 && pills == 0) return bytes;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes.size()));
    if (!map) return bytes;
    map->rule.gameTimeLimit += seconds;
    map->rule.pillMoveLimitCount += pills;
    const auto written = MapInfoParser::WriteMapToBytes(*map);
    return std::string(written.begin(), written.end());
}

}  // namespace

// Answers a request for a single play room. A refusal of the request itself goes in the result
// code, while a stage error travels inside the StageReadyRes payload. On success the answer is
// kept per account, and HandleSinglePlay and ResultFor work from that copy later.
bool DevGameServer::HandleSingleRoom(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame,
                                     const wire::CreateRoomReq& request) {
    const auto ready = FromPayloads<devgame::StageReadyReq>(request.payload());
    wire::CreateRoomRes res;
    {
        std::lock_guard lock(mutex);
        ++stats.roomsCreated;
        const auto account = accounts.find(id);
        devgame::GameLoginRes* player = PlayerOf(id);
        // Noted before any check, so a test sees the chosen stage even when the room is refused or
        // left unanswered.
        if (ready) stats.lastSelectStage = ready->selectstage();
        // Returning true without a reply marks the frame as handled and leaves the client waiting,
        // as the script asks.
        if (!script.answerSingleRooms) return true;
        if (!ready || player == nullptr || account == accounts.end()) {
            res.set_result_code(wire::CREATE_ROOM_FAIL_CONTENT);
            ++stats.singleRoomsRefused;
        } else if (singleRooms.contains(account->second)) {
            // An account holds one single room at a time. The stored room stays as it was, and the
            // second request gets no payload.
            res.set_result_code(wire::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM);
            ++stats.singleRoomsRefused;
        } else {
            devgame::StageReadyRes answer;
            // This local must outlive maps and map below, which point into it.
            const devgame::MasterDataRes mapPart = options.master.Part(devgame::MAP_DATA);
            const auto& maps = mapPart.mapbasedata();
            const auto map = maps.find(ready->selectstage());
            if (map == maps.end() || script.singleRoomError != devgame::NONE) {
                // A missing stage takes precedence over the scripted error. Either way no room is
                // stored, so the account's next request is not refused as already joined.
                answer.set_error(map == maps.end() ? devgame::STAGE_NOT_FOUND : script.singleRoomError);
                ++stats.singleRoomsRefused;
            } else {
                // Scripted map data goes out exactly as given, without the item limits. Otherwise
                // the items chosen in the request are counted into the stage's own map.
                answer.set_mapdata(script.singleMapData ? *script.singleMapData
                                                        : WithItemsInLimits(map->second.mapdata(), *ready,
                                                                            options.master.Part(devgame::ITEM_DATA)));
                CountBonusStagePlay(account->second, ready->selectstage());
                *answer.mutable_propertydata() = player->propertydata();
                for (const auto& item : ready->useitemdata()) *answer.add_itemuselist() = item;
                answer.set_numplayed(1);
                // Stored once every field is set, because SingleStageResReq sends this copy again
                // as it stands and ResultFor reads the map from it to score the play.
                singleRooms[account->second] = answer;
                singleContinues[account->second] = 0;
                ++stats.singleRooms;
            }
            res.set_room_id("single-" + std::to_string(nextRoom++));
            *res.add_payload() = LoopbackFramePeer::PayloadFor(answer);
        }
    }
    // The reply goes out after the block has released the mutex, so the lock is not held while
    // sending.
    p.Reply(id, frame, res);
    return true;
}

// Handles the messages of a running single play. The first three branches take the lock in a block
// of their own, and send after leaving it. The remaining signals share one lock further down, as
// they send nothing. Returns false for a frame that is none of these.
bool DevGameServer::HandleSinglePlay(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::SingleStageResReq>(frame)) {
        devgame::StageReadyRes res;
        {
            std::lock_guard lock(mutex);
            const auto account = accounts.find(id);
            // An unknown account and an account without a room both end up as singleRooms.end(),
            // so one test covers the two cases.
            const auto room = account == accounts.end() ? singleRooms.end() : singleRooms.find(account->second);
            if (room == singleRooms.end()) {
                res.set_error(devgame::STAGE_NOT_FOUND);
            } else {
                res = room->second;
            }
            ++stats.storedStageAnswers;
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::GameReadyMsg>(frame)) {
        std::string subId;
        {
            std::lock_guard lock(mutex);
            ++stats.gameReadyMessages;
            const auto account = accounts.find(id);
            // Without a stored room the ready message is counted and taken, but no start is
            // pushed.
            if (account == accounts.end() || !singleRooms.contains(account->second)) return true;
            const auto login = loginSubIds.find(id);
            // Pushes go to the sub id kept from the login. The frame's own sub id is used when
            // none is kept for this connection.
            subId = login != loginSubIds.end() ? login->second : frame.SubId();
            ++stats.gameStartPushes;
        }
        p.Push(id, devgame::GameStartMsg(), GameServiceId, subId);
        return true;
    }
    if (Is<devgame::GameEndSig>(frame)) {
        std::string subId;
        devgame::GameResult result;
        std::optional<devgame::GetEventStageProgressSig> stageProgress;
        {
            std::lock_guard lock(mutex);
            ++stats.gameEndSignals;
            const auto sig = BodyOf<devgame::GameEndSig>(frame);
            const auto account = accounts.find(id);
            if (!sig || account == accounts.end() || !singleRooms.contains(account->second)) return true;
            const auto login = loginSubIds.find(id);
            subId = login != loginSubIds.end() ? login->second : frame.SubId();
            // ResultFor changes the player's wallet and progress, so it has to run while the mutex
            // is held.
            result = ResultFor(account->second, *sig);
            ++stats.gameResults;
            // The erase comes first in the condition, so the account's entry is used up even when
            // the script has no progress to send. One entry therefore brings at most one progress
            // push.
            if (eventStagePushes.erase(account->second) && script.eventStageProgress) {
                stageProgress.emplace();
                *stageProgress->mutable_eventstageprogressstateinfo() = *script.eventStageProgress;
            }
        }
        // The result is pushed ahead of the event stage progress that belongs to it.
        p.Push(id, result, GameServiceId, subId);
        if (stageProgress) p.Push(id, *stageProgress, GameServiceId, subId);
        return true;
    }
    std::lock_guard lock(mutex);
    if (Is<devgame::GamePillSig>(frame)) {
        ++stats.pillSignals;
        // The play goes on (a continue): its next end gets a new result.
        if (const auto account = accounts.find(id); account != accounts.end()) singleResults.erase(account->second);
    } else if (Is<devgame::GameBreakBlockSig>(frame)) {
        ++stats.breakSignals;
    } else if (Is<devgame::GameSkillSig>(frame)) {
        ++stats.skillSignals;
    } else if (Is<devgame::GamePause>(frame)) {
        ++stats.pauseSignals;
        // A resume is a GamePause with ispause unset, and it counts in both numbers: one pause and
        // one resume give pauseSignals 2 and resumeSignals 1. A body that does not read counts as
        // a pause alone.
        if (const auto pause = BodyOf<devgame::GamePause>(frame); pause && !pause->ispause()) ++stats.resumeSignals;
    } else {
        return false;
    }
    return true;
}

std::vector<devgame::RewardData> DevGameServerScript::DefaultHiddenStageRewards() {
    devgame::RewardData mushrooms;
    mushrooms.set_itemtype(devgame::ITEM_TYPE_GAME_ITEM);
    mushrooms.set_itemid(devgame::ITEM_CODE_MUSHROOM);
    mushrooms.set_quantity(2);
    return {mushrooms};
}

// Adds the world's badge to both the player and the result. A badge already held is left out of
// both, so a hidden stage and the world's last stage can each call this and the player gets the
// badge once.
void DevGameServer::GrantWorldBadge(devgame::GameLoginRes& player, std::int32_t worldIndex,
                                    devgame::GameResult& result) {
    const auto world = static_cast<devgame::BadgeType>(devgame::BADGE_TYPE_WORLD_START + worldIndex);
    // Both ends of the range are excluded, so worldIndex 0 gives no badge and world 1 gets the
    // first value after BADGE_TYPE_WORLD_START.
    if (world <= devgame::BADGE_TYPE_WORLD_START || world >= devgame::BADGE_TYPE_WORLD_END) return;
    const auto& held = player.badgedatalist();
    if (std::any_of(held.begin(), held.end(), [world](const devgame::UserBadgeData& b) { return b.badgetype() == world; }))
        return;
    devgame::UserBadgeData badge;
    // The order continues the player's list: with two badges held, the new one gets 3. It must be
    // read before the badge is added.
    badge.set_order(player.badgedatalist_size() + 1);
    badge.set_badgetype(world);
    badge.set_isnew(true);
    *result.add_gainbadgedata() = badge;
    *player.add_badgedatalist() = badge;
}

// True when no readable normal stage of the same world has a higher main index. With stages 1 to
// 20 in a world, 20 gives true and 19 gives false. Hidden and event stages neither qualify nor
// count against another stage. This may parse every map in the table, so ResultFor asks after a
// first clear only.
bool DevGameServer::IsLastStageOfWorld(const MapInfo& map) const {
    if (map.mapType != devgame::GAME_MAP_TYPE_STAGE) return false;
    const devgame::MasterDataRes maps = options.master.Part(devgame::MAP_DATA);
    for (const auto& [key, row] : maps.mapbasedata()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.mapdata().data());
        const auto other = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(bytes, row.mapdata().size()));
        if (other && other->mapType == devgame::GAME_MAP_TYPE_STAGE && other->worldIndex == map.worldIndex &&
            other->mainIndex > map.mainIndex) {
            return false;
        }
    }
    return true;
}

// Pays out a hidden stage's first clear. It adds to what the player holds each time it runs, so
// the caller must make sure the clear is a first one.
void DevGameServer::GrantHiddenStageClear(devgame::GameLoginRes& player, const MapInfo& map,
                                          devgame::GameResult& result) {
    GrantWorldBadge(player, map.worldIndex, result);
    auto& items = *player.mutable_gameitemdatamap();
    for (const devgame::RewardData& reward : script.hiddenStageRewards) {
        *result.add_rewardlist() = reward;
        // Every reward is listed in the result, but those of other item types do not reach the
        // item map.
        if (reward.itemtype() != devgame::ITEM_TYPE_GAME_ITEM) continue;
        // An item not held yet is created here with quantity 0, so the sum below works for both
        // cases: 0 and 2 make 2, 3 and 2 make 5.
        devgame::ItemData& held = items[reward.itemid()];
        held.set_itemid(static_cast<devgame::ItemCode>(reward.itemid()));
        held.set_itemtype(devgame::ITEM_TYPE_GAME_ITEM);
        held.set_quantity(held.quantity() + reward.quantity());
    }
    auto& worlds = *player.mutable_progressstate()->mutable_singleprogressstate()->mutable_worldmap();
    // Looked up with find, so a world missing from the player's progress is not created just to
    // carry the two flags.
    if (auto it = worlds.find(map.worldIndex); it != worlds.end()) {
        it->second.set_hiddenstageclear(true);
        it->second.set_hiddenstagereward(true);
    }
}

// Works out the end of a play and applies it to the stored player. The caller holds the mutex and
// has checked that the account has a room, since the lookup of singleRooms below would otherwise
// create an empty one. Keeping the result is what stops a resent signal from paying coins twice; a
// GamePillSig drops it.
devgame::GameResult DevGameServer::ResultFor(const std::string& accountId, const devgame::GameEndSig& sig) {
    // Every resend of the play's end gets the answer its first one got.
    const auto known = singleResults.find(accountId);
    if (known != singleResults.end()) return known->second;
    devgame::GameResult result;
    devgame::GameLoginRes& player = players[accountId];
    if (script.singleResultError != devgame::NONE) {
        result.set_error(script.singleResultError);
        // The error is kept like any other result, so resends get it too, even if the script
        // changes meanwhile. Wallet and progress stay untouched.
        singleResults[accountId] = result;
        return result;
    }
    const devgame::StageReadyRes& room = singleRooms[accountId];
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(room.mapdata().data());
    // The map comes from the room's stored answer, not the master data, so a scripted map is
    // scored by its own goals. If it does not read, the play earns nothing and the result still
    // carries the balances.
    const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(bytes, room.mapdata().size()));
    result.set_gameendtype(sig.gameendtype());
    auto& wallet = *player.mutable_propertydata();
    auto& progress = *player.mutable_progressstate()->mutable_singleprogressstate();
    if (map && sig.gameendtype() == devgame::GAME_END_TYPE_CLEAR) {
        std::int32_t stars = 0;
        // Each goal reached gives a star, and an equal score counts: goals of 1000, 2000 and 3000
        // with a score of 2000 give 2. The cap below holds for maps listing more goals.
        for (const std::int32_t goal : map->rule.goalScore) stars += sig.totalscore() >= goal ? 1 : 0;
        stars = std::min(stars, 3);
        result.set_star(stars);
        bool firstClear = false;
        if (map->mapType == devgame::GAME_MAP_TYPE_EVENT_WORLD) {
            // The event world keeps its own progress, not the map's.
            firstClear = RecordRichEventClear(accountId, *map, stars, player, result);
        } else if (map->mapType == devgame::GAME_MAP_TYPE_EVENT_STAGE) {
            firstClear = RecordEventStageClear(accountId, *map, stars, player, result);
        } else {
            const std::string id = map->GetMapID();
            devgame::Stage& record = (*progress.mutable_stagemap())[id];
            // Must be read before set_clear below, or no clear would count as the first.
            firstClear = !record.clear();
            record.set_mapid(id);
            record.set_maptype(map->mapType);
            record.set_mainindex(map->mainIndex);
            record.set_subindex(map->subIndex);
            record.set_worldindex(map->worldIndex);
            record.set_chapterindex(map->chapterIndex);
            record.set_chapternumber(map->chapterNumber);
            // Adds just the improvement, so it has to run before the record's stars are
            // overwritten. Going from 2 stars to 3 adds 1; a replay with 1 star after 3 adds 0 and
            // the record keeps 3.
            progress.set_totalstars(progress.totalstars() + std::max(0, stars - record.star()));
            record.set_star(std::max(record.star(), stars));
            record.set_clear(true);
            // The last cleared stage moves forward only, so replaying an earlier stage does not
            // pull it back. The copy is taken after the record is completely filled in.
            if (map->mapType == devgame::GAME_MAP_TYPE_STAGE &&
                (!progress.has_lastclearedstage() || progress.lastclearedstage().mainindex() < map->mainIndex))
                *progress.mutable_lastclearedstage() = record;
        }
        result.set_usergainedmoneybonusbrick(sig.gainbonusbrickcoin());
        result.set_usergainedmoneyfirstbonus(firstClear ? script.firstClearCoins : 0);
        // Brick coins are paid on repeat clears too, the first bonus once. With 100 coins, 5 from
        // bricks and a bonus of 50, the first clear leaves 155.
        wallet.set_coins(wallet.coins() + result.usergainedmoneybonusbrick() + result.usergainedmoneyfirstbonus());
        result.set_getexp(script.clearExp);
        if (firstClear && map->mapType == devgame::GAME_MAP_TYPE_HIDDEN_STAGE) GrantHiddenStageClear(player, *map, result);
        // The world's last stage hands out the world's badge (once, as the hidden stage does).
        if (firstClear && IsLastStageOfWorld(*map)) {
            GrantWorldBadge(player, map->worldIndex, result);
            OpenNextWorld(player, *map, result);
        }
    }
    if (progress.has_lastclearedstage()) *result.mutable_lastclearedstage() = progress.lastclearedstage();
    // The balances are filled in after the clear has been paid, so they include its coins. Plays
    // that were not cleared report them as well.
    result.set_usertotalmoney(wallet.coins());
    result.set_totaldiamonds(wallet.diamonds());
    result.set_freediamonds(wallet.freediamonds());
    result.set_hearts(wallet.heartsdata().hearts());
    result.set_remainingtime(wallet.heartsdata().remainingtime());
    result.set_unlimitedremainingtime(wallet.heartsdata().unlimitedtime());
    singleResults[accountId] = result;
    return result;
}

// Takes room creation, named rooms and matchmaking requests. Returns false for any other frame, so
// the caller can tell it was not handled.
bool DevGameServer::HandleRoom(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<wire::CreateRoomReq>(frame)) {
        const auto request = BodyOf<wire::CreateRoomReq>(frame);
        // HandleSingleRoom takes the mutex and counts the room itself, so this call is made with
        // no lock held.
        if (request && request->room_type() == "single") return HandleSingleRoom(p, id, frame, *request);
        wire::CreateRoomRes res;
        if (!request) {
            res.set_result_code(wire::CREATE_ROOM_FAIL_CONTENT);
        } else {
            std::lock_guard lock(mutex);
            ++stats.roomsCreated;
            // Single rooms, other rooms and matches draw on the same counter, so a number is not
            // reused across types: after "multi-7" a single room gets "single-8".
            res.set_room_id(request->room_type() + "-" + std::to_string(nextRoom++));
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<wire::NamedRoomReq>(frame)) {
        const auto request = BodyOf<wire::NamedRoomReq>(frame);
        wire::NamedRoomRes res;
        if (!request || request->room_id().empty()) {
            res.set_result_code(wire::NAMED_ROOM_FAIL_CONTENT);
        } else {
            std::lock_guard lock(mutex);
            ++stats.namedRooms;
            // The room takes the requested name as its id. Nothing is stored about it, so the same
            // name asked for again is answered as created again.
            res.set_created(true);
            res.set_room_id(request->room_id());
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<wire::MatchUserStartReq>(frame)) {
        const auto request = BodyOf<wire::MatchUserStartReq>(frame);
        wire::MatchUserStartRes res;
        Outbox out;
        {
            std::lock_guard lock(mutex);
            if (!request) {
                res.set_result_code(wire::MATCH_USER_START_FAIL_CONTENT);
            } else if (matchmaking.contains(id)) {
                // Waiting is tracked per connection. A second start leaves the first entry and its
                // start time in place, so the wait is not restarted.
                res.set_result_code(wire::MATCH_USER_START_FAIL_ALREADY_JOINED_ROOM);
            } else {
                ++stats.matchStarts;
                // A new matchmaking leaves the player's last match.
                LeaveVersus(id, out);
                matchmaking[id] = Matchmaking{request->room_type(), options.clockMilliseconds(), frame.SubId()};
            }
        }
        // Messages from leaving the old match go out before the reply, and pairing comes after it,
        // so the client has its answer before hearing of a new match.
        Send(p, out);
        p.Reply(id, frame, res);
        // The outbox is used again for the pairing; without clearing it, the leave messages would
        // be sent a second time.
        out.items.clear();
        {
            std::lock_guard lock(mutex);
            PairVersus(id, frame.SubId(), out);
        }
        Send(p, out);
        // Called with the mutex released, as CheckMatchmaking locks it itself. A script that
        // matches after 0 milliseconds therefore matches during this very request.
        CheckMatchmaking(p, id, frame.SubId());
        return true;
    }
    if (Is<wire::MatchUserCancelReq>(frame)) {
        wire::MatchUserCancelRes res;
        {
            std::lock_guard lock(mutex);
            if (matchmaking.erase(id) == 1) {
                ++stats.matchCancels;
            } else {
                // Matched or timed out already: nothing left to cancel.
                res.set_result_code(wire::MATCH_USER_CANCEL_FAIL_CONTENT);
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    return false;
}

// Settles a waiting player by the time passed at the moment of the call; it sets no timer of its
// own, so a wait ends only when something calls it. The match is tested before the timeout and
// wins when both are due. If the script sets no match time, the timeout alone applies here.
void DevGameServer::CheckMatchmaking(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id,
                                     const std::string& subId) {
    std::optional<wire::MatchUserDone> done;
    bool timedOut = false;
    Outbox out;
    {
        std::lock_guard lock(mutex);
        const auto it = matchmaking.find(id);
        if (it == matchmaking.end()) return;
        const std::int64_t waited = options.clockMilliseconds() - it->second.startedAt;
        if (script.matchAfterMilliseconds && waited >= *script.matchAfterMilliseconds && it->second.roomType == "multi" &&
            PlayerOf(id) != nullptr) {
            // A lone versus player meets the dummy opponent.
            matchmaking.erase(it);
            ++stats.matches;
            // The empty optional stands for having no second player.
            OpenVersus(id, subId, std::nullopt, out);
        } else if (script.matchAfterMilliseconds && waited >= *script.matchAfterMilliseconds) {
            // Reached for room types other than "multi", and for a "multi" connection without a
            // player. These get a plain MatchUserDone with a room id and no versus game.
            done.emplace();
            done->set_created(true);
            done->set_room_id(it->second.roomType + "-" + std::to_string(nextRoom++));
            ++stats.matches;
        } else if (waited >= script.matchTimeoutMilliseconds) {
            timedOut = true;
            ++stats.matchTimeouts;
        } else {
            // Neither time is up, so the entry stays for a later call.
            return;
        }
        if (out.items.empty()) matchmaking.erase(it);
    }
    // Everything is sent after the lock is released. At most one of done and timedOut is set, so a
    // wait does not end with both messages.
    Send(p, out);
    if (done) {
        p.Push(id, *done, GameServiceId, subId);
    } else if (timedOut) {
        p.Push(id, wire::MatchUserTimeout(), GameServiceId, subId);
    }
}

}  // namespace tavor::test
