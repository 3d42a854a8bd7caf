/*
 * Tests how GlobalMaster fills and keeps its store. Parts passed to SaveMaster merge into the held
 * tables, and the map definitions are rebuilt from the held maps when a part brings maps. OnAwake
 * reads the encrypted cache file, a four-byte length followed by that many bytes of ciphertext,
 * and a bad file leaves an empty store and one report. Tests write such files into a temporary
 * folder with the same key text the store is given. The last test checks that error texts read the
 * held system data for as long as the store lives.
 */
#include "app/master/GlobalMaster.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "app/Error.h"
#include "app/MasterWire.h"
#include "foundation/prefs/Aes.h"
#include "platform/device/NetworkInterfaces.h"
#include "proto/messages/MessageConventions.h"
#include "support/NonRegularFiles.h"

namespace tavor::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Used both to encrypt the test files and as the answer of the stores' key source; the two must
// agree or no cache would open.
constexpr const char* kKeyText = "02:42:ac:11:00:02";

// Owns a fresh directory and deletes it with its contents at the end of its scope.
class TempFolder {
public:
    TempFolder() {
        // Random numbers in the name keep test processes that run at the same time out of each
        // other's folder.
        std::random_device rd;
        _path = fs::temp_directory_path() / ("tavor-master-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_path);
    }
    ~TempFolder() {
        // With an error_code, remove_all reports file system errors there instead of throwing,
        // which would end the program inside a destructor.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

// ---- Merge ----

class GlobalMasterMergeTest : public ::testing::Test {
protected:
    // The folder does not exist and OnAwake is not called in the merge tests, so the store holds
    // only what SaveMaster was given.
    GlobalMaster master{"/nonexistent/tavor-master-test", [] { return std::optional<std::string>(kKeyText); }};

    void Save(const std::string& wire) { ASSERT_TRUE(master.SaveMaster(Bytes(wire))); }
};

TEST_F(GlobalMasterMergeTest, RowsKeepArrivalOrderAcrossParts) {
    Save(IntEntry(2, 30, Character(30, 1)) + IntEntry(2, 10, Character(10, 1)));
    // A later part repeats key 10 with a new value and brings 20 and 5.
    Save(IntEntry(2, 20, Character(20, 2)) + IntEntry(2, 10, Character(10, 2)) + IntEntry(2, 5, Character(5, 2)));

    // Keys 30 and 10 come first, then 20 and 5 are appended. The repeated 10 changes its value but
    // not its position.
    EXPECT_THAT(CharacterKeys(master), ElementsAre(30, 10, 20, 5));
    EXPECT_EQ(master.MasterData().characterbasedata().at(10).maxrank(), 2);
    EXPECT_EQ(master.MasterData().characterbasedata().at(30).maxrank(), 1);
    // Rows 10, 20 and 5 now all have rank 2, so the answer shows the order in which the search
    // walks the table.
    const auto* firstRankTwo = master.Tables().FindFirst<MasterTable::characterBaseData>(
        [](const gp::CharacterBaseData& row) { return row.maxrank() == 2; });
    ASSERT_NE(firstRankTwo, nullptr);
    EXPECT_EQ(firstRankTwo->charactercode(), 10);  // the replaced row kept its early place
}

TEST_F(GlobalMasterMergeTest, AbsentOrEmptyTablesLeaveHeldOnesAndSingleTablesReplaceWhole) {
    gp::MasterDataRes first;
    (*first.mutable_characterbasedata())[1] = Character(1);
    (*first.mutable_rewardbasedata())[4].set_rewardgroup(9);
    first.mutable_heartbasedata()->set_maxheart(5);
    first.mutable_heartbasedata()->set_timeinterval(1800);
    first.mutable_systembasedata()->set_heartunlimitedstage(3);
    master.SaveMaster(first);

    // A part whose map tables are present but empty on the wire: an entry-less
    // table cannot be told from an absent one, both leave the held table.
    gp::MasterDataRes second;
    // Sets one field of the heart table only, to show that timeinterval 1800 from the first part
    // does not survive.
    second.mutable_heartbasedata()->set_maxheart(7);
    second.set_datacode(gp::DATA_CODE_MAX);
    master.SaveMaster(second);

    const auto& held = master.MasterData();
    EXPECT_EQ(held.characterbasedata().size(), 1u);
    EXPECT_EQ(held.rewardbasedata().at(4).rewardgroup(), 9);
    EXPECT_EQ(held.heartbasedata().maxheart(), 7);
    EXPECT_EQ(held.heartbasedata().timeinterval(), 0);  // replaced whole, not field by field
    EXPECT_EQ(held.systembasedata().heartunlimitedstage(), 3);
    EXPECT_FALSE(held.has_drquillobasedata());
    // MAP_DATA is what the field reads as while it is unset.
    EXPECT_EQ(held.datacode(), gp::MAP_DATA);  // a part's code is not kept
    EXPECT_TRUE(master.isAdd());
}

TEST_F(GlobalMasterMergeTest, UndecodableBytesMergeNothing) {
    Save(IntEntry(2, 1, Character(1)));
    const std::string good = IntEntry(2, 2, Character(2));
    // Cutting two bytes leaves the row's stated length longer than the data, so the parser fails.
    EXPECT_FALSE(master.SaveMaster(Bytes(good.substr(0, good.size() - 2))));
    // The character row in front is valid, yet it must not arrive either: a part is merged as a
    // whole or not at all.
    EXPECT_FALSE(master.SaveMaster(Bytes(good + StringEntry(1, "\xff\xfe", Map("a")))));  // key not UTF-8
    EXPECT_THAT(CharacterKeys(master), ElementsAre(1));
    // A map field with the wrong wire type is an unknown field to the parser:
    // the part decodes and brings no row.
    EXPECT_TRUE(master.SaveMaster(Bytes(Tag(2, 0) + Varint(1))));
    EXPECT_THAT(CharacterKeys(master), ElementsAre(1));
}

// The closing code alone does not count as added data; something must have been held or brought by
// a part.
TEST_F(GlobalMasterMergeTest, PartWithoutDataBeforeAnyDataDoesNotSetIsAdd) {
    gp::MasterDataRes last;
    last.set_datacode(gp::DATA_CODE_MAX);
    master.SaveMaster(last);
    EXPECT_FALSE(master.isAdd());
}

// Each part code has one change time, taken as the latest among its table's rows: characters with
// 100 and 300 give 300. Before any data all 18 codes are present with time 0.
TEST_F(GlobalMasterMergeTest, ChangeTimesPerPartCode) {
    const auto& empty = master.GetGameMasterUnixTime();
    ASSERT_EQ(empty.size(), 18u);
    for (const auto& [code, time] : empty) EXPECT_EQ(time, 0) << code;

    gp::MasterDataRes part;
    (*part.mutable_characterbasedata())[1].set_modifyymdtunix(100);
    (*part.mutable_characterbasedata())[2].set_modifyymdtunix(300);
    (*part.mutable_mapbasedata())["1-1-0"].set_updateymdtunix(50);
    (*part.mutable_scoutbasedata())[1].set_updateymdtunix(70);  // scout groups stay 0
    master.SaveMaster(part);
    const auto& times = master.GetGameMasterUnixTime();
    EXPECT_EQ(times.at(gp::CHARACTER_DATA), 300);
    EXPECT_EQ(times.at(gp::MAP_DATA), 50);
    EXPECT_EQ(times.at(gp::SCOUT_GROUP_DATA), 0);
}

// ---- Stage definitions ----

TEST_F(GlobalMasterMergeTest, WithoutReaderThereAreNoDefinitions) {
    // The map itself is still held; only the definition needs a reader.
    Save(StringEntry(1, "1-1-0", Map("a")));
    EXPECT_TRUE(master.MapInfoFromMasterData().empty());
    EXPECT_EQ(master.GetMapInfo("1-1-0"), nullptr);
}

TEST_F(GlobalMasterMergeTest, UnreadableMapIsSkippedAndReportedOthersKept) {
    RecordingMapReader reader;
    std::vector<std::pair<gp::ErrorCode, std::string>> reports;
    master.SetStageMapReader(reader.Reader());
    master.SetReportSink([&](gp::ErrorCode code, const std::string& text) { reports.emplace_back(code, text); });

    // Maps come before stages in the merge: the reader sees no stage yet.
    std::vector<int> stagesSeen;
    // Wraps the recording reader to note how many stage rows are held at each call. It replaces
    // the reader set above, and nothing is held yet, so neither setting reads a map.
    master.SetStageMapReader([&, inner = reader.Reader()](std::span<const std::uint8_t> bytes) {
        stagesSeen.push_back(master.MasterData().stagebasedata_size());
        return inner(bytes);
    });
    // The stage entry stands between the maps on the wire, so the zeros below come from the order
    // of merging tables, not from the order of bytes.
    Save(StringEntry(1, "1-1-0", Map("a")) + StringEntry(6, "1-1-0", gp::StageBaseData()) +
         StringEntry(1, "1-2-0", Map("bad")) + StringEntry(1, "1-3-0", Map("c")));

    EXPECT_THAT(stagesSeen, ElementsAre(0, 0, 0));
    EXPECT_EQ(master.MasterData().mapbasedata_size(), 3);  // the held maps stay
    ASSERT_EQ(master.MapInfoFromMasterData().size(), 2u);
    EXPECT_EQ(master.MapInfoFromMasterData()[0].first, "1-1-0");
    EXPECT_EQ(master.MapInfoFromMasterData()[1].first, "1-3-0");
    EXPECT_EQ(DefinitionText(master.GetMapInfo("1-3-0")), "c");
    EXPECT_EQ(master.GetMapInfo("1-2-0"), nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, gp::INVALID_BASE_DATA);
    EXPECT_THAT(reports[0].second, ::testing::HasSubstr("1-2-0"));

    // A later part replaces a readable map with an unreadable one and fixes
    // the bad one: every held map is read again.
    reports.clear();
    // Of the three held maps, "1-1-0" is now unreadable and "1-2-0" readable. "1-3-0" keeps its
    // definition's place and "1-2-0" is appended behind it, so definitions do not follow the order
    // of the held maps.
    Save(StringEntry(1, "1-1-0", Map("bad again")) + StringEntry(1, "1-2-0", Map("b")));
    ASSERT_EQ(master.MapInfoFromMasterData().size(), 2u);
    EXPECT_EQ(master.MapInfoFromMasterData()[0].first, "1-3-0");
    EXPECT_EQ(master.MapInfoFromMasterData()[1].first, "1-2-0");
    EXPECT_EQ(master.GetMapInfo("1-1-0"), nullptr);  // no stale definition for bytes that changed
    // Only "1-1-0" is bad on this pass, hence one report.
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(GlobalMasterMergeTest, PartWithoutMapsDoesNotReadMaps) {
    RecordingMapReader reader;
    Save(StringEntry(1, "1-1-0", Map("a")));
    master.SetStageMapReader(reader.Reader());  // reads the held maps at once
    EXPECT_THAT(reader.calls, ElementsAre("a"));
    // A part with characters only must not trigger another reading; the earlier definition stays
    // available.
    Save(IntEntry(2, 1, Character(1)));
    EXPECT_EQ(reader.calls.size(), 1u);
    EXPECT_EQ(DefinitionText(master.GetMapInfo("1-1-0")), "a");
}

// ---- Cache file ----

class GlobalMasterCacheTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the folder must be declared before the store to
    // outlast it.
    TempFolder data;
    // The store's key source reads this field at each call, so a test can take the key away later
    // by resetting it.
    std::optional<std::string> keyText = kKeyText;
    GlobalMaster master{data.path(), [this] { return keyText; }};

    fs::path CachePath() const { return data.path() / "Master" / "MasterFile.mst"; }

    // Writes the length with its lowest byte first, whatever the machine's own order: 32 becomes
    // 20 00 00 00 in hex.
    static std::string LittleEndian(std::uint32_t n) {
        return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n >> 16 & 0xFF),
                static_cast<char>(n >> 24 & 0xFF)};
    }

    static std::string Encrypt(const std::string& plain, std::string_view key) {
        const auto result = Security::Aes::Encrypt(Bytes(plain), key);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a string.
        EXPECT_TRUE(result.ok());
        return {result.bytes.begin(), result.bytes.end()};
    }

    void WriteCache(const std::string& contents) {
        fs::create_directories(CachePath().parent_path());
        // The stream is a temporary, so the file is closed and fully written at the end of this
        // statement, before any OnAwake reads it.
        std::ofstream(CachePath(), std::ios::binary) << contents;
    }

    // Characters 3 then 1 on the wire, and one map.
    static std::string Payload() {
        return IntEntry(2, 3, Character(3)) + IntEntry(2, 1, Character(1)) + StringEntry(1, "1-1-0", Map("m"));
    }
};

TEST_F(GlobalMasterCacheTest, GoodFileIsReadWithItsRowOrderAndMaps) {
    const std::string cipher = Encrypt(Payload(), kKeyText);
    // The length counts the ciphertext only, which is how the reader knows where to stop before
    // the extra text.
    WriteCache(LittleEndian(static_cast<std::uint32_t>(cipher.size())) + cipher + "trailing bytes are ignored");
    RecordingMapReader reader;
    master.SetStageMapReader(reader.Reader());
    master.OnAwake(nullptr);

    EXPECT_THAT(CharacterKeys(master), ElementsAre(3, 1));
    EXPECT_EQ(DefinitionText(master.GetMapInfo("1-1-0")), "m");
    EXPECT_FALSE(master.isAdd());  // the cache is not a part
}

// The payload's last block re-encrypted so that its padding reads 0x00.
std::string WronglyPadded(const std::string& plain, std::string_view key) {
    std::string body = plain;
    // Fills up to a whole block of 16. For 20 bytes, 16 - 20 % 16 = 12 zeros make 32; a text that
    // already fits gets a full block of zeros.
    body.append(16 - body.size() % 16, '\0');  // a last byte of 0 is no PKCS #7 padding
    const auto result = Security::Aes::Encrypt(Bytes(body), key);
    // Encrypt added one whole block of padding; without it the text ends in 0.
    return std::string(result.bytes.begin(), result.bytes.end() - 16);
}

TEST_F(GlobalMasterCacheTest, BadFilesGiveAnEmptyStoreAndAReport) {
    const std::string cipher = Encrypt(Payload(), kKeyText);
    const std::string length = LittleEndian(static_cast<std::uint32_t>(cipher.size()));
    std::string garbled = cipher;
    // Changes only the last 16 bytes. The length stays right and the size stays a multiple of the
    // block, so the fault appears only on decryption.
    for (std::size_t i = garbled.size() - 16; i < garbled.size(); ++i) {
        garbled[i] = static_cast<char>(garbled[i] ^ 0x5A);
    }
    const std::string padded = WronglyPadded(Payload(), kKeyText);
    struct Case {
        const char* name;
        std::string contents;
        const char* reported;  // part of the report's text
    };
    // The cases follow the steps of reading: the length field, then decryption and padding, then
    // parsing. 0xFFFFFFF0 is -16 as a signed 32-bit number and is reported as negative, while
    // 0x7FFFFFFF is merely too large.
    const std::vector<Case> cases = {
        {"truncated payload", length + cipher.substr(0, cipher.size() - 1), "length"},
        {"short length field", length.substr(0, 3), "length"},
        {"oversized length", LittleEndian(0x7FFFFFFF) + cipher, "length"},
        {"negative length", LittleEndian(0xFFFFFFF0) + cipher, "negative length"},
        {"zero length", LittleEndian(0) + cipher, "payload"},
        {"wrongly padded", LittleEndian(static_cast<std::uint32_t>(padded.size())) + padded, "payload"},
        {"garbled last block", length + garbled, "payload"},
        {"wrong key", length + Encrypt(Payload(), "another device"), "payload"},
        {"not a message", [&] {
             // Decrypts correctly but is no message: the tag announces field 2 with 5 bytes, and
             // only one byte follows.
             const std::string c = Encrypt("\x12\x05\x08", kKeyText);
             return LittleEndian(static_cast<std::uint32_t>(c.size())) + c;
         }(), "not a MasterDataRes"},
    };
    for (const auto& c : cases) {
        WriteCache(c.contents);
        // A new store for each case, so rows or reports of an earlier case cannot hide a fault.
        GlobalMaster fresh(data.path(), [] { return std::optional<std::string>(kKeyText); });
        std::vector<std::string> reports;
        fresh.SetReportSink([&](gp::ErrorCode code, const std::string& message) {
            EXPECT_EQ(code, gp::INVALID_BASE_DATA) << c.name;
            reports.push_back(message);
        });
        fresh.OnAwake(nullptr);
        EXPECT_EQ(fresh.MasterData().ByteSizeLong(), 0u) << c.name;
        // The order list is kept beside the message, so it has to be checked as well as the byte
        // size.
        EXPECT_TRUE(fresh.Tables().KeyOrder<MasterTable::characterBaseData>().empty()) << c.name;
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_THAT(reports[0], ::testing::HasSubstr(c.reported)) << c.name;
    }
}

// Opening something like a named pipe can wait forever for the other end, so the test also depends
// on OnAwake returning at all.
TEST_F(GlobalMasterCacheTest, CachePathThatIsNoRegularFileIsReportedWithoutBlocking) {
    for (const auto& c : NonRegularFileCases()) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case put at the cache path, since the next one is made in the
        // same place.
        fs::remove_all(data.path() / "Master");
        fs::create_directories(CachePath().parent_path());
        c.make(CachePath());
        std::vector<std::string> reports;
        // reports belongs to this round of the loop; setting the sink anew replaces the one that
        // refers to the previous round's destroyed vector.
        master.SetReportSink([&](gp::ErrorCode, const std::string& message) { reports.push_back(message); });
        master.OnAwake(nullptr);
        EXPECT_EQ(master.MasterData().ByteSizeLong(), 0u);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_THAT(reports[0], ::testing::HasSubstr("MasterFile.mst"));
    }
}

