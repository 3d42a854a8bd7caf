#pragma once
// The bubble over a counting-event step: its text with the step's count,
// scaled in with a bounce; it closes by itself after `AutoCloseTime` and
// ignores its exit button while it is still scaling.
// `PopupEventCollectStarsRewardTooltip` and
// `PopupEventVirusRemovalRewardTooltip` are the same popup under the two
// events' names.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/text/MsFileType.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Tween.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupEventCountingRewardTooltip : public PopupBase {
public:
    struct Args {
        engine::Vector3 Position;
        MS_FILE_TYPE MessageType = MS_FILE_TYPE::Popup_Event;
        std::string MessageKey;
        std::int32_t Count = 0;
        // Seconds; 0 or less: no automatic close.
        float AutoCloseTime = 0;
    };
    struct Services {
        Sounds& sounds;
        Texts& texts;
    };

    engine::Ref<engine::Transform> _contents;
    engine::Ref<engine::Text> _message;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    void OnShow(const PopupParam& param) override;
    void OnExitButtonClicked() override;
    bool Scaling() const { return _tooltipTweener != nullptr; }

protected:
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    void Sound();

    std::optional<Services> _services;
    std::shared_ptr<engine::Tween> _tooltipTweener;
    engine::Subscription _autoClose;
};

class PopupEventCollectStarsRewardTooltip final : public PopupEventCountingRewardTooltip {};
class PopupEventVirusRemovalRewardTooltip final : public PopupEventCountingRewardTooltip {};

}  // namespace tavor
