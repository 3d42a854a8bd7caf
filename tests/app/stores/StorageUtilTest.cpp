/*
 * Checks how the static Storage entries are mirrored to the preferences and to files as JSON.
 * Changes are written through once a StorageUtil instance exists, and loading goes the other way,
 * replacing the entries as a whole or leaving them alone if the text is bad. The entries, the
 * preferences and the engine are all global, so the fixture clears them around each test.
 */
#include "app/stores/StorageUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

class StorageUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        platform::SetPreferences(prefs);
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        engine::Engine::ResetForTests();
        Storage::SetEntries(nullptr);
        platform::SetPreferences(nullptr);
    }
    std::optional<std::string> Saved() const { return prefs->GetString(StorageUtil::kPrefsKey); }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
};

TEST_F(StorageUtilTest, AnEnabledInstanceWritesEveryChangeThrough) {
    // Without an instance the value lives in memory only. The first write after the instance
    // exists saves the full list, so "before" shows up in the JSON next to "level".
    Storage::Set("before", std::int32_t{1});
    EXPECT_FALSE(Saved()) << "no instance yet";
    StorageUtil* util = StorageUtil::Instance();
    ASSERT_NE(util, nullptr);
    EXPECT_EQ(util->gameObject().name(), "StorageUtil");
    EXPECT_EQ(StorageUtil::Instance(), util);

    Storage::Set("level", std::int32_t{7});
    ASSERT_TRUE(Saved());
    EXPECT_EQ(*Saved(),
              R"({"DataList":[{"Key":"before","Value":"1","Type":"Int32"},{"Key":"level","Value":"7","Type":"Int32"}]})");
    EXPECT_EQ(Storage::GetInt("level"), 7);

    ASSERT_TRUE(StorageUtil::ClearAllData());
    EXPECT_FALSE(Saved());
    EXPECT_FALSE(Storage::HasEntry("level"));
    EXPECT_TRUE(Storage::GetEntries()->DataList.empty());
}

TEST_F(StorageUtilTest, BadTextLeavesTheStorageAsItWas) {
    Storage::Set("kept", std::string_view("yes"));
    EXPECT_FALSE(StorageUtil::LoadDataBase("{not json"));
    // This text is valid JSON, but "x" cannot be read as an Int32, and one bad value rejects the
    // whole load.
    EXPECT_FALSE(StorageUtil::LoadDataBase(R"({"DataList":[{"Key":"k","Value":"x","Type":"Int32"}]})"));
    EXPECT_EQ(Storage::GetString("kept"), "yes");

    prefs->SetString(StorageUtil::kPrefsKey, R"({"DataList":[{"Key":"k","Value":"5","Type":"Int32"}]})");
    ASSERT_TRUE(StorageUtil::LoadDataBaseFromPrefs());
    EXPECT_EQ(Storage::GetInt("k"), 5);
    // A load replaces the entries and does not merge, so the earlier key is gone.
    EXPECT_FALSE(Storage::HasEntry("kept"));
    EXPECT_EQ(StorageUtil::Instance()->entries->DataList.size(), 1u);
}

TEST_F(StorageUtilTest, FilesExportAndImportTheSameJson) {
    const fs::path file = fs::temp_directory_path() / "tavor-storage-util-test.json";
    Storage::Set("a", 2.5);
    ASSERT_TRUE(StorageUtil::SavaAsFile(file));
    // Empties the memory first, so the 2.5 read below can only come from the file.
    Storage::SetEntries(nullptr);
    ASSERT_TRUE(StorageUtil::LoadDataBaseFromFile(file));
    EXPECT_EQ(Storage::GetDouble("a"), 2.5);
    ASSERT_TRUE(Saved()) << "an import is saved to the preferences";
    EXPECT_FALSE(StorageUtil::LoadDataBaseFromFile(file.string() + ".missing"));
    fs::remove(file);
}

}  // namespace
}  // namespace tavor
