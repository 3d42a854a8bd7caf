// The development server's timed events: the running events pushed after a
// login, the progress pushes that answer the client's one-way asks, and the
// daily login-bonus claim.
#include <cctype>
#include <chrono>
#include <string>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "proto/rules/GameRuleConstants.h"

#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::Is;

// The event's MaxStampCount (any letter case, as the client reads it); 0
// when the details do not name one.
std::int32_t MaxStampCount(const std::string& details) {
    const nlohmann::json json = nlohmann::json::parse(details, nullptr, false);
    if (!json.is_object()) return 0;
    for (const auto& [name, value] : json.items()) {
        std::string lower = name;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (lower == "maxstampcount" && value.is_number_integer()) return value.get<std::int32_t>();
    }
    return 0;
}

}  // namespace

devgame::ReceiveDailyLoginBonusEventRes DevGameServer::ReceiveLoginBonus() {
    devgame::ReceiveDailyLoginBonusEventRes res;
    ++stats.loginBonusClaims;
    const devgame::EventInfo* event = nullptr;
    if (script.runningEvents) {
        for (const devgame::EventInfo& info : *script.runningEvents)
            if (info.eventtype() == "LoginBonus") {
                event = &info;
                break;
            }
    }
    if (!event) {
        res.set_error(devgame::EVENT_INVALID_EVENT_ID);
        return res;
    }
    devgame::EventProgressInfo* progress = nullptr;
    for (devgame::EventProgressInfo& info : script.eventProgress)
        if (info.eventid() == event->eventid()) progress = &info;
    if (!progress) {
        progress = &script.eventProgress.emplace_back();
        progress->set_eventid(event->eventid());
    }
    if (progress->progress() >= MaxStampCount(event->details())) {
        res.set_error(devgame::EVENT_DAILY_LOGIN_BONUS_END_OF_STAMP);
        return res;
    }
    std::int32_t remain = 0;
    if (script.loginBonusRemainSeconds) {
        remain = *script.loginBonusRemainSeconds;
    } else {
        const std::int32_t base = options.master.Part(devgame::HEART_DATA).systembasedata().countresetbasetime();
        const UtcTime now{std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds(options.clockMilliseconds()))};
        remain = static_cast<std::int32_t>((NextDailyReset(now, base) - now).count());
    }
    progress->set_progress(progress->progress() + 1);
    progress->set_remaintimetonextinsec(remain);
    ++stats.loginBonusStamps;
    res.set_receivedstampindex(progress->progress());
    res.set_remaintimetonextinsec(remain);
    return res;
}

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
    if (Is<devgame::ReceiveDailyLoginBonusEventReq>(frame)) {
        devgame::ReceiveDailyLoginBonusEventRes res;
        {
            std::lock_guard lock(mutex);
            res = ReceiveLoginBonus();
        }
        p.Reply(id, frame, res);
        return true;
    }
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
