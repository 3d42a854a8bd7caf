#pragma once
// The reward tooltip of the map's reward bubbles and the crossway box: a
// text at a world position that closes itself (without a result) after
// `AutoCloseTime` seconds when that is above 0, else stays open.
//
// Threading: main thread only. The timer is a task of the popup.
#include <string>

#include "assets/text/MsFileType.h"
#include "engine/Transform.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Text.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupChapterClearRewardTooltip : public PopupBase {
public:
    struct Args {
        engine::Vector3 Position;
        MS_FILE_TYPE MessageType = MS_FILE_TYPE::None;
        std::string MessageKey;
        float AutoCloseTime = 0.0f;
    };

    // Moved to `Position`; the popup's own object when unset.
    engine::Transform* contents = nullptr;
    engine::Text* messageText = nullptr;

    void OnShow(const PopupParam& param) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task CoAutoClose(float seconds);

    engine::TaskHandle _autoClose;
};

}  // namespace tavor
