/*
 * Checks decoding of the JSON sound table and lookups through it. The decode tests hand text
 * straight to Decode and inspect the entries or the error's code and field path. The lookup tests
 * go through the engine's text resources instead, so SetTable has to run before the first
 * GetAudioClipInfo: the parsed table is kept until ResetForTests drops it. SoundFixture resets it
 * around each test, which keeps one test's table out of the next.
 */
#include "assets/sound/AudioClipTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "assets/sound/SoundFixture.h"
#include "engine/Debug.h"

namespace tavor {
namespace {

TEST(AudioClipTableDecodeTest, MembersPresentAreSetOverTheDefaults) {
    auto table = AudioClipTable::Decode(R"({
        "SOUND_COMMON.Click_1": {"key": "SOUND_COMMON.Click_1", "guid": "g1", "clipName": "click",
                                 "bundleName": "sound.common", "isBuiltIn": true, "expirationTime": 0.25,
                                 "volume": 0.5},
        "SOUND_LOGIN.BGM": {"clipName": "login", "bundleName": null}
    })");
    ASSERT_TRUE(table) << table.Error().Describe();
    ASSERT_EQ(table.Value().size(), 2u);
    EXPECT_EQ(table.Value().at("SOUND_COMMON.Click_1"),
              (AudioClipInfo{"SOUND_COMMON.Click_1", "g1", "click", "sound.common", true, 0.25f, 0.5f}));
    // This entry gives a value for clipName alone. A null bundleName is accepted and leaves the
    // empty default, and absent members keep theirs, such as 0.1 for expirationTime.
    const AudioClipInfo& login = table.Value().at("SOUND_LOGIN.BGM");
    EXPECT_EQ(login.clipName, "login");
    EXPECT_EQ(login.bundleName, "");
    EXPECT_FALSE(login.isBuiltIn);
    EXPECT_FLOAT_EQ(login.expirationTime, 0.1f);
    EXPECT_FLOAT_EQ(login.volume, 0.7f);
}

TEST(AudioClipTableDecodeTest, ErrorsSayWhatFailedAndWhere) {
    // The field is the dotted path from the entry's key down to the member at fault. It is empty
    // when the document itself is not an object, and a text cut off inside an entry names that
    // entry. Types are strict: 1 does not pass for a bool.
    const struct {
        const char* text;
        ResultCode code;
        const char* field;
    } cases[] = {
        {R"({"SOUND_LOGIN.BGM": {"clipName": "a")", ResultCode::Truncated, "SOUND_LOGIN.BGM"},
        {R"([1, 2])", ResultCode::WrongType, ""},
        {R"({"SOUND_LOGIN.BGM": "login"})", ResultCode::WrongType, "SOUND_LOGIN.BGM"},
        {R"({"SOUND_LOGIN.BGM": {"volume": "loud"}})", ResultCode::WrongType, "SOUND_LOGIN.BGM.volume"},
        {R"({"SOUND_LOGIN.BGM": {"isBuiltIn": 1}})", ResultCode::WrongType, "SOUND_LOGIN.BGM.isBuiltIn"},
        {R"({"SOUND_LOGIN.BGM": {"clipName": 3}})", ResultCode::WrongType, "SOUND_LOGIN.BGM.clipName"},
    };
    for (const auto& c : cases) {
        auto table = AudioClipTable::Decode(c.text);
        ASSERT_FALSE(table) << c.text;
        EXPECT_EQ(table.Error().code, c.code) << c.text;
        EXPECT_EQ(table.Error().field, c.field) << c.text;
    }
}

TEST(AudioClipTableDecodeTest, TheTableCoversThirteenGroupsInOrder) {
    const std::array<std::string_view, 13> expected = {
        "SOUND_COMMON",    "SOUND_LOGIN",     "SOUND_LOBBY",        "SOUND_BUDDY",       "SOUND_SCOUT",
        "SOUND_CUTSCENE",  "SOUND_MAIN_PUXM", "SOUND_GAME_PUX",     "SOUND_GAME_PUXS",   "SOUND_GAME_PUXM",
        "SOUND_EVENT_COMMON", "SOUND_EVENT_STAGE", "SOUND_TUTORIAL_MAIN_CHAR_SEL",
    };
    EXPECT_EQ(AudioClipTable::SOUND_GROUPS, expected);
    // SOUND_MAIN_SPLASH is not among the thirteen groups, yet its keys still convert to text.
    EXPECT_EQ(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_MAIN_SPLASH::Game_BGM_1),
              "SOUND_MAIN_SPLASH.Game_BGM_1");
}

using AudioClipTableTest = test::SoundFixture;

TEST_F(AudioClipTableTest, LookupsReadTheBuiltInTableOnce) {
    SetTable(R"({"SOUND_COMMON.Click_1": {"clipName": "click", "bundleName": "sound"}})");
    ASSERT_TRUE(AudioClipTable::GetAudioClipInfo("SOUND_COMMON.Click_1"));
    EXPECT_EQ(AudioClipTable::GetAudioClipInfo("SOUND_COMMON.Click_1")->clipName, "click");
    EXPECT_FALSE(AudioClipTable::GetAudioClipInfo("SOUND_COMMON.Click_2"));
    // Loaded once per process: a changed resource is not read again.
    SetTable(R"({"SOUND_COMMON.Click_2": {}})");
    EXPECT_FALSE(AudioClipTable::GetAudioClipInfo("SOUND_COMMON.Click_2"));
}

TEST_F(AudioClipTableTest, AMissingOrUndecodableTableIsEmptyAndLogged) {
    EXPECT_FALSE(AudioClipTable::GetAudioClipInfo("SOUND_COMMON.Click_1"));
    // The failed lookup above has already cached an empty table, so without this reset the text
    // added next would not be read.
    AudioClipTable::ResetForTests();
    SetTable(R"({"SOUND_COMMON.Click_1": {"clipName": "click"}, "SOUND_COMMON.Click_2": {"volume": true}})");
    // One bad member rejects the whole table: Click_1 is well formed, but the volume under Click_2
    // makes its lookup fail too.
    EXPECT_FALSE(AudioClipTable::GetAudioClipInfo("SOUND_COMMON.Click_1"));
    const auto entries = engine::Debug::Entries();
    // Two loads give two entries, one for the missing resource and one for the decode error, in
    // that order.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].text.find("no text resource AudioClipTable/AudioClipTable"), std::string::npos);
    EXPECT_NE(entries[1].text.find("SOUND_COMMON.Click_2.volume is not a number"), std::string::npos);
}

}  // namespace
}  // namespace tavor