// Calls the reader without a store or a file. Faults in the length are placed at offset 0, where
// the field begins, and faults in the payload at offset 4, right behind it.
TEST(GlobalMasterCacheImageTest, ErrorsNameTheFieldAndOffset) {
    const auto image = [](std::string_view s) { return Bytes(s); };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        ResultCode code;
        const char* field;
        std::size_t offset;
    };
    // "past the end" states 17 bytes but brings 16. "above the bound" states 67108865 and also
    // lacks those bytes, yet gives OutOfRange, so the bound is checked before the size. "not
    // blocks" has a correct length of 3, which is no multiple of 16.
    const std::vector<Case> cases = {
        {"empty", image(""), ResultCode::Truncated, "length", 0},
        {"three bytes", image("\x10\0\0"), ResultCode::Truncated, "length", 0},
        {"past the end", image(std::string("\x11\0\0\0", 4) + std::string(16, 'x')), ResultCode::Truncated,
         "length", 0},
        {"negative", image("\xFF\xFF\xFF\xFF"), ResultCode::OutOfRange, "length", 0},
        {"above the bound", image(std::string("\x01\0\0\x04", 4)), ResultCode::OutOfRange, "length", 0},
        {"not blocks", image(std::string("\x03\0\0\0abc", 7)), ResultCode::Malformed, "payload", 4},
    };
    for (const auto& c : cases) {
        const auto read = GlobalMaster::ReadCacheImage(c.bytes, kKeyText);
        // Must stop here if reading succeeded, as the error is examined next.
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.Error().code, c.code) << c.name;
        EXPECT_EQ(read.Error().field, c.field) << c.name;
        EXPECT_EQ(read.Error().offset, c.offset) << c.name;
    }
}

