#include "platform/FilePreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/Debug.h"

namespace tavor::platform {

namespace fs = std::filesystem;

class FilePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        _dir = fs::temp_directory_path() / ("tavor-prefs-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_dir);
        engine::Debug::Clear();
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path File() const { return _dir / FilePreferenceStore::DefaultFileName; }
    void WriteRaw(const std::string& bytes) const {
        std::ofstream out(File(), std::ios::binary);
        out << bytes;
    }
    std::string ReadRaw() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path _dir;
};

TEST_F(FilePreferenceStoreTest, ValuesSurviveAReopenExactly) {
    using namespace std::string_literals;
    const std::string nasty = "quote\" back\\slash\nnew line, tab\t, NUL \0 and \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE"s;
    {
        FilePreferenceStore s(_dir);
        EXPECT_EQ(s.Load().status, FilePreferenceStore::LoadStatus::NoFile);
        s.SetString("tavor.un", "12345");
        s.SetString("ключ.日本", nasty);
        s.SetString("empty", "");
        s.SetInt("min", INT_MIN);
        s.SetInt("max", INT_MAX);
        s.SetInt("tavor.bgm.on", 0);
        EXPECT_FALSE(fs::exists(File()));  // nothing written before Save
        ASSERT_TRUE(s.Save()) << s.LastSaveError();
        EXPECT_FALSE(fs::exists(fs::path(File()) += ".tmp"));
    }
    FilePreferenceStore r(_dir);
    EXPECT_EQ(r.Load().status, FilePreferenceStore::LoadStatus::Loaded);
    EXPECT_TRUE(r.Load().message.empty());
    EXPECT_EQ(r.GetString("tavor.un"), "12345");
    EXPECT_EQ(r.GetString("ключ.日本"), nasty);
    EXPECT_EQ(r.GetString("empty"), "");
    EXPECT_EQ(r.GetInt("min"), INT_MIN);
    EXPECT_EQ(r.GetInt("max"), INT_MAX);
    EXPECT_EQ(r.GetInt("tavor.bgm.on"), 0);
    EXPECT_EQ(r.GetString("tavor.bgm.on"), std::nullopt);  // kinds are kept
    EXPECT_EQ(r.Keys().size(), 6u);
}

TEST_F(FilePreferenceStoreTest, DeletedKeysAreGoneAfterSave) {
    FilePreferenceStore s(_dir);
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    ASSERT_TRUE(s.Save());
    s.DeleteKey("a");
    ASSERT_TRUE(s.Save());
    FilePreferenceStore r(_dir);
    EXPECT_EQ(r.Keys(), std::vector<std::string>{"b"});
}

TEST_F(FilePreferenceStoreTest, DamagedFilesStartEmptyReportAndAreReplacedOnSave) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", R"({"tavor.un": "12)"},
        {"not an object", R"(["tavor.un", 1])"},
        {"empty file", ""},
        {"binary", std::string("\x00\xff\xfe\x01", 4)},
        {"invalid UTF-8 in a text", "{\"k\": \"\xC3\x28\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(c.bytes);
        engine::Debug::Clear();
        FilePreferenceStore s(_dir);
        EXPECT_EQ(s.Load().status, FilePreferenceStore::LoadStatus::Corrupt);
        EXPECT_FALSE(s.Load().message.empty());
        EXPECT_TRUE(s.Keys().empty());
        ASSERT_EQ(engine::Debug::Entries().size(), 1u);
        EXPECT_EQ(engine::Debug::Entries()[0].kind, engine::LogKind::Warning);

        s.SetInt("fresh", 1);
        ASSERT_TRUE(s.Save());
        FilePreferenceStore r(_dir);
        EXPECT_EQ(r.Load().status, FilePreferenceStore::LoadStatus::Loaded);
        EXPECT_EQ(r.GetInt("fresh"), 1);
    }
}

TEST_F(FilePreferenceStoreTest, EntriesOfOtherKindsAreSkippedAndCounted) {
    WriteRaw(R"({"i": 3, "s": "x", "f": 1.5, "b": true, "n": null, "o": {}, "big": 4294967296, "neg": -4294967296})");
    FilePreferenceStore s(_dir);
    EXPECT_EQ(s.Load().status, FilePreferenceStore::LoadStatus::Loaded);
    EXPECT_EQ(s.Load().skippedEntries, 6);
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"i", "s"}));
    EXPECT_EQ(engine::Debug::Entries().size(), 1u);
}

TEST_F(FilePreferenceStoreTest, AFileThatIsAFolderIsReportedNotFatal) {
    fs::create_directories(File());
    FilePreferenceStore s(_dir);
    EXPECT_EQ(s.Load().status, FilePreferenceStore::LoadStatus::Unreadable);
    EXPECT_TRUE(s.Keys().empty());
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Save());  // cannot rename over a folder
    EXPECT_FALSE(s.LastSaveError().empty());
    EXPECT_TRUE(s.HasUnsavedChanges());
    EXPECT_FALSE(fs::exists(fs::path(File()) += ".tmp"));
}

TEST_F(FilePreferenceStoreTest, DataFolderIsCreatedOnSave) {
    FilePreferenceStore s(_dir / "nested" / "deeper", "p.json");
    s.SetString("k", "v");
    ASSERT_TRUE(s.Save()) << s.LastSaveError();
    EXPECT_TRUE(fs::exists(_dir / "nested" / "deeper" / "p.json"));
}

TEST_F(FilePreferenceStoreTest, TextThatIsNotUtf8FailsTheSaveAndKeepsTheOldFile) {
    FilePreferenceStore s(_dir);
    s.SetString("k", "good");
    ASSERT_TRUE(s.Save());
    const std::string before = ReadRaw();
    s.SetString("k", std::string("\xC3\x28", 2));
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.LastSaveError().empty());
    EXPECT_EQ(ReadRaw(), before);
    s.SetString("k", "fixed");
    EXPECT_TRUE(s.Save());
    EXPECT_TRUE(s.LastSaveError().empty());
}

}  // namespace tavor::platform
