/*
 * Keeps downloaded bundle files usable between runs by pairing a file in the cache folder with a
 * "name|hash|crc" row in an index. The index is read into process-wide rows on first use; lookups
 * scan those rows, and changes edit them and then write the index out whole. A file is checked by
 * loading it before AddCache records its row, and checked again before GetCache hands it out; a
 * failed check deletes it. The size memos at the end are separate: they live in the preferences
 * and do not touch the index.
 */
#include "assets/bundle/cache/AssetBundleCache.h"

#include <charconv>
#include <system_error>
#include <utility>

#include "assets/bundle/format/BundleName.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/codec/Checksums.h"
#include "platform/files/FileIo.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor {

namespace fs = std::filesystem;

namespace {

// Far above any real index (a row is well under 200 bytes).
constexpr std::uint64_t kMaxCacheListBytes = 16u * 1024u * 1024u;

// `loaded` tells an index that was read and is empty from one not read yet. WriteCacheList relies
// on the difference.
struct CacheListState {
    std::vector<std::string> rows;
    bool loaded = false;
};

CacheListState& CacheListStore() {
    static CacheListState state;
    return state;
}

// The whole text must be digits that fit 32 bits. "4294967295" passes, while "", "12a", "-1" and
// "4294967296" give none.
std::optional<std::uint32_t> ParseUnsigned(std::string_view text) {
    std::uint32_t value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Gives the same text as the first field of SplitRow without building the list, and the whole row
// when it has no bar.
std::string RowName(std::string_view row) {
    const auto bar = row.find('|');
    return std::string(bar == std::string_view::npos ? row : row.substr(0, bar));
}

void WarnCache(std::string_view name, const std::string& what) {
    engine::Debug::LogWarning("AssetBundleCache: " + ShownBundleName(name) + ": " + what);
}

// The CRC of the first three-field row of the name. A CRC field that is no
// unsigned 32-bit decimal number is an error, not 0: 0 would turn the
// comparison off.
Result<std::uint32_t> RowCrc(std::string_view name) {
    for (const auto& row : AssetBundleCache::CacheList()) {
        const auto fields = AssetBundleCache::SplitRow(row);
        // Rows with another number of fields are passed over, so a short row in front does not
        // hide a complete one behind it.
        if (fields.size() != 3 || fields[0] != name) continue;
        if (auto crc = ParseUnsigned(fields[2])) return *crc;
        return MakeError(ResultCode::Malformed, "the index's CRC \"" + std::string(fields[2]) +
                                                    "\" is no unsigned 32-bit decimal number");
    }
    return MakeError(ResultCode::NotFound, "the index has no row with a CRC for it");
}

// Why the cached file may not be used: the row's CRC, the file, its size
// (when `size` is given) and, with `compareCrc`, its CRC-32 against the
// row's (a row CRC of 0 skips that).
std::optional<std::string> CacheProblem(std::string_view name, const fs::path& path, std::optional<std::uint64_t> size,
                                        bool compareCrc) {
    auto crc = RowCrc(name);
    if (!crc) return crc.Error().text;
    std::error_code ec;
    // symlink_status does not follow links, so a link at the cache path counts as no regular file
    // even when its target is one.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) return std::string("the cached file is missing");
    if (!fs::is_regular_file(status)) return std::string("the cache path holds no regular file");
    const std::uintmax_t bytes = fs::file_size(path, ec);
    if (ec) return "the cached file's size is unreadable: " + ec.message();
    if (size && bytes != *size) {
        return "the cached file has " + std::to_string(bytes) + " bytes where " + std::to_string(*size) +
               " are published";
    }
    // GetCache passes false here because its load compares the CRC anyway, which spares reading
    // the file twice.
    if (!compareCrc || *crc == 0) return std::nullopt;
    auto fileCrc = platform::Crc32OfFile(path);
    if (!fileCrc) return "the cached file is unreadable: " + fileCrc.Error().Describe();
    if (*fileCrc != *crc) {
        return "the cached file's CRC is " + std::to_string(*fileCrc) + " where the index holds " +
               std::to_string(*crc);
    }
    return std::nullopt;
}

}  // namespace

// Empty fields are kept: "a||7" gives "a", "" and "7", and an empty row gives one empty field. The
// result thus has at least one entry, which lets callers read fields[0] unchecked. The views point
// into `row` and last no longer than its text.
std::vector<std::string_view> AssetBundleCache::SplitRow(std::string_view row) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = row.find('|', start);
        if (bar == std::string_view::npos) {
            fields.push_back(row.substr(start));
            return fields;
        }
        fields.push_back(row.substr(start, bar - start));
        start = bar + 1;
    }
}

