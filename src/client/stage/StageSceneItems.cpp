/*
 * Wires item slots, the pause controller and item analytics to the application root, and hands
 * callbacks to code that runs them later. The scene build creates the slots under the display and
 * gives each its own set of services; the stage-ready slot gets a similar set through a separate
 * function. Callbacks look up the event registry, player data and current stage when they are
 * called, so they follow whatever exists at that moment. Analytics calls arrive with a reason by
 * name, which is translated first and then either tracked or logged and dropped.
 */
#include "client/stage/StageSceneItems.h"

#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/resources/SpriteResource.h"
#include "assets/sound/SoundManager.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/stage/StageSceneBuilder.h"
#include "client/root/ClientLooks.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "skills/button/PuxGameCharacterSkill.h"
#include "session/events/PuxEventManager.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/items/ActiveItemSlotTemplate.h"
#include "stage/items/GamePauseController.h"
#include "stage/items/PuxsGameActiveItemSlot.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

using root_parts::MyInfo;


// The top bar's diamond shop; the shop popup itself where no bar is up.
void OpenDiamondShop() {
    if (PropertyInfoBar* bar = NavigationBar()) {
        bar->OnClickShop(ShopType::Diamond);
    } else {
        PropertyInfoBar::OpenShopPopup(ShopType::Diamond, {});
    }
}

// The discount event is found through its context, as every discount
// consumer finds it.
template <class Event, class Context>
ItemDiscountDoors DiscountDoors() {
    // Event and Context must be a matching pair, since the lookup is by both types. The lambda
    // captures nothing and asks the registry on each call, so an event that appears or ends after
    // the slot is built is still seen correctly. A missing registry reads as no discount event.
    ItemDiscountDoors doors{.clock = Roles().clock};
    doors.event = []() -> PuxEventItemDiscountBase* {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        return registry ? registry->GetEventOfContext<Event, Context>() : nullptr;
    };
    if (Global* root = Global::GetInstance()) doors.server = &root->Server();
    return doors;
}

PuxsGameActiveItemSlot::Services ActiveSlotServices(PuxsPanelPlay& panel) {
    Global& root = Global::Inst();
    PuxsGameActiveItemSlot::Services s{.sounds = Roles().sounds, .player = Roles().player, .items = Roles().items};
    s.playInfo = root.PlayInfo();
    // The lambda below keeps this raw pointer, so the master data must outlive every slot holding
    // these services.
    const GlobalMaster* master = &root.Master();
    s.activeItemIds = [master](const std::string& mapId) -> std::optional<std::vector<std::int32_t>> {
        const auto rows = master->GetActiveItemDataFromStageData(mapId);
        // No value means the master data gave no row list for the map, which stays distinct from a
        // list that is present but empty. Null rows are skipped: three rows with one null give two
        // ids, in row order.
        if (!rows) return std::nullopt;
        std::vector<std::int32_t> ids;
        for (const auto* row : *rows)
            if (row) ids.push_back(row->itemid());
        return ids;
    };
    // The callback may run after the display is gone, so it holds a Ref and checks it. A lost
    // panel or an unset mission counts as not all clear.
    const engine::Ref<PuxsPanelPlay> panelRef(&panel);
    s.isMissionAllClear = [panelRef] {
        const PuxsPanelPlay* p = panelRef.Get();
        return p && p->gameMission && p->gameMission->IsMissionAllClear();
    };
    s.openDiamondShop = OpenDiamondShop;
    s.discount.emplace(DiscountDoors<PuxEventInGameItemDiscount, PuxEventInGameItemDiscountContext>());
    return s;
}

}  // namespace

// Expects the application root to exist, as it is used without a null check. Call it once per
// panel: slots are appended, so a second call would leave eight entries in the list instead of
// four.
void BuildStageSceneItems(engine::GameObject& sceneRoot, PuxsPanelPlay& panel) {
    Global& root = Global::Inst();
    engine::GameObject* row = engine::Engine::Instance().CreateObject("ActiveItemSlots", &panel.gameObject().transform());
    for (int i = 0; i < kStageActiveItemSlotCount; ++i) {
        PuxsGameActiveItemSlot* slot = BuildActiveItemSlot(&row->transform());
        // Services go in before the slot joins the panel's list, so whoever walks that list finds
        // slots already set up.
        slot->SetServices(ActiveSlotServices(panel));
        panel.activeItemSlots.push_back(slot);
    }
    auto* pause = engine::Engine::Instance()
                      .CreateObject("GamePauseController", &sceneRoot.transform())
                      ->AddComponent<GamePauseController>();
    pause->SetServices({root.PlayInfo(), &root.Server(), nullptr});
}

