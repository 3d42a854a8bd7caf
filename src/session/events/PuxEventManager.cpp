#include "session/events/PuxEventManager.h"

#include <set>
#include <string>
#include <utility>

#include "foundation/logging/ErrorReport.h"

namespace tavor {

namespace {

PuxEventManager* current = nullptr;

}  // namespace

PuxEventManager::PuxEventManager(Services services) : _services(std::move(services)) { current = this; }

PuxEventManager::~PuxEventManager() {
    EndListen();
    if (current == this) current = nullptr;
}

PuxEventManager* PuxEventManager::GetInstance() { return current; }

void PuxEventManager::StartListen(GameServerRequests& server) {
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

void PuxEventManager::Send(const google::protobuf::Message& message) {
    if (_server != nullptr) _server->Send(message);
}

PuxEvent* PuxEventManager::GetEvent(std::int32_t eventId) const {
    const auto event = _events.find(eventId);
    return event == _events.end() ? nullptr : event->second.get();
}

PuxEventContext* PuxEventManager::GetContext(std::int32_t eventId) const {
    const auto context = _contexts.find(eventId);
    return context == _contexts.end() ? nullptr : context->second.get();
}

bool PuxEventManager::IsSaleLeagueBoxCooltime(std::optional<ServerTime> now) const {
    const auto* context = GetEventContext<PuxEventLeagueBoxInitCoolTimeDiscountContext>();
    if (context == nullptr || !now) return false;
    const auto* sale = dynamic_cast<const PuxEventLeagueBoxInitCoolTimeDiscount*>(GetEvent(context->EventId));
    return sale != nullptr && sale->IsOpen(now);
}

PuxEventContext* PuxEventManager::ContextOf(std::int32_t eventId) {
    const PuxEvent* event = GetEvent(eventId);
    if (event == nullptr) return nullptr;
    auto& context = _contexts[eventId];
    if (!context) {
        context = PuxEventContext::Make(event->EventType);
        context->EventId = eventId;
    }
    return context.get();
}

// ---- The list ----

void PuxEventManager::OnReceiveEventList(const proto::OnGoingEventSig& sig) {
    _minOpenStage = sig.minopenstagemainindex();
    PuxEvent::ParsedList parsed = PuxEvent::ParseAll(sig);
    for (const ResultError& issue : parsed.issues) ErrorReport::Send(proto::INVALID_PARAMETER, issue.Describe());

    std::map<std::int32_t, std::unique_ptr<PuxEvent>> listed;
    std::vector<const PuxEvent*> added;
    for (auto& event : parsed.events) {
        const std::int32_t id = event->EventId;
        if (listed.contains(id)) continue;  // a second entry of an id: the first counts
        if (auto held = _events.find(id); held != _events.end()) {
            // The details were read when the id was first listed.
            held->second->ChangeTimeStamps(*event);
            listed.emplace(id, std::move(held->second));
        } else {
            added.push_back(event.get());
            listed.emplace(id, std::move(event));
        }
    }
    _events = std::move(listed);
    std::erase_if(_contexts, [this](const auto& entry) { return !_events.contains(entry.first); });

    bool stageAdded = false;
    bool otherAdded = false;
    for (const PuxEvent* event : added) {
        ApplyHeldBack(*event);
        (event->EventType == EventStageType ? stageAdded : otherAdded) = true;
    }
    if (stageAdded) Send(proto::GetEventStageProgressReq());
    if (otherAdded) Send(proto::EventProgressReq());  // event 0: every event
    PubSubSystem::Publish(EventListChangedMessage());
}

void PuxEventManager::ApplyHeldBack(const PuxEvent& event) {
    const std::int32_t id = event.EventId;
    const auto progress = _heldProgress.find(id);
    const auto stages = _heldStageProgress.find(id);
    if (event.EventType == EventStageType) {
        if (stages != _heldStageProgress.end()) ContextOf(id)->Apply(stages->second);
    } else if (progress != _heldProgress.end()) {
        ContextOf(id)->Apply(progress->second, _services.serverClock ? _services.serverClock() : std::nullopt);
    }
    if (progress != _heldProgress.end()) _heldProgress.erase(progress);
    if (stages != _heldStageProgress.end()) _heldStageProgress.erase(stages);
}

// ---- Progress ----

void PuxEventManager::OnReceiveEventProgress(const proto::EventProgressSig& sig) {
    const std::optional<ServerTime> now = _services.serverClock ? _services.serverClock() : std::nullopt;
    for (const proto::EventProgressInfo& info : sig.eventinfos()) {
        const PuxEvent* event = GetEvent(info.eventid());
        if (event == nullptr) {
            _heldProgress[info.eventid()] = info;
            continue;
        }
        if (event->EventType == EventStageType) continue;
        auto context = PuxEventContext::Make(event->EventType);
        context->Apply(info, now);
        _contexts[info.eventid()] = std::move(context);
    }
    PubSubSystem::Publish(EventListChangedMessage());
}

void PuxEventManager::OnReceiveEventStageProgress(const proto::GetEventStageProgressSig& sig) {
    proto::EventStageProgressStateInfo info = sig.eventstageprogressstateinfo();
    const PuxEvent* event = GetEvent(info.eventid());
    // Stages are an event-stage event's: an id naming any other event is
    // treated as naming none, so that event's own progress stays.
    if (event != nullptr && event->EventType != EventStageType) event = nullptr;
    if (event == nullptr) {
        for (const auto& [id, held] : _events) {
            if (held->EventType == EventStageType) {
                event = held.get();
                info.set_eventid(id);
                break;
            }
        }
    }
    if (event == nullptr) {
        _heldStageProgress[info.eventid()] = std::move(info);
    } else {
        auto context = PuxEventContext::Make(event->EventType);
        context->Apply(info);
        _contexts[info.eventid()] = std::move(context);
    }
    PubSubSystem::Publish(EventListChangedMessage());
}

void PuxEventManager::OnEventDailyLimitResetMessage(const EventDailyLimitResetMessage&) {
    Send(proto::EventProgressReq());
}

}  // namespace tavor