TEST(GlobalMasterCacheImageTest, DeviceKeyTextIsTheFirstAdaptersAddress) {
    platform::SetNetworkInterfaces(std::make_shared<platform::FixedNetworkInterfaces>(
        std::vector<platform::NetworkInterface>{{"wlan0", {0x02, 0x42, 0xac, 0x11, 0x00, 0x02}}, {"eth0", {0x01}}}));
    // The six bytes are written as upper-case hex without separators, and the second adapter plays
    // no part.
    EXPECT_EQ(GlobalMaster::DeviceKeyText(), "0242AC110002");
    platform::SetNetworkInterfaces(std::make_shared<platform::FixedNetworkInterfaces>());
    EXPECT_EQ(GlobalMaster::DeviceKeyText(), std::nullopt);
    platform::SetNetworkInterfaces(nullptr);
}

TEST_F(GlobalMasterCacheTest, NoNetworkInterfaceOrNoFileGivesAnEmptyStore) {
    std::vector<std::string> reports;
    master.SetReportSink([&](gp::ErrorCode, const std::string& message) { reports.push_back(message); });
    master.OnAwake(nullptr);  // no file yet
    EXPECT_EQ(master.MasterData().ByteSizeLong(), 0u);
    // OnAwake creates the folder even when there is no file to read.
    EXPECT_TRUE(fs::is_directory(data.path() / "Master"));

    const std::string cipher = Encrypt(Payload(), kKeyText);
    WriteCache(LittleEndian(static_cast<std::uint32_t>(cipher.size())) + cipher);
    // The file just written is valid; without a key text it still cannot be used and the store
    // stays empty.
    keyText.reset();
    master.OnAwake(nullptr);
    EXPECT_EQ(master.MasterData().ByteSizeLong(), 0u);
    EXPECT_TRUE(reports.empty());  // neither a missing file nor a missing interface is a fault
}

