/*
 * Keeps the registered events and their progress contexts in step with the server's pushes. A list
 * push adds, updates and drops events and asks for the progress of new ones; progress pushes then
 * replace contexts, or park as JSON while their event is unknown, until a list brings it.
 * GetContext checks the event list first, so a context whose event was dropped stays stored but
 * hidden. Each push publishes EventListChangedMessage, and a list push also restarts a timer task
 * that publishes it again when an event ends or closes.
 */
#include "session/events/PuxEventManager.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "engine/Debug.h"
#include "proto/rules/PuxEventJsonHelper.h"

namespace tavor {

namespace {

PuxEventManager* current = nullptr;

}  // namespace

PuxEventManager::PuxEventManager(Services services) : _services(std::move(services)) {
    // The token shows whether the task runner still exists; it is checked before each later use of
    // the raw pointer.
    if (_services.tasks != nullptr) _tasksAlive = _services.tasks->AliveToken();
    current = this;
}

PuxEventManager::~PuxEventManager() {
    EndListen();
    // The timer task reads this object's members, so it must not outlive them.
    if (_services.tasks != nullptr && !_tasksAlive.expired() && _timer.valid()) _services.tasks->Stop(_timer);
    // A registry built later has already taken the slot and keeps it when an older one goes.
    if (current == this) current = nullptr;
}

PuxEventManager* PuxEventManager::GetInstance() { return current; }

void PuxEventManager::StartListen(GameServerRequests& server) {
    // Starting twice must not leave two sets of handlers. The server is held by raw pointer and
    // has to stay alive until EndListen.
    EndListen();
    _server = &server;
    _subscriptions.push_back(server.Subscribe<proto::OnGoingEventSig>(
        [this](const proto::OnGoingEventSig& sig) { OnReceiveEventList(sig); }));
    _subscriptions.push_back(server.Subscribe<proto::EventProgressSig>(
        [this](const proto::EventProgressSig& sig) { OnReceiveEventProgress(sig); }));
    _subscriptions.push_back(server.Subscribe<proto::GetEventStageProgressSig>(
        [this](const proto::GetEventStageProgressSig& sig) { OnReceiveEventStageProgress(sig); }));
    _dailyReset = PubSubSystem::AddListener<EventDailyLimitResetMessage>(
        this, [this](const EventDailyLimitResetMessage& message) { OnEventDailyLimitResetMessage(message); });
}

void PuxEventManager::EndListen() {
    if (_server != nullptr) {
        for (const auto id : _subscriptions) _server->Unsubscribe(id);
    }
    _subscriptions.clear();
    _server = nullptr;
    if (_dailyReset) PubSubSystem::RemoveListener<EventDailyLimitResetMessage>(*_dailyReset);
    _dailyReset.reset();
}

// Without a server the message is dropped, not queued for a later StartListen.
void PuxEventManager::Send(const google::protobuf::Message& message) {
    if (_server != nullptr) _server->Send(message);
}

std::optional<ServerTime> PuxEventManager::ServerNow() const {
    return _services.clock.ServerNow();
}

double PuxEventManager::UnscaledNow() const { return _services.clock.UnscaledSeconds(); }

// Only ever moves the due time forward: at 100.7 s with interval 30 the candidate is 130, which
// replaces a due time of 200 but leaves 120 alone.
void PuxEventManager::PullHeartDueTime(std::int32_t interval) {
    if (!_services.heartDueTime || !_services.setHeartDueTime) return;
    const auto now = static_cast<std::int64_t>(UnscaledNow());  // whole seconds, fraction dropped
    const std::int64_t sooner = now + interval;
    if (sooner < _services.heartDueTime()) _services.setHeartDueTime(sooner);
}

PuxEvent* PuxEventManager::GetEvent(std::int32_t eventId) const {
    for (const auto& event : _eventMap) {
        if (event->EventId == eventId) return event.get();
    }
    return nullptr;
}

PuxEventContext* PuxEventManager::GetContext(std::int32_t eventId) const {
    if (GetEvent(eventId) == nullptr) return nullptr;
    const auto context = _eventContextMap.find(eventId);
    return context == _eventContextMap.end() ? nullptr : context->second.get();
}

// An event without progress yet gets a context holding just its id, so callers need not wait for a
// push. The next progress push replaces that object, so the pointer should not be kept across
// pushes.
PuxEventContext* PuxEventManager::ContextOf(std::int32_t eventId) {
    const PuxEvent* event = GetEvent(eventId);
    if (event == nullptr) return nullptr;
    if (PuxEventContext* held = GetContext(eventId)) return held;
    StoreContext(PuxEventContext::CreateDummy(*event));
    RebuildContextList();
    return GetContext(eventId);
}

std::size_t PuxEventManager::VisibleContexts() const {
    return static_cast<std::size_t>(std::count_if(_eventContextMap.begin(), _eventContextMap.end(),
                                                  [this](const auto& e) { return GetEvent(e.first) != nullptr; }));
}

bool PuxEventManager::IsSaleLeagueBoxCooltime(std::optional<ServerTime> now) const {
    const auto* context = GetEventContext<PuxEventLeagueBoxInitCoolTimeDiscountContext>();
    if (context == nullptr || !now) return false;
    const auto* sale = dynamic_cast<const PuxEventLeagueBoxInitCoolTimeDiscount*>(GetEvent(context->EventId));
    return sale != nullptr && sale->IsOpen(now);
}

// Replacing destroys the context held before, while _eventContext still points at it; every caller
// must run RebuildContextList afterwards. A null context leaves the held one in place.
void PuxEventManager::StoreContext(std::unique_ptr<PuxEventContext> context) {
    if (!context) return;
    const std::int32_t id = context->EventId;
    _eventContextMap[id] = std::move(context);
}

void PuxEventManager::RebuildContextList() {
    std::vector<PuxEventContext*> list;
    for (const auto& [id, context] : _eventContextMap) list.push_back(context.get());
    // The map is ordered by id already.
    _eventContext = std::move(list);
}

// ---- The list ----

void PuxEventManager::OnReceiveEventList(const proto::OnGoingEventSig& sig) {
    _minOpenStage = sig.minopenstagemainindex();
    // With 1 and 2 registered and a list of 2 and 3, this ends as 1 true, 2 false: 1 is erased,
    // and 3, having no entry, stays.
    std::map<std::int32_t, bool> unlisted;  // registered before: still unlisted
    for (const auto& event : _eventMap) unlisted[event->EventId] = true;

    bool stageAdded = false;
    bool otherAdded = false;
    for (const proto::EventInfo& info : sig.eventinfos()) {
        Result<ParsedEvent> parsed = PuxEvent::Parse(info);
        // One unreadable entry does not stop the rest of the list; its id is not marked as listed.
        if (!parsed) {
            engine::Debug::LogWarning("events: " + parsed.Error().text + " left out");
            continue;
        }
        std::unique_ptr<PuxEvent> event = std::move(parsed).Value().event;
        const std::int32_t id = event->EventId;
        if (auto before = unlisted.find(id); before != unlisted.end()) before->second = false;
        PuxEvent* registered = GetEvent(id);
        if (registered != nullptr) {
            // The details and what consumers stored on the event stay.
            registered->ChangeTimeStamps(*event);
        } else {
            (event->EventType == EventStageType ? stageAdded : otherAdded) = true;
            // Taken before the move; the object itself stays where it is, so the pointer still
            // serves the parked progress below.
            registered = event.get();
            _eventMap.push_back(std::move(event));
        }
        // Progress that came before its event can be decoded only now, because the context class
        // follows from the event's type.
        if (auto parked = _unprocessedContextMap.find(id); parked != _unprocessedContextMap.end()) {
            StoreContext(PuxEventContext::Parse(parked->second, registered->EventType));
            _unprocessedContextMap.erase(parked);
        }
    }
    std::erase_if(_eventMap, [&unlisted](const auto& event) {
        const auto before = unlisted.find(event->EventId);
        return before != unlisted.end() && before->second;
    });
    RebuildContextList();
    // Sent only for newly added events, so a repeated list with the same ids causes no further
    // requests.
    if (stageAdded) Send(proto::GetEventStageProgressReq());
    if (otherAdded) Send(proto::EventProgressReq());  // event 0: every event
    PubSubSystem::Publish(EventListChangedMessage());
    RegisterEventListChangedEventMessage();
}

// ---- Progress ----

void PuxEventManager::OnReceiveEventProgress(const proto::EventProgressSig& sig) {
    for (const proto::EventProgressInfo& info : sig.eventinfos()) {
        const PuxEvent* event = GetEvent(info.eventid());
        if (event == nullptr) {
            // A later push for the same unknown id overwrites the parked one, so the newest
            // progress wins.
            _unprocessedContextMap[info.eventid()] = PuxEventJsonHelper::Encode(info);
            continue;
        }
        // Stage events are filled by their own push; storing a context here would replace the one
        // holding their rounds.
        if (event->EventType == EventStageType) continue;
        StoreContext(PuxEventContext::Parse(info, event->EventType));
    }
    RebuildContextList();
    PubSubSystem::Publish(EventListChangedMessage());
}

void PuxEventManager::OnReceiveEventStageProgress(const proto::GetEventStageProgressSig& sig) {
    // A copy, since the id may be rewritten below.
    proto::EventStageProgressStateInfo info = sig.eventstageprogressstateinfo();
    const PuxEvent* event = GetEvent(info.eventid());
    // Stages are an event-stage event's: an id naming any other event is
    // treated as naming none, so that event's own progress stays.
    if (event != nullptr && event->EventType != EventStageType) event = nullptr;
    if (event == nullptr) {
        for (const auto& held : _eventMap) {
            if (held->EventType == EventStageType) {
                event = held.get();
                // The context is stored under the id it decodes, so it must carry the event's: a
                // push with id 0 while stage event 12 is registered is stored under 12.
                info.set_eventid(held->EventId);
                break;
            }
        }
    }
    if (event == nullptr) {
        _unprocessedContextMap[info.eventid()] = PuxEventJsonHelper::Encode(info);
    } else {
        StoreContext(PuxEventContext::Parse(info, event->EventType));
    }
    RebuildContextList();
    PubSubSystem::Publish(EventListChangedMessage());
}

void PuxEventManager::OnEventDailyLimitResetMessage(const EventDailyLimitResetMessage&) {
    Send(proto::EventProgressReq());
}

// ---- The expiry timer ----

bool PuxEventManager::IsTimerRunning() const {
    return _services.tasks != nullptr && !_tasksAlive.expired() && _services.tasks->IsRunning(_timer);
}

void PuxEventManager::RegisterEventListChangedEventMessage() {
    if (_services.tasks == nullptr || _tasksAlive.expired()) return;
    // The running wait was measured against the previous list, so it is dropped and measured anew.
    if (_timer.valid()) _services.tasks->Stop(_timer);
    _timer = _services.tasks->Start(ProcessRegisterEventListChangedEventMessage(), this);
}

engine::Task PuxEventManager::ProcessRegisterEventListChangedEventMessage() {
    for (;;) {
        std::optional<ServerTime> now = ServerNow();
        while (!now) {
            co_await engine::NextFrame();
            now = ServerNow();
        }
        // The nearest end and close instants still ahead; without one the
        // span never elapses.
        constexpr Ticks never = Ticks::max();
        Ticks toEnd = never;
        Ticks toClose = never;
        for (const auto& event : _eventMap) {
            // Strictly later instants only, so one that has just fired is not picked again. With
            // an end in 10 minutes and a close in 30, the first wait is 600 s and the next about
            // 1200 s.
            if (event->OriginalEndTime() > *now) toEnd = std::min(toEnd, event->OriginalEndTime() - *now);
            if (event->OriginalCloseTime() > *now) toClose = std::min(toClose, event->OriginalCloseTime() - *now);
        }
        const double milliseconds = std::chrono::duration<double, std::milli>(std::min(toEnd, toClose)).count();
        co_await engine::WaitForSecondsRealtime(milliseconds * 0.001);
        PubSubSystem::Publish(EventListChangedMessage());
    }
}

}  // namespace tavor
