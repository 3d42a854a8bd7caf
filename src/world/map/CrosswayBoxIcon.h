#pragma once
// The reward box of a crossway; its tooltip button shows the crossway's
// reward.
//
// Threading: main thread only.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class CrosswayBoxIcon : public MonoBehaviourUI, public HookOwner {
public:
    struct Services {
        // Opens the crossway reward tooltip at the box.
        std::function<void(CrosswayBoxIcon& box)> openTooltip;

        void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("openTooltip", openTooltip); }
    };

    engine::Button* _tooltipButton = nullptr;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "CrosswayBoxIcon"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void OnTooltipButtonClicked();

protected:
    void Awake() override;

private:
    Services _services;
};

}  // namespace tavor
