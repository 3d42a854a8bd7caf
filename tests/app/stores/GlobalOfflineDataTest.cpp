/*
 * Tests offline snapshots at three levels: the byte format through Encode and Decode, saving and
 * loading inside a full root, and a store without a folder. Saving writes a file named after the
 * snapshot's user number and also holds the snapshot in memory. Loading reads such a file back,
 * holds it and passes its values on to the player and play stores.
 */
#include "app/stores/GlobalOfflineData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/player/GlobalMyInfo.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/RootFixture.h"

namespace tavor::test {
namespace {

namespace fs = std::filesystem;

OfflineData Snapshot(std::int64_t userNo, const char* nickname, proto::GameMode mode) {
    OfflineData snapshot;
    snapshot.MyInfo.set_userno(userNo);
    snapshot.MyInfo.set_nickname(nickname);
    snapshot.PlayInfo.gameMode = mode;
    return snapshot;
}

TEST(OfflineDataFormatTest, RoundTripAndEveryDamagedFileIsRefused) {
    const auto snapshot = Snapshot(42, "nick", proto::GAME_MODE_MULTI);
    const auto bytes = GlobalOfflineData::Encode(snapshot);
    const auto back = GlobalOfflineData::Decode(bytes);
    ASSERT_TRUE(back) << back.Error().Describe();
    EXPECT_EQ(back->MyInfo.userno(), 42);
    EXPECT_EQ(back->MyInfo.nickname(), "nick");
    EXPECT_EQ(back->PlayInfo.gameMode, proto::GAME_MODE_MULTI);

    // Every shorter prefix is tried, the empty one included, so no cut point may pass for a whole
    // snapshot.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(GlobalOfflineData::Decode(std::span(bytes.data(), cut))) << "cut at " << cut;
    }
    auto damaged = [&](std::size_t at, std::uint8_t value) {
        auto copy = bytes;
        copy[at] = value;
        return GlobalOfflineData::Decode(copy);
    };
    // The offsets follow the layout: the magic starts at 0, a 2 at byte 4 makes the file
    // unsupported, a length lies at 8, and the fourth byte from the end belongs to the game mode,
    // where 9 is refused.
    EXPECT_EQ(damaged(0, 'X').Error().field, "magic");
    EXPECT_EQ(damaged(4, 2).Error().code, ResultCode::Unsupported);
    EXPECT_EQ(damaged(8, 0x7F).Error().code, ResultCode::Truncated) << "a length beyond the file";
    EXPECT_EQ(damaged(bytes.size() - 4, 9).Error().field, "PlayInfo.gameMode");
    auto longer = bytes;
    // One extra byte is refused too: Decode must use up its input exactly.
    longer.push_back(0);
    EXPECT_FALSE(GlobalOfflineData::Decode(longer));
}

class GlobalOfflineDataTest : public RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        folder = fs::temp_directory_path() /
                 ("tavor-offline-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        // Set before MakeRoot, because the store's OfflineData folder has to exist under this path
        // once the root is built.
        engine().application().SetPersistentDataPath(folder);
        root = &MakeRoot({}, MyInfoSlot::AsGiven);
        store = dynamic_cast<GlobalOfflineData*>(root->OfflineData());
    }
    void TearDown() override {
        RootTest::TearDown();
        fs::remove_all(folder);
    }
    fs::path folder;
    Global* root = nullptr;
    GlobalOfflineData* store = nullptr;
};

TEST_F(GlobalOfflineDataTest, AwakeMakesTheFolderAndASavedSnapshotLoadsIntoTheStores) {
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(fs::is_directory(folder / "OfflineData"));
    EXPECT_FALSE(store->offlineData());

    // The snapshot given is the one written and held.
    ASSERT_TRUE(store->SaveOfflineData(Snapshot(42, "saved", proto::GAME_MODE_SINGLE)));
    EXPECT_TRUE(fs::is_regular_file(folder / "OfflineData" / "42.mst"));
    ASSERT_TRUE(store->offlineData());
    EXPECT_EQ(store->offlineData()->MyInfo.nickname(), "saved");
    ASSERT_TRUE(store->SaveOfflineData(Snapshot(7, "other", proto::GAME_MODE_MULTI)));
    EXPECT_EQ(store->offlineData()->MyInfo.nickname(), "other");

    // The save for user 7 left its own snapshot in memory, so getting "saved" back proves that the
    // data came from 42.mst.
    ASSERT_TRUE(store->LoadOfflineData("42"));
    auto* myInfo = dynamic_cast<GlobalMyInfo*>(root->MyInfo());
    ASSERT_NE(myInfo, nullptr);
    EXPECT_EQ(myInfo->UserNo(), 42);
    EXPECT_EQ(myInfo->nickname.Value(), "saved");
    ASSERT_NE(root->PlayInfo(), nullptr);
    EXPECT_EQ(root->PlayInfo()->gameMode.Value(), proto::GAME_MODE_SINGLE);
    EXPECT_EQ(store->offlineData()->MyInfo.nickname(), "saved");
}

TEST_F(GlobalOfflineDataTest, FailedLoadsChangeNoStore) {
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SaveOfflineData(Snapshot(42, "saved", proto::GAME_MODE_SINGLE)));
    // The hex escape ends before the g, which is no hex digit. The temporary stream closes at the
    // end of the statement, so the bytes are on file before the first load.
    std::ofstream(folder / "OfflineData" / "5.mst", std::ios::binary) << "TVOD\x01garbage";
    auto* myInfo = dynamic_cast<GlobalMyInfo*>(root->MyInfo());
    ASSERT_NE(myInfo, nullptr);
    // The path ../OfflineData/42 would lead to the file just saved, so its refusal concerns the
    // name and not a missing file.
    for (const char* name : {"5", "404", "", "..", "../OfflineData/42", "a/b"}) {
        EXPECT_FALSE(store->LoadOfflineData(name)) << name;
    }
    EXPECT_EQ(myInfo->nickname.Value(), "");
    EXPECT_EQ(store->offlineData()->MyInfo.nickname(), "saved");
    EXPECT_FALSE(store->GetOfflineDataPath("x/y"));
}

TEST(GlobalOfflineDataNoFolderTest, WithoutAPersistentFolderNothingIsWritten) {
    // The store must get through OnAwake with an empty path and report the failure from save and
    // load instead.
    GlobalOfflineData store{fs::path()};
    store.OnAwake(nullptr);
    EXPECT_FALSE(store.SaveOfflineData(Snapshot(1, "n", proto::GAME_MODE_SINGLE)));
    EXPECT_TRUE(store.offlineData()) << "held all the same";
    EXPECT_FALSE(store.LoadOfflineData("1"));
}

}  // namespace
}  // namespace tavor::test
