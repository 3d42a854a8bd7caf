// The development server's rooms and user matchmaking.
#include "Multi.pb.h"
#include "Single.pb.h"
#include "base.pb.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

namespace wire = com::velgrin::skarn::common::protocol;
using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::Is;

}  // namespace

bool DevGameServer::HandleRoom(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<wire::CreateRoomReq>(frame)) {
        const auto request = BodyOf<wire::CreateRoomReq>(frame);
        wire::CreateRoomRes res;
        if (!request) {
            res.set_result_code(wire::CREATE_ROOM_FAIL_CONTENT);
        } else {
            std::lock_guard lock(mutex);
            ++stats.roomsCreated;
            res.set_room_id(request->room_type() + "-" + std::to_string(nextRoom++));
        }
        if (request && request->room_type() == "single") {
            *res.add_payload() = LoopbackFramePeer::PayloadFor(devgame::StageReadyRes());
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
            res.set_created(true);
            res.set_room_id(request->room_id());
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<wire::MatchUserStartReq>(frame)) {
        const auto request = BodyOf<wire::MatchUserStartReq>(frame);
        wire::MatchUserStartRes res;
        {
            std::lock_guard lock(mutex);
            if (!request) {
                res.set_result_code(wire::MATCH_USER_START_FAIL_CONTENT);
            } else if (matchmaking.contains(id)) {
                res.set_result_code(wire::MATCH_USER_START_FAIL_ALREADY_JOINED_ROOM);
            } else {
                ++stats.matchStarts;
                matchmaking[id] = Matchmaking{request->room_type(), options.clockMilliseconds()};
            }
        }
        p.Reply(id, frame, res);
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

void DevGameServer::CheckMatchmaking(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id,
                                     const std::string& subId) {
    std::optional<wire::MatchUserDone> done;
    bool timedOut = false;
    {
        std::lock_guard lock(mutex);
        const auto it = matchmaking.find(id);
        if (it == matchmaking.end()) return;
        const std::int64_t waited = options.clockMilliseconds() - it->second.startedAt;
        if (script.matchAfterMilliseconds && waited >= *script.matchAfterMilliseconds) {
            done.emplace();
            done->set_created(true);
            done->set_room_id(it->second.roomType + "-" + std::to_string(nextRoom++));
            ++stats.matches;
        } else if (waited >= script.matchTimeoutMilliseconds) {
            timedOut = true;
            ++stats.matchTimeouts;
        } else {
            return;
        }
        matchmaking.erase(it);
    }
    if (done) {
        p.Push(id, *done, GameServiceId, subId);
    } else if (timedOut) {
        p.Push(id, wire::MatchUserTimeout(), GameServiceId, subId);
    }
}

}  // namespace tavor::test
