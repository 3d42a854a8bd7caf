#pragma once
// What the event-stage screens (the popup, its round and stage views, the
// round-reward popups and the lobby icon) reach outside the events layer.
// The client assembly fills one set and hands it to every view of the
// screens' templates; copies of a view share it.
//
// Threading: main thread only; every hook is called inside a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "assets/resources/AssetSource.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/PuxEvent.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Analytics.h"
#include "roles/Clock.h"
#include "roles/GameAssets.h"
#include "roles/PlayerData.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "roles/Tutorials.h"
#include "rules/map/MapInfo.h"
#include "session/events/PuxEventContext.h"

namespace tavor {

class PuxGameField;

struct EventStageServices {
    // Effects by group and key ("SOUND_EVENT_STAGE", "Event_Stage_Clear"),
    // and the background music.
    Sounds& sounds;
    // The labels of the message file `Popup_EventStage`.
    Texts& texts;
    // The scene in front (the lobby's music comes back only there), and the
    // way back to the lobby.
    Scenes& scenes;
    // The player's location: the event while the popup shows, then back.
    PlayerData& player;
    // The server clock: the time left of the event.
    Clock& clock;
    // A round's reward as an in-game event, and the flush once its rewards
    // were taken.
    Analytics& analytics;
    // The templates of bundles (the event's skin, the downloadable popup
    // assets); a template that does not load is not placed.
    GameAssets& assets;
    // The event condition on the first tap (EventStageEnter), and the one
    // before it back when the popup is left.
    Tutorials& tutorials;
    // The time left as "EventStage_Limit_Time" shows it (days, hours,
    // minutes, seconds; a negative span as zero).
    std::function<std::string(Ticks remain)> remainTimeText{};
    // The registry's event-stage context and its event; null when none.
    std::function<const PuxEventEventStageContext*()> currentContext{};
    std::function<const PuxEventEventStage*(std::int32_t eventId)> eventOf{};
    // The bundle of a downloadable popup asset by its name.
    std::function<std::string(const std::string& asset)> downloadableBundleOf{};
    // The stage map of a stage id; none when the master data has none.
    std::function<std::optional<MapInfo>(const std::string& stageId)> mapInfo{};
    // The stage number (from 1) of the map played last.
    std::function<std::int32_t()> playedSubIndex{};
    // The current main scene is the lobby.
    std::function<bool()> mainSceneIsLobby{};
    // Tutorials: a need-action condition's data.
    std::function<void(std::int32_t kind, bool on)> setNeedConditionData{};
    // Reward application: would the item overflow its inventory; apply it;
    // a gained badge into the badge store.
    std::function<bool(const PuxEventRewardItem&)> isFullInventory{};
    std::function<void(const PuxEventRewardItem&)> applyReward{};
    std::function<void(const proto::UserBadgeData&)> addBadge{};
    // The navigation bar's coin and diamond gain animation.
    std::function<void()> playCoinAndDiamondGetDrama{};
    // The back-end user id of the platform account ("" without one).
    std::function<std::string()> baasUserId{};
    // Analytics: an item, a badge type.
    std::function<void(const PuxEventRewardItem&)> trackEventReward{};
    std::function<void(std::int32_t badgeType)> trackBadge{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("remainTimeText", remainTimeText)
            .Need("currentContext", currentContext)
            .Need("eventOf", eventOf)
            .Need("downloadableBundleOf", downloadableBundleOf)
            .Need("mapInfo", mapInfo)
            .Need("playedSubIndex", playedSubIndex)
            .Need("mainSceneIsLobby", mainSceneIsLobby)
            .Need("setNeedConditionData", setNeedConditionData)
            .Need("isFullInventory", isFullInventory)
            .Need("applyReward", applyReward)
            .Need("addBadge", addBadge)
            .Need("baasUserId", baasUserId);
    }
};

using EventStageServicesPtr = std::shared_ptr<const EventStageServices>;

// The first-enter flag's preference key of an event for an account.
std::string EventStageFirstEnterKey(std::int32_t eventId, const std::string& baasUserId);

}  // namespace tavor

namespace tavor {

// Loads template `asset` of `bundle`; when it loads, replaces every child of
// `holder` with one instance of it (sorting orders shifted by `sortingShift`
// when set) and hands it to `placed`. A holder gone meanwhile, or an asset
// that does not load, leaves things as they were.
engine::Task PlaceLoadedTemplate(EventStageServicesPtr services, std::string asset, std::string bundle,
                                 engine::Ref<engine::GameObject> holder, std::optional<int> sortingShift,
                                 std::function<void(engine::GameObject&)> placed = {});

}  // namespace tavor
