/*
 * Joins content paths, names the platform and carries asset failures to the log, the crash report
 * and the restart box. HandleAssetBundleError reports first and then asks for the box, so a
 * failure is recorded even when a box is already open. The sent texts, the installed interface and
 * the open flag are shared by all callers.
 */
#include "assets/bundle/AssetBundleUtils.h"

#include <set>
#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/logging/ErrorReport.h"

namespace tavor {

namespace {

// The texts already reported in this process (`_logs`).
std::set<std::string, std::less<>>& SentLogs() {
    static std::set<std::string, std::less<>> logs;
    return logs;
}

std::shared_ptr<IAssetBundleErrorUi>& UiSlot() {
    static std::shared_ptr<IAssetBundleErrorUi> ui;
    return ui;
}

}  // namespace

std::optional<std::string> AssetBundleUtils::CombinePath(std::initializer_list<std::string_view> parts) {
    if (parts.size() < 2) return std::nullopt;
    std::string out;
    bool first = true;
    for (std::string_view part : parts) {
        // Only the text so far is checked: "a/" and "b" give "a/b", but "a" and "/b" give "a//b".
        // An empty first part gives a leading slash.
        if (!first && (out.empty() || out.back() != '/')) out += '/';
        out += part;
        first = false;
    }
    return out;
}

std::string AssetBundleUtils::GetPlatformName() {
    switch (engine::Engine::Instance().application().platform()) {
        case engine::RuntimePlatform::Android: return "Android";
        case engine::RuntimePlatform::IOS: return "iOS";
        case engine::RuntimePlatform::Windows: return "Editor";
        default: return "UnhandledPlatform";
    }
}

void AssetBundleUtils::SendLogToCrashReporter(std::string_view message, ErrorCode code) {
    if (message.empty()) return;
    std::string text = "[AssetBundle Error] " + std::string(message);
    engine::Debug::LogError(text);
    auto& logs = SentLogs();
    // The key is the text without the code, so the same message under a second code is logged
    // again but not reported.
    if (logs.contains(text)) return;
    logs.insert(text);
    ErrorReport::Send(static_cast<int>(code), text);
}

void AssetBundleUtils::OpenRestartPopup(ErrorCode code) {
    if (_isErrorPopoupOpened) return;
    std::shared_ptr<IAssetBundleErrorUi> ui = UiSlot();
    if (!ui) {
        engine::Debug::LogError("[AssetBundle Error] no interface to open the restart box for code " +
                                std::to_string(static_cast<int>(code)));
        return;
    }
    if (ui->IsIndicatorShown()) ui->HideIndicator();
    // Set before the box opens: if the callback ran during OpenErrorBox, setting it afterwards
    // would leave the flag stuck and block later boxes.
    _isErrorPopoupOpened = true;
    // The interface that opened the box restarts the game, even if another
    // one was installed meanwhile.
    std::weak_ptr<IAssetBundleErrorUi> opener = ui;
    ui->OpenErrorBox(RestartBoxRequest{Error(code)}, [opener] {
        // Cleared before the restart, so a failure during RestartGame can open a new box. If the
        // opener no longer exists, the flag still clears but no restart follows.
        _isErrorPopoupOpened = false;
        if (auto owner = opener.lock()) owner->RestartGame();
    });
}

void AssetBundleUtils::HandleAssetBundleError(std::string_view message, ErrorCode code) {
    SendLogToCrashReporter(message, code);
    OpenRestartPopup(code);
}

void AssetBundleUtils::SetErrorUi(std::shared_ptr<IAssetBundleErrorUi> ui) { UiSlot() = std::move(ui); }

IAssetBundleErrorUi* AssetBundleUtils::ErrorUi() { return UiSlot().get(); }

void AssetBundleUtils::ResetForTests() {
    SentLogs().clear();
    _isErrorPopoupOpened = false;
    UiSlot().reset();
}

}  // namespace tavor
