#pragma once
// The content versions: the latest one the server announced and the one the
// client runs on, each a chapter part and a character part. While the parts
// of the two differ, the screens that open that content first offer a
// restart of the game to load the new content.
//
// Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "proto/UserMessages.h"

namespace tavor {

class ContentManagement {
public:
    // An invalid text (empty, shorter than two characters, no hyphen) is
    // logged ("Invalid ContentsVersion string: {0}") and changes nothing. A
    // valid one becomes the latest version, and the running one too while
    // the client holds none.
    void SetContentsVersion(std::string_view text);

    const std::optional<ContentsVersion>& Latest() const { return _latest; }
    const std::optional<ContentsVersion>& Running() const { return _running; }
    bool IsCharacterContentOutdated() const;
    bool IsChapterContentOutdated() const;
    // The player chose to restart for the new content: the next valid text
    // becomes the running version.
    void ForgetRunningVersion() { _running.reset(); }

private:
    std::optional<ContentsVersion> _latest;
    std::optional<ContentsVersion> _running;
};

}  // namespace tavor
