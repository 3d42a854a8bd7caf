#include "ToolFiles.h"

#include <sys/stat.h>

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
    // Reading a directory fails only at the first read, and as an
    // exception with iostreams: ask first.
    if (S_ISDIR(info.st_mode)) return MakeError(ResultCode::IoFailed, "is a directory", path);
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return SystemError(path, "cannot be read", errno);

    std::vector<std::uint8_t> data;
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n > maxBytes - data.size()) {
            return MakeError(ResultCode::OutOfRange, "is larger than " + Size(maxBytes), path);
        }
        data.insert(data.end(), buffer, buffer + n);
        if (n < sizeof buffer) {
            if (std::ferror(file.get())) return SystemError(path, "cannot be read", errno);
            break;
        }
    }
    return data;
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
