#pragma once
// What the missions popup and its rows need of the application: the request
// API, the player data, the server clock, the texts of "Popup_Mission", the
// screens the shortcuts lead to, the indicator, sounds and analytics.
//
// Threading: main thread only; every hook is called on it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameBase.pb.h"
#include "app/scene/SceneType.h"
#include "engine/tasks/Lifetime.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Analytics.h"
#include "roles/NotificationBadges.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/Scenes.h"
#include "roles/ShopDoor.h"
#include "roles/Sounds.h"
#include "ui/navigation/PropertyInfoBar.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GameServerRequests;
class GlobalMyInfo;
class PopupManager;

// Analytics values of the missions.
inline constexpr std::int32_t kMissionCategoryNormal = 0;  // MissionCategory NORMAL
inline constexpr std::int32_t kMissionResultSuccess = 0;   // MissionResult SUCCESS
inline constexpr std::int32_t kMissionResultGiveUp = 1;    // GIVE_UP
inline constexpr std::int32_t kMissionResultPageView = 2;  // PAGE_VIEW
inline constexpr std::int32_t kPropertyTypeCoin = 1;
inline constexpr std::int32_t kPropertyTypeHeart = 3;
inline constexpr std::int32_t kPropertyReasonMissionReward = 8;  // G_MISSION_REWARD
inline constexpr std::int32_t kItemReasonMissionReward = 5;      // G_MISSION_REWARD

struct MissionServices {
    // Effects by their key text ("SOUND_COMMON.Click_1").
    Sounds& sounds;
    // The small loading indicator, on while a request is out.
    BusyIndicator& indicator;
    // The game server's relogin flag: the popup reacts to each change.
    Connection& connection;
    // The server clock, and the device's offset from UTC for an `enabledAt`
    // without a zone.
    Clock& clock;
    // The versus shortcut's scene switch.
    Scenes& scenes;
    // Rewards taken and missions given up or viewed, flushed at each.
    Analytics& analytics;
    // The shop shortcut: the navigation bar's shop on the diamond page.
    ShopDoor& shops;
    // The friends shortcut: once the friends popup closed with a result,
    // the friends', missions' and mailbox's badges.
    NotificationBadges& badges;
    GameServerRequests* server = nullptr;
    GlobalMyInfo* myInfo = nullptr;
    // The text of a label of "Popup_Mission", in the player's language or,
    // with `english`, in English.
    std::function<std::string(std::string_view label, bool english)> missionText{};

    // ---- Shortcuts ----
    // The navigation bar's option button pressed.
    std::function<void()> pressOption{};
    // Runs `then` unless the server's character contents changed (a restart
    // is asked for instead).
    std::function<void(std::function<void()> then)> updateCharacterDataIfAvailable{};

    // ---- Optional ----
    // The popup stack (the scene's singleton when unset).
    PopupManager* stack = nullptr;

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("server", server)
            .Need("myInfo", myInfo)
            .Need("missionText", missionText)
            .Need("pressOption", pressOption)
            .Need("updateCharacterDataIfAvailable", updateCharacterDataIfAvailable);
    }
};

}  // namespace tavor
