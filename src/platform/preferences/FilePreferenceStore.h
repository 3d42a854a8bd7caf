#pragma once
// A preference store kept in one JSON file inside a data folder: an object whose
// members are the keys, each an integer (JSON number) or a text (JSON string).
//
// The file is read once, at construction; problems are reported through
// `Load()` as ResultErrors (what failed, the member, the byte offset) and in
// words in the engine log (paths, member names and offsets only, never stored
// values).
// - A file that cannot be read or does not hold such an object is damaged: it
//   is renamed beside itself ("preferences.json.corrupt-YYYYMMDD-HHMMSS", local
//   time of the wall clock) and the store starts empty. When the rename fails,
//   `Save()` tries again and writes nothing while the damaged file is in place.
// - Something that is not a file at the path (a folder, say) is left alone;
//   the store starts empty and `Save()` fails while it is there.
// - Members of any other kind (fractions, booleans, null, arrays, objects,
//   integers beyond `int`) are not readable through the store but are kept:
//   `Save()` writes them back unchanged until the key is set or deleted.
//
// `Save()` writes the whole store to a temporary file beside the target and
// renames it over the target, so the file on disk is always either the old or
// the new content. Nothing is written before `Save()` or `SaveChanges()`
// (moving a damaged file aside is the one change at construction). Setting a
// key to the value it holds is no change. JSON carries only UTF-8, so a store
// holding a key or text that is not valid UTF-8 fails to save (and says so)
// rather than writing altered bytes.
//
// Threading: main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "platform/preferences/MemoryPreferenceStore.h"

namespace tavor::platform {

class FilePreferenceStore final : public MemoryPreferenceStore {
public:
    enum class LoadStatus {
        Loaded,      // the file was read
        NoFile,      // no file yet: a new, empty store
        Unreadable,  // something is at the path but could not be read
        Corrupt,     // the file is not a JSON object
    };
    struct LoadReport {
        LoadStatus status = LoadStatus::NoFile;
        // Why the file was not read (`Unreadable`, `Corrupt`): the reason, the
        // member of the file's object when the failure lies in one, and the
        // byte offset where a JSON text stops parsing. None otherwise.
        std::optional<ResultError> error;
        // Members that were neither an int nor a text (kept in the file), one
        // each: the key as the field and what the member holds instead.
        std::vector<ResultError> unread;
        // Where a damaged file was moved; empty when nothing was moved.
        std::filesystem::path keptAs;
        std::string message;  // all of the above in words; empty when all went well
    };

    static constexpr const char* DefaultFileName = "preferences.json";

    explicit FilePreferenceStore(std::filesystem::path dataFolder, std::string fileName = DefaultFileName);

    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    bool Save() override;
    // Saves when the store changed since a save was last tried. False while
    // the last save tried has failed: a failed save is tried again only at
    // the next change or `Save()`, so a folder that cannot be written costs
    // one error per change, however often this is called (a host calls it
    // once a frame).
    bool SaveChanges();

    const std::filesystem::path& FilePath() const { return _path; }
    const LoadReport& Load() const { return _load; }
    // Why the last `Save()` failed; empty after a successful one.
    const std::string& LastSaveError() const { return _saveError; }
    // Why `Save()` cannot write now (something in the way of the file); empty
    // when it can try.
    std::string SaveBlocker() const;

private:
    void ReadFile();
    void ReadMembers(const std::string& text);
    // The file is damaged: it cannot be read as a store and is moved aside.
    void Damaged(LoadStatus status, ResultError error);
    // Renames the damaged file aside; false (with `why`) when it stays in place.
    bool KeepDamagedFileAside(std::string& why);
    bool WriteFile(const std::string& content);
    bool FailSave(std::string why);
    // Drops an unread member of `key`; true when there was one.
    bool DropUnread(std::string_view key);

    std::filesystem::path _folder;
    std::filesystem::path _path;
    LoadReport _load;
    std::string _saveError;
    // Members the store cannot hold, as their JSON text, written back on save.
    std::map<std::string, std::string, std::less<>> _unread;
    bool _damagedFileInPlace = false;  // a damaged file is still at the path
    bool _notAFile = false;            // the path held something other than a file
    // Changes made, and their count when a save was last tried.
    std::uint64_t _changes = 0;
    std::uint64_t _changesTried = 0;
};

}  // namespace tavor::platform
