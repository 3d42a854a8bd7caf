#pragma once
// Unpacking a text pack (a gzip stream of TextPackReader records) into a
// text folder.
//
// The folder in use is never touched before the new content is whole: the
// records go into a fresh staging folder beside the target
// ("<target>.incoming-XXXXXX"), which is flushed to disk and then swapped in
// for the target in one rename (an exchange where the file system offers
// one; otherwise the old folder is renamed aside first and put back if the
// second rename fails). The old content is deleted only after the swap. A
// damaged pack (a cut-off record, a refused name, a negative length, a gzip
// error, a write error) removes the staging folder and leaves the target as
// it was. Staging and set-aside folders left by an interrupted run are
// removed before the next unpack.
//
// Threading: blocking file work on the calling thread; one unpack per target
// at a time.
#include <filesystem>

#include "assets/text/pack/TextPackReader.h"
#include "foundation/Result.h"

namespace tavor {

class ZipLib {
public:
    // Unpacks every record of the pack file into `targetFolder` (as above),
    // then deletes the pack file, whatever the outcome.
    static Result<void> DecompressToDirectory(const std::filesystem::path& packFile,
                                              const std::filesystem::path& targetFolder, TextPackLimits limits = {});

    // Writes the next record of `stream` below `folder` (parent folders
    // created, an existing file replaced): true when one was written, false
    // at the clean end of the stream.
    static Result<bool> DecompressFile(const std::filesystem::path& folder, TextPackReader& stream);
};

}  // namespace tavor
