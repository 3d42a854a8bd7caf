#pragma once
// The lobby's bonus-stage icon: free or paid tag, opens the bonus-stage box
// scene or the shop. Its button is enabled again on every shop close.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/NotificationBadges.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class LobbyBonusStageIcon : public MonoBehaviourUI, public HookOwner {
public:
    enum class IconState : std::int32_t { Free = 0, Paid = 1 };

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // The manager's clear flag of the trigger tutorial: the icon hides
        // until it is cleared.
        Tutorials& tutorials;
        // After the shop closed with a result: the mission, mailbox and
        // shop badges.
        NotificationBadges& badges;
        // Whether today's bonus stage is still free (the status when
        // `bonusStageStatus` is not given).
        std::function<bool()> isFreeToday{};
        // Closes an open shop and opens the shop at its diamond page for the
        // bonus stage; `onClosed` runs on every close, with the popup result
        // (`POPUP_RESULT_ID`, NONE 0 included).
        std::function<void(IconState state, std::function<void(std::int32_t result)> onClosed)> openBonusStage{};
        // Optional. The bonus-stage store's status (Free 0, Paid 1, Inactive 2,
        // Invalid 3), none without its info.
        std::function<std::optional<std::int32_t>()> bonusStageStatus{};
        // The bonus-stage store's bonus ratio text ("1.5"), which the paid
        // tag shows; without it the tag keeps its text.
        std::function<std::string()> bonusRatio{};
        // The store's `OnNotifyBonusStage`, for the icon's lifetime.
        std::function<engine::Subscription(std::function<void(bool)> onNotify)> subscribeBonusStageNotify{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("isFreeToday", isFreeToday).Need("openBonusStage", openBonusStage);
        }
    };

    proto::TutorialEventKey triggerTutorialEventKey = static_cast<proto::TutorialEventKey>(0);
    engine::Text* txtFreeTag = nullptr;
    // Carries a BonusStageIconPaidTag.
    engine::GameObject* paidTag = nullptr;
    engine::GameObject* objRoot = nullptr;
    engine::Button* btnIcon = nullptr;

    std::string HookOwnerName() const override { return "LobbyBonusStageIcon"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void RefreshUI();
    void Show(IconState state);
    void Hide();
    void OnClickIcon();

    // Hides the icon and subscribes its sources; call once the parts are set.
    void SetServices(Services services);

protected:
    void Start() override;
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool TutorialCleared() const;

    std::optional<Services> _services;
    // Watching the trigger tutorial until the icon goes.
    bool _watchTutorial = false;
    std::optional<bool> _lastNotify;
    engine::Subscription _languageListener;
};

}  // namespace tavor
