/*
 * Paints a counting event's menu icon from its context and opens the event's popup on a tap. The
 * context is looked up anew in each method, and no pointer to it is kept between calls. Subclasses
 * supply the lookup and the popup through FindContext and OpenPopup.
 */
#include "events/icons/MenuIconCounting.h"

namespace tavor {

void MenuIconCounting::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    _menuButton = Remap(map, _menuButton);
    _progressBar = Remap(map, _progressBar);
    _redDot = Remap(map, _redDot);
    _clearTag = Remap(map, _clearTag);
}

void MenuIconCounting::Awake() {
    // Bound to the icon's lifetime, because the handler holds a plain this.
    if (_menuButton) _menuButton->onClick.Subscribe([this] { OnClickMenu(); }).AddTo(lifetime());
    RefreshBar();
    RefreshDotAndTag();
}

void MenuIconCounting::RefreshBar() {
    const PuxEventCountingContext* context = FindContext();
    if (context != nullptr && _progressBar) _progressBar->SetValue(context->GetProgress());
}

void MenuIconCounting::RefreshDotAndTag() {
    const PuxEventCountingContext* context = FindContext();
    SetObjectActive(_redDot, context != nullptr && context->AnyReward());
    const bool cleared = context != nullptr && context->IsCleared();
    SetObjectActive(_clearTag, cleared);
    // Without a context cleared is false, so the bar stays visible while the dot and the tag are
    // hidden.
    if (_progressBar) SetObjectActive(&_progressBar->gameObject(), !cleared);
}

void MenuIconCounting::OnClickMenu() {
    const PuxEventCountingContext* context = FindContext();
    if (context == nullptr) return;
    const engine::Ref<MenuIconCounting> self(this);
    OpenPopup(*context, [self](PopupHandle&) {
        // Goes through a Ref because the icon may be gone when the popup closes; the bar's value
        // is not set again here.
        if (MenuIconCounting* icon = self.Get()) icon->RefreshDotAndTag();
    });
}

}  // namespace tavor
