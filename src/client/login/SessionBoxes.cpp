/*
 * Puts a log line in front of the boxes that the session and network recovery open, then hands the
 * call on. Session boxes go to a wrapped PopupSessionUi, recovery prompts to the SystemManager
 * found at the moment of the call. When there is no SystemManager, the prompt is answered from
 * here, through BrisaNet's deferral if a BrisaNet exists.
 */
#include "client/login/SessionBoxes.h"

#include <string>
#include <utility>

#include "app/Error.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "sdk/login/AuthenticationController.h"
#include "session/BrisaNet.h"
#include "session/PopupSessionUi.h"
#include "session/recovery/NetworkRecovery.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {

class LoggedPopupSessionUi final : public SessionUi {
public:
    // Blocker and indicator calls open no box, so they pass through without a log line.
    void ShowBlocker() override { _boxes.ShowBlocker(); }
    void HideBlocker() override { _boxes.HideBlocker(); }
    void HideIndicator() override { _boxes.HideIndicator(); }
    void ShowErrorBox(const Error& error, int depth, CloseHandler onClose) override {
        engine::Debug::LogWarning("box: error " + std::to_string(error.Code()) + ": " + error.Message());
        _boxes.ShowErrorBox(error, depth, std::move(onClose));
    }
    void ShowMessageBox(const SessionMessageBox& box, CloseHandler onClose) override {
        engine::Debug::LogWarning("box: " + box.messageLabel);
        _boxes.ShowMessageBox(box, std::move(onClose));
    }
    void RestartGame() override {
        engine::Debug::LogWarning("box: the game restarts");
        _boxes.RestartGame();
    }

private:
    PopupSessionUi _boxes;
};

// Without a system manager nobody can answer: after the call that asked, as
// a player who gives up.
void WithoutSystemManager(const char* box, std::function<void()> answer) {
    engine::Debug::LogError(std::string("no system manager for the box ") + box + "; it is answered as closed");
    if (!answer) return;
    if (BrisaNet* net = BrisaNet::GetInstance()) {
        net->Defer(std::move(answer));
    } else {
        // With no BrisaNet to defer to, the answer runs before this function returns, so the asker
        // must be ready for it inside its own call.
        answer();
    }
}

}  // namespace

std::unique_ptr<SessionUi> MakeSessionBoxes() { return std::make_unique<LoggedPopupSessionUi>(); }

void AddRecoveryPrompts(NetworkRecoveryServices& recovery) {
    recovery.popupRetryNetworkError = [](std::function<void(bool ok)> answer) {
        engine::Debug::LogWarning("box: network retry");
        if (SystemManager* system = SystemManager::Inst()) {
            system->PopupRetryNetworkError(std::move(answer));
            return;
        }
        // The move above happens only on the path that returns, so `answer` is still whole here.
        // This lambda is never empty, which is why it tests `answer` itself; false means no retry.
        WithoutSystemManager("network retry", [answer] {
            if (answer) answer(false);
        });
    };
    recovery.popupGotoLoginErrorCode = [](int code, std::function<void()> onClose) {
        engine::Debug::LogWarning("box: error " + std::to_string(code));
        if (SystemManager* system = SystemManager::Inst()) {
            system->PopupGotoLoginErrorCode(static_cast<ErrorCode>(code), std::move(onClose));
            return;
        }
        WithoutSystemManager("error", std::move(onClose));
    };
}

}  // namespace tavor