// Cuts at line ends and drops empty lines. For "a\r\n\r\nb" the first cut is at 1 and gives "a",
// the next search starts at 3 and finds an empty line, and the last starts at 5 and gives "b".
std::vector<std::string> AssetBundleCache::SplitRows(std::string_view text) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) rows.emplace_back(text.substr(start, end - start));
        // "\r\n" is one line end.
        start = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
    }
    return rows;
}

std::optional<fs::path> AssetBundleCache::CacheFolder() {
    const fs::path& root = engine::Engine::Instance().application().persistentDataPath();
    if (root.empty()) return std::nullopt;
    return root / std::string(kCacheFolderName);
}

void AssetBundleCache::ReadCacheList() {
    CacheListState& state = CacheListStore();
    if (state.loaded) return;
    // Set before the read, so a missing folder or an unreadable index is met once and not retried
    // on each lookup. The rows then stay empty, and the next write replaces the index with what
    // was added since.
    state.loaded = true;
    state.rows.clear();
    auto folder = CacheFolder();
    if (!folder) return;
    auto text = platform::ReadWholeFile(*folder / std::string(kCacheListFileName), kMaxCacheListBytes);
    if (!text) {
        if (text.Error().code != ResultCode::NotFound) {
            engine::Debug::LogWarning("AssetBundleCache: the index is unreadable and starts empty: " +
                                      text.Error().Describe());
        }
        return;
    }
    state.rows = SplitRows(*text);
}

void AssetBundleCache::WriteCacheList() {
    CacheListState& state = CacheListStore();
    // Rows that were not read would be written as an empty index over the stored one.
    if (!state.loaded) return;
    auto folder = CacheFolder();
    if (!folder) {
        engine::Debug::LogError("AssetBundleCache: no persistent data folder; the index is not written");
        return;
    }
    std::error_code ec;
    fs::create_directories(*folder, ec);
    std::string text;
    for (const auto& row : state.rows) text += row + "\n";
    auto written = platform::ReplaceFileAtomically(*folder / std::string(kCacheListFileName), text);
    if (!written) engine::Debug::LogError("AssetBundleCache: the index is not written: " + written.Error().Describe());
}

// This is the live list, not a copy: AddCache, DeleteCache and ClearCache change it, so do not
// call them while iterating over it or keep views into its rows across them.
const std::vector<std::string>& AssetBundleCache::CacheList() {
    ReadCacheList();
    return CacheListStore().rows;
}

// Any row of the name may supply the hash, not just the first. A row without a hash field still
// matches when no hash is asked for.
bool AssetBundleCache::HasCache(std::string_view name, std::optional<std::string_view> hash) {
    for (const auto& row : CacheList()) {
        const auto fields = SplitRow(row);
        if (fields[0] != name) continue;
        if (!hash || (fields.size() >= 2 && fields[1] == *hash)) return true;
    }
    return false;
}

// 0 can mean no row, an unreadable CRC or a stored 0. Where the difference matters, RowCrc reports
// the first two as errors.
std::uint32_t AssetBundleCache::GetCRC(std::string_view name) {
    for (const auto& row : CacheList()) {
        const auto fields = SplitRow(row);
        if (fields.size() == 3 && fields[0] == name) return ParseUnsigned(fields[2]).value_or(0);
    }
    return 0;
}

