/*
 * Tests a preference store that keeps texts and ints in memory and writes them to one JSON file
 * when saved. Opening a store loads the file at once, and Load tells how that went. The tests
 * mostly prepare bytes on disk, open a store, change it and save, then open a second store or read
 * the raw file to see what really arrived. Much of the attention goes to files the store can't
 * use: those are moved aside or left alone, and their content must survive any later save.
 */
#include "platform/preferences/FilePreferenceStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "platform/WallClock.h"
#include "support/NonRegularFiles.h"

namespace tavor::platform {

namespace fs = std::filesystem;

// Gives each test an empty folder, a cleared log and a wall clock set to a known second, so that
// the names of files moved aside can be predicted.
class FilePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random numbers keep test runs going on at the same time out of each other's folders.
        _dir = fs::temp_directory_path() / ("tavor-prefs-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_dir);
        // Some tests count log entries, so those of earlier tests must not be there.
        engine::Debug::Clear();
        // Local time 2024-03-07 10:12:05 (UTC 09:42:05 with a half-hour offset).
        using namespace std::chrono;
        SetWallClock(std::make_shared<ManualWallClock>(
            sys_days{year{2024} / 3 / 7} + hours{9} + minutes{42} + seconds{5} + milliseconds{378}, 1800));
    }
    void TearDown() override {
        // The clock is shared by the process; the manual one must not stay installed after the
        // test.
        SetWallClock(nullptr);
        fs::remove_all(_dir);
    }

    fs::path File() const { return _dir / FilePreferenceStore::DefaultFileName; }
    // Binary mode keeps the bytes as given, and the stream closes on return, so the content is on
    // disk before a store opens the file.
    void WriteRaw(const std::string& bytes) const {
        std::ofstream out(File(), std::ios::binary);
        out << bytes;
    }
    // A file that can't be opened reads as an empty string, so the callers compare with the exact
    // bytes they expect.
    static std::string ReadRaw(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string ReadRaw() const { return ReadRaw(File()); }
    // Names in the data folder: a leftover temporary file would show here.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_dir)) names.push_back(entry.path().filename().string());
        return names;
    }
    // The name a damaged file is moved to: the local time, then "-2", "-3" and so on for further
    // files in the same second. The clock's 09:42:05 UTC plus 1800 s gives the 101205 in it.
    fs::path KeptName(int n = 1) const {
        std::string name = File().string() + ".corrupt-20240307-101205";
        return n == 1 ? fs::path(name) : fs::path(name + "-" + std::to_string(n));
    }

    fs::path _dir;
};