TEST_F(GlobalMasterCacheTest, CacheIsNeverWritten) {
    master.OnAwake(nullptr);
    gp::MasterDataRes part;
    (*part.mutable_characterbasedata())[1] = Character(1);
    part.set_datacode(gp::DATA_CODE_MAX);
    master.SaveMaster(part);
    // Makes sure the part was really taken as the closing one, since otherwise the missing file
    // below would prove nothing.
    ASSERT_TRUE(master.isAdd());
    EXPECT_FALSE(fs::exists(CachePath()));

    WriteCache("old contents");
    // The second save runs with a file in place, to show that an existing cache is not overwritten
    // either.
    master.SaveMaster(part);
    std::ifstream in(CachePath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old contents");
}

// Covers the folder being absent and then present. Only the disk is cleared: character 1, merged
// before the call, is still held afterwards.
TEST_F(GlobalMasterCacheTest, ClearMasterDeletesTheFolderAndKeepsHeldData) {
    master.ClearMaster();  // nothing there: no failure
    master.OnAwake(nullptr);
    master.SaveMaster(Bytes(IntEntry(2, 1, Character(1))));
    WriteCache("x");
    master.ClearMaster();
    EXPECT_FALSE(fs::exists(data.path() / "Master"));
    EXPECT_THAT(CharacterKeys(master), ElementsAre(1));
}

}  // namespace
}  // namespace tavor::test

