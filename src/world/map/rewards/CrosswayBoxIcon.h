#pragma once
// The reward box of a crossway; its tooltip button shows the crossway's
// reward.
//
// Threading: main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "assets/text/MsFileType.h"
#include "engine/animation/Math.h"

#include "engine/ui/Button.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

// What a map object with a reward tooltip needs: the tooltip's opener.
struct MapTooltipServices {
    // Opens `PopupChapterClearRewardTooltip` at `position` with the text
    // and the auto-close time in seconds; not dimmed, default depth.
    std::function<void(engine::Vector3 position, MS_FILE_TYPE messageType, std::string_view messageKey,
                       float autoCloseTime)>
        openTooltip;

    void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("openTooltip", openTooltip); }
};

class CrosswayBoxIcon : public MonoBehaviourUI, public HookOwner {
public:
    using Services = MapTooltipServices;

    engine::Button* _tooltipButton = nullptr;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "CrosswayBoxIcon"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void OnTooltipButtonClicked();

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override { _tooltipButton = Remap(map, _tooltipButton); }

private:
    Services _services;
};

}  // namespace tavor
