// The development server's 3D event world: the player's stage progress, the
// records of the event-world stages (map type 6) the player has cleared.
#include "Event.pb.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::Is;

}  // namespace

// Builds the answer from the player's stage records under the lock, because `player` points into
// state the mutex guards, and replies after releasing it. An unreadable request is reported before
// a missing player.
bool DevGameServer::HandleEventWorld(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (!Is<devgame::RichEventStageProgressReq>(frame)) return false;
    const auto request = BodyOf<devgame::RichEventStageProgressReq>(frame);
    devgame::RichEventStageProgressRes res;
    {
        std::lock_guard lock(mutex);
        ++stats.eventWorldProgressRequests;
        const devgame::GameLoginRes* player = PlayerOf(id);
        if (!request) {
            res.set_error(devgame::INVALID_REQUEST_PARAMETER);
        } else if (player == nullptr) {
            res.set_error(devgame::USER_NOT_FOUND);
        } else {
            // A valid request gets exactly one entry, which carries the requested event id. If no
            // event-world stage is on record, its stage map is empty.
            devgame::RichEventStageProgressStateInfo* info = res.add_stageprogressinfo();
            info->set_eventid(request->eventid());
            for (const auto& [mapId, stage] : player->progressstate().singleprogressstate().stagemap()) {
                // The player's stage map holds records by map id for several map types, so the
                // type decides which ones are copied.
                if (stage.maptype() == devgame::GAME_MAP_TYPE_EVENT_WORLD) (*info->mutable_stagemap())[mapId] = stage;
            }
        }
    }
    p.Reply(id, frame, res);
    return true;
}

}  // namespace tavor::test
