#pragma once
// Paths of the content server and the one road by which asset failures
// reach the player: a console line for every failure, a crash report once
// per distinct text, then the restart box.
//
// Reports go through the foundation's ErrorReport door (the SDK layer routes
// it to the crash-report service, which drops the codes on its ignore list).
// The restart box goes through the installed IAssetBundleErrorUi; with none
// installed the request is logged as an error and nothing opens.
//
// Threading: main thread only; the report list, the box flag and the
// installed interface are process-wide and not locked.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/Error.h"
#include "assets/bundle/AssetBundleErrorUi.h"

namespace tavor {

class AssetBundleUtils {
public:
    // Fewer than two parts: none. Otherwise the parts in order, "/" between
    // two of them unless the text so far already ends with "/".
    static std::optional<std::string> CombinePath(std::initializer_list<std::string_view> parts);
    // "Android", "iOS", "Editor" (a desktop Windows player) or
    // "UnhandledPlatform", from the engine application's platform.
    static std::string GetPlatformName();

    // An empty message does nothing. Otherwise logs "[AssetBundle Error] {0}"
    // as an error and, the first time this text is seen in the process,
    // reports it with the code.
    static void SendLogToCrashReporter(std::string_view message, ErrorCode code);
    // While a restart box is open, nothing. Otherwise hides the loading
    // indicator when it shows and opens the box with the error of `code`;
    // when it closes the flag clears and the game restarts.
    static void OpenRestartPopup(ErrorCode code);
    static void HandleAssetBundleError(std::string_view message, ErrorCode code);

    static bool IsErrorPopoupOpened() { return _isErrorPopoupOpened; }

    // Null removes it.
    static void SetErrorUi(std::shared_ptr<IAssetBundleErrorUi> ui);
    static IAssetBundleErrorUi* ErrorUi();

    // Tests: forgets the texts sent, the box flag and the interface.
    static void ResetForTests();

private:
    static inline bool _isErrorPopoupOpened = false;
};

}  // namespace tavor
