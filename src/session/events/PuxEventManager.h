#pragma once
// The registry of the timed events the game server runs, and of the player's
// progress in them, kept from the server's pushes:
// - `OnGoingEventSig`, each time the whole list: an event new to the client
//   is made from its type with its details; one held already takes only the
//   new start, end and close times (its details are read once); one the list
//   no longer names is dropped with its progress, and so is one whose type
//   the client does not know. Progress held back for a listed event is
//   applied. When the list added an event-stage event the event-stage
//   progress is asked for (`GetEventStageProgressReq`), when it added any
//   other event every event's progress (`EventProgressReq`, event 0), both
//   one way;
// - `EventProgressSig`: each entry rebuilds its event's progress record; an
//   entry for an event not held yet is held back until a list brings it, one
//   for an event-stage event is left out (its progress comes alone);
// - `GetEventStageProgressSig`: rebuilds the progress of the event-stage
//   event it names, else of the first event-stage event held (whose id it
//   takes); with none it is held back under its id;
// - the daily reset of the counts (`EventDailyLimitResetMessage` on the bus)
//   asks for every event's progress again.
// Each change publishes `EventListChangedMessage`. Events and records are
// kept by event id, so every lookup of "the first" is the lowest id.
//
// Listening runs from each login to the logout: `StartListen` (which ends an
// earlier listening first) before the login request goes out, so that the
// pushes answering the login are heard.
//
// Threading and re-entrancy: main thread only; pushes arrive from the
// request API's pump, bus messages inside their publication. Handlers of
// `EventListChangedMessage` run inside the push's handling. The request API
// given to `StartListen` must outlive the listening (`EndListen`, also run
// by the destructor).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Event.pb.h"
#include "app/BusMessages.h"
#include "app/PubSubSystem.h"
#include "app/root/GameServerRequests.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/PuxEvent.h"
#include "proto/rules/ServerClockText.h"
#include "session/events/PuxEventContext.h"

namespace tavor {

class PuxEventManager final : public HookOwner {
public:
    static constexpr const char* EventStageType = "EventStage";

    struct Services {
        // The server clock (UTC now); none before it is set. Required: the
        // login bonus counts its next stamp from it.
        std::function<std::optional<ServerTime>()> serverClock;

        void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("serverClock", serverClock); }
    };

    explicit PuxEventManager(Services services);
    ~PuxEventManager();
    PuxEventManager(const PuxEventManager&) = delete;
    PuxEventManager& operator=(const PuxEventManager&) = delete;

    // The registry alive now (the latest made), or null; screens reach the
    // events through it.
    static PuxEventManager* GetInstance();

    std::string HookOwnerName() const override { return "PuxEventManager"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void StartListen(GameServerRequests& server);
    void EndListen();
    bool IsListening() const { return _server != nullptr; }

    void OnReceiveEventList(const proto::OnGoingEventSig& sig);
    void OnReceiveEventProgress(const proto::EventProgressSig& sig);
    void OnReceiveEventStageProgress(const proto::GetEventStageProgressSig& sig);
    void OnEventDailyLimitResetMessage(const EventDailyLimitResetMessage& message);

    // The lowest single-player stage main index from which the lobby shows
    // events (the last list's).
    std::int32_t MinOpenStage() const { return _minOpenStage; }

    const std::map<std::int32_t, std::unique_ptr<PuxEvent>>& Events() const { return _events; }
    PuxEvent* GetEvent(std::int32_t eventId) const;
    // The first event of class T, or null.
    template <class T>
    T* GetEvent() const {
        for (const auto& [id, event] : _events) {
            if (auto* typed = dynamic_cast<T*>(event.get())) return typed;
        }
        return nullptr;
    }

    // The progress record of a held event; null when none came yet.
    PuxEventContext* GetContext(std::int32_t eventId) const;
    // The record of a held event, made empty when none came yet; null for an
    // event not held.
    PuxEventContext* ContextOf(std::int32_t eventId);
    // The first record of exactly class T whose event is held, or null.
    template <class T>
    T* GetEventContext() const {
        for (const auto& [id, context] : _contexts) {
            const PuxEventContext& record = *context;
            if (typeid(record) == typeid(T) && _events.contains(id)) return static_cast<T*>(context.get());
        }
        return nullptr;
    }

    // The league box's reset discount applies: a record of its context class
    // is held, the clock is known, and the record's event is that discount
    // and open at `now`.
    bool IsSaleLeagueBoxCooltime(std::optional<ServerTime> now) const;

    // Progress waiting for its event (tests and diagnostics).
    std::size_t HeldBack() const { return _heldProgress.size() + _heldStageProgress.size(); }

private:
    // Applies what is held back for a newly listed event.
    void ApplyHeldBack(const PuxEvent& event);
    void Send(const google::protobuf::Message& message);

    Services _services;
    std::map<std::int32_t, std::unique_ptr<PuxEvent>> _events;
    std::map<std::int32_t, std::unique_ptr<PuxEventContext>> _contexts;
    std::map<std::int32_t, proto::EventProgressInfo> _heldProgress;
    std::map<std::int32_t, proto::EventStageProgressStateInfo> _heldStageProgress;
    std::int32_t _minOpenStage = 0;
    GameServerRequests* _server = nullptr;
    std::vector<GameServerRequests::SubscriptionId> _subscriptions;
    std::optional<PubSubSystem::HandlerKey> _dailyReset;
};

}  // namespace tavor