TEST_F(FilePreferenceStoreTest, ValuesSurviveAReopenExactly) {
    using namespace std::string_literals;
    // The `s` suffix matters: built from a plain char pointer, the string would end at the NUL in
    // the middle.
    const std::string nasty = "quote\" back\\slash\nnew line, tab\t, NUL \0 and \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE"s;
    {
        // Lives in a block of its own, so the store below can know the values only from the file.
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
        EXPECT_EQ(FolderNames(), std::vector<std::string>{FilePreferenceStore::DefaultFileName});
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
    // "a" is in the file by now, so the second save has to take it out, not just add what is new.
    s.DeleteKey("a");
    ASSERT_TRUE(s.Save());
    FilePreferenceStore r(_dir);
    EXPECT_EQ(r.Keys(), std::vector<std::string>{"b"});
}

TEST_F(FilePreferenceStoreTest, DamagedFilesAreKeptAsideReportedAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        // The error the load reports: what failed, in which member, where.
        ResultCode code;
        // Empty when the error belongs to no single member; the message is then not searched for
        // one.
        const char* member;
        // Counted in bytes from 0. The truncated text is 16 bytes long, so its error sits at the
        // end of the input, at 16. In the invalid UTF-8 case byte 7 is the lead 0xC3, and byte 8
        // is the one that fails to continue it.
        std::optional<std::size_t> offset;
    };
    const Case cases[] = {
        {"truncated", R"({"tavor.un": "12)", ResultCode::Truncated, "tavor.un", 16},
        // Parses, but writing the member back would recurse a million levels.
        {"nested too deep", "{\"a\": " + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}",
         ResultCode::OutOfRange, "a", std::nullopt},
        {"not an object", R"(["tavor.un", 1])", ResultCode::WrongType, "", std::nullopt},
        {"empty file", "", ResultCode::Truncated, "", std::nullopt},
        {"binary", std::string("\x00\xff\xfe\x01", 4), ResultCode::Malformed, "", 0},
        {"invalid UTF-8 in a text", "{\"k\": \"\xC3\x28\"}", ResultCode::Malformed, "k", 8},
    };
    // All in the same second of the wall clock: later copies are numbered.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        WriteRaw(c.bytes);
        // Makes the single warning expected below belong to this case alone.
        engine::Debug::Clear();
        FilePreferenceStore s(_dir);
        EXPECT_EQ(s.Load().status, FilePreferenceStore::LoadStatus::Corrupt);
        ASSERT_TRUE(s.Load().error.has_value());
        EXPECT_EQ(s.Load().error->code, c.code);
        EXPECT_EQ(s.Load().error->field, c.member);
        EXPECT_EQ(s.Load().error->offset, c.offset);
        if (*c.member != '\0') {
            EXPECT_NE(s.Load().message.find(std::string("in the member \"") + c.member + "\""), std::string::npos)
                << s.Load().message;
        }
        // The first case gets the plain name, the second ends in "-2"; copies from earlier cases
        // stay in the folder, which is why the numbers go up.
        EXPECT_EQ(s.Load().keptAs, KeptName(n));
        EXPECT_EQ(ReadRaw(KeptName(n)), c.bytes);
        // The damaged file was moved, not copied. That leaves the path free, so nothing blocks the
        // save further down.
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_NE(s.Load().message.find(KeptName(n).string()), std::string::npos) << s.Load().message;
        EXPECT_TRUE(s.Keys().empty());
        EXPECT_TRUE(s.SaveBlocker().empty());
        ASSERT_EQ(engine::Debug::Entries().size(), 1u);
        EXPECT_EQ(engine::Debug::Entries()[0].kind, engine::LogKind::Warning);

        s.SetInt("fresh", 1);
        ASSERT_TRUE(s.Save()) << s.LastSaveError();
        // Writing the new file must not touch the copy that was set aside.
        EXPECT_EQ(ReadRaw(KeptName(n)), c.bytes);
        FilePreferenceStore r(_dir);
        EXPECT_EQ(r.Load().status, FilePreferenceStore::LoadStatus::Loaded);
        EXPECT_EQ(r.GetInt("fresh"), 1);
        // Only the healthy file goes; the next case writes its own bytes to this path.
        fs::remove(File());
    }
}

TEST_F(FilePreferenceStoreTest, AFileTooLargeToReadIsKeptAsideToo) {
    WriteRaw("{}");
    fs::resize_file(File(), 17 * 1024 * 1024);  // sparse: cheap to make
    FilePreferenceStore s(_dir);
    // Too large counts as Unreadable, not Corrupt, as the verdict is about the size and not the
    // content. The file is still moved aside, so saving works afterwards.
    EXPECT_EQ(s.Load().status, FilePreferenceStore::LoadStatus::Unreadable);
    ASSERT_TRUE(s.Load().error.has_value());
    EXPECT_EQ(s.Load().error->code, ResultCode::OutOfRange);
    EXPECT_EQ(s.Load().keptAs, KeptName());
    EXPECT_EQ(fs::file_size(KeptName()), 17u * 1024 * 1024);
    s.SetInt("a", 1);
    EXPECT_TRUE(s.Save()) << s.LastSaveError();
}

TEST_F(FilePreferenceStoreTest, ADamagedFileThatCannotBeMovedIsNeverWrittenOver) {
    // Every name the damaged file could take in this second is taken.
    fs::create_directories(KeptName());
    // With the folder made above this occupies a hundred names, the plain one and "-2" to "-100".
    // A store that tried further numbers would find a free name and move the file, so this bound
    // has to match the number of its tries.
    for (int n = 2; n <= 100; ++n) std::ofstream(KeptName(n)) << "";
    WriteRaw("{oops");
    FilePreferenceStore s(_dir);
    EXPECT_EQ(s.Load().status, FilePreferenceStore::LoadStatus::Corrupt);
    // An empty path says that the file is still where it was.
    EXPECT_TRUE(s.Load().keptAs.empty());
    EXPECT_NE(s.Load().message.find("will not be replaced"), std::string::npos) << s.Load().message;
    EXPECT_FALSE(s.SaveBlocker().empty());
    s.SetInt("a", 1);
    // The value stays in memory as an unsaved change, while the damaged bytes on disk are left as
    // they were.
    EXPECT_FALSE(s.Save());
    EXPECT_NE(s.LastSaveError().find("nothing written"), std::string::npos) << s.LastSaveError();
    EXPECT_EQ(ReadRaw(), "{oops");
    EXPECT_TRUE(s.HasUnsavedChanges());

    // A save tries again, and once a name is free the file goes there first.
    fs::remove(KeptName(7));
    // This save does two things in order: it moves the damaged file to the freed "-7", then writes
    // the new one. The other way round the old bytes would be lost.
    ASSERT_TRUE(s.Save()) << s.LastSaveError();
    EXPECT_EQ(ReadRaw(KeptName(7)), "{oops");
    EXPECT_EQ(FilePreferenceStore(_dir).GetInt("a"), 1);
}

