// The development server's timed events: the running events pushed after a
// login, and the progress pushes that answer the client's one-way asks.
#include <optional>
#include <vector>

#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::Is;

}  // namespace

void DevGameServer::PushRunningEvents(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id,
                                      const std::string& subId) {
    std::optional<std::vector<devgame::EventInfo>> events;
    {
        std::lock_guard lock(mutex);
        events = script.runningEvents;
        if (events) ++stats.eventListPushes;
    }
    if (!events) return;
    devgame::OnGoingEventSig sig;
    for (const devgame::EventInfo& event : *events) *sig.add_eventinfos() = event;
    p.Push(id, sig, GameServiceId, subId);
}

bool DevGameServer::HandleEvents(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::EventProgressReq>(frame)) {
        devgame::EventProgressSig sig;
        {
            std::lock_guard lock(mutex);
            ++stats.eventProgressRequests;
            for (const devgame::EventProgressInfo& info : script.eventProgress) *sig.add_eventinfos() = info;
        }
        p.Push(id, sig, GameServiceId, frame.SubId());
        return true;
    }
    if (Is<devgame::GetEventStageProgressReq>(frame)) {
        std::optional<devgame::GetEventStageProgressSig> sig;
        {
            std::lock_guard lock(mutex);
            ++stats.eventStageProgressRequests;
            if (script.eventStageProgress) {
                sig.emplace();
                *sig->mutable_eventstageprogressstateinfo() = *script.eventStageProgress;
            }
        }
        if (sig) p.Push(id, *sig, GameServiceId, frame.SubId());
        return true;
    }
    return false;
}

}  // namespace tavor::test
