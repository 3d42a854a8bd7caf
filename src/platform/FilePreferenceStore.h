#pragma once
// A preference store kept in one JSON file inside a data folder: an object whose
// members are the keys, each an integer (JSON number) or a text (JSON string).
//
// The file is read once, at construction. A file that cannot be read or does not
// hold such an object leaves the store empty; the problem is reported through
// `Load()` and the engine log (path and position only, never stored values), and
// the next `Save()` replaces the file. Members of any other kind are skipped and
// counted.
//
// `Save()` writes the whole store to a temporary file beside the target and
// renames it over the target, so the file on disk is always either the old or
// the new content. Nothing is written before `Save()`. JSON carries only UTF-8,
// so a store holding a key or text that is not valid UTF-8 fails to save (and
// says so) rather than writing altered bytes.
//
// Threading: main thread only.
#include <filesystem>
#include <string>

#include "platform/MemoryPreferenceStore.h"

namespace tavor::platform {

class FilePreferenceStore final : public MemoryPreferenceStore {
public:
    enum class LoadStatus {
        Loaded,      // the file was read
        NoFile,      // no file yet: a new, empty store
        Unreadable,  // the file exists but could not be read
        Corrupt,     // the file is not a JSON object
    };
    struct LoadReport {
        LoadStatus status = LoadStatus::NoFile;
        int skippedEntries = 0;  // members that were neither an int nor a text
        std::string message;     // empty when all went well
    };

    static constexpr const char* DefaultFileName = "preferences.json";

    explicit FilePreferenceStore(std::filesystem::path dataFolder, std::string fileName = DefaultFileName);

    bool Save() override;

    const std::filesystem::path& FilePath() const { return _path; }
    const LoadReport& Load() const { return _load; }
    // Why the last `Save()` failed; empty after a successful one.
    const std::string& LastSaveError() const { return _saveError; }

private:
    void ReadFile();
    bool WriteFile(const std::string& content);

    std::filesystem::path _folder;
    std::filesystem::path _path;
    LoadReport _load;
    std::string _saveError;
};

}  // namespace tavor::platform
