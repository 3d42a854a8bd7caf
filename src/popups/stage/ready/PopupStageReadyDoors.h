#pragma once
// The argument records the stage-ready popup opens other screens with, by
// name through the popup stack: the paid bonus-stage confirmation, the
// diamond-item confirmation, the character info and the character choice.
// Those screens read these records as their arguments.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "Common.pb.h"
#include "popups/stage/items/ConfirmItemPurchaseArgs.h"

namespace tavor {

inline constexpr const char* kPopupConfirmPurchaseBonusStage = "PopupConfirmPurchase_BonusStage";
inline constexpr const char* kPopupCharInfo = "PopupCharInfo";
inline constexpr const char* kBuddyPopup = "BuddyPopup";

// `PopupConfirmPurchase_BonusStage.Args`.
struct StageReadyBonusStagePurchaseArgs {
    std::int32_t usedItemPrice = 0;
};

// `PopupConfirmItemPurchase.Args`, the record that popup reads.
using StageReadyItemPurchaseArgs = PopupConfirmItemPurchaseArgs;

// `PopupCharInfo.Args` with its `CharListScrollerData`.
struct StageReadyCharInfoArgs {
    proto::CharacterCode characterCode = proto::CHARACTER_CODE_NONE;
    bool equipped = true;
    std::int32_t characterCostumeType = 0;
    std::int32_t rank = 0;
    std::int32_t rankUpGauge = 0;
    bool isMain = false;
    proto::GameMode GameMode = proto::GAME_MODE_SINGLE;
    std::function<void()> UseSelect;
    std::function<void()> UnequipEvent;
    bool HideSelectButton = true;
};

// `BuddyPopup.Args`.
struct StageReadyBuddyArgs {
    bool moveScrollSubCharacterArea = false;
};

}  // namespace tavor
