#pragma once
// The bundle cache: one file per bundle in {persistent data folder}/
// AssetBundleCaches/, named exactly as the bundle, and the index
// "CachedAssetBundleList.txt" in the same folder.
//
// Index: UTF-8 text without a header, one row per cached bundle,
// "{name}|{hash}|{crc}" (CRC in decimal), each ending with a line feed.
// Reading accepts "\n", "\r\n" and "\r" and skips empty lines; a row splits
// at '|' into fields (name, hash, CRC), and the CRC counts only in rows of
// exactly three fields. The index is read once per process into a list of
// row texts and written back whole (atomically) after every change. A file
// without a row is never loaded; a row is trusted only with its file: a
// bundle whose row has no readable CRC, or whose file is missing, no regular
// file, of the wrong size or of another CRC, is removed with its row before
// it is used (VerifyCache, GetCache).
//
// Names are checked (BundleName.h) before they become a path or a row: an
// invalid name has no cache, and adding or locating one fails.
//
// A size memo lives in the preference store, per bundle under
// "tavor.assetbundle.size.{name}" with the value "{hash}.{size}".
//
// Threading: main thread only; the list is process-wide and not locked.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/bundle/AssetBundle.h"
#include "foundation/Result.h"

namespace tavor {

class AssetBundleCache {
public:
    static constexpr std::string_view kCacheFolderName = "AssetBundleCaches";
    static constexpr std::string_view kCacheListFileName = "CachedAssetBundleList.txt";
    static constexpr std::string_view kSizeKeyPrefix = "tavor.assetbundle.size.";

    // A row with that name exists and, when `hash` is given, its hash field
    // equals it.
    static bool HasCache(std::string_view name, std::optional<std::string_view> hash = std::nullopt);
    // The CRC of the first three-field row with that name; 0 when there is
    // none (or its CRC field is no number).
    static std::uint32_t GetCRC(std::string_view name);
    // {persistent data folder}/AssetBundleCaches/{name}, the folder created
    // when missing. Fails for an invalid name or without a persistent data
    // folder.
    static Result<std::filesystem::path> GetCachePath(std::string_view name);
    // Whether the cached bundle may be used as it lies: its first
    // three-field row holds a decimal CRC, the cache path holds a regular
    // file of `size` bytes (when given), and the file's CRC-32 is the row's
    // (unless the row's is 0). False without a row; otherwise, when a check
    // fails, the row and the file are deleted (logged with the reason), so
    // the bundle counts as not cached.
    static bool VerifyCache(std::string_view name, std::optional<std::uint64_t> size = std::nullopt);
    // The cached bundle, checked like VerifyCache (the CRC by the load).
    // None when there is no row; when a check fails or the file cannot be
    // loaded, the row and the file are deleted and the answer is none.
    static std::shared_ptr<AssetBundle> GetCache(std::string_view name,
                                                 std::optional<std::uint64_t> size = std::nullopt);
    // Drops every row of the name (the file stays), verifies the file
    // (written first from `bytes` when given) against `crc` and records it
    // under `hash`. False, with the file and any row
    // gone, when it does not load; false for an invalid name or a hash that
    // holds '|' or a line break.
    static bool AddCache(std::string_view name, std::string_view hash, std::uint32_t crc,
                         std::optional<std::string_view> bytes = std::nullopt);
    // Removes the last row with that name and, with `removeCompletely`, the
    // file; writes the index.
    static void DeleteCache(std::string_view name, bool removeCompletely);

    static void ReadCacheList();
    // Nothing when the list was never read.
    static void WriteCacheList();
    // Deletes the cache folder with everything in it and empties the rows
    // in memory.
    static void ClearCache();
    // The rows in memory (read first when needed).
    static const std::vector<std::string>& CacheList();

    // The size memo.
    static void AddSizeCache(std::string_view name, std::string_view hash, std::uint32_t size);
    static bool HasSizeCache(std::string_view name, std::string_view hash);
    static std::uint32_t GetSize(std::string_view name, std::string_view hash);

    // Tests: forgets the list in memory (the files stay).
    static void ResetForTests();

    // The fields of one row.
    static std::vector<std::string_view> SplitRow(std::string_view row);
    // The rows of an index text (any line end, empty lines skipped).
    static std::vector<std::string> SplitRows(std::string_view text);

private:
    static std::optional<std::filesystem::path> CacheFolder();
};

}  // namespace tavor