namespace tavor::test {
namespace {

class StageTextLookup final : public ITextLookup {
public:
    std::string GetText(int, std::string_view label) override {
        // Gives code 7009 a text with a slot for the stage number; other labels come back
        // unchanged.
        return label == "ErrorCode_7009" ? "Unlimited from stage {0}" : std::string(label);
    }
};

// The error text of code 7009 reads the held system data once the store is awake,
// and falls back to stage 20 when the store is gone.
TEST(GlobalMasterErrorSourceTest, ErrorTextReadsHeldSystemData) {
    StageTextLookup lookup;
    // Only the address is handed over, so lookup must live until the pointer is set back to null
    // at the end.
    Error::SetTextLookup(&lookup);
    {
        TempFolder data;
        GlobalMaster master{data.path(), [] { return std::optional<std::string>(); }};
        // Waking connects the store to the error texts. It holds no system data yet, so the stage
        // is still 20.
        master.OnAwake(nullptr);
        EXPECT_EQ(Error(7009).Message(), "Unlimited from stage 20");
        gameproto::MasterDataRes part;
        part.mutable_systembasedata()->set_heartunlimitedstage(35);
        master.SaveMaster(part);
        EXPECT_EQ(Error(7009).Message(), "Unlimited from stage 35");
    }
    // The block above has ended and destroyed the store. The text returns to 20 rather than
    // keeping 35, so nothing of the old store is read.
    EXPECT_EQ(Error(7009).Message(), "Unlimited from stage 20");
    Error::SetTextLookup(nullptr);
}

}  // namespace
}  // namespace tavor::test
