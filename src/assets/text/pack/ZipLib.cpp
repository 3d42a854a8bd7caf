/*
 * Unpacks a gzip text pack so that the target folder changes only once the whole pack has been
 * written and flushed. DecompressToDirectory makes a staging folder beside the target, Unpack
 * pulls records through a TextPackReader into it one DecompressFile call at a time, and SwapIn
 * then exchanges the two names. Each record passes through its own FolderSink, which the reader
 * drives in the order Begin, Write, End. Files are flushed first, then the folders, then the swap,
 * then the parent folder, so the new name does not reach the disk ahead of its content.
 */
#include "assets/text/pack/ZipLib.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "platform/codec/Gzip.h"
#include "platform/files/FileIo.h"

namespace tavor {

namespace fs = std::filesystem;

namespace {

ResultError IoError(const fs::path& path, std::string what, int err) {
    return MakeError(ResultCode::IoFailed, what + ": " + platform::ErrnoText(err), path.string());
}

ResultError IoError(const fs::path& path, std::string what, const std::error_code& ec) {
    return MakeError(ResultCode::IoFailed, what + ": " + ec.message(), path.string());
}

// Writes each record to its file below the folder.
class FolderSink final : public TextPackSink {
public:
    explicit FolderSink(fs::path folder) : _folder(std::move(folder)) {}
    ~FolderSink() override { Close(); }
    FolderSink(const FolderSink&) = delete;
    FolderSink& operator=(const FolderSink&) = delete;

    // For "KR/KRko/a.bytes" this makes KR/KRko below the folder and opens a.bytes. A file already
    // there is cut to zero length, so a later record of the same name replaces it. The size is not
    // used, since Write takes whatever pieces arrive.
    Result<void> Begin(std::string_view name, std::uint32_t) override {
        auto path = platform::JoinInside(_folder, name);
        if (!path) return path.Error();
        std::error_code ec;
        fs::create_directories(path->parent_path(), ec);
        if (ec) return IoError(path->parent_path(), "cannot be made", ec);
        // The staging folder holds only what this sink made, so no link can
        // lead a name elsewhere; O_NOFOLLOW keeps it so.
        _fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (_fd < 0) return IoError(*path, "cannot be created", errno);
        _path = std::move(*path);
        return {};
    }

