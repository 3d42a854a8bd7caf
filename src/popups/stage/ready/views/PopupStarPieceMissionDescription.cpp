/*
 * Places and fills the description panel from the arguments given on show, then waits in a task
 * and closes the popup without a result.
 */
#include "popups/stage/ready/views/PopupStarPieceMissionDescription.h"

#include "engine/Transform.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

void PopupStarPieceMissionDescription::OnShow(const PopupParam& param) {
    if (const Args* args = ParamAs<Args>(param)) {
        if (engine::Transform* panel = _panel.Get()) panel->localPosition = args->Position;
        StarPieceSetter* setter = _starPieceSetter.Get();
        if (setter && args->MapInfo) setter->Set(*args->MapInfo, StarPieceSetter::Location::NONE);
    }
    // Started outside the argument check, so the popup also closes by itself when it was opened
    // without usable arguments.
    StartTask(CloseLater());
}

engine::Task PopupStarPieceMissionDescription::CloseLater() {
    auto wait = engine::WaitForSeconds(kCloseDelay);
    co_await wait;
    Close(std::any{});
}

void PopupStarPieceMissionDescription::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    _starPieceSetter = Remap(map, _starPieceSetter);
    _panel = Remap(map, _panel);
}

}  // namespace tavor
