/*
 * Gates a press on interactability before notifying the click subscribers.
 */
#include "engine/ui/Button.h"

namespace tavor::engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.OnNext();
    return true;
}

}  // namespace tavor::engine
