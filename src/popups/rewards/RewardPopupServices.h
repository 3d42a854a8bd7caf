#pragma once
// What the map's reward popups need of the application: the player data
// (characters, inventory and the highest stage), the reward helper that
// credits granted rewards locally, the master data, sound and analytics.
// One struct for every reward popup; each popup declares the hooks it
// cannot work without (see its DeclareRequired). Analytics hooks are
// optional: unset, nothing is reported.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "Common.pb.h"
#include "roles/Sounds.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalMaster;
class GlobalMyInfo;
class PuxRewardHelper;

// Analytics tags and reasons of the reward popups.
inline constexpr std::int32_t kCharacterEventChange = 0;   // CHANGE
inline constexpr std::int32_t kCharacterEventCountUp = 1;  // COUNT_UP
inline constexpr std::int32_t kCharacterReasonGamePlay = 0;    // G_GAME_PLAY
inline constexpr std::int32_t kCharacterReasonBuyPackage = 4;  // G_BUY_PACKAGE
inline constexpr std::int32_t kItemReasonGamePlay = 2;  // G_GAME_PLAY
inline constexpr std::int32_t kItemPlayModeSingle = 2;  // SINGLE

struct RewardPopupServices {
    Sounds& sounds;
    GlobalMyInfo* myInfo = nullptr;
    PuxRewardHelper* rewards = nullptr;
    const GlobalMaster* master = nullptr;

    // ---- Analytics (optional) ----
    std::function<void(std::int32_t tag, std::int32_t reason, proto::CharacterCode code)> trackCharacterEvent{};
    std::function<void(const proto::ItemData& item, std::int32_t reason, std::int32_t playMode)> trackItemEvent{};
    // The analytics user's information for one character.
    std::function<void(proto::CharacterCode code, std::int32_t rank)> updateUserCharacter{};
    std::function<void()> flushEvents{};
};

}  // namespace tavor