    Result<void> Write(std::span<const std::uint8_t> bytes) override {
        while (!bytes.empty()) {
            // A write may take only part of the bytes: if 4096 of 10000 are taken, the loop goes
            // on with the remaining 5904. A result of 0 sets no errno, so it is reported as EIO
            // instead of looping forever.
            const ssize_t n = ::write(_fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return IoError(_path, "cannot be written", n < 0 ? errno : EIO);
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        }
        return {};
    }

    // Each file reaches the disk before the folder can be swapped in.
    Result<void> End() override {
        const int fd = _fd;
        // Giving up _fd before the close keeps the destructor from closing the same number a
        // second time.
        _fd = -1;
        const bool synced = ::fsync(fd) == 0;
        // Taken before close, which may overwrite the errno of a failed fsync.
        const int err = errno;
        if (::close(fd) != 0 || !synced) return IoError(_path, "cannot be written", synced ? errno : err);
        return {};
    }

private:
    // Has work to do only when a record stopped between Begin and End; that error is already on
    // its way to the caller, so the result of close is not looked at.
    void Close() {
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
    }

    fs::path _folder;
    fs::path _path;
    int _fd = -1;
};

// For the target "/data/texts" the names begin with "texts.incoming-" and "texts.old-".
// RemoveLeftovers finds folders by these same prefixes, so creation and cleanup must keep sharing
// the two functions.
std::string StagingPrefix(const fs::path& target) { return target.filename().string() + ".incoming-"; }
std::string AsidePrefix(const fs::path& target) { return target.filename().string() + ".old-"; }

// Staging and set-aside folders of an unpack that did not finish.
void RemoveLeftovers(const fs::path& target) {
    // Deletes by name prefix alone, so a second unpack of the same target running at the same time
    // would lose its staging folder here. A parent that cannot be listed just ends the loop.
    std::error_code ec;
    const std::string staging = StagingPrefix(target), aside = AsidePrefix(target);
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(staging) || name.starts_with(aside)) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

// The folder shares the target's parent because rename cannot cross file systems. mkdtemp replaces
// the six X characters inside `pattern` itself, which is why the string holds the real path
// afterwards.
Result<fs::path> MakeFolderBeside(const fs::path& target, const std::string& prefix) {
    std::string pattern = (target.parent_path() / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return IoError(pattern, "cannot be made", errno);
    return fs::path(pattern);
}

// The entries of every folder below `folder` (files are flushed as they are
// written) reach the disk before the swap.
Result<void> FlushFolders(const fs::path& folder) {
    std::vector<fs::path> folders{folder};
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) folders.push_back(it->path());
    }
    if (ec) return IoError(folder, "cannot be listed", ec);
    for (const fs::path& f : folders) {
        const int fd = ::open(f.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return IoError(f, "cannot be opened", errno);
        const int rc = ::fsync(fd);
        const int err = errno;
        ::close(fd);
        if (rc != 0) return IoError(f, "cannot be flushed", err);
    }
    return {};
}

// Makes the rename itself durable. The swap has already taken effect by now, so a failure here is
// not reported as a failed unpack.
void FlushParent(const fs::path& target) {
    const int fd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts the whole staged folder in place of the target; afterwards `staged`
// names nothing the caller needs (at most the old content).
Result<void> SwapIn(const fs::path& staged, const fs::path& target) {
    std::error_code ec;
    // symlink_status does not follow links, so a link at the target counts as existing even when
    // it points nowhere.
    const bool exists = fs::exists(fs::symlink_status(target, ec));
    if (!exists) {
        if (::rename(staged.c_str(), target.c_str()) != 0) return IoError(target, "cannot be replaced", errno);
        FlushParent(target);
        return {};
    }
    // Both names change hands in one step, after which `staged` holds the old content and the
    // caller deletes it.
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        FlushParent(target);
        return {};
    }
    // These three codes mean that the kernel or the file system does not offer the exchange; with
    // them the fallback below is tried, while any other error is final.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return IoError(target, "cannot be replaced", errno);
    }
    // No exchange here: set the old folder aside, then rename the new one in.
    auto aside = MakeFolderBeside(target, AsidePrefix(target));
    if (!aside) return aside.Error();
    // Works although `aside` exists, because rename may replace an empty directory with another
    // directory.
    if (::rename(target.c_str(), aside->c_str()) != 0) {
        const int err = errno;
        fs::remove(*aside, ec);
        return IoError(target, "cannot be set aside", err);
    }
    if (::rename(staged.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::rename(aside->c_str(), target.c_str());
        return IoError(target, "cannot be replaced", err);
    }
    FlushParent(target);
    fs::remove_all(*aside, ec);
    return {};
}

Result<void> Unpack(const fs::path& packFile, const fs::path& staged, TextPackLimits limits) {
    auto gzip = platform::GzipReader::OpenFile(packFile);
    if (!gzip) return gzip.Error();
    // The lambda refers to the local `gzip`, which is declared first and so outlives the reader.
    TextPackReader reader([&](std::span<std::uint8_t> into) { return gzip->Read(into); }, limits);
    for (;;) {
        auto more = ZipLib::DecompressFile(staged, reader);
        if (!more) return more.Error();
        if (!*more) return FlushFolders(staged);
    }
}

}  // namespace

// A fresh sink for each record means that its destructor closes a half-written file when Next
// fails; the position in the pack is kept by `stream`.
Result<bool> ZipLib::DecompressFile(const fs::path& folder, TextPackReader& stream) {
    FolderSink sink(folder);
    return stream.Next(sink);
}

Result<void> ZipLib::DecompressToDirectory(const fs::path& packFile, const fs::path& targetFolder,
                                           TextPackLimits limits) {
    struct RemovePack {
        const fs::path& path;
        ~RemovePack() {
            std::error_code ec;
            // Declared before the first check, so even a call without a target folder deletes the
            // pack.
            fs::remove(path, ec);
        }
    } removePack{packFile};

    // "texts/" names the folder "texts": staging goes beside it, not inside.
    const fs::path named = targetFolder.has_filename() ? targetFolder : targetFolder.parent_path();
    if (named.empty()) return MakeError(ResultCode::NotFound, "no target folder given", "target folder");
    std::error_code ec;
    // A bare "texts" has an empty parent path; made absolute, it has a real parent to list, stage
    // in and flush.
    const fs::path target = fs::absolute(named, ec);
    if (ec) return IoError(named, "cannot be resolved", ec);

    // A failure here shows up just below, when mkdtemp cannot work in the missing parent.
    fs::create_directories(target.parent_path(), ec);
    RemoveLeftovers(target);
    auto staged = MakeFolderBeside(target, StagingPrefix(target));
    if (!staged) return staged.Error();

    Result<void> done = Unpack(packFile, *staged, limits);
    if (done) done = SwapIn(*staged, target);
    // Removes partial content after a failure and the old content after an exchange; after a plain
    // rename nothing is left under this name. Its own errors do not change the result.
    fs::remove_all(*staged, ec);
    return done;
}

}  // namespace tavor
