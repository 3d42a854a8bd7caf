#pragma once
// The message files of the text lookup. A message file's name is the
// member's name, spelled exactly (misspellings included); screens that pass
// a name as a string use the same names.
#include <cstdint>
#include <string_view>

namespace tavor {

enum class MS_FILE_TYPE : std::int32_t {
    None = -1,
    Badge_GainRoot = 0,
    Base_Common = 1,
    Base_Error = 2,
    Glossary_Characters = 3,
    Glossary_Color = 4,
    Glossary_Country = 5,
    Glossary_ErrorMessage = 6,
    Glossary_GameMode = 7,
    Glossary_ItemName = 8,
    Glossary_Language = 9,
    Popup_AppReview = 10,
    Popup_CharacterInfo = 11,
    Popup_DataDownload = 12,
    Popup_Event = 13,
    Popup_EventStage = 14,
    Popup_Friends = 15,
    Popup_AstrineEvent = 16,
    Popup_HeartShop = 17,
    Popup_Login = 18,
    Popup_MailBox = 19,
    Popup_Mission = 20,
    Popup_Multi = 21,
    Popup_MultiRanking = 22,
    Popup_OpenCrossway = 23,
    Popup_OpenHidden = 24,
    Popup_RichEvent_Mission = 25,
    Popup_Setting = 26,
    Popup_SettingOption = 27,
    Popup_Shop = 28,
    Popup_SpecailOffer = 29,
    Popup_StageReady = 30,
    Popup_Star = 31,
    Popup_TutorialReplay = 32,
    Popup_TutorialSnsConnect = 33,
    Scene_Buddy = 34,
    Scene_Game_Multi = 35,
    Scene_Game_Single = 36,
    Scene_Lobby = 37,
    Scene_Login = 38,
    Scene_Scout = 39,
    Skill_Multi = 40,
    Skill_Single = 41,
    Stat = 42,
    Tutorial_Explain = 43,
    Popup_Login_Bonus = 44,
    Popup_BonusStage = 45,
    Popup_CharacterList = 46,
    Popup_CharacterSingle = 47,
    Popup_CharacterVsmode = 48,
    MAX = 49,
};

// The message file's name; empty for `None`, `MAX` and values that name no
// message file.
std::string_view MsFileTypeName(MS_FILE_TYPE type);

}  // namespace tavor
