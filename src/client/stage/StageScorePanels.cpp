/*
 * Picks and builds the score panel that fits the map, and supplies the loader for the bonus
 * stage's background overlay. The panel is made first, and its services are completed for its kind
 * and then handed over in one go. The overlay loader is a coroutine that keeps its own copy of the
 * map and remembers the last overlay, so a repeated load replaces it. Whether a play is free or
 * paid is read only when the overlay arrives.
 */
#include "client/stage/StageScorePanels.h"

#include <memory>
#include <utility>

#include "app/root/Global.h"
#include "app/stores/GlobalBonusStage.h"
#include "client/events/EventStageWiring.h"
#include "client/stage/StageReadyViewTemplates.h"
#include "engine/Engine.h"
#include "popups/stage/ready/StageReadyViews.h"
#include "popups/stage/ready/views/PopupStageReady_Bg_Overlay_BonusStage.h"
#include "popups/stage/ready/views/StarPieceSetter.h"
#include "ui/widgets/icons/AssetHelper.h"

namespace tavor {

namespace {

// The event world's score panel shows the stage's star-piece missions in
// rows of its own, filled when the panel starts.
void AddEventWorldStarPieces(engine::GameObject& panel, PuxsGameScoreServices& services) {
    StarPieceSetter* setter = AddStarPieceRows(panel, false);
    // The rows are reached through a reference, so a call after the panel is gone does nothing.
    // The location travels as a plain number and is cast back, so both sides have to use
    // StarPieceSetter's values.
    services.setStarPieces = [ref = engine::Ref<StarPieceSetter>(setter)](const MapInfo& map, std::int32_t location) {
        if (StarPieceSetter* rows = ref.Get()) rows->Set(map, static_cast<StarPieceSetter::Location>(location));
    };
}

// Falls back to the free look when the root is missing, the store is missing or the store is of
// another type.
BonusStageSatus BonusPlayLook() {
    const Global* root = Global::GetInstance();
    const auto* bonus = root ? dynamic_cast<const GlobalBonusStage*>(root->BonusStage()) : nullptr;
    return bonus && bonus->StageInfo().IsPaidPlay ? BonusStageSatus::Paid : BonusStageSatus::Free;
}

// The overlay made last, kept so that a new start replaces it.
struct OverlaySlot {
    engine::Ref<engine::GameObject> made;
};

// The template is copied in the loader's callback: the loaded asset is the
// loader's and need not outlive it.
engine::Task CoLoadBonusStageOverlay(std::shared_ptr<OverlaySlot> slot, std::shared_ptr<const MapInfo> map,
                                     engine::Ref<engine::Transform> parent) {
    // The loader gets a bare pointer to the map. The shared pointer is a coroutine parameter and
    // so lives in the coroutine's frame, which keeps the map alive until the awaited load is over.
    engine::Task load = AssetHelper::LoadStageReadyBGOverlay(map.get(), [slot, parent](engine::GameObject* asset) {
        engine::Transform* under = parent.Get();
        // Comes before the old overlay is destroyed, so a failed load or a parent that has gone
        // leaves the earlier overlay standing.
        if (!asset || !under) return;
        if (engine::GameObject* old = slot->made.Get()) engine::Destroy(old);
        engine::GameObject* made = engine::Instantiate(*asset, under);
        made->SetActive(true);
        slot->made = made;
        auto* overlay = made->GetComponentInChildren<PopupStageReady_Bg_Overlay_Base>(true);
        // A copy without an overlay component still stays on screen and in the slot, so the next
        // load removes it; it just gets no Init and no look.
        if (!overlay) return;
        overlay->Init(true);
        if (auto* bonus = dynamic_cast<PopupStageReady_Bg_Overlay_BonusStage*>(overlay)) bonus->SetUI(BonusPlayLook());
    });
    co_await load;
}

}  // namespace

// The event-stage test comes first and wins for a map that answers yes to both.
ScorePanelKind ScorePanelKindOf(const MapInfo* map) {
    if (map && map->IsEventStage()) return ScorePanelKind::EventStage;
    if (map && map->IsEventWorld()) return ScorePanelKind::EventWorld;
    return ScorePanelKind::Stage;
}

PuxsGameScoreBase* BuildStageScorePanel(const MapInfo* map, engine::Transform* holder, GlobalPlayInfo* playInfo,
                                        Sounds& sounds) {
    const ScorePanelKind kind = ScorePanelKindOf(map);
    engine::GameObject* panel = BuildScorePanel(kind, holder);
    auto* score = panel ? panel->GetComponent<PuxsGameScoreBase>() : nullptr;
    // Covers a panel that wasn't made as well as one without a score widget. No services are set
    // in either case.
    if (!score) return nullptr;
    PuxsGameScoreServices services{.sounds = sounds};
    services.playInfo = playInfo;
    services.currentEventRound = PlayedEventRound;
    // Has to come before SetServices, because the services are moved away there and a door added
    // afterwards would not reach the panel.
    if (kind == ScorePanelKind::EventWorld) AddEventWorldStarPieces(*panel, services);
    score->SetServices(std::move(services));
    return score;
}

std::function<engine::Task(const MapInfo&, engine::Transform*)> BonusStageOverlayLoader() {
    // One slot for each call of this function. Loads started through the returned function, or
    // copies of it, replace each other's overlay, while a loader from a second call keeps its own.
    auto slot = std::make_shared<OverlaySlot>();
    return [slot](const MapInfo& map, engine::Transform* parent) {
        // The map is copied because the caller's reference need not last until the load ends. The
        // parent is held by a reference that is checked on arrival.
        return CoLoadBonusStageOverlay(slot, std::make_shared<const MapInfo>(map), engine::Ref<engine::Transform>(parent));
    };
}

}  // namespace tavor