PuxsGameItemSlot::Services StageReadyItemSlotServices() {
    PuxsGameItemSlot::Services s{.sounds = Roles().sounds, .texts = Roles().texts, .items = Roles().items};
    // Unlike the in-game slots, this one can be built without a root; the play info then keeps its
    // default.
    if (Global* root = Global::GetInstance()) s.playInfo = root->PlayInfo();
    s.openDiamondShop = OpenDiamondShop;
    s.discount.emplace(DiscountDoors<PuxEventReadyItemDiscount, PuxEventReadyItemDiscountContext>());
    return s;
}

// ---- Analytics ----

namespace {

void DropUnknownReason(const std::string& reason) {
    engine::Debug::LogWarning("stage analytics: unknown reason " + reason + "; the event is dropped");
}

void FlushStageAnalytics() { UlmeterWrapper::Inst().FlushEvents(); }

}  // namespace

// Item reasons have their own lookup, apart from the one property and diamond events share, so a
// name accepted here may be unknown there.
void TrackStageItemEvent(const std::string& reason, proto::ItemCode item, std::int32_t quantity, std::int32_t world,
                         std::int32_t chapter, proto::GameMapType mapType) {
    const auto r = UlmeterWrapper::ItemReasonOf(reason);
    if (r) {
        UlmeterWrapper::Inst().TrackItemEvent(*r, item, quantity, world, chapter, mapType);
    } else {
        DropUnknownReason(reason);
    }
}

void TrackStagePropertyEvent(proto::PropertyType type, const std::string& reason, std::int32_t quantity,
                             std::int32_t balance, const std::string& detail) {
    const auto r = UlmeterWrapper::PropertyChangeReasonOf(reason);
    if (r) {
        UlmeterWrapper::Inst().TrackPropertyEvent(type, *r, quantity, balance, detail);
    } else {
        DropUnknownReason(reason);
    }
}

void TrackStageDiamondsEvent(const std::string& reason, const std::string& detail) {
    const auto r = UlmeterWrapper::PropertyChangeReasonOf(reason);
    if (r) {
        UlmeterWrapper::Inst().TrackDiamondsEvent(*r, detail);
    } else {
        DropUnknownReason(reason);
    }
}

// None of these doors captures anything, so the field can keep them without depending on the
// lifetime of another object.
void SetFieldItemAnalytics(PuxsGameFieldDoors& d) {
    d.trackItemEvent = TrackStageItemEvent;
    d.trackPropertyEvent = TrackStagePropertyEvent;
    d.trackDiamondsEvent = TrackStageDiamondsEvent;
    d.flushAnalytics = FlushStageAnalytics;
    d.coinBalance = [] {
        // Read at each call, so a report carries the balance of that moment. Zero can mean no
        // coins or no player data.
        const GlobalMyInfo* info = MyInfo();
        return info ? info->coins.Value() : 0;
    };
}

void SetItemSceneStageHooks(PopupActiveItemScene::Services& s) {
    s.trackItemEvent = TrackStageItemEvent;
    s.trackPropertyEvent = TrackStagePropertyEvent;
    s.trackDiamondsEvent = TrackStageDiamondsEvent;
    // Hidden, then shown: the effect plays from its start.
    s.restartSkillMaxEffect = [] {
        // The stage is looked up when the effect is wanted, not when the hooks are set, so outside
        // a stage scene, or without a panel or skill button, the call does nothing.
        StageSceneParts* stage = StageSceneParts::Current();
        PuxsPanelPlay* panel = stage ? stage->Panel() : nullptr;
        PuxGameCharacterSkill* button = panel ? panel->characterSkill.Get() : nullptr;
        if (!button) return;
        if (engine::GameObject* effect = button->maxSpGainEffect.Get()) effect->SetActive(false);
        button->ShowMaxGainEffect();
    };
}

}  // namespace tavor
