#include "platform/files/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace tavor::platform {

namespace fs = std::filesystem;

namespace {

// The path is the field of the error, so that the text reads after it:
// Describe() gives "/data/a.bin cannot be opened: No such file or directory".
ResultError IoError(ResultCode code, const fs::path& path, std::string text) {
    return MakeError(code, std::move(text), path.string());
}

ResultCode CodeOfErrno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return ResultCode::NotFound;
        case EISDIR: return ResultCode::WrongType;
        default: return ResultCode::IoFailed;
    }
}

ResultError ErrnoError(std::string_view what, const fs::path& path, int err) {
    return IoError(CodeOfErrno(err), path, std::string(what) + ": " + ErrnoText(err));
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& err) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename durable; a failure here cannot undo the replacement, so it
// is not reported.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// ---- Reading -------------------------------------------------------------

Result<ReadableFile> ReadableFile::Open(fs::path path) {
    // POSIX calls, so that nothing here throws (a stream on a folder throws on
    // read), and a non-blocking open, so that a pipe at the path cannot hang.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return ErrnoError("cannot be opened", path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return ErrnoError("cannot be inspected", path, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return IoError(ResultCode::WrongType, path,
                       S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
    }
    return ReadableFile(fd, static_cast<std::uint64_t>(st.st_size), std::move(path));
}

ReadableFile::ReadableFile(int fd, std::uint64_t size, fs::path path) : _fd(fd), _size(size), _path(std::move(path)) {}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _size(other._size), _path(std::move(other._path)) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0) ::close(_fd);
        _fd = std::exchange(other._fd, -1);
        _size = other._size;
        _path = std::move(other._path);
    }
    return *this;
}

ReadableFile::~ReadableFile() {
    if (_fd >= 0) ::close(_fd);
}

Result<std::size_t> ReadableFile::Read(std::span<std::uint8_t> into) {
    if (_fd < 0) return IoError(ResultCode::IoFailed, _path, "is not open");
    for (;;) {
        const ssize_t n = ::read(_fd, into.data(), into.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return ErrnoError("cannot be read", _path, errno);
    }
}

Result<std::string> ReadWholeFile(const fs::path& path, std::uint64_t maxBytes) {
    auto file = ReadableFile::Open(path);
    if (!file) return file.Error();
    if (file->Size() > maxBytes) {
        return IoError(ResultCode::OutOfRange, path,
                       "holds " + std::to_string(file->Size()) + " bytes, more than the " + std::to_string(maxBytes) +
                           " allowed");
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(file->Size()));
    std::uint8_t buf[16384];
    for (;;) {
        auto got = file->Read(buf);
        if (!got) return got.Error();
        if (*got == 0) break;
        text.append(reinterpret_cast<const char*>(buf), *got);
        if (text.size() > maxBytes) {  // it grew meanwhile
            return IoError(ResultCode::OutOfRange, path,
                           "holds more than the " + std::to_string(maxBytes) + " bytes allowed");
        }
    }
    return text;
}

Result<void> ReplaceFileAtomically(const fs::path& target, std::string_view bytes) {
    auto writer = AtomicFileWriter::Open(target);
    if (!writer) return writer.Error();
    if (auto written = writer->Write(bytes); !written) return written.Error();
    return writer->Commit();
}

// ---- AtomicFileWriter ----------------------------------------------------

Result<AtomicFileWriter> AtomicFileWriter::Open(fs::path target) {
    if (target.filename().empty()) return IoError(ResultCode::Malformed, target, "has no file name");
    std::string pattern = target.string() + ".tmp-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return ErrnoError("cannot get a temporary file beside it", target, errno);
    return AtomicFileWriter(fd, std::move(target), fs::path(buffer.data()));
}

AtomicFileWriter::AtomicFileWriter(int fd, fs::path target, fs::path temp)
    : _fd(fd), _target(std::move(target)), _temp(std::move(temp)) {}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : _fd(std::exchange(other._fd, -1)),
      _written(other._written),
      _target(std::move(other._target)),
      _temp(std::move(other._temp)) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
    if (this != &other) {
        Discard();
        _fd = std::exchange(other._fd, -1);
        _written = other._written;
        _target = std::move(other._target);
        _temp = std::move(other._temp);
    }
    return *this;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

Result<void> AtomicFileWriter::Write(std::span<const std::uint8_t> bytes) {
    if (_fd < 0) return IoError(ResultCode::IoFailed, _target, "has no open writer");
    int err = 0;
    if (!WriteAll(_fd, bytes.data(), bytes.size(), err)) return ErrnoError("cannot be written", _temp, err);
    _written += bytes.size();
    return {};
}

Result<void> AtomicFileWriter::Write(std::string_view bytes) {
    return Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Result<void> AtomicFileWriter::Commit() {
    if (_fd < 0) return IoError(ResultCode::IoFailed, _target, "has no open writer");
    // The data must be on disk before the rename makes it the file of record.
    const int syncErr = ::fsync(_fd) != 0 ? errno : 0;
    const int closeErr = ::close(_fd) != 0 ? errno : 0;
    _fd = -1;
    if (syncErr != 0 || closeErr != 0) {
        const ResultError error = ErrnoError("cannot be flushed", _temp, syncErr != 0 ? syncErr : closeErr);
        Discard();
        return error;
    }
    if (::rename(_temp.c_str(), _target.c_str()) != 0) {
        const ResultError error = ErrnoError("cannot be replaced", _target, errno);
        Discard();
        return error;
    }
    _temp.clear();
    SyncFolder(_target.parent_path());
    return {};
}

void AtomicFileWriter::Discard() {
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
    if (!_temp.empty()) {
        ::unlink(_temp.c_str());
        _temp.clear();
    }
}

// ---- Names from outside data ---------------------------------------------

Result<fs::path> JoinInside(const fs::path& folder, std::string_view relativeName) {
    auto refuse = [&](const char* why) {
        return MakeError(ResultCode::Malformed, "refused name \"" + std::string(relativeName) + "\": " + why);
    };
    if (relativeName.empty()) return refuse("empty");
    if (relativeName.find('\0') != std::string_view::npos) return refuse("holds a NUL byte");
    if (relativeName.front() == '/') return refuse("an absolute path");
    fs::path out = folder;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relativeName.find('/', start);
        const std::string_view part =
            relativeName.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return refuse("an empty component");
        if (part == "." || part == "..") return refuse("a \".\" or \"..\" component");
        out /= fs::path(std::string(part));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

}  // namespace tavor::platform
