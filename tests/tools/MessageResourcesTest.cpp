// The built-in message files the build makes from resources/messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/text/MsgInfo.h"
#include "assets/text/qir/BinLibqirFile.h"
#include "Common.pb.h"
#include "proto/messages/EnumNames.h"
#include "MessageSources.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;
namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The files under test come from the build's output, while MessageSources reads the list of names
// from the source folder. A source that was not built therefore shows up as a file that does not
// load.
const fs::path kRoot = fs::path(TAVOR_BUILT_RESOURCE_DIR) / "Quirewright";

// Every release and development folder the text lookup reads.
const char* const kFolders[] = {"KR/KRko", "KR/KRko(Dev)", "JP/JPja",  "JP/JPja(Rough)", "US/USen",
                                "En/English(Dev)", "CN/CNzh", "TW/TWzh", "EU/EUfr", "EU/EUde",
                                "EU/EUit", "US/USpt", "EU/EUes", "US/USes"};

// Copies the bytes as they are, with no newline conversion or skipped blanks. A file that cannot
// be opened gives an empty vector and no error here, so callers have to check the result of Load.
std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The message files of the set: one per source in resources/messages beside
// the project (which labels the code looks up is TextLookupsTest's concern).
std::vector<std::string> MessageFiles() {
    // The names come out of a map, so they are sorted and unique. They are collected when the test
    // runs, so a new source is covered without a change here.
    std::vector<std::string> names;
    for (const auto& [name, source] : MessageSources()) names.push_back(name);
    return names;
}

// Korean is the reference: each folder's file must have the same number of labels in the same
// order. The later tests can therefore check a label in the English folder alone, and its presence
// in the others follows from this one.
TEST(MessageResourcesTest, EveryFolderHoldsEveryFileWithTheSameLabels) {
    const auto names = MessageFiles();
    // With no names the loop would check nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        qir::BinMsgFile korean;
        ASSERT_TRUE(korean.Load(FileBytes(kRoot / "KR/KRko" / (name + ".bytes")))) << name;
        // Two files without any labels would match each other, so the reference must hold at least
        // one.
        EXPECT_GT(korean.GetTextNum(), 0) << name;
        for (const char* folder : kFolders) {
            qir::BinMsgFile file;
            const auto r = file.Load(FileBytes(kRoot / folder / (name + ".bytes")));
            ASSERT_TRUE(r) << folder << "/" << name << ": " << r.Error().Describe();
            // Fatal, because the loop below uses one index for both files and may run only when
            // the counts agree.
            ASSERT_EQ(file.GetTextNum(), korean.GetTextNum()) << folder << "/" << name;
            for (std::int32_t i = 0; i < file.GetTextNum(); ++i) {
                // Compared by position: the same labels in another order fail as well.
                EXPECT_EQ(file.GetLabel(i), korean.GetLabel(i)) << folder << "/" << name << " " << i;
                // Every text processes without an error.
                EXPECT_FALSE(MsgInfo(file, i).ProcessError()) << folder << "/" << name << " " << i;
            }
        }
    }
}

TEST(MessageResourcesTest, TextsCarryTheirPlaceholdersAndMarkup) {
    qir::BinMsgFile english;
    ASSERT_TRUE(english.Load(FileBytes(kRoot / "US/USen/Base_Error.bytes")));
    // Text leaves the placeholder in place; putting the argument in is up to the caller.
    EXPECT_EQ(MsgInfo(english, english.GetTextIndex("ErrorCode_Common")).Text(), "An error occurred. (Code: {0})");
    EXPECT_EQ(MsgInfo(english, english.GetTextIndex("NotEnoughHeart")).Text(),
              "Not enough <color=#ff5a5aff>hearts</color>.");
    // The expected size of 36 belongs to the 30 passed in, so a change to either needs a look at
    // the other.
    EXPECT_EQ(MsgInfo(english, english.GetTextIndex("ErrorCode_Clock")).GetRichText(30),
              "<size=36>Check the device clock.</size>\nSet the date and time to automatic.");
    // A language without translations carries empty texts.
    qir::BinMsgFile french;
    // The label exists in French too, as the folder test above requires. It is the text under it
    // that is empty.
    ASSERT_TRUE(french.Load(FileBytes(kRoot / "EU/EUfr/Base_Error.bytes")));
    EXPECT_EQ(MsgInfo(french, french.GetTextIndex("ErrorCode_Common")).Text(), "");
}

// The single-player stage's boxes and texts: the handshake's time-out, the
// stale room that cannot be left, the stage that cannot be read, and the
// HUD's failure-item line.
TEST(MessageResourcesTest, TheStageSessionTextsAreThere) {
    qir::BinMsgFile errors;
    ASSERT_TRUE(errors.Load(FileBytes(kRoot / "US/USen/Base_Error.bytes")));
    for (const char* label : {"ErrorCode_0007", "ErrorCode_1999", "ErrorCode_5002"}) {
        const std::int32_t index = errors.GetTextIndex(label);
        // A negative index means the label is not in the file, so it is ruled out before MsgInfo
        // uses it.
        ASSERT_GE(index, 0) << label;
        EXPECT_FALSE(MsgInfo(errors, index).Text().empty()) << label;
    }
    EXPECT_EQ(MsgInfo(errors, errors.GetTextIndex("ErrorCode_5002")).Text(), "The stage could not be found.");
    qir::BinMsgFile event;
    ASSERT_TRUE(event.Load(FileBytes(kRoot / "US/USen/Popup_Event.bytes")));
    EXPECT_EQ(MsgInfo(event, event.GetTextIndex("Event_ContinuousFail")).Text(),
              "Tough stage? Take this item for your next try!");
}

