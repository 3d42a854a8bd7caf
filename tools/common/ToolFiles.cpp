#include "ToolFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files/FileIo.h"

namespace tavor::tools {
namespace {

namespace fs = std::filesystem;

std::string Size(std::size_t bytes) {
    if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// The platform's failure, said of `path` (not of a temporary file beside it).
ResultError Named(const ResultError& error, const std::string& path) { return MakeError(error.code, error.text, path); }

// What a plain create would give a new file: 0666 less the process's umask,
// read without changing it (umask() would, for every thread).
mode_t NewFileMode() {
    mode_t mask = 022;
    if (auto status = platform::ReadWholeFile("/proc/self/status", 1 << 16)) {
        const auto at = status->find("\nUmask:");
        if (at != std::string::npos) mask = static_cast<mode_t>(std::strtoul(status->c_str() + at + 8, nullptr, 8));
    }
    return 0666 & ~mask;
}

}  // namespace

Result<std::vector<std::uint8_t>> ReadInputFile(const std::string& path, std::size_t maxBytes) {
    if (path.empty()) return MakeError(ResultCode::NotFound, "no file name given");
    auto file = platform::ReadableFile::Open(path);
    if (!file) {
        if (file.Error().code == ResultCode::NotFound) return MakeError(ResultCode::NotFound, "does not exist", path);
        if (file.Error().code != ResultCode::WrongType) return Named(file.Error(), path);
        std::error_code ec;
        return MakeError(ResultCode::WrongType, fs::is_directory(path, ec) ? "is a directory" : "is not a regular file",
                         path);
    }
    const auto tooLarge = [&] { return MakeError(ResultCode::OutOfRange, "is larger than " + Size(maxBytes), path); };
    if (file->Size() > maxBytes) return tooLarge();
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(file->Size()));
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const auto got = file->Read(buffer);
        if (!got) return Named(got.Error(), path);
        if (*got == 0) break;
        if (*got > maxBytes - data.size()) return tooLarge();  // it grew since it was opened
        data.insert(data.end(), buffer, buffer + *got);
    }
    return data;
}

Result<void> CheckOutputIsNotInput(const std::string& input, const std::string& output) {
    struct stat in {};
    struct stat out {};
    if (::stat(input.c_str(), &in) != 0 || ::stat(output.c_str(), &out) != 0) return {};
    if (in.st_dev != out.st_dev || in.st_ino != out.st_ino) return {};
    return MakeError(ResultCode::Unsupported, "is the input file " + input + "; nothing written", output);
}

Result<void> WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return MakeError(ResultCode::NotFound, "no file name given");
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (fs::is_directory(st)) return MakeError(ResultCode::IoFailed, "is a directory", path);
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        // A pipe or a device cannot be replaced; it takes the bytes as they come.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return MakeError(ResultCode::IoFailed, "cannot be written: " + platform::ErrnoText(errno), path);
        const std::uint8_t* at = bytes.data();
        std::size_t left = bytes.size();
        int err = 0;
        while (left > 0 && err == 0) {
            const ssize_t n = ::write(fd, at, left);
            if (n < 0) {
                if (errno != EINTR) err = errno;
                continue;
            }
            at += n;
            left -= static_cast<std::size_t>(n);
        }
        if (::close(fd) != 0 && err == 0) err = errno;
        if (err != 0) return MakeError(ResultCode::IoFailed, "cannot be written: " + platform::ErrnoText(err), path);
        return {};
    }
    // A link is written through: the file it names is replaced, not the link.
    fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) target = path;
    // Whole or not at all: the bytes go to a temporary file beside the
    // target, renamed over it once complete, so a failed write leaves the
    // old file as it was.
    auto writer = platform::AtomicFileWriter::Open(target);
    if (!writer) return Named(writer.Error(), path);
    // The mode a plain create would give (or the replaced file's), not the
    // temporary file's 0600.
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    if (::chmod(writer->TemporaryPath().c_str(), mode) != 0) {
        return MakeError(ResultCode::IoFailed, "cannot be written: " + platform::ErrnoText(errno), path);
    }
    if (auto written = writer->Write(bytes); !written) return Named(written.Error(), path);
    if (auto committed = writer->Commit(); !committed) return Named(committed.Error(), path);
    return {};
}

}  // namespace tavor::tools
