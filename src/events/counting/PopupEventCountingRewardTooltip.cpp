/*
 * Shows a message bubble at a given position, scales it in, and scales it out again before
 * closing. _tooltipTweener is both the running animation and the busy flag: while it is set,
 * OnExitButtonClicked returns at once, and each tween's completion clears it. The exit button and
 * the automatic close go through that same method, so both play the click and the shrink.
 */
#include "events/counting/PopupEventCountingRewardTooltip.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/animation/Tweens.h"
#include "foundation/values/TextFormat.h"

namespace tavor {

void PopupEventCountingRewardTooltip::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    _contents = Remap(map, _contents);
    _message = Remap(map, _message);
    // Let go without Kill: the pointer is shared, so the tween a copy holds can be the original's,
    // which must keep running.
    _tooltipTweener.reset();
    _autoClose = {};
}

void PopupEventCountingRewardTooltip::OnDestroy() {
    // The timer and the tween are stopped before the base teardown, so that neither acts on the
    // popup afterwards.
    _autoClose = {};
    if (_tooltipTweener) _tooltipTweener->Kill();
    _tooltipTweener.reset();
    PopupBase::OnDestroy();
}

void PopupEventCountingRewardTooltip::Sound() {
    if (_services) _services->sounds.Effect("SOUND_COMMON", "Click_1");
}

void PopupEventCountingRewardTooltip::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (args == nullptr) return;
    if (_contents) _contents->SetPosition(args->Position);
    if (_message) {
        const std::string text = _services ? _services->texts.Text(args->MessageType, args->MessageKey) : args->MessageKey;
        _message->text = FormatText(text, args->Count);
    }
    if (args->AutoCloseTime > 0) {
        const engine::Ref<PopupEventCountingRewardTooltip> self(this);
        _autoClose = engine::Timer(engine::Engine::Instance().tasks(), args->AutoCloseTime, [self] {
            if (PopupEventCountingRewardTooltip* popup = self.Get()) popup->OnExitButtonClicked();
        });
    }
    if (_contents) {
        _contents->localScale = engine::Vector3{0, 0, 0};
        auto tween = engine::Tweens::Scale(*_contents, 1.0f, 0.35);
        tween->SetEase(engine::Ease::OutBounce);
        const engine::Ref<PopupEventCountingRewardTooltip> self(this);
        tween->OnComplete([self] {
            if (PopupEventCountingRewardTooltip* popup = self.Get()) popup->_tooltipTweener.reset();
        });
        _tooltipTweener = tween;
    }
    Sound();
}

void PopupEventCountingRewardTooltip::OnExitButtonClicked() {
    if (_tooltipTweener) return;
    Sound();
    // Nothing to shrink, so the popup closes at once.
    if (!_contents) {
        Close(std::any());
        return;
    }
    auto tween = engine::Tweens::Scale(*_contents, 0.0f, 0.2);
    tween->SetEase(engine::Ease::InQuad);
    const engine::Ref<PopupEventCountingRewardTooltip> self(this);
    tween->OnComplete([self] {
        if (PopupEventCountingRewardTooltip* popup = self.Get()) {
            popup->_tooltipTweener.reset();
            // Close waits for the end of the shrink; the tween is set until then, so a second tap
            // cannot start another.
            popup->Close(std::any());
        }
    });
    _tooltipTweener = tween;
}

}  // namespace tavor