// A fatal check leaves only this call, so a caller's loop goes on to its next label and one run
// reports every text that is absent. File and label are in each message because the callers' loops
// add none.
void ExpectEnglishText(const std::string& fileName, const std::string& label) {
    qir::BinMsgFile file;
    ASSERT_TRUE(file.Load(FileBytes(kRoot / "US/USen" / (fileName + ".bytes")))) << fileName;
    const std::int32_t index = file.GetTextIndex(label);
    ASSERT_GE(index, 0) << fileName << " " << label;
    EXPECT_FALSE(MsgInfo(file, index).Text().empty()) << fileName << " " << label;
}

// The item slots' texts: each sample item's name under its ItemCode member,
// and the two refusals.
TEST(MessageResourcesTest, TheItemSlotTextsAreThere) {
    // The file is a plain literal, but the label owns its string because some labels are put
    // together at run time below.
    struct Case {
        const char* file;
        std::string label;
    };
    std::vector<Case> cases = {{"Base_Common", "Notice"},
                               {"Base_Error", "NotEnoughDiamonds"},
                               {"Base_Error", "NotEnoughCoins"}};

    for (const auto code : {proto::ITEM_CODE_TIMEPLUS, proto::ITEM_CODE_MOVECOUNT, proto::ITEM_CODE_BONUS_SCORE,
                            proto::ITEM_CODE_SKILL_MAX, proto::ITEM_CODE_ONE_BLOCK_DEL, proto::ITEM_CODE_CAPSULE_DEL,
                            proto::ITEM_CODE_SKILL_FULL, proto::ITEM_CODE_BOOMERANG}) {
        // The label follows from what EnumName returns for the code, so renaming a member means
        // renaming its label in the message source too.
        cases.push_back({"Scene_Game_Single", "Single_Item_" + EnumName(code)});
    }
    for (const Case& c : cases) ExpectEnglishText(c.file, c.label);
}

// The bonus-stage banner and popups, and the cool-time confirmation.
TEST(MessageResourcesTest, TheBonusStageAndCooltimeTextsAreThere) {
    // The _EU_ENG variants are labels of their own, so each needs its own text beside the plain
    // one.
    for (const char* label : {"Purchase_BonusStage_Desc", "Purchase_BonusStage_Desc_EU_ENG", "BonusStage_Count_Desc",
                              "BonusStage_OK_Btn", "BonusStage_OK_Btn_EU_ENG", "BonusStage_FreePlay_Restart",
                              "BonusStage_RewardDetails_Desc", "BonusStage_Banner_Nexttime",
                              "BonusStage_Ingame_Tooltip_Msg"}) {
        ExpectEnglishText("Popup_BonusStage", label);
    }
    for (const char* label : {"Multi_Event_CoolTime_Desc", "Multi_Event_CoolTime_Desc_EU_ENG",
                              "Multi_Event_CoolTime_Count", "Multi_Event_CoolTime_LastTime"}) {
        ExpectEnglishText("Popup_Multi", label);
    }
}

// The bonus stage's round label is a format with the round as its argument.
TEST(MessageResourcesTest, TheBonusStageRoundLabelIsThere) {
    qir::BinMsgFile bonus;
    ASSERT_TRUE(bonus.Load(FileBytes(kRoot / "US/USen/Popup_BonusStage.bytes")));
    const std::int32_t index = bonus.GetTextIndex("BonusStage_Ingame_Round_Plural");
    ASSERT_GE(index, 0);
    // The exact text matters here: without {0} the label would still be found and not empty, but
    // the round number would have no place to go.
    EXPECT_EQ(MsgInfo(bonus, index).Text(), "Round {0}");
}

TEST(MessageResourcesTest, TheProjectFileReads) {
    qir::BinPrjFile project;
    const auto r = project.Load(FileBytes(kRoot / "tavor.bytes"));
    ASSERT_TRUE(r) << r.Error().Describe();
    // The project names every message file of the set.
    const auto names = MessageFiles();
    // The count and the search below work together: the search alone would pass with entries left
    // out, and the count alone with wrong names.
    ASSERT_EQ(project.GetContentsNum(), static_cast<std::int32_t>(names.size()));
    for (std::int32_t i = 0; i < project.GetContentsNum(); ++i) {
        // The path is optional; an absent one becomes an empty string and goes through the same
        // search, so the loop carries on to the other entries.
        const std::string content = project.GetContentPath(i).value_or("");
        EXPECT_NE(std::find(names.begin(), names.end(), content), names.end()) << content;
    }
    EXPECT_EQ(project.GetTagName(2, 0), "Count");
}

}  // namespace
}  // namespace tavor
