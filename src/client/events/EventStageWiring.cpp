/*
 * Carries a played event stage from its start to the event-stage popup through static fields of
 * the event context. Readying a stage stores a copy of the registry's context, and from then on
 * the "played" queries read that copy instead of the live one. The result hooks open the popup on
 * the same context, wait for it in a task and replay the next stage as a task of the popup.
 * Clearing the copy sends the queries back to the registry.
 */
#include "client/events/EventStageWiring.h"

#include <memory>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/root/Global.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "events/stage/PopupEventEventStage.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "session/events/PuxEventManager.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using Ctx = PuxEventEventStageContext;

// Game seconds the reopened popup may take to show.
constexpr double kOpenLimitSeconds = 10.0;

// The pointer belongs to the registry. Callers here read it at once or copy what it points to, and
// none keeps it.
const Ctx* RegistryContext() {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    return registry ? registry->GetEventContext<Ctx>() : nullptr;
}

// The played context, else the registry's.
const Ctx* PlayedContext() {
    // The copy wins even when the registry has moved on, so a result is judged by the round that
    // was played.
    if (Ctx::LastPlayedContext) return Ctx::LastPlayedContext.get();
    return RegistryContext();
}

// Calls `onOpen` once, with true when the popup is found active and false when the stack is gone
// or the limit is reached. The popup is looked for before the clock is read, so one that shows
// just as the limit passes still counts. Started at 100.0, the wait gives up on the first frame at
// or after 110.0.
engine::Task WaitOpen(std::function<void(bool)> onOpen) {
    const double until = engine::Engine::Instance().time().time() + kOpenLimitSeconds;
    for (;;) {
        const PopupManager* stack = PopupManager::Inst();
        if (stack && stack->GetActivePopup<PopupEventEventStage>()) break;
        if (!stack || engine::Engine::Instance().time().time() >= until) {
            engine::Debug::LogWarning("stage: the event-stage popup did not open");
            if (onOpen) onOpen(false);
            co_return;
        }
        co_await engine::NextFrame();
    }
    if (onOpen) onOpen(true);
}

// The replay runs as the popup's own task, so it ends with the popup (a
// scene change closes it); the caller waits for its end.
engine::Task WaitForTheReplay(engine::Ref<PopupEventEventStage> popup) {
    PopupEventEventStage* shown = popup.Get();
    if (!shown) co_return;
    const engine::TaskHandle replay = shown->StartTask(shown->ProcessShowNextStage());
    while (popup.Get() && engine::Engine::Instance().tasks().IsRunning(replay)) co_await engine::NextFrame();
}

std::optional<std::int32_t> RoundOf(const Ctx* context) {
    if (!context) return std::nullopt;
    const Ctx::RoundInfo* round = context->CurrentRoundInfo();
    return round ? round->Round : 0;
}

}  // namespace

std::optional<std::int32_t> PlayedEventRound() { return RoundOf(PlayedContext()); }

// An empty optional never equals 1, so a missing context gives false, as does round 0.
bool PlayedEventRoundIsOne() { return PlayedEventRound() == 1; }

std::optional<std::int32_t> RegistryEventRound() { return RoundOf(RegistryContext()); }

// The result points into the registry's own round data, so use it at once and do not store it.
const proto::Stage* RegistryEventRoundStage(const std::string& mapId) {
    const Ctx* context = RegistryContext();
    const Ctx::RoundInfo* round = context ? context->CurrentRoundInfo() : nullptr;
    if (!round) return nullptr;
    const auto found = round->StageMap.find(mapId);
    return found == round->StageMap.end() ? nullptr : &found->second;
}

void RememberEventStagePlayed(const std::string& stageId) {
    const Global* root = Global::GetInstance();
    const std::shared_ptr<const MapInfo> map = root ? root->Master().GetMapInfo(stageId) : nullptr;
    // An unknown or ordinary stage leaves an earlier copy in place.
    if (!map || !map->IsEventStage()) return;
    const Ctx* current = RegistryContext();
    // An event stage without a registry context drops the earlier copy, so an old round is not
    // taken for this one.
    Ctx::LastPlayedContext = current ? std::make_shared<Ctx>(*current) : nullptr;
}

