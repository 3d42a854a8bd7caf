#pragma once
// Whole-file reads, atomic file replacement and safe joining of names that
// come from outside data.
//
// Atomic replacement: the new content goes to a fresh temporary file beside
// the target ("<name>.tmp-XXXXXX", mode 0600), is flushed to disk (fsync),
// and is then renamed over the target; the folder is flushed after the
// rename (best effort). A reader, or a crash at any point, sees either the
// old file or the complete new one, never a mix. A failed or abandoned write
// removes its temporary file and leaves the target as it was.
//
// Failures are Results whose error names the file as its field and says in
// the text what went wrong with it ("cannot be opened: No such file or
// directory"), so Describe() reads "PATH cannot be opened: ...".
//
// Threading: any thread; nothing here keeps shared state. Every call blocks
// on local storage. No call throws for what it finds on disk.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace tavor::platform {

// Far above any file the client reads whole; bigger files are refused.
inline constexpr std::uint64_t kDefaultMaxReadBytes = 256ull * 1024 * 1024;

// A regular file open for reading, closed with the object. Move-only.
// Folders, pipes and devices are refused (WrongType) without blocking; a
// missing file is NotFound.
class ReadableFile {
public:
    static Result<ReadableFile> Open(std::filesystem::path path);

    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    ~ReadableFile();

    // Up to `into.size()` bytes; 0 at the end of the file.
    Result<std::size_t> Read(std::span<std::uint8_t> into);
    // The size when opened.
    std::uint64_t Size() const { return _size; }
    const std::filesystem::path& Path() const { return _path; }

private:
    ReadableFile(int fd, std::uint64_t size, std::filesystem::path path);

    int _fd = -1;
    std::uint64_t _size = 0;
    std::filesystem::path _path;
};

// The bytes of a regular file (refusals as ReadableFile); files above
// `maxBytes` are OutOfRange.
Result<std::string> ReadWholeFile(const std::filesystem::path& path,
                                          std::uint64_t maxBytes = kDefaultMaxReadBytes);

// Replaces (or creates) `target` with `bytes` atomically. The folder must
// exist.
Result<void> ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The streaming form of ReplaceFileAtomically: bytes are written as they
// come, and the target changes only at `Commit`. Destroying a writer that was
// not committed discards the temporary file. Move-only.
class AtomicFileWriter {
public:
    // Creates the temporary file beside `target`; the folder must exist.
    static Result<AtomicFileWriter> Open(std::filesystem::path target);

    AtomicFileWriter(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    Result<void> Write(std::span<const std::uint8_t> bytes);
    Result<void> Write(std::string_view bytes);
    // Flushes and renames over the target. After it (success or not) the
    // writer is closed and further writes fail.
    Result<void> Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    bool IsOpen() const { return _fd >= 0; }
    std::uint64_t BytesWritten() const { return _written; }
    const std::filesystem::path& Target() const { return _target; }
    const std::filesystem::path& TemporaryPath() const { return _temp; }

private:
    AtomicFileWriter(int fd, std::filesystem::path target, std::filesystem::path temp);

    int _fd = -1;
    std::uint64_t _written = 0;
    std::filesystem::path _target;
    std::filesystem::path _temp;
};

// `folder` joined with a relative name taken from outside data ("a/b.bytes").
// Refused (Malformed, naming the name): an empty name, an absolute path, an
// empty, "." or ".." component, and a NUL byte; so the result always lies
// inside `folder`. "/" separates components; nothing is created.
Result<std::filesystem::path> JoinInside(const std::filesystem::path& folder, std::string_view relativeName);

// The message of an errno value ("No such file or directory").
std::string ErrnoText(int err);

}  // namespace tavor::platform