Result<fs::path> AssetBundleCache::GetCachePath(std::string_view name) {
    // Checked before the folder is made, so a refused name leaves the disk untouched.
    if (auto problem = BundleNameProblem(name)) {
        return MakeError(ResultCode::Malformed, "bundle name " + *problem, ShownBundleName(name));
    }
    auto folder = CacheFolder();
    if (!folder) return MakeError(ResultCode::NotFound, "no persistent data folder is set", "persistentDataPath");
    std::error_code ec;
    fs::create_directories(*folder, ec);
    if (ec) return MakeError(ResultCode::IoFailed, "cannot be created: " + ec.message(), folder->string());
    return platform::JoinInside(*folder, name);
}

// Checks the file in full, reading it for the CRC, without loading the bundle. The row's hash is
// not compared here; HasCache does that.
bool AssetBundleCache::VerifyCache(std::string_view name, std::optional<std::uint64_t> size) {
    if (!HasCache(name)) return false;
    auto path = GetCachePath(name);
    // Without a path there is no file to judge, so this case only warns and deletes nothing.
    if (!path) {
        WarnCache(name, path.Error().Describe());
        return false;
    }
    if (auto problem = CacheProblem(name, *path, size, true)) {
        WarnCache(name, "not used and removed: " + *problem);
        DeleteCache(name, true);
        return false;
    }
    return true;
}

std::shared_ptr<AssetBundle> AssetBundleCache::GetCache(std::string_view name, std::optional<std::uint64_t> size) {
    if (!HasCache(name)) return nullptr;
    auto path = GetCachePath(name);
    if (!path) {
        WarnCache(name, path.Error().Describe());
        return nullptr;
    }
    // The load itself compares the CRC.
    if (auto problem = CacheProblem(name, *path, size, false)) {
        WarnCache(name, "the cached file is not loaded and is removed: " + *problem);
        DeleteCache(name, true);
        return nullptr;
    }
    auto bundle = AssetBundle::LoadFromFile(std::string(name), *path, GetCRC(name));
    if (!bundle) {
        WarnCache(name, "the cached file does not load and is removed: " + bundle.Error().Describe());
        DeleteCache(name, true);
        return nullptr;
    }
    return *bundle;
}

// The path and the hash are checked first, so refused arguments leave the rows and the file as
// they were. After that the old rows go, the file is written and test-loaded, and the new row is
// added last. Without `bytes`, the file must already lie at the cache path.
bool AssetBundleCache::AddCache(std::string_view name, std::string_view hash, std::uint32_t crc,
                                std::optional<std::string_view> bytes) {
    auto path = GetCachePath(name);
    if (!path) {
        WarnCache(name, path.Error().Describe());
        return false;
    }
    // The hash goes into the row unescaped. With the hash "x|y" the row "a|x|y|5" would have four
    // fields and its CRC would be ignored; a line break would split it into two rows when the
    // index is read back.
    if (hash.find_first_of("|\r\n") != std::string_view::npos) {
        WarnCache(name, "the hash text holds '|' or a line break");
        return false;
    }
    ReadCacheList();
    auto& rows = CacheListStore().rows;
    // Every row of the name goes: a stale duplicate left in front of the new
    // row would give GetCRC its old CRC.
    std::erase_if(rows, [&](const std::string& row) { return RowName(row) == name; });
    if (bytes) {
        auto written = platform::ReplaceFileAtomically(*path, *bytes);
        if (!written) {
            WarnCache(name, written.Error().Describe());
            DeleteCache(name, true);
            return false;
        }
    }
    // Loaded only to prove that the file reads and matches `crc`; it is unloaded again before the
    // row is recorded.
    auto bundle = AssetBundle::LoadFromFile(std::string(name), *path, crc);
    if (!bundle) {
        WarnCache(name, "the file does not verify: " + bundle.Error().Describe());
        DeleteCache(name, true);
        return false;
    }
    (*bundle)->Unload();
    rows.push_back(std::string(name) + "|" + std::string(hash) + "|" + std::to_string(crc));
    WriteCacheList();
    return true;
}