TEST_F(FilePreferenceStoreTest, EntriesOfOtherKindsAreKeptOnSaveUntilSetOrDeleted) {
    // Ten members, of which only "i" and "s" are a kind the store holds. 4294967296 is 2^32: a
    // whole number, but beyond an int, so "big" and "neg" are reported as OutOfRange and the other
    // six as WrongType.
    const char* raw =
        R"({"i": 3, "s": "x", "f": 1.5, "b": true, "n": null, "o": {"deep": [1, "two"]}, "big": 4294967296,)"
        R"( "neg": -4294967296, "gone": 2.5, "replaced": false})";
    WriteRaw(raw);
    FilePreferenceStore s(_dir);
    EXPECT_EQ(s.Load().status, FilePreferenceStore::LoadStatus::Loaded);
    EXPECT_EQ(s.Load().unread.size(), 8u);
    // Members that can't be read are not an error of the file: the load succeeds and lists them
    // apart.
    EXPECT_FALSE(s.Load().error.has_value());
    // Collected in a map so that the check does not depend on the order in which the store lists
    // them.
    std::map<std::string, ResultCode> unread;
    for (const ResultError& e : s.Load().unread) unread[e.field] = e.code;
    EXPECT_EQ(unread, (std::map<std::string, ResultCode>{{"b", ResultCode::WrongType},
                                                         {"big", ResultCode::OutOfRange},
                                                         {"f", ResultCode::WrongType},
                                                         {"gone", ResultCode::WrongType},
                                                         {"n", ResultCode::WrongType},
                                                         {"neg", ResultCode::OutOfRange},
                                                         {"o", ResultCode::WrongType},
                                                         {"replaced", ResultCode::WrongType}}));
    EXPECT_TRUE(s.Load().keptAs.empty());
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"i", "s"}));
    // Unread members are invisible to lookups, though the store still carries them for the next
    // save.
    EXPECT_FALSE(s.HasKey("f"));
    // One log entry covers all eight.
    EXPECT_EQ(engine::Debug::Entries().size(), 1u);

    // Deleting reaches unread members too, and setting one replaces it with a value of a kind the
    // store holds.
    s.DeleteKey("gone");
    EXPECT_TRUE(s.HasUnsavedChanges());
    s.SetInt("replaced", 1);
    s.SetInt("i", 4);
    ASSERT_TRUE(s.Save()) << s.LastSaveError();

    nlohmann::json expected = nlohmann::json::parse(raw);
    expected.erase("gone");
    expected["replaced"] = 1;
    expected["i"] = 4;
    // Compares parsed JSON, so member order and spacing may differ from the original text.
    EXPECT_EQ(nlohmann::json::parse(ReadRaw()), expected);
    // Eight less "gone" and "replaced".
    EXPECT_EQ(FilePreferenceStore(_dir).Load().unread.size(), 6u);
}

TEST_F(FilePreferenceStoreTest, SomethingOtherThanAFileAtThePathIsLeftAloneAndBlocksSaving) {
    for (const auto& c : tavor::test::NonRegularFileCases()) {
        SCOPED_TRACE(c.name);
        c.make(File());
        // Remembered to show after the failed save that the thing at the path was not swapped for
        // a regular file.
        const auto type = fs::status(File()).type();
        FilePreferenceStore s(_dir);
        EXPECT_EQ(s.Load().status, FilePreferenceStore::LoadStatus::Unreadable);
        ASSERT_TRUE(s.Load().error.has_value());
        EXPECT_EQ(s.Load().error->code, ResultCode::IoFailed);
        // Unlike a damaged file, something that is not a regular file is not moved aside.
        EXPECT_TRUE(s.Load().keptAs.empty());
        EXPECT_TRUE(s.Keys().empty());
        EXPECT_FALSE(s.SaveBlocker().empty());
        s.SetInt("a", 1);
        EXPECT_FALSE(s.Save());
        EXPECT_FALSE(s.LastSaveError().empty());
        EXPECT_TRUE(s.HasUnsavedChanges());
        EXPECT_EQ(fs::status(File()).type(), type);
        // The refused save leaves no temporary file behind either.
        EXPECT_EQ(FolderNames(), std::vector<std::string>{FilePreferenceStore::DefaultFileName});

        // Once it is gone the store writes its file.
        fs::remove_all(File());
        // The same store sees that the path is free now, so the blocker is not a verdict fixed at
        // load time.
        EXPECT_TRUE(s.SaveBlocker().empty());
        ASSERT_TRUE(s.Save()) << s.LastSaveError();
        EXPECT_EQ(FilePreferenceStore(_dir).GetInt("a"), 1);
        fs::remove(File());
    }
}

