/*
 * Turns a message-file value into the file name used by text lookup, through a table indexed by
 * the enum's number.
 */
#include "assets/text/MsFileType.h"

#include <array>

namespace tavor {

namespace {
// Position i must hold the name of the member with value i, from 0 for Badge_GainRoot to 48 for
// Popup_CharacterVsmode. The size comes from MAX: one name too many does not compile, but one too
// few leaves an empty last entry unnoticed.
constexpr std::array<std::string_view, static_cast<std::size_t>(MS_FILE_TYPE::MAX)> kFileTypeNames = {
    "Badge_GainRoot",
    "Base_Common",
    "Base_Error",
    "Glossary_Characters",
    "Glossary_Color",
    "Glossary_Country",
    "Glossary_ErrorMessage",
    "Glossary_GameMode",
    "Glossary_ItemName",
    "Glossary_Language",
    "Popup_AppReview",
    "Popup_CharacterInfo",
    "Popup_DataDownload",
    "Popup_Event",
    "Popup_EventStage",
    "Popup_Friends",
    "Popup_AstrineEvent",
    "Popup_HeartShop",
    "Popup_Login",
    "Popup_MailBox",
    "Popup_Mission",
    "Popup_Multi",
    "Popup_MultiRanking",
    "Popup_OpenCrossway",
    "Popup_OpenHidden",
    "Popup_RichEvent_Mission",
    "Popup_Setting",
    "Popup_SettingOption",
    "Popup_Shop",
    "Popup_SpecailOffer",
    "Popup_StageReady",
    "Popup_Star",
    "Popup_TutorialReplay",
    "Popup_TutorialSnsConnect",
    "Scene_Buddy",
    "Scene_Game_Multi",
    "Scene_Game_Single",
    "Scene_Lobby",
    "Scene_Login",
    "Scene_Scout",
    "Skill_Multi",
    "Skill_Single",
    "Stat",
    "Tutorial_Explain",
    "Popup_Login_Bonus",
    "Popup_BonusStage",
    "Popup_CharacterList",
    "Popup_CharacterSingle",
    "Popup_CharacterVsmode"};
}  // namespace

std::string_view MsFileTypeName(MS_FILE_TYPE type) {
    const auto i = static_cast<std::int32_t>(type);
    // None is -1 and MAX is 49, the table's size, so both fall outside the check.
    return i >= 0 && i < static_cast<std::int32_t>(kFileTypeNames.size())
               ? kFileTypeNames[static_cast<std::size_t>(i)]
               : std::string_view();
}

}  // namespace tavor
