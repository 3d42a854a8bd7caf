/*
 * Runs a tooltip through one cycle: Show plays the tween forward, its finish starts a timed hold,
 * the hold plays the tween in reverse, and the second finish hides the object. _isReverse tells
 * the two finishes apart.
 */
#include "ui/widgets/TooltipText.h"

#include "engine/GameObject.h"

namespace tavor {

void TooltipText::Start() {
    Subscribe();
    _rtThis = RectTransform();
    if (textTooltip) _rtText = textTooltip->GetComponent<engine::RectTransform>();
}

void TooltipText::Subscribe() {
    // Start and Show both call this; the flag keeps a finish from being handled twice.
    if (_subscribed || !tsTooltip) return;
    _subscribed = true;
    tsTooltip->onFinished.Subscribe([this] { OnTweenFinished(); }).AddTo(lifetime());
}

void TooltipText::Show(const char*) {
    _isReverse = false;
    // Drops a hold left from an earlier Show, so it cannot reverse the new one early.
    StopTask(_reverseTask);
    gameObject().SetActive(true);
    Subscribe();
    if (!tsTooltip) return;
    tsTooltip->ResetToBeginning();
    tsTooltip->PlayForward();
}

void TooltipText::OnTweenFinished() {
    if (!_isReverse) {
        if (!isActiveAndEnabled()) return;
        StopTask(_reverseTask);
        _reverseTask = StartTask(ReverseLater());
        return;
    }
    _isReverse = false;
    gameObject().SetActive(false);
}

engine::Task TooltipText::ReverseLater() {
    _isReverse = true;
    co_await engine::WaitForSeconds(HoldSeconds);
    if (tsTooltip) tsTooltip->PlayReverse();
}

void TooltipText::Update() {
    if (!_rtText || !_rtThis) return;
    const engine::Vector2 size = _rtText->sizeDelta;
    if (size == _prevSize) return;
    _prevSize = size;
    _rtThis->sizeDelta = {size.x + MarginWidth, size.y + MarginHeight};
}

}  // namespace tavor
