/*
 * Loads a JSON object into the inherited `_values` at construction and writes all of them back on
 * each save. Loading checks the file, parses it and keeps the members that fit an int or a text,
 * leaving its outcome in `_load`. Saving builds the full text in memory before it touches the
 * disk, then goes through a temporary file, a flush and a rename. File and parse failures end up
 * as a message in `_load` or `_saveError` and in the engine log.
 */
#include "platform/FilePreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Debug.h"

namespace tavor::platform {

namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Far above any real preference file; a bigger one is not read into memory.
constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;

// Reads a whole regular file; false with a reason otherwise. POSIX calls, so
// that nothing here throws (a stream on a folder throws on read).
bool ReadWholeFile(const std::filesystem::path& path, std::string& text, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open " + path.string() + ": " + ErrnoText(errno);
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the answer is about the very file that is read
    // below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = path.string() + " is not a regular file";
        ::close(fd);
        return false;
    }
    if (st.st_size > kMaxFileBytes) {
        why = path.string() + " is larger than a preference file can be";
        ::close(fd);
        return false;
    }
    text.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before any byte arrived; the read is simply repeated.
            if (errno == EINTR) continue;
            // The error text is taken before `close`, which may overwrite `errno`.
            why = "cannot read " + path.string() + ": " + ErrnoText(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // The file can grow after the size check, so the limit is tested again here; `text`
        // exceeds it by at most one buffer.
        if (text.size() > static_cast<std::size_t>(kMaxFileBytes)) {
            why = path.string() + " is larger than a preference file can be";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

}  // namespace

// `_path` is built from `_folder`, so `_folder` must stay declared before it in the class.
FilePreferenceStore::FilePreferenceStore(std::filesystem::path dataFolder, std::string fileName)
    : _folder(std::move(dataFolder)), _path(_folder / fileName) {
    ReadFile();
    // What was just read matches the file, so there is nothing to save yet.
    _dirty = false;
}

void FilePreferenceStore::ReadFile() {
    std::error_code ec;
    // A file that is merely missing leaves `ec` clear; an error here means that its presence could
    // not be determined.
    bool exists = std::filesystem::exists(_path, ec);
    std::string text;
    std::string why;
    if (ec) {
        _load = {LoadStatus::Unreadable, 0, "cannot inspect " + _path.string() + ": " + ec.message()};
    } else if (!exists) {
        _load = {LoadStatus::NoFile, 0, {}};
        return;
    } else {
        if (!ReadWholeFile(_path, text, why)) {
            _load = {LoadStatus::Unreadable, 0, why};
        } else {
            // Parsing without exceptions: a damaged file is a value, not a throw.
            nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
            if (doc.is_discarded() || !doc.is_object()) {
                _load = {LoadStatus::Corrupt, 0,
                         _path.string() + " does not hold a JSON object (" + std::to_string(text.size()) + " bytes)"};
            } else {
                _load = {LoadStatus::Loaded, 0, {}};
                for (auto it = doc.begin(); it != doc.end(); ++it) {
                    const nlohmann::json& v = it.value();
                    if (v.is_string()) {
                        _values.insert_or_assign(it.key(), v.get<std::string>());
                    } else if (v.is_number_integer() && !v.is_number_unsigned()) {
                        // The library counts unsigned numbers as integers too, hence the extra
                        // test above. Its parser stores whole numbers from 0 up as unsigned, so
                        // negative ones arrive here: -5 is kept, -3000000000 is skipped.
                        auto n = v.get<std::int64_t>();
                        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                            _values.insert_or_assign(it.key(), static_cast<int>(n));
                        } else {
                            ++_load.skippedEntries;
                        }
                    } else if (v.is_number_unsigned() &&
                               v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                        // 2147483647 is still kept; 2147483648 fails the test and is counted as
                        // skipped.
                        _values.insert_or_assign(it.key(), static_cast<int>(v.get<std::uint64_t>()));
                    } else {
                        // Also reached by fractions and by numbers written like 1.0, which parse
                        // as floating point, and by booleans, nulls and nested values.
                        ++_load.skippedEntries;
                    }
                }
                if (_load.skippedEntries > 0) {
                    _load.message = std::to_string(_load.skippedEntries) + " entries of " + _path.string() +
                                    " were neither an integer nor a text and were skipped";
                }
            }
        }
    }
    if (!_load.message.empty()) {
        engine::Debug::LogWarning("Preferences: " + _load.message +
                                  (_load.status == LoadStatus::Loaded ? std::string() : "; starting empty"));
    }
}

bool FilePreferenceStore::Save() {
    MemoryPreferenceStore::Save();  // counts the commit
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        if (const int* n = std::get_if<int>(&value)) {
            doc[key] = *n;
        } else {
            // Throws if the variant holds neither an int nor a text, so a new value kind needs its
            // own branch here and in `ReadFile`.
            doc[key] = std::get<std::string>(value);
        }
    }
    std::string content;
    try {
        content = doc.dump(1, '\t');
    } catch (const nlohmann::json::type_error&) {
        // Only texts that are not valid UTF-8 get here; JSON cannot carry them.
        _saveError = "a key or text is not valid UTF-8; nothing written";
        // Set after the base class call, so a failed save leaves the store marked as changed
        // whatever that call did to the flag.
        _dirty = true;
        engine::Debug::LogError("Preferences: " + _saveError);
        return false;
    }
    content.push_back('\n');
    if (!WriteFile(content)) {
        _dirty = true;
        engine::Debug::LogError("Preferences: " + _saveError);
        return false;
    }
    _saveError.clear();
    return true;
}

bool FilePreferenceStore::WriteFile(const std::string& content) {
    std::error_code ec;
    // An existing folder is no error, so `ec` decides and the return value is not needed.
    std::filesystem::create_directories(_folder, ec);
    if (ec) {
        _saveError = "cannot create " + _folder.string() + ": " + ec.message();
        return false;
    }
    std::filesystem::path tmp = _path;
    // Appends to the file name itself, giving "preferences.json.tmp" in the same folder; a rename
    // cannot cross file systems.
    tmp += ".tmp";
    // Truncation clears what an interrupted save may have left behind. The mode, owner access
    // only, applies when the file is created and stays with it through the rename.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        _saveError = "cannot open " + tmp.string() + ": " + ErrnoText(errno);
        return false;
    }
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            _saveError = "cannot write " + tmp.string() + ": " + ErrnoText(errno);
            ::close(fd);
            std::filesystem::remove(tmp, ec);
            return false;
        }
        // `write` may take less than it was given: if 4096 of 10000 bytes go out, the next round
        // starts there with 5904 left.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename makes it the file of record.
    int syncErr = ::fsync(fd) != 0 ? errno : 0;
    // Runs even when the flush failed, so the descriptor is released; the flush error is then the
    // one reported.
    int closeErr = ::close(fd) != 0 ? errno : 0;
    if (syncErr != 0 || closeErr != 0) {
        _saveError = "cannot flush " + tmp.string() + ": " + ErrnoText(syncErr != 0 ? syncErr : closeErr);
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, _path, ec);
    if (ec) {
        _saveError = "cannot replace " + _path.string() + ": " + ec.message();
        // Reuses `ec`, which is why the message is composed first.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace tavor::platform
