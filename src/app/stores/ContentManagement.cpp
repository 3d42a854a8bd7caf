/*
 * Compares the announced version with the running one part by part and sends a screen's action
 * either straight through or into the restart prompt. Once a running version is held,
 * announcements move only the latest one, so a difference lasts until the restart path clears the
 * running one or the latest matches it again.
 */
#include "app/stores/ContentManagement.h"

#include "foundation/logging/CLog.h"

namespace tavor {

void ContentManagement::SetContentsVersion(std::string_view text) {
    CLog::DSC("SetContentsVersion: ", text);
    auto version = ParseContentsVersion(text);
    if (!version) {
        CLog::ERR("Invalid ContentsVersion string: ", text);
        return;
    }
    // Copied before the move below empties the local. The first valid announcement fills both
    // versions, so nothing counts as outdated yet.
    if (!_currentVersion) _currentVersion = version;
    _latestVersion = std::move(version);
}

bool ContentManagement::IsCharacterContentOutdated() const {
    return _latestVersion && _currentVersion && _latestVersion->Characters != _currentVersion->Characters;
}

bool ContentManagement::IsChapterContentOutdated() const {
    return _latestVersion && _currentVersion && _latestVersion->Chapters != _currentVersion->Chapters;
}

void ContentManagement::UpdateCharacterDataIfAvailable(std::function<void()> action) {
    PromptOrRun(IsCharacterContentOutdated(), CharacterRestartMessage, std::move(action));
}

void ContentManagement::UpdateChapterDataIfAvailable(std::function<void()> action) {
    PromptOrRun(IsChapterContentOutdated(), ChapterRestartMessage, std::move(action));
}

void ContentManagement::PromptOrRun(bool outdated, const char* messageLabel, std::function<void()> action) {
    if (!outdated) {
        if (action) action();
        return;
    }
    if (_services.openRestartPrompt) {
        _services.openRestartPrompt(messageLabel, [this] { RestartAndUpdateContentsVersion(); });
    }
}

void ContentManagement::RestartAndUpdateContentsVersion() {
    // Cleared before the hook runs, so an announcement made during the restart already finds no
    // running version and becomes current.
    _currentVersion.reset();
    if (_services.restartGame) _services.restartGame();
}

}  // namespace tavor
