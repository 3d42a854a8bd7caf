/*
 * Keeps the first contents version that parses as the running one and the newest as the latest;
 * content counts as outdated when its part differs between them.
 */
#include "app/ContentManagement.h"

#include "foundation/CLog.h"

namespace tavor {

void ContentManagement::SetContentsVersion(std::string_view text) {
    auto version = ParseContentsVersion(text);
    if (!version) {
        CLog::ERR("Invalid ContentsVersion string: ", text);
        return;
    }
    // This copy must precede the move below. The first valid text sets both, so neither check
    // reports a change yet.
    if (!_running) _running = version;
    _latest = std::move(version);
}

bool ContentManagement::IsCharacterContentOutdated() const {
    return _latest && _running && _latest->character != _running->character;
}

bool ContentManagement::IsChapterContentOutdated() const {
    return _latest && _running && _latest->chapter != _running->chapter;
}

}  // namespace tavor
