#pragma once
// What openers of popups see: the depth a popup opens at, the close results,
// the argument object and the stack entry (`PopupHandle`) whose
// `ReturnValue` carries the result.
//
// Threading: main thread only.
#include <any>
#include <cstdint>
#include <optional>

#include "engine/Object.h"
#include "engine/tasks/Task.h"

namespace tavor {

class PopupBase;

// The base order of a popup; the stack adds 10 per popup below it.
enum class POPUP_DEPTH : std::int32_t { DEFAULT = 20, OVER_THE_TUTORIAL = 55 };

enum class POPUP_RESULT_ID : std::int32_t {
    NONE = 0,
    FORCE = 1,  // the stack closed it (scene change, close-all, force-close)
    EXIT = 2,
    OK = 3,
    CANCEL = 4,
    YES = 5,
    NO = 6,
    RETRY = 7,
    BACK = 8,
};

// The argument object of an opening: each popup class reads its own `Args`
// type from it (empty: no argument).
using PopupParam = std::any;

// The argument as T, or nullptr when it holds something else or nothing.
template <class T>
const T* ParamAs(const PopupParam& param) {
    return std::any_cast<T>(&param);
}

// One entry of the stack, made when a popup begins to open.
class PopupHandle {
public:
    engine::Ref<PopupBase> Popup;
    // True from the opening until the popup is closed.
    bool Visible = false;
    // A POPUP_RESULT_ID when the popup's buttons, the back key or the stack
    // closed it; whatever a caller passed to Close otherwise; empty when
    // closed without a value.
    std::any ReturnValue;
    // The depth it was opened with (not its absolute order).
    POPUP_DEPTH SortingOrder = POPUP_DEPTH::DEFAULT;
    bool Dimmed = false;

    // The close result when it is a POPUP_RESULT_ID.
    std::optional<POPUP_RESULT_ID> ResultId() const {
        if (const auto* id = std::any_cast<POPUP_RESULT_ID>(&ReturnValue)) return *id;
        return std::nullopt;
    }

    // Checks `Visible` once a frame and ends in the first frame it is false
    // (at once when it already is). The handle must outlive the wait.
    engine::Task WaitForClose() const;
};

}  // namespace tavor
