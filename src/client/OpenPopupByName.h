#pragma once
// Opening a popup by name with a call once it has closed, and by class with
// its close result.
//
// Main thread only.
#include <functional>
#include <string>
#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

// Opens the popup `name` (depth DEFAULT) and calls `onClosed` once it has
// closed. The stack opens nothing for a template it does not hold, and then
// no close would come: such a popup is passed over at once, with a warning
// that starts with `who`.
inline void OpenPopupThenCall(const std::string& who, const std::string& name, PopupParam param, bool dimmed,
                              std::function<void()> onClosed) {
    PopupManager* stack = PopupManager::Inst();
    const std::string builtIn = std::string(PopupManager::BuiltInPopupFolder) + name;
    if (!stack || !engine::Engine::Instance().resources().HasTemplate(builtIn)) {
        engine::Debug::LogWarning(who + ": no popup " + name + ", passed over");
        if (onClosed) onClosed();
        return;
    }
    stack->Open(
        name, std::move(param),
        [onClosed = std::move(onClosed)](PopupHandle&) {
            if (onClosed) onClosed();
        },
        dimmed, POPUP_DEPTH::DEFAULT);
}

// Opens a popup of the stack (dimmed, depth DEFAULT); the close result goes
// to `onClose` (NONE without a stack).
template <class Popup, class Arg>
void OpenWithResult(const Arg& arg, std::function<void(POPUP_RESULT_ID result)> onClose) {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) {
        if (onClose) onClose(POPUP_RESULT_ID::NONE);
        return;
    }
    stack->Open<Popup>(arg, [onClose = std::move(onClose)](PopupHandle& handle) {
        if (onClose) onClose(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
    });
}

}  // namespace tavor
