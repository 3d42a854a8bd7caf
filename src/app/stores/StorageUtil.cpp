/*
 * Moves the key-value storage between memory, the preference store and files, always as JSON text.
 * Loads pass through LoadDataBase, which replaces the storage's entries and repoints the enabled
 * instance at them; change events lead to SavaAsPrefs, which writes and then loads again.
 */
#include "app/stores/StorageUtil.h"

#include <string>

#include "platform/files/FileIo.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor {

namespace {

Result<void> Saved() {
    if (!platform::Preferences().Save()) return MakeError(ResultCode::IoFailed, "the preferences were not saved");
    return {};
}

}  // namespace

void StorageUtil::OnEnable() {
    _changeHandler = Storage::onChange.Add(&StorageUtil::OnChangeEntry);
    entries = Storage::GetEntries();
}

void StorageUtil::OnDisable() {
    Storage::onChange.Remove(_changeHandler);
    _changeHandler = 0;
}

// The result is discarded because a change listener has nobody to report it to.
void StorageUtil::OnChangeEntry(const std::string&, const Storage::Value&) { (void)SavaAsPrefs(); }

Result<void> StorageUtil::LoadDataBaseFromPrefs() {
    return LoadDataBase(platform::Preferences().GetString(kPrefsKey).value_or("{}"));
}

Result<void> StorageUtil::LoadDataBase(std::string_view json) {
    // Parsing finishes before anything is replaced, which is why a failure leaves the current
    // entries in place.
    auto parsed = Storage::Entries::FromJson(json);
    if (!parsed) return parsed.Error();
    Storage::SetEntries(std::make_shared<Storage::Entries>(std::move(*parsed)));
    if (StorageUtil* instance = Instance()) instance->entries = Storage::GetEntries();
    return {};
}

Result<void> StorageUtil::LoadDataBaseFromFile(const std::filesystem::path& path) {
    const auto text = platform::ReadWholeFile(path);
    if (!text) return text.Error();
    // Returns before the save, so rejected text never overwrites the preference.
    if (auto loaded = LoadDataBase(*text); !loaded) return loaded;
    return SavaAsPrefs();
}

Result<void> StorageUtil::SavaAsPrefs() {
    platform::Preferences().SetString(kPrefsKey, Storage::GetEntries()->ToJson());
    if (auto saved = Saved(); !saved) return saved;
    return LoadDataBaseFromPrefs();
}

Result<void> StorageUtil::SavaAsFile(const std::filesystem::path& path) {
    return platform::ReplaceFileAtomically(path, Storage::GetEntries()->ToJson());
}

Result<void> StorageUtil::SaveDataBaseInEditorAsPrefs() {
    // Brings edits made in the instance's list into the key map, from which the JSON is then
    // written.
    if (StorageUtil* instance = Instance()) instance->entries->SyncWithList();
    return SavaAsPrefs();
}

Result<void> StorageUtil::SaveDataBaseInEditorAsFile(const std::filesystem::path& path) {
    if (StorageUtil* instance = Instance()) instance->entries->SyncWithList();
    return SavaAsFile(path);
}

Result<void> StorageUtil::ClearAllData() {
    platform::Preferences().DeleteKey(kPrefsKey);
    if (auto saved = Saved(); !saved) return saved;
    // With the key deleted, the load falls back to "{}" and so installs an empty set of entries.
    return LoadDataBaseFromPrefs();
}

}  // namespace tavor
