#pragma once
// What the bonus-stage banner of the diamond tab and the bonus-stage popups
// need of the application beyond the shop's own services: the bonus-stage
// store, the tutorial progress, the daily reset, the scene, the master
// data's map and reward figures, the stage-ready popup.
// One set for the running client, installed by its assembly.
//
// Threading: main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/ServerClockText.h"
#include "roles/ShopDoor.h"
#include "rules/map/MapInfo.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalBonusStage;

struct BonusStageServices {
    // The shop on its diamond tab, through the navigation bar.
    ShopDoor& shops;

    // ---- Required ----
    std::function<GlobalBonusStage*()> store{};
    std::function<bool(proto::TutorialEventKey key)> isTutorialCleared{};
    // Time left to the next daily reset at the server clock; none without
    // the clock or master data.
    std::function<std::optional<Ticks>()> remainingResetTime{};
    // The main scene is the lobby or the versus lobby.
    std::function<bool()> isInLobbies{};
    std::function<std::shared_ptr<const MapInfo>(const std::string& mapId)> mapInfo{};
    // Opens the stage-ready popup on the map; the task ends once it is open.
    std::function<engine::Task(const MapInfo& map)> openStageReady{};
    std::function<void(std::string_view popupName)> forceClose{};

    // ---- Optional ----
    std::function<void()> showBlocker{};
    std::function<void()> hideBlocker{};
    // The tutorial's condition data for the bonus stage, waited for.
    std::function<engine::Task()> prepareTutorialCondition{};
    // The confirmation's detail popup, dimmed at the default depth.
    std::function<void()> openRewardDetail{};
    // SystemBaseData: paid virus base coin, paid ratio to coin, paid virus
    // base medal, paid ratio to medal.
    std::function<std::array<std::string, 4>()> rewardDetailValues{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("store", store)
            .Need("isTutorialCleared", isTutorialCleared)
            .Need("remainingResetTime", remainingResetTime)
            .Need("isInLobbies", isInLobbies)
            .Need("mapInfo", mapInfo)
            .Need("openStageReady", openStageReady)
            .Need("forceClose", forceClose);
    }

    static void Set(BonusStageServices services);
    static void Clear();
    // The installed set, or null.
    static const BonusStageServices* Get();
};

}  // namespace tavor
