#pragma once
// The lobby's bonus-stage icon: free or paid tag, opens the bonus-stage box
// scene or the shop. Its button is enabled again on every shop close.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class LobbyBonusStageIcon : public MonoBehaviourUI, public HookOwner {
public:
    enum class IconState : std::int32_t { Free = 0, Paid = 1 };

    struct Services {
        // Whether today's bonus stage is still free.
        std::function<bool()> isFreeToday;
        // Opens the bonus-stage entry; `onClosed` runs on every close, with
        // any result.
        std::function<void(IconState state, std::function<void()> onClosed)> openBonusStage;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("isFreeToday", isFreeToday).Need("openBonusStage", openBonusStage);
        }
    };

    proto::TutorialEventKey triggerTutorialEventKey = static_cast<proto::TutorialEventKey>(0);
    engine::Text* txtFreeTag = nullptr;
    engine::GameObject* paidTag = nullptr;
    engine::GameObject* objRoot = nullptr;
    engine::Button* btnIcon = nullptr;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "LobbyBonusStageIcon"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void RefreshUI();
    void Show(IconState state);
    void Hide();

private:
    Services _services;
};

}  // namespace tavor
