#include "platform/files/DataRoot.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/FileIo.h"

namespace tavor::platform {

namespace fs = std::filesystem;

TemporaryDataRoot::TemporaryDataRoot(std::string_view label) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) throw std::runtime_error("no temporary folder: " + ec.message());
    const std::string pattern = (base / (std::string(label) + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder from " + pattern + ": " + ErrnoText(errno));
    }
    _root = fs::path(buffer.data());
    fs::create_directory(PersistentDataPath(), ec);
    if (!ec) fs::create_directory(StreamingAssetsPath(), ec);
    if (ec) {
        fs::remove_all(_root, ec);
        throw std::runtime_error("cannot make the data folders in " + _root.string());
    }
}

TemporaryDataRoot::~TemporaryDataRoot() {
    std::error_code ec;
    fs::remove_all(_root, ec);
}

}  // namespace tavor::platform
