#include "platform/preferences/FilePreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "platform/JsonSyntax.h"
#include "platform/WallClock.h"
#include "platform/files/FileIo.h"

namespace tavor::platform {

namespace {

// Far above any real preference file; a bigger one is not read into memory.
constexpr std::uint64_t kMaxFileBytes = 16 * 1024 * 1024;
// Damaged files kept from the same second get a counter; past this many the
// folder is clearly not being looked after and the rename gives up.
constexpr int kMaxKeptPerSecond = 100;

// Preference values are flat; members nested deeper are kept as they are, but
// a file nested past this is treated as damaged, since writing it back would
// recurse that deep.
constexpr std::size_t kMaxNesting = 64;

// Levels of arrays and objects in `root`, counted without recursion and only
// until the count passes `limit`.
std::size_t NestingDepth(const nlohmann::json& root, std::size_t limit) {
    std::size_t deepest = 0;
    std::vector<std::pair<const nlohmann::json*, std::size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        const auto [v, depth] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        if (deepest > limit) break;
        for (const nlohmann::json& child : *v) stack.emplace_back(&child, depth + 1);
    }
    return deepest;
}

// "PATH REASON in the member "KEY" at offset N", leaving out what is absent.
std::string Explain(const std::filesystem::path& path, const ResultError& error) {
    std::string out = path.string() + " " + error.text;
    if (!error.field.empty()) out += " in the member \"" + error.field + "\"";
    if (error.offset) out += " at offset " + std::to_string(*error.offset);
    return out;
}

// What a member holds that the store cannot: the key as the field.
ResultError UnreadMember(const std::string& key, const nlohmann::json& v) {
    if (v.is_number_integer()) return MakeError(ResultCode::OutOfRange, "is an integer beyond the int range", key);
    const char* what = v.is_number()    ? "is a fraction"
                       : v.is_boolean() ? "is true or false"
                       : v.is_null()    ? "is null"
                       : v.is_array()   ? "is an array"
                                        : "is an object";
    return MakeError(ResultCode::WrongType, std::string(what) + ", not an integer or a text", key);
}

// "YYYYMMDD-HHMMSS" of the wall clock's local time.
std::string LocalStamp() {
    const CivilTime t = LocalCivilTime();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// Renames without replacing anything already at `to`; errno on failure.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace flag: check, then rename (the data
    // folder belongs to this process, so nothing races the check).
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path dataFolder, std::string fileName)
    : _folder(std::move(dataFolder)), _path(_folder / fileName) {
    ReadFile();
    _dirty = false;
}

void FilePreferenceStore::ReadFile() {
    std::error_code ec;
    const auto type = std::filesystem::status(_path, ec).type();
    if (type == std::filesystem::file_type::not_found) {
        _load = {};
        return;
    }
    if (ec) {
        _load = {LoadStatus::Unreadable, MakeError(ResultCode::IoFailed, "cannot be inspected: " + ec.message()), {},
                 {}, {}};
        _notAFile = true;  // nothing known about it: never written over
    } else if (auto read = ReadWholeFile(_path, kMaxFileBytes); !read) {
        // The message names the path; the load's error keeps the reason. The
        // store reports anything at its path that it cannot read, a folder
        // included, as an I/O failure.
        const ResultError& why = read.Error();
        const bool notAFile = why.code == ResultCode::WrongType;
        _load = {LoadStatus::Unreadable, MakeError(notAFile ? ResultCode::IoFailed : why.code, why.text), {}, {}, {}};
        if (notAFile) {
            _notAFile = true;
        } else {
            _damagedFileInPlace = true;
        }
    } else {
        ReadMembers(*read);
    }
    if (_load.error) _load.message = Explain(_path, *_load.error);
    if (_damagedFileInPlace) {
        std::string keepWhy;
        if (KeepDamagedFileAside(keepWhy)) {
            _load.message += "; kept as " + _load.keptAs.string();
        } else {
            _load.message += "; " + keepWhy + ", so it will not be replaced";
        }
    }
    if (!_load.message.empty()) {
        engine::Debug::LogWarning("Preferences: " + _load.message +
                                  (_load.status == LoadStatus::Loaded ? std::string() : "; starting empty"));
    }
}

void FilePreferenceStore::Damaged(LoadStatus status, ResultError error) {
    _load = {status, std::move(error), {}, {}, {}};
    _damagedFileInPlace = true;
}

void FilePreferenceStore::ReadMembers(const std::string& text) {
    if (text.empty()) return Damaged(LoadStatus::Corrupt, MakeError(ResultCode::Truncated, "is empty"));
    // Parsing without exceptions: a damaged file is a value, not a throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Damaged(LoadStatus::Corrupt, JsonSyntaxError(text));
    if (!doc.is_object()) {
        return Damaged(LoadStatus::Corrupt, MakeError(ResultCode::WrongType, "does not hold a JSON object"));
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // The file's object is the first level.
        if (NestingDepth(it.value(), kMaxNesting - 1) > kMaxNesting - 1) {
            return Damaged(LoadStatus::Corrupt,
                           MakeError(ResultCode::OutOfRange,
                                     "nests arrays or objects deeper than " + std::to_string(kMaxNesting) + " levels",
                                     it.key()));
        }
    }
    _load = {LoadStatus::Loaded, std::nullopt, {}, {}, {}};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_string()) {
            _values.insert_or_assign(it.key(), v.get<std::string>());
            continue;
        }
        if (v.is_number_integer() && !v.is_number_unsigned()) {
            auto n = v.get<std::int64_t>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                _values.insert_or_assign(it.key(), static_cast<int>(n));
                continue;
            }
        } else if (v.is_number_unsigned() &&
                   v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            _values.insert_or_assign(it.key(), static_cast<int>(v.get<std::uint64_t>()));
            continue;
        }
        _unread.insert_or_assign(it.key(), v.dump());
        _load.unread.push_back(UnreadMember(it.key(), v));
    }
    if (!_load.unread.empty()) {
        _load.message = std::to_string(_load.unread.size()) + " entries of " + _path.string() +
                        " are neither an integer nor a text; they are kept in the file but not read";
    }
}

