/*
 * Checks which store Preferences() serves after SetPreferences, and how the memory store handles
 * kinds, key order and unsaved changes. The installed store is shared by the process, so the first
 * test ends by replacing it.
 */
#include "platform/preferences/PreferenceStore.h"

#include <gtest/gtest.h>

#include "platform/preferences/MemoryPreferenceStore.h"

namespace tavor::platform {

TEST(PreferenceStoreTest, InstalledStoreServesAndNullInstallsAFreshMemoryStore) {
    auto mine = std::make_shared<MemoryPreferenceStore>();
    SetPreferences(mine);
    Preferences().SetInt("k", 7);
    EXPECT_EQ(mine->GetInt("k"), 7);

    SetPreferences(nullptr);
    EXPECT_FALSE(Preferences().HasKey("k"));
    Preferences().SetString("k", "v");
    EXPECT_EQ(Preferences().GetString("k"), "v");
    // The replaced store keeps its own data: the string under "k" went to the fresh store.
    EXPECT_EQ(mine->GetInt("k"), 7);
    SetPreferences(nullptr);
}

TEST(MemoryPreferenceStoreTest, KeyHoldsOneKindAndTheOtherGetterSeesNone) {
    MemoryPreferenceStore s;
    s.SetInt("a", 5);
    EXPECT_EQ(s.GetInt("a"), 5);
    EXPECT_EQ(s.GetString("a"), std::nullopt);
    s.SetString("a", "5");
    // The string replaced the number under the same key, and "5" is not converted back to 5.
    EXPECT_EQ(s.GetInt("a"), std::nullopt);
    EXPECT_EQ(s.GetString("a"), "5");
    EXPECT_EQ(s.GetInt("absent"), std::nullopt);
}

TEST(MemoryPreferenceStoreTest, KeysAscendAndSaveCommitsPendingChanges) {
    MemoryPreferenceStore s;
    s.SetString("b", "");
    s.SetInt("a", 1);
    s.SetInt("c", 1);
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(s.HasUnsavedChanges());
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.HasUnsavedChanges());
    // Deleting an absent key changes nothing, so the store stays saved.
    s.DeleteKey("absent");
    EXPECT_FALSE(s.HasUnsavedChanges());
    s.DeleteKey("b");
    EXPECT_TRUE(s.HasUnsavedChanges());
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_EQ(s.SaveCount(), 1);
}

}  // namespace tavor::platform
