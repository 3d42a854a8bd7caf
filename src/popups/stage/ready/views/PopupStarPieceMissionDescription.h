#pragma once
// The star-piece missions of an event-world stage, opened by a
// StarPieceSetter's description button: the panel is moved to the asked
// position, shows the stage's rows and the popup closes itself (no result)
// 3 s after it shows.
//
// Threading: main thread only. The closing timer is a task of the popup and
// ends with it.
#include <memory>

#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"
#include "popups/stage/ready/views/StarPieceSetter.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupStarPieceMissionDescription : public PopupBase {
public:
    static constexpr double kCloseDelay = 3.0;

    struct Args {
        std::shared_ptr<const ::tavor::MapInfo> MapInfo;
        engine::Vector3 Position;
    };

    PopupStarPieceMissionDescription() = default;
    PopupStarPieceMissionDescription(const PopupStarPieceMissionDescription& other)
        : PopupBase(other), _starPieceSetter(other._starPieceSetter), _panel(other._panel) {}

    engine::Ref<StarPieceSetter> _starPieceSetter;
    engine::Ref<engine::Transform> _panel;

    void OnShow(const PopupParam& param) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task CloseLater();
};

}  // namespace tavor
