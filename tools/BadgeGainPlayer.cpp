/*
 * Waits until a badge popup stands visible on top of the popup stack, gives it the look time, then
 * clicks its OK once for each presentation.
 */
#include "BadgeGainPlayer.h"

#include <string>

#include "characters/badges/BadgePopups.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

void BadgeGainPlayer::Update() {
    PopupManager* stack = PopupManager::GetInstance();
    if (stack == nullptr || stack->Handles().empty() || !stack->Handles().back()->Visible) return;
    auto* popup = dynamic_cast<PopupBadgeGainReward*>(stack->Handles().back()->Popup.Get());
    BadgeDetailInfo* detail = popup ? popup->badgeDetailInfo : nullptr;
    if (detail == nullptr || detail->btnOK == nullptr) return;
    const double now = engine::Engine::Instance().time().time();
    // A different popup or a new presentation number restarts the wait, so one popup object
    // showing a second badge gives that badge its own 0.6 s.
    if (popup != _popup || popup->Presented() != _presentation) {
        _popup = popup;
        _presentation = popup->Presented();
        _shownAt = now;
        return;
    }
    if (now - _shownAt < kLookSeconds || !detail->gameObject().activeInHierarchy()) return;
    // A click that returns false leaves the wait expired, so the next frame tries again.
    if (!detail->btnOK->Click()) return;
    ++_pressed;
    // Pressed once per presentation.
    _shownAt = now + 1e9;
    engine::Debug::Log("badges: OK on badge " + std::to_string(_presentation));
}

}  // namespace tavor
