#pragma once
// The registry of the timed events the game server runs, and of the
// player's progress in them, kept from the server's pushes:
// - `OnGoingEventSig`, each time the whole list: an event new to the client
//   is made from its type with its details; one held already takes only the
//   new start, end and close times (its details and what consumers stored on
//   it stay); one the list no longer names leaves, and so does one whose
//   type the client does not know. A leaving event's progress is kept but
//   hidden until the id is listed again. Progress parked for a listed event
//   is applied in the same handling. A new event-stage event asks for the
//   event-stage progress (`GetEventStageProgressReq`), a new event of any
//   other type for every event's progress (`EventProgressReq`, event 0),
//   both one way and in that order;
// - `EventProgressSig`: each entry replaces its event's context; an entry
//   for an event not held is parked (the latest per id wins), one for an
//   event-stage event is ignored (its progress comes alone);
// - `GetEventStageProgressSig`: replaces the context of the event-stage
//   event it names, else of the first event-stage event held (whose id it
//   takes); with none it is parked under its id;
// - the daily reset of the counts (`EventDailyLimitResetMessage` on the bus)
//   asks for every event's progress again.
// Each of these publishes `EventListChangedMessage` once; so does the expiry
// timer whenever the nearest end or close instant passes (on the unscaled
// clock; start instants never wake it).
//
// Listening runs from each login to the logout: `StartListen` (which ends an
// earlier listening first) before the login request goes out, so that the
// pushes answering the login are heard. Neither clears the registry.
//
// Threading and re-entrancy: main thread only; pushes arrive from the
// request API's pump, bus messages inside their publication, the timer on
// the task runner. Handlers of `EventListChangedMessage` run inside the
// handling. The request API given to `StartListen` must outlive the
// listening (`EndListen`, also run by the destructor); the task runner must
// outlive this object.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "Event.pb.h"
#include "app/BusMessages.h"
#include "app/PubSubSystem.h"
#include "app/root/GameServerRequests.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/PuxEvent.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Clock.h"
#include "session/events/PuxEventContext.h"

namespace tavor {

class PuxEventManager final : public HookOwner {
public:
    static constexpr const char* EventStageType = "EventStage";

    struct Services {
        // The server clock (UTC now; none before it is synchronised) and the
        // engine's unscaled seconds since start.
        Clock& clock;
        // Runs the expiry timer.
        engine::TaskRunner* tasks = nullptr;
        // The next heart's due time in unscaled seconds, read and set (the
        // heart-interval event pulls it in).
        std::function<std::int64_t()> heartDueTime{};
        std::function<void(std::int64_t)> setHeartDueTime{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("tasks", tasks)
                .Need("heartDueTime", heartDueTime)
                .Need("setHeartDueTime", setHeartDueTime);
        }
    };

    explicit PuxEventManager(Services services);
    ~PuxEventManager();
    PuxEventManager(const PuxEventManager&) = delete;
    PuxEventManager& operator=(const PuxEventManager&) = delete;

    // The registry alive now (the latest made), or null; screens and
    // contexts reach the events through it.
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

    // In the order they were added.
    const std::vector<std::unique_ptr<PuxEvent>>& Events() const { return _eventMap; }
    PuxEvent* GetEvent(std::int32_t eventId) const;
    // The first event added whose class is exactly T, or null; ended events
    // still listed count.
    template <class T>
    T* GetEvent() const {
        for (const auto& event : _eventMap) {
            const PuxEvent& e = *event;
            if (typeid(e) == typeid(T)) return static_cast<T*>(event.get());
        }
        return nullptr;
    }

    // The context of a registered event; null when none came yet.
    PuxEventContext* GetContext(std::int32_t eventId) const;
    // The context of a registered event, made empty when none came yet;
    // null for an event not registered.
    PuxEventContext* ContextOf(std::int32_t eventId);
    // The context of exactly class T with the lowest id whose event is
    // registered, or null (also before any list or progress).
    template <class T>
    T* GetEventContext() const {
        if (!_eventContext) return nullptr;
        for (PuxEventContext* context : *_eventContext) {
            const PuxEventContext& c = *context;
            if (typeid(c) == typeid(T) && GetEvent(c.EventId) != nullptr) return static_cast<T*>(context);
        }
        return nullptr;
    }
    // The event of the context GetEventContext<C>() finds, when it is of
    // class E; null otherwise (the lookup of the discount consumers).
    template <class E, class C>
    E* GetEventOfContext() const {
        const C* context = GetEventContext<C>();
        return context != nullptr ? dynamic_cast<E*>(GetEvent(context->EventId)) : nullptr;
    }
    // Contexts with a registered event.
    std::size_t VisibleContexts() const;

    // The league box's reset discount applies: a context of its class is
    // held, the clock is known, and the context's event is that discount
    // and open at `now`.
    bool IsSaleLeagueBoxCooltime(std::optional<ServerTime> now) const;

    // Parked progress waiting for its event (tests and diagnostics).
    std::size_t HeldBack() const { return _unprocessedContextMap.size(); }
    bool IsTimerRunning() const;

    // What contexts read through the registry.
    std::optional<ServerTime> ServerNow() const;
    double UnscaledNow() const;
    // The next heart is due no later than now plus `interval` seconds.
    void PullHeartDueTime(std::int32_t interval);

private:
    void StoreContext(std::unique_ptr<PuxEventContext> context);
    void RebuildContextList();
    void Send(const google::protobuf::Message& message);
    void RegisterEventListChangedEventMessage();
    engine::Task ProcessRegisterEventListChangedEventMessage();

    Services _services;
    std::vector<std::unique_ptr<PuxEvent>> _eventMap;
    std::map<std::int32_t, std::unique_ptr<PuxEventContext>> _eventContextMap;
    std::optional<std::vector<PuxEventContext*>> _eventContext;
    std::map<std::int32_t, std::string> _unprocessedContextMap;
    std::int32_t _minOpenStage = 0;
    GameServerRequests* _server = nullptr;
    std::vector<GameServerRequests::SubscriptionId> _subscriptions;
    std::optional<PubSubSystem::HandlerKey> _dailyReset;
    engine::TaskHandle _timer;
    // The runner may end first (an engine reset): then nothing is stopped.
    std::weak_ptr<const bool> _tasksAlive;
};

}  // namespace tavor