// The hooks capture nothing and look up the popup stack and contexts at each call, so they hold no
// pointer that could go stale.
void SetEventStageResultHooks(PuxsGameResultServices& handling) {
    handling.setRoundClearBadgeReward = [](const std::vector<proto::UserBadgeData>& badges) {
        Ctx::RoundClearBadgeReward = badges;
    };
    // None means that the context, its current round or the stage's entry in that round is
    // missing, which differs from false for a stage not yet cleared.
    handling.eventRoundStageCleared = [](const std::string& mapId) -> std::optional<bool> {
        const Ctx* context = PlayedContext();
        const Ctx::RoundInfo* round = context ? context->CurrentRoundInfo() : nullptr;
        if (!round) return std::nullopt;
        const auto found = round->StageMap.find(mapId);
        if (found == round->StageMap.end()) return std::nullopt;
        return found->second.clear();
    };
    handling.eventStageInfo = []() -> std::optional<std::pair<std::int32_t, std::int32_t>> {
        const Ctx* context = PlayedContext();
        if (!context) return std::nullopt;
        const Ctx::RoundInfo* round = context->CurrentRoundInfo();
        return std::pair(context->EventId, round ? round->Round : 0);
    };
    handling.openEventStagePopup = [](PuxsGameField& field, std::function<void(bool)> onOpen) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) {
            if (onOpen) onOpen(false);
            return;
        }
        // With the event-stage popup already active, closing the stage-ready popup is enough and
        // no second one is opened.
        if (stack->GetActivePopup<PopupEventEventStage>()) {
            stack->Close<PopupStageReady>(POPUP_RESULT_ID::EXIT);
        } else {
            const Ctx* context = PlayedContext();
            PopupEventEventStage::Args args;
            // The popup gets its own copy, so clearing the played context later does not take it
            // away.
            args.Context = context ? std::make_shared<const Ctx>(*context) : nullptr;
            args.GameField = &field;
            stack->Open<PopupEventEventStage>(std::move(args));
        }
        // Both branches wait here. The task belongs to the engine's runner and not to the popup,
        // so it can also report a popup that never showed.
        engine::Engine::Instance().tasks().Start(WaitOpen(std::move(onOpen)));
    };
    handling.closeAllPopupsButEventStage = [] {
        if (PopupManager* stack = PopupManager::Inst()) stack->CloseAllButThis<PopupEventEventStage>();
    };
    handling.processShowNextStage = []() -> engine::Task {
        const PopupManager* stack = PopupManager::Inst();
        PopupEventEventStage* popup = stack ? stack->GetActivePopup<PopupEventEventStage>() : nullptr;
        if (!popup) return {};
        return WaitForTheReplay(engine::Ref<PopupEventEventStage>(popup));
    };
    handling.setEventGoToNextStage = [](bool next) { Ctx::IsGoToNextStage = next; };
    handling.clearLastPlayedEventContext = [] { Ctx::LastPlayedContext.reset(); };
}

void SetEventStageResultDoors(PuxsPanelResultDoors& doors, const std::unique_ptr<PuxsGameResultHandling>* handling,
                              engine::Ref<PuxsGameField> field) {
    // Captures the address of the owning pointer, so each call reaches the handling that exists at
    // that moment, even one made after the doors were set. That owning pointer must outlive the
    // doors.
    doors.openEventStagePopup = [handling, field](bool next) {
        PuxsGameField* f = field.Get();
        if (f && handling && *handling) (*handling)->OpenEventStagePopup(*f, next);
    };
    doors.isEventRoundOne = PlayedEventRoundIsOne;
}

}  // namespace tavor