// Removes at most one row, searching from the back. The row goes even when the name is not a valid
// one; the file is removed only for a valid name.
void AssetBundleCache::DeleteCache(std::string_view name, bool removeCompletely) {
    ReadCacheList();
    auto& rows = CacheListStore().rows;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (RowName(*it) == name) {
            // A reverse iterator's base() lies one element further on, so the step with next() is
            // needed to hit the found row. With three rows and a match in the last, it.base() is
            // the end and next(it).base() is index 2. The loop must stop here, since the erase
            // invalidates the iterator.
            rows.erase(std::next(it).base());
            break;
        }
    }
    // The path is built here without GetCachePath, so this is the check that keeps an invalid name
    // away from remove_all.
    if (removeCompletely && IsValidBundleName(name)) {
        if (auto folder = CacheFolder()) {
            // Whatever lies at the cache path goes, a folder too: else the
            // next download could not write the file there.
            std::error_code ec;
            fs::remove_all(*folder / std::string(name), ec);
            if (ec) WarnCache(name, "the cached file is not removed: " + ec.message());
        }
    }
    // Runs whether or not a row was found; AddCache counts on it, having already taken the rows
    // out of memory when it gets here.
    WriteCacheList();
}

void AssetBundleCache::ClearCache() {
    // The rows go with the files, or HasCache would still report bundles
    // whose files are gone.
    CacheListStore().rows.clear();
    // Marked as read although nothing was: otherwise the next lookup would read the index again,
    // bringing the rows back if the folder could not be removed.
    CacheListStore().loaded = true;
    auto folder = CacheFolder();
    if (!folder) return;
    std::error_code ec;
    if (fs::exists(*folder, ec)) fs::remove_all(*folder, ec);
    if (ec) engine::Debug::LogError("AssetBundleCache: the cache folder is not removed: " + ec.message());
}

// Stores the hash and size as one text, so the hash "abc" with 1024 bytes becomes "abc.1024". A
// later call for the same name replaces the memo, which leaves one per bundle.
void AssetBundleCache::AddSizeCache(std::string_view name, std::string_view hash, std::uint32_t size) {
    if (auto problem = BundleNameProblem(name)) {
        WarnCache(name, "no size memo: the bundle name " + *problem);
        return;
    }
    AdvancedPlayerPrefs::SetString(std::string(kSizeKeyPrefix) + std::string(name),
                                   std::string(hash) + "." + std::to_string(size));
    platform::Preferences().Save();
}

namespace {

// The size part of a memo whose hash part is non-empty and equals `hash`.
std::optional<std::string> MemoSize(std::string_view name, std::string_view hash) {
    if (!IsValidBundleName(name)) return std::nullopt;
    const std::string memo =
        AdvancedPlayerPrefs::GetString(std::string(AssetBundleCache::kSizeKeyPrefix) + std::string(name));
    const auto dot = memo.find('.');
    // Exactly one dot is accepted. A hash that holds a dot itself, as in "a.b.10", makes the split
    // ambiguous and counts as no memo.
    if (dot == std::string::npos || memo.find('.', dot + 1) != std::string::npos) return std::nullopt;
    const std::string_view first = std::string_view(memo).substr(0, dot);
    if (first.empty() || first != hash) return std::nullopt;
    return memo.substr(dot + 1);
}

}  // namespace

// Tests for a memo with this hash without parsing its size.
bool AssetBundleCache::HasSizeCache(std::string_view name, std::string_view hash) {
    return MemoSize(name, hash).has_value();
}

// Gives 0 without a matching memo and also when the size part is no 32-bit number, so ask
// HasSizeCache to learn whether a memo exists.
std::uint32_t AssetBundleCache::GetSize(std::string_view name, std::string_view hash) {
    auto size = MemoSize(name, hash);
    return size ? ParseUnsigned(*size).value_or(0) : 0;
}

void AssetBundleCache::ResetForTests() {
    CacheListStore().rows.clear();
    // Unlike ClearCache, this leaves the list marked as unread, so the next lookup reads the index
    // from disk again.
    CacheListStore().loaded = false;
}

}  // namespace tavor