TEST_F(FilePreferenceStoreTest, DataFolderIsCreatedOnSave) {
    // Neither folder level exists yet, and the second argument replaces the default file name.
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
    // 0xC3 opens a two-byte UTF-8 sequence that 0x28 can't continue. SetString takes the text
    // without complaint; the problem only shows when it has to be written as JSON.
    s.SetString("k", std::string("\xC3\x28", 2));
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.LastSaveError().empty());
    // A failed save leaves the previous file as it was, byte for byte.
    EXPECT_EQ(ReadRaw(), before);
    s.SetString("k", "fixed");
    EXPECT_TRUE(s.Save());
    // A save that succeeds clears the error of the one before.
    EXPECT_TRUE(s.LastSaveError().empty());
}

// The once-a-frame save of a host: only real changes write, an unread member
// dropped by a set or delete counts as one, and a failed save waits for the
// next change.
TEST_F(FilePreferenceStoreTest, SaveChangesWritesOnlyWhenSomethingChangedSinceTheLastTry) {
    WriteRaw(R"({"i": 1, "s": "x", "f": 1.5, "g": true})");
    FilePreferenceStore s(_dir);
    const std::string original = ReadRaw();
    struct Step {
        const char* name;
        // A plain function pointer, which a lambda converts to only if it captures nothing; the
        // store therefore comes in as the argument.
        void (*change)(FilePreferenceStore&);
        bool writes;
    };
    // The steps share one store and build on each other, so their order counts: setting "i" to 1
    // is no change only while it still holds 1, and "s" has to be there until the step that
    // deletes it.
    const Step steps[] = {
        {"nothing", [](FilePreferenceStore&) {}, false},
        {"the int it holds", [](FilePreferenceStore& t) { t.SetInt("i", 1); }, false},
        {"the text it holds", [](FilePreferenceStore& t) { t.SetString("s", "x"); }, false},
        {"an absent key deleted", [](FilePreferenceStore& t) { t.DeleteKey("absent"); }, false},
        {"a new int", [](FilePreferenceStore& t) { t.SetInt("i", 2); }, true},
        {"a new text", [](FilePreferenceStore& t) { t.SetString("s", "y"); }, true},
        {"a key deleted", [](FilePreferenceStore& t) { t.DeleteKey("s"); }, true},
        {"an unread member set", [](FilePreferenceStore& t) { t.SetInt("f", 0); }, true},
        {"an unread member deleted", [](FilePreferenceStore& t) { t.DeleteKey("g"); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = s.SaveCount();
        step.change(s);
        EXPECT_EQ(s.HasUnsavedChanges(), step.writes);
        EXPECT_TRUE(s.SaveChanges()) << s.LastSaveError();
        EXPECT_EQ(s.SaveCount(), before + (step.writes ? 1 : 0));
        // Asking again without a new change succeeds but writes nothing, so the count stays put.
        EXPECT_TRUE(s.SaveChanges());
        EXPECT_EQ(s.SaveCount(), before + (step.writes ? 1 : 0));
    }
    // What all the steps leave: "i" and "f" with their new values, "s" and "g" gone.
    EXPECT_EQ(nlohmann::json::parse(ReadRaw()), nlohmann::json::parse(R"({"i": 2, "f": 0})")) << original;

    // A folder in the way: one try per change; Save() tries again at once.
    fs::remove(File());
    // Creates the folder at the file's own path, with another one inside it.
    fs::create_directories(File() / "inside");
    s.SetInt("i", 3);
    EXPECT_FALSE(s.SaveChanges());
    const int failed = s.SaveCount();
    // Still false, because the change is not on disk, but no new attempt is made until something
    // changes again.
    EXPECT_FALSE(s.SaveChanges());
    EXPECT_EQ(s.SaveCount(), failed);
    EXPECT_TRUE(s.HasUnsavedChanges());
    fs::remove_all(File());
    // Save does not wait for a new change, so it writes the 3 that is still pending.
    ASSERT_TRUE(s.Save()) << s.LastSaveError();
    EXPECT_EQ(FilePreferenceStore(_dir).GetInt("i"), 3);
}

}  // namespace tavor::platform
