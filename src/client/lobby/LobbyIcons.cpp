/*
 * Supplies the bonus-stage icon and the castle with callbacks onto the root's stores and the
 * sprite resource. The store is looked up again at each call, so the services can be made before
 * it exists, and a missing store reads as no status, not free and a ratio of "0".
 */
#include "client/lobby/LobbyIcons.h"

#include <optional>
#include <string>
#include <utility>

#include "app/root/Global.h"
#include "app/stores/GlobalBonusStage.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "client/ClientRoles.h"
#include "client/tutorial/Tutorials.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

// The root hands out a more general type, so the cast yields null when there is no store or it is
// of another kind; the callbacks below treat both alike.
GlobalBonusStage* BonusStageStore() {
    Global* root = Global::GetInstance();
    return root ? dynamic_cast<GlobalBonusStage*>(root->BonusStage()) : nullptr;
}

}  // namespace

LobbyBonusStageIcon::Services BonusStageIconServices() {
    LobbyBonusStageIcon::Services s{
        .sounds = Roles().sounds, .tutorials = Roles().tutorials, .badges = Roles().badges};
    s.bonusStageStatus = []() -> std::optional<std::int32_t> {
        const GlobalBonusStage* store = BonusStageStore();
        if (!store) return std::nullopt;
        return static_cast<std::int32_t>(store->StageInfo().BonusStageStatus());
    };
    s.isFreeToday = [] {
        const GlobalBonusStage* store = BonusStageStore();
        return store && store->StageInfo().BonusStageStatus() == BonusStageSatus::Free;
    };
    s.bonusRatio = [] {
        const GlobalBonusStage* store = BonusStageStore();
        return store ? store->BonusRatio() : std::string("0");
    };
    s.subscribeBonusStageNotify = [](std::function<void(bool)> onNotify) -> engine::Subscription {
        GlobalBonusStage* store = BonusStageStore();
        // Without a store the subscription is empty and is not made up for later, so the icon has
        // to subscribe once the store exists.
        if (!store) return {};
        return store->OnNotifyBonusStage.Subscribe([onNotify = std::move(onNotify)](const bool& on) {
            if (onNotify) onNotify(on);
        });
    };
    // The shop's diamond page carries the bonus-stage banner, the way into
    // the stage; the icon's state is the banner's to show again.
    s.openBonusStage = [](LobbyBonusStageIcon::IconState, std::function<void(std::int32_t)> onClosed) {
        // The icon state is ignored; the callback is passed on to the shop popup, so it reports
        // the shop's closing, not the stage's.
        PropertyInfoBar::OpenShopPopup(ShopType::Diamond, std::move(onClosed));
    };
    return s;
}

LobbyCastle::Services CastleServices() {
    LobbyCastle::Services s{.sounds = Roles().sounds};
    s.getCharacterFlagIcon = [](proto::CharacterCode code, std::function<void(engine::Sprite)> onLoaded) {
        SpriteResource* sprites = UiResources::Sprites();
        if (!sprites) {
            // An empty sprite is delivered at once, so the castle gets an answer even without the
            // sprite resource.
            if (onLoaded) onLoaded({});
            return;
        }
        sprites->GetCharacterFlagIcon(code, std::move(onLoaded));
    };
    return s;
}

}  // namespace tavor
