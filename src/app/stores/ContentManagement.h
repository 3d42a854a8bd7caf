#pragma once
// The content versions: the latest one the server announced and the one the
// client runs on, each a chapter part and a character part. While the parts
// of the two differ, the screens that open that content first offer a
// restart of the game to load the new content; accepting it forgets the
// running version, so that the next valid one announced (during the new
// login) becomes current.
//
// The prompt and the restart belong to the interface layer and come as
// `Services` (the system manager's, SystemManager::ContentServices); both
// are required: unset, no prompt would open and the caller's action would not
// run while the content is outdated.
//
// Main thread only. The prompt's answer arrives later, from the popup stack.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/RequiredHooks.h"
#include "proto/messages/UserMessages.h"

namespace tavor {

class ContentManagement final : public HookOwner {
public:
    struct Services {
        // Opens the restart prompt with the label of the lobby's message
        // file; `onAccept` runs only when the player accepts.
        std::function<void(std::string_view messageLabel, std::function<void()> onAccept)> openRestartPrompt;
        // The game's restart (back to the login scene).
        std::function<void()> restartGame;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("openRestartPrompt", openRestartPrompt).Need("restartGame", restartGame);
        }
    };
    static constexpr const char* CharacterRestartMessage = "World_Wait_Msg_TapToStart_Character";
    static constexpr const char* ChapterRestartMessage = "World_Wait_Msg_TapToStart";

    void SetServices(Services services) { _services = std::move(services); }

    std::string HookOwnerName() const override { return "ContentManagement"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // Logs "SetContentsVersion: {0}". An invalid text (empty, shorter than
    // two characters, no hyphen) is logged ("Invalid ContentsVersion
    // string: {0}") and changes nothing. A valid one becomes the latest
    // version, and the running one too while the client holds none.
    void SetContentsVersion(std::string_view text);

    const std::optional<ContentsVersion>& LatestVersion() const { return _latestVersion; }
    const std::optional<ContentsVersion>& CurrentVersion() const { return _currentVersion; }
    bool IsCharacterContentOutdated() const;
    bool IsChapterContentOutdated() const;

    // The restart prompt while that part is outdated (the action does not
    // run, whatever the answer); otherwise the action at once.
    void UpdateCharacterDataIfAvailable(std::function<void()> action = {});
    void UpdateChapterDataIfAvailable(std::function<void()> action = {});
    // Forgets the running version and restarts the game.
    void RestartAndUpdateContentsVersion();

private:
    void PromptOrRun(bool outdated, const char* messageLabel, std::function<void()> action);

    Services _services;
    std::optional<ContentsVersion> _latestVersion;
    std::optional<ContentsVersion> _currentVersion;
};

}  // namespace tavor
