#include "world/map/nodes/QuestionBoxIcon.h"

#include <chrono>

#include "app/play/SingleGameInfo.h"
#include "app/time/TimeHelper.h"
#include "assets/text/MsFileType.h"
#include "engine/Engine.h"

namespace tavor {

// The timer and the re-show wait run on the engine's runner, owned by the
// marker: hiding the marker must not end them, its destruction does.

void QuestionBoxIcon::SetServices(Services services) {
    _services = std::move(services);
    if (_awakeDone) ListenToEventList();
}

void QuestionBoxIcon::Awake() {
    _awakeDone = true;
    ListenToEventList();
}

// A template stays as it was made: only a marker in play hides itself and
// clears the player's question-box stage.
void QuestionBoxIcon::ListenToEventList() {
    if (_listening || !_services.subscribeEventListChanged) return;
    _listening = true;
    _services.subscribeEventListChanged([this] { OnEventListChanged(); }).AddTo(lifetime());
}

void QuestionBoxIcon::OnDestroy() { engine::Engine::Instance().tasks().StopAll(this); }

void QuestionBoxIcon::OnCopied(const engine::CopyMap& map) {
    textTimer = Remap(map, textTimer);
    disposable = {};
    // Subscriptions stay with the original: the copy makes its own once awake.
    _awakeDone = false;
    _listening = false;
}

void QuestionBoxIcon::OnEventListChanged() {
    const bool open = _services.isQuestionBoxEventOpen ? _services.isQuestionBoxEventOpen() : UpdateTimer();
    if (open) return;
    if (_services.singleGameInfo) _services.singleGameInfo->questionBoxStageId.clear();
    SetObjectActive(&gameObject(), false);
}

void QuestionBoxIcon::SetActive(bool value) {
    active = value;
    SetObjectActive(&gameObject(), value);
}

bool QuestionBoxIcon::UpdateTimer() {
    Ticks remain{0};
    if (_services.singleGameInfo && _services.serverNowMs) {
        const ServerTime now = ServerTimeFromEpochMilliseconds(_services.serverNowMs());
        remain = _services.singleGameInfo->questionBoxEndTime - now;
        if (remain.count() < 0) remain = Ticks{0};
    }
    if (textTimer) {
        textTimer->text = TimeHelper::ToLocalizedString(remain, static_cast<int>(MS_FILE_TYPE::Popup_Event),
                                                        "EventQuestionBoxRemainTime", TimeSpanFormat::hhmmss);
    }
    return remain.count() > 0;
}

void QuestionBoxIcon::SetTimer() {
    if (!UpdateTimer()) return;
    auto& runner = engine::Engine::Instance().tasks();
    if (disposable.valid()) runner.Stop(disposable);
    disposable = runner.Start(
        [](QuestionBoxIcon* self) -> engine::Task {
            for (;;) {
                co_await engine::WaitForSeconds(1.0);
                if (!self->UpdateTimer()) break;
            }
            self->disposable = {};
        }(this),
        this);
}

void QuestionBoxIcon::Reactive() {
    SetObjectActive(&gameObject(), false);
    engine::Engine::Instance().tasks().Start(
        [](QuestionBoxIcon* self) -> engine::Task {
            co_await engine::WaitForSeconds(1.0);
            if (self->active) SetObjectActive(&self->gameObject(), true);
        }(this),
        this);
}

}  // namespace tavor
