#pragma once
// Keeps the typed key-value storage (`Storage`) in the platform's preference
// store as the storage's JSON, under "SingleServerDataBase" (used as it
// stands, without the "tavor." prefix). While an instance is enabled every
// change of a storage entry is written through at once; the JSON can also be
// imported from and exported to a file.
//
// Outside text (the preference, an imported file) goes through
// `Storage::Entries::FromJson`: text that is not the storage's form leaves
// the storage unchanged and comes back as the error. File paths are the
// caller's (a developer tool); nothing here derives a path from data.
//
// Threading: main thread only. `Instance` finds the scene's instance or
// makes a scene object "StorageUtil" that carries one; it lives with its
// scene.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "foundation/MonoSingleton.h"
#include "foundation/Result.h"
#include "foundation/prefs/Storage.h"

namespace tavor {

class StorageUtil final : public detail::SceneSingleton<StorageUtil, engine::Component, false> {
public:
    static constexpr std::string_view kPrefsKey = "SingleServerDataBase";
    static std::string_view TypeName() { return "StorageUtil"; }

    static StorageUtil* Instance() { return Inst(); }

    static void OnChangeEntry(const std::string& key, const Storage::Value& value);
    // The preference entry, or "{}" when there is none.
    static Result<void> LoadDataBaseFromPrefs();
    // Makes the text's entries the storage's and the instance's.
    static Result<void> LoadDataBase(std::string_view json);
    // LoadDataBase of the file's text, then SavaAsPrefs.
    static Result<void> LoadDataBaseFromFile(const std::filesystem::path& path);
    // Writes the storage's JSON to the preference, saves the store, reads it back.
    static Result<void> SavaAsPrefs();
    static Result<void> SavaAsFile(const std::filesystem::path& path);
    // The instance's entry list made the storage's key map first.
    static Result<void> SaveDataBaseInEditorAsPrefs();
    static Result<void> SaveDataBaseInEditorAsFile(const std::filesystem::path& path);
    // Deletes the preference entry, saves the store and reads it back: the
    // storage ends empty.
    static Result<void> ClearAllData();

    // The storage's entries as last read.
    std::shared_ptr<Storage::Entries> entries = std::make_shared<Storage::Entries>();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _changeHandler = 0;
};

}  // namespace tavor
