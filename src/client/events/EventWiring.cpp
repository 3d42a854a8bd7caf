/*
 * Creates the timed-event registry for the login and answers other screens' questions about its
 * events. Each query fetches the registry again and reads a missing registry or event as false,
 * null or none. Bus listeners are keyed by an address, which is how the change log and each
 * watcher remove exactly their own. The registry reaches the player data through callbacks that
 * look it up at each call.
 */
#include "client/events/EventWiring.h"

#include <cstdint>
#include <memory>
#include <string>
#include <optional>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "app/PubSubSystem.h"
#include "client/RootParts.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "popups/stage/results/ResultPopupServices.h"
#include "session/events/PuxEventManager.h"

namespace tavor {

namespace {

using root_parts::MyInfo;
using root_parts::ServerNow;

// The continue popup's view of the registry's continue discount event,
// looked up again at every call so that no event pointer is kept.
class ContinueDiscountDoor final : public IContinueDiscountEvent {
public:
    // The key of the one discount row that the door hands out.
    static constexpr std::int32_t ContinueItemId = 11010;

    static PuxEventContinueDiscount* Find() {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        return registry != nullptr
                   ? registry->GetEventOfContext<PuxEventContinueDiscount, PuxEventContinueDiscountContext>()
                   : nullptr;
    }
    bool OnInit() const override {
        const PuxEventContinueDiscount* event = Find();
        return event != nullptr && event->OnInit();
    }
    // Returns a copy, so the caller's row does not depend on the table, which SetDiscountData can
    // refill.
    std::optional<proto::InReadyGameItemBaseData> ContinueRow() const override {
        const PuxEventContinueDiscount* event = Find();
        const proto::InReadyGameItemBaseData* row =
            event != nullptr ? event->DiscountItemDic().FindByItemId(ContinueItemId) : nullptr;
        if (row == nullptr) return std::nullopt;
        return *row;
    }
    void SetDiscountData(const std::map<std::int32_t, proto::InReadyGameItemBaseData>& rows) override {
        if (PuxEventContinueDiscount* event = Find()) {
            // The map becomes a list of id and row pairs in ascending id order. Without an event
            // the rows are dropped.
            event->DiscountItemDic().SetDiscountData(std::vector<DiscountTable::Entry>(rows.begin(), rows.end()));
        }
    }
};

// The owner of the log's bus listener, and the counts of its last line.
const int kChangeLog = 0;
// No real count reaches SIZE_MAX, so the first counts are logged even when both are 0.
std::pair<std::size_t, std::size_t> lastCounts{SIZE_MAX, SIZE_MAX};

// One line per change of the registry, and one more whenever the number of
// events running or open differs from the last line's.
void LogEventChange() {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    if (registry == nullptr) return;
    engine::Debug::Log("events: " + std::to_string(registry->Events().size()) + " listed, " +
                       std::to_string(registry->VisibleContexts()) + " with progress");
    const std::optional<ServerTime> now = ServerNow();
    if (!now) return;  // nothing runs or is open before the clock is known
    std::pair<std::size_t, std::size_t> counts{0, 0};
    for (const auto& event : registry->Events()) {
        // The two tests are counted independently: three events of which two can be joined and one
        // is open give 2 and 1.
        if (event->CanParticipates(now)) ++counts.first;
        if (event->IsOpen(now)) ++counts.second;
    }
    // An unchanged pair ends here, so such a change leaves just the "listed" line.
    if (counts == lastCounts) return;
    lastCounts = counts;
    engine::Debug::Log("events: " + std::to_string(counts.first) + " running, " + std::to_string(counts.second) +
                       " open");
}

}  // namespace

IContinueDiscountEvent* OpenContinueDiscountEvent() { return OpenContinueDiscountEvent(ServerNow()); }

IContinueDiscountEvent* OpenContinueDiscountEvent(std::optional<ServerTime> now) {
    // The door is static and holds no event, so the returned pointer stays valid after the event
    // ends. Its methods then answer from whatever the registry holds at that time.
    static ContinueDiscountDoor door;
    const PuxEventContinueDiscount* event = ContinueDiscountDoor::Find();
    if (event == nullptr || !event->CanParticipates(now) || !event->IsOpen(now)) return nullptr;
    return &door;
}

bool CanFreeContinueNow() {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    const auto* context = registry != nullptr ? registry->GetEventContext<PuxEventFreeContinueContext>() : nullptr;
    return context != nullptr && context->CanFreeContinue(ServerNow());
}

engine::Subscription WatchEventList(std::function<void()> onChange) {
    // The integer's value is unused; its address names the listener. The subscription's callback
    // shares ownership, so the address cannot be reused by another watcher before the listener is
    // removed.
    auto key = std::make_shared<int>(0);
    PubSubSystem::AddListener<EventListChangedMessage>(
        key.get(), [onChange = std::move(onChange)](const EventListChangedMessage&) {
            if (onChange) onChange();
        });
    return engine::Subscription([key] { PubSubSystem::RemoveAllListeners(key.get()); });
}

// Asks for the event itself and not for its context, so a held context is not looked for here.
bool IsQuestionBoxEventOpen() {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    const PuxEventQuestionBox* event = registry != nullptr ? registry->GetEvent<PuxEventQuestionBox>() : nullptr;
    return event != nullptr && event->IsOpen(ServerNow());
}

void StartEventRegistry(ClientLogin& login) {
    PuxEventManager::Services services{.clock = Roles().clock};
    services.tasks = &engine::Engine::Instance().tasks();
    // Player data is looked up on each call because it may be absent: the due time then reads as
    // 0, and the setter below does nothing.
    services.heartDueTime = []() -> std::int64_t {
        const GlobalMyInfo* myInfo = MyInfo();
        return myInfo != nullptr ? myInfo->remainingHeartTime.Value() : 0;
    };
    services.setHeartDueTime = [](std::int64_t due) {
        if (GlobalMyInfo* myInfo = MyInfo()) myInfo->remainingHeartTime.SetValue(due);
    };
    login.events = std::make_unique<PuxEventManager>(std::move(services));
    // The key is the same at every start, so the former listener has to go first; otherwise a
    // second login would log each change twice.
    PubSubSystem::RemoveAllListeners(&kChangeLog);
    // Forgets the former registry's counts, so the new one logs its first counts even if they are
    // equal.
    lastCounts = {SIZE_MAX, SIZE_MAX};
    PubSubSystem::AddListener<EventListChangedMessage>(&kChangeLog,
                                                       [](const EventListChangedMessage&) { LogEventChange(); });
}

std::optional<std::int32_t> OpenHeartIntervalEvent() {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    const Global* root = Global::GetInstance();
    if (registry == nullptr || root == nullptr) return std::nullopt;
    const auto* context = registry->GetEventContext<PuxEventHeartTimeIntervalContext>();
    // The event is reached through its context and then cast. A null context, a null event or
    // another event type all end as null and give none below.
    const auto* event = context != nullptr ? dynamic_cast<const PuxEventHeartTimeInterval*>(context->Event()) : nullptr;
    if (event == nullptr || !event->IsOpen(root->ServerClock())) return std::nullopt;
    return event->heartTimeInterval;
}

}  // namespace tavor
