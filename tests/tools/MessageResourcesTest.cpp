// The built-in message files the build makes from resources/messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/text/MsgInfo.h"
#include "assets/text/qir/BinLibqirFile.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(TAVOR_BUILT_RESOURCE_DIR) / "Quirewright";

// Every release and development folder the text lookup reads.
const char* const kFolders[] = {"KR/KRko", "KR/KRko(Dev)", "JP/JPja",  "JP/JPja(Rough)", "US/USen",
                                "En/English(Dev)", "CN/CNzh", "TW/TWzh", "EU/EUfr", "EU/EUde",
                                "EU/EUit", "US/USpt", "EU/EUes", "US/USes"};

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The labels the client looks up so far, by message file.
const std::pair<const char*, std::vector<const char*>> kUsed[] = {
    {"Base_Error",
     {"ErrorCode_0001", "ErrorCode_0009", "ErrorCode_9999", "ErrorCode_CertificationError", "NotEnoughHeart",
      "NotEnoughDiamonds", "NotEnoughCoins", "LimitPurchaseHeart", "Error_EventInvalidEventId",
      "Error_EventInvalidOpenTime", "Error_EventInvalidRewardInfo", "Mail_ItemInventoryFull", "ErrorCode_7009",
      "Vexa_AlreadyLinked", "Error_InAppPurchase", "ErrorCode_Clock", "ErrorCode_Common"}},
    {"Popup_Login",
     {"MSG_LoadUserDataFail", "MSG_DeactivatedHalvernAccount_2", "MSG_UseDataOnHalvern",
      "MSG_UseDataOnHalvernButNoData"}},
    {"Popup_Setting",
     {"Setting_InvaildNickname", "Setting_InvalidNicknameLimit", "New1", "New2", "SpecificCommercialLaw",
      "Settings_AboutThisApp_08", "Settings_AboutThisApp_09", "Settings_AboutThisApp_10"}},
    {"Scene_Game_Multi", {"ErrorCode_5004", "ErrorCode_5005"}},
    {"Scene_Login", {"TapToStart", "Loading"}},
};

TEST(MessageResourcesTest, EveryFolderHoldsEveryFileWithTheSameLabels) {
    for (const auto& [name, labels] : kUsed) {
        qir::BinMsgFile korean;
        ASSERT_TRUE(korean.Load(FileBytes(kRoot / "KR/KRko" / (std::string(name) + ".bytes")))) << name;
        for (const char* label : labels) EXPECT_GE(korean.GetTextIndex(label), 0) << name << " " << label;
        for (const char* folder : kFolders) {
            qir::BinMsgFile file;
            const auto r = file.Load(FileBytes(kRoot / folder / (std::string(name) + ".bytes")));
            ASSERT_TRUE(r) << folder << "/" << name << ": " << r.Error().Describe();
            ASSERT_EQ(file.GetTextNum(), korean.GetTextNum()) << folder << "/" << name;
            for (std::int32_t i = 0; i < file.GetTextNum(); ++i) {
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
    EXPECT_EQ(MsgInfo(english, english.GetTextIndex("ErrorCode_Common")).Text(), "An error occurred. (Code: {0})");
    EXPECT_EQ(MsgInfo(english, english.GetTextIndex("NotEnoughHeart")).Text(),
              "Not enough <color=#ff5a5aff>hearts</color>.");
    EXPECT_EQ(MsgInfo(english, english.GetTextIndex("ErrorCode_Clock")).GetRichText(30),
              "<size=36>Check the device clock.</size>\nSet the date and time to automatic.");
    // A language without translations carries empty texts.
    qir::BinMsgFile french;
    ASSERT_TRUE(french.Load(FileBytes(kRoot / "EU/EUfr/Base_Error.bytes")));
    EXPECT_EQ(MsgInfo(french, french.GetTextIndex("ErrorCode_Common")).Text(), "");
}

TEST(MessageResourcesTest, TheProjectFileReads) {
    qir::BinPrjFile project;
    const auto r = project.Load(FileBytes(kRoot / "tavor.bytes"));
    ASSERT_TRUE(r) << r.Error().Describe();
    EXPECT_EQ(project.GetContentsNum(), 5);
    EXPECT_EQ(project.GetTagName(2, 0), "Count");
}

}  // namespace
}  // namespace tavor