bool FilePreferenceStore::KeepDamagedFileAside(std::string& why) {
    const std::string base = _path.string() + ".corrupt-" + LocalStamp();
    for (int n = 1; n <= kMaxKeptPerSecond; ++n) {
        std::filesystem::path target = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(_path, target)) {
            _load.keptAs = std::move(target);
            _damagedFileInPlace = false;
            return true;
        }
        if (errno != EEXIST) {
            why = "it could not be renamed to " + target.string() + ": " + ErrnoText(errno);
            return false;
        }
    }
    why = "it could not be renamed: " + std::to_string(kMaxKeptPerSecond) + " damaged copies from this second exist";
    return false;
}

bool FilePreferenceStore::DropUnread(std::string_view key) {
    auto it = _unread.find(key);
    if (it == _unread.end()) return false;
    _unread.erase(it);
    return true;
}

void FilePreferenceStore::SetInt(std::string_view key, int value) {
    if (!DropUnread(key) && GetInt(key) == value) return;
    MemoryPreferenceStore::SetInt(key, value);
    ++_changes;
}

void FilePreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!DropUnread(key) && GetString(key) == value) return;
    MemoryPreferenceStore::SetString(key, value);
    ++_changes;
}

void FilePreferenceStore::DeleteKey(std::string_view key) {
    if (!DropUnread(key) && !HasKey(key)) return;
    MemoryPreferenceStore::DeleteKey(key);
    _dirty = true;
    ++_changes;
}

std::string FilePreferenceStore::SaveBlocker() const {
    if (_damagedFileInPlace) return "the damaged file " + _path.string() + " could not be moved aside";
    if (_notAFile) {
        std::error_code ec;
        const auto type = std::filesystem::status(_path, ec).type();
        // Gone since: the store may write a fresh file.
        if (type != std::filesystem::file_type::not_found) return _path.string() + " is in the way and is not a file";
    }
    return {};
}

bool FilePreferenceStore::FailSave(std::string why) {
    _saveError = std::move(why);
    _dirty = true;
    engine::Debug::LogError("Preferences: " + _saveError);
    return false;
}

bool FilePreferenceStore::SaveChanges() {
    if (_changes == _changesTried) return _saveError.empty();
    return Save();
}

bool FilePreferenceStore::Save() {
    MemoryPreferenceStore::Save();  // counts the commit
    _changesTried = _changes;
    if (_damagedFileInPlace) {
        std::string why;
        if (!KeepDamagedFileAside(why)) {
            return FailSave("the damaged " + _path.string() + " stays: " + why + "; nothing written");
        }
    }
    if (std::string blocker = SaveBlocker(); !blocker.empty()) return FailSave(blocker + "; nothing written");
    _notAFile = false;

    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, text] : _unread) {
        nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
        if (!v.is_discarded()) doc[key] = std::move(v);
    }
    for (const auto& [key, value] : _values) {
        if (const int* n = std::get_if<int>(&value)) {
            doc[key] = *n;
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    std::string content;
    try {
        content = doc.dump(1, '\t');
    } catch (const nlohmann::json::type_error&) {
        // Only texts that are not valid UTF-8 get here; JSON cannot carry them.
        return FailSave("a key or text is not valid UTF-8; nothing written");
    }
    content.push_back('\n');
    if (!WriteFile(content)) return FailSave(_saveError);
    _saveError.clear();
    return true;
}

bool FilePreferenceStore::WriteFile(const std::string& content) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (ec) {
        _saveError = "cannot create " + _folder.string() + ": " + ec.message();
        return false;
    }
    if (auto replaced = ReplaceFileAtomically(_path, content); !replaced) {
        _saveError = replaced.Error().Describe();
        return false;
    }
    return true;
}

}  // namespace tavor::platform
