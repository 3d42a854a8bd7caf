#include "ToolFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tavor::tools {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() { ::close(_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

private:
    int _fd;
};

ResultError SystemError(const std::string& path, const char* doing, int error) {
    if (error == ENOENT) return MakeError(ResultCode::NotFound, "does not exist", path);
    if (error == EISDIR) return MakeError(ResultCode::IoFailed, "is a directory", path);
    return MakeError(ResultCode::IoFailed, std::string(doing) + ": " + std::strerror(error), path);
}

std::string Size(std::size_t bytes) {
    if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

Result<std::vector<std::uint8_t>> ReadInputFile(const std::string& path, std::size_t maxBytes) {
    if (path.empty()) return MakeError(ResultCode::NotFound, "no file name given");
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return SystemError(path, "cannot be read", errno);
    // A directory fails only at the first read; a pipe or a device would
    // hold the open up: ask first, and again on what was opened, should
    // the name have changed hands in between.
    if (S_ISDIR(info.st_mode)) return MakeError(ResultCode::IoFailed, "is a directory", path);
    if (!S_ISREG(info.st_mode)) return MakeError(ResultCode::IoFailed, "is not a regular file", path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return SystemError(path, "cannot be read", errno);
    Descriptor file(fd);
    if (::fstat(fd, &info) != 0) return SystemError(path, "cannot be read", errno);
    if (!S_ISREG(info.st_mode)) return MakeError(ResultCode::IoFailed, "is not a regular file", path);

    std::vector<std::uint8_t> data;
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return SystemError(path, "cannot be read", errno);
        }
        if (n == 0) break;
        const auto got = static_cast<std::size_t>(n);
        if (got > maxBytes - data.size()) {
            return MakeError(ResultCode::OutOfRange, "is larger than " + Size(maxBytes), path);
        }
        data.insert(data.end(), buffer, buffer + got);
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
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return MakeError(ResultCode::IoFailed, "is a directory", path);
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return SystemError(path, "cannot be written", errno);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return SystemError(path, "cannot be written", errno);
    }
    if (std::fclose(file.release()) != 0) return SystemError(path, "cannot be written", errno);
    return {};
}

}  // namespace tavor::tools
