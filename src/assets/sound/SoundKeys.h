#pragma once
// The sound key vocabulary: one enumeration per area of the game. A key is
// written "{enumeration}.{member}" ("SOUND_COMMON.Click_1"), and the sound
// table stores its clips under those texts, so member names are part of the
// table's format and are spelled exactly, letter case included. Several
// enumerations end with a marker (`MAX`, `Max`) that names no sound; in
// SOUND_GAME_PUX (declared with the rules engine, which plays board sounds)
// eight valid keys follow the marker.
//
// Each enumeration below is declared from one member list, which also gives
// its names, so a name cannot drift from its member.
//
// Header-only tables; no state, any thread.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/containers/NamedValues.h"
#include "rules/PuxSound.h"
#include "rules/PuxSoundNames.h"

namespace tavor {

// clang-format off
// Shared interface sounds and the scout music.
#define TAVOR_SOUND_COMMON_MEMBERS(X) \
    X(Click_1, 0) \
    X(Click_2, 1) \
    X(PopupAppear, 2) \
    X(PopupButton, 3) \
    X(PopupDisappear, 4) \
    X(Level_Lock_Open, 5) \
    X(Tutorial_AutoPlay_BGM, 6) \
    X(Tutorial_Window, 7) \
    X(Tutorial_Tab, 8) \
    X(USE_HEART, 9) \
    X(Click_Stage_Multi_Tap, 10) \
    X(SFX_Button_in01, 11) \
    X(SFX_Button_Out01, 12) \
    X(SFX_Button_Pay_Success01, 13) \
    X(SFX_Button_Pay_Fail01, 14) \
    X(SFX_Item_Button_Unlock, 15) \
    X(SFX_Menu_Unlock, 16) \
    X(SCOUT_BGM, 17) \
    X(Get_Free_item, 18) \
    X(Get_item, 19) \
    X(CharacterList_Character01, 20) \
    X(MAX, 21)

// The login scene.
#define TAVOR_SOUND_LOGIN_MEMBERS(X) \
    X(BGM, 0)

// The lobby, world map, character select, badges and login bonus.
#define TAVOR_SOUND_LOBBY_MEMBERS(X) \
    X(BGM, 0) \
    X(Touch, 1) \
    X(NewStage, 2) \
    X(Achieve_Bronze, 3) \
    X(Achieve_Silver, 4) \
    X(Achieve_Gold, 5) \
    X(Gate_Flag, 6) \
    X(Gate_Rainbow, 7) \
    X(Thumbnail_Out1, 8) \
    X(Thumbnail_In, 9) \
    X(Thumbnail_Appear, 10) \
    X(Base_Light, 11) \
    X(Cleaning, 12) \
    X(Cleaning_Object, 13) \
    X(Pipe_InOut, 14) \
    X(NewMap1, 15) \
    X(NewMap2, 16) \
    X(Crossway1, 17) \
    X(Crossway2, 18) \
    X(hiddenOpen, 19) \
    X(Coin_Change, 20) \
    X(Coin_Get, 21) \
    X(QuestionBox_Active, 22) \
    X(Mission_Fade, 23) \
    X(Tutorial_Scout_Box_Appear, 24) \
    X(Tutorial_Scout_Box_Idle, 25) \
    X(Tutorial_Scout_Box_Open, 26) \
    X(Reward_Box_Appear, 27) \
    X(Reward_Box_Idle, 28) \
    X(Reward_Box_Open, 29) \
    X(CharacterSelect_Enter, 30) \
    X(CharacterSelect_GameMode, 31) \
    X(CharacterSelect_Button, 32) \
    X(CharacterSelect_PickIn, 33) \
    X(CharacterSelect_PickOut, 34) \
    X(SFX_Navi_in01, 35) \
    X(SFX_Navi_Out01, 36) \
    X(Gain_Noraml_Badge, 37) \
    X(Gain_Platinum_Badge, 38) \
    X(SFX_Gain_Badge, 39) \
    X(Equip_Badge, 40) \
    X(Unequip_Badge, 41) \
    X(Reward_HiddenBox_Badge, 42) \
    X(SFX_Item_Get01, 43) \
    X(SFX_LoginBonus_Check01, 44) \
    X(SFX_LoginBonus_Check02, 45) \
    X(Max, 46)

// The character list.
#define TAVOR_SOUND_BUDDY_MEMBERS(X) \
    X(BGM, 0) \
    X(CharacterList_Character01, 1) \
    X(CharacterList_Costume_Change01, 2) \
    X(CharacterList_Costume_MainSlot_in01, 3) \
    X(CharacterList_Costume_SubSlot_Notice01, 4)

// The scout draw.
#define TAVOR_SOUND_SCOUT_MEMBERS(X) \
    X(BGM, 0) \
    X(ScoutWait, 1) \
    X(ScoutActive, 2) \
    X(Get_Main, 3) \
    X(Get_Main_Rare, 4) \
    X(Get_Sub, 5) \
    X(Rank_Up, 6)

// Story cut-scenes.
#define TAVOR_SOUND_CUTSCENE_MEMBERS(X) \
    X(BGM, 0)

// The versus lobby, matchmaking, treasure boxes and league reset.
#define TAVOR_SOUND_MAIN_PUXM_MEMBERS(X) \
    X(Match_BGM, 0) \
    X(Matching, 1) \
    X(Box_Shining, 2) \
    X(Key_Shining, 3) \
    X(Box_Open, 4) \
    X(Box_Mix_And_Open, 5) \
    X(Box_Select, 6) \
    X(Match_Base_Light, 7) \
    X(Matching_TimeOut, 8) \
    X(MultiLeagueReset_in01, 9) \
    X(MultiLeagueReset_PointDown01, 10) \
    X(MultiLeagueReset_Coin_Start01, 11) \
    X(MultiLeagueReset_Coin_Loop01, 12) \
    X(MultiLeagueReset_Coin_End01, 13) \
    X(Gain_Doctor_Medal, 14)

// The single-player game: music, start, results, last bonus, skills, continue.
#define TAVOR_SOUND_GAME_PUXS_MEMBERS(X) \
    X(Game_BGM_Intro, 0) \
    X(Game_BGM_Pill, 1) \
    X(Game_BGM_Time, 2) \
    X(GameEnd_BGM_Clear, 3) \
    X(GameEnd_BGM_Fail, 4) \
    X(Game_Infection, 5) \
    X(Game_Cure, 6) \
    X(Play_Mission, 7) \
    X(Play_Ready, 8) \
    X(Play_Go, 9) \
    X(Play_StarGauge, 10) \
    X(Create_HelpBlock, 11) \
    X(Create_Rainbow, 12) \
    X(Result_LastBonus_Start, 13) \
    X(Result_LastBonus_Bomb, 14) \
    X(Result_Score_Loop, 15) \
    X(Result_Score_End, 16) \
    X(Result_Star, 17) \
    X(Result_Bonus, 18) \
    X(Result_Bonus_Trail, 19) \
    X(Result_Bonus_Score, 20) \
    X(Result_Bonus_Main, 21) \
    X(Result_Bonus_Sub, 22) \
    X(Result_Bonus_Fireworks_Start, 23) \
    X(Result_Bonus_Fireworks_End, 24) \
    X(Result_QuestionBox_Reward, 25) \
    X(Result_HiddenCard, 26) \
    X(Skill_Full, 27) \
    X(Skill_StillCut_Quillo, 28) \
    X(Skill_Quillo, 29) \
    X(Skill_StillCut_Shelvik, 30) \
    X(Skill_Shelvik, 31) \
    X(Skill_StillCut_Brisa, 32) \
    X(Skill_Brisa, 33) \
    X(Skill_StillCut_Panvo, 34) \
    X(Skill_Panvo, 35) \
    X(Skill_StillCut_Fennup, 36) \
    X(Skill_Fennup, 37) \
    X(Skill_Wispel, 38) \
    X(Skill_Inkwid, 39) \
    X(Play_Apply_Item, 40) \
    X(Play_Apply_Random_Box_Item, 41) \
    X(POPUP_READY_BGM, 42) \
    X(Time_Limit_Hurry_Up_Tick, 43) \
    X(Time_Limit_Continue_Count, 44) \
    X(Play_Apply_Skill_Max_Item, 45) \
    X(Continue_Payment, 46) \
    X(Continue_Payment_Unavailable, 47) \
    X(GameEnd_Fail, 48) \
    X(Game_Failure_Bonus, 49) \
    X(Max, 50)

// The versus game: music, matching, attacks, defence, skills, results.
#define TAVOR_SOUND_GAME_PUXM_MEMBERS(X) \
    X(Game_BGM_Intro, 0) \
    X(Game_BGM, 1) \
    X(GameResult_Win_BGM, 2) \
    X(GameResult_Lose_BGM, 3) \
    X(Match_Matching, 4) \
    X(Match_VS, 5) \
    X(League_Up, 6) \
    X(League_Down, 7) \
    X(Count_Go, 8) \
    X(Add_BlockLine, 9) \
    X(Skill_Main_CutIn, 10) \
    X(Skill_Sub_CutIn, 11) \
    X(Attack_Full, 12) \
    X(Attack_Hit, 13) \
    X(Attack_Throw, 14) \
    X(Skill_Full, 15) \
    X(Skill_Appear, 16) \
    X(Skill_Hit, 17) \
    X(Skill_Throw, 18) \
    X(Skill_Gain_NormalAttack, 19) \
    X(Skill_Gain_SkillAttack, 20) \
    X(Skill_Lock, 21) \
    X(Skill_BreakRandomBlock, 22) \
    X(Skill_VerticalLineBreak, 23) \
    X(Skill_CreateCloud, 24) \
    X(Skill_PillSpeedUp, 25) \
    X(Play_Finish, 26) \
    X(Play_HurryUp, 27) \
    X(Win_Soon, 28) \
    X(Match_Base_Light, 29) \
    X(Match_Enemy_Thumbnail, 30) \
    X(GameResult_Win, 31) \
    X(GameResult_Lose, 32) \
    X(Active_Defence, 33) \
    X(Attack_Hit1, 34) \
    X(Attack_Hit2, 35) \
    X(Attack_Throw1, 36) \
    X(Attack_Throw2, 37) \
    X(Attack_Throw3, 38) \
    X(Attack_Throw4, 39) \
    X(Add_BlockLine1, 40) \
    X(Add_BlockLine2, 41) \
    X(Add_BlockLine3, 42) \
    X(Add_BlockLine4, 43) \
    X(Result_League, 44) \
    X(Max, 45)

// Timed-event entry and rewards.
#define TAVOR_SOUND_EVENT_COMMON_MEMBERS(X) \
    X(Event_In_01, 0) \
    X(Event_In_02, 1) \
    X(Event_In_Reward, 2) \
    X(Event_Reward_Check, 3)

// Event stages and their bonus results.
#define TAVOR_SOUND_EVENT_STAGE_MEMBERS(X) \
    X(Event_Stage_BGM, 0) \
    X(Event_Stage_In, 1) \
    X(Event_Stage_Clear, 2) \
    X(Event_Stage_Open, 3) \
    X(Event_Stage_Unlock, 4) \
    X(Event_Stage_BonusCoin, 5) \
    X(Event_Stage_BonusResult_in, 6) \
    X(Event_Stage_BonusResult_Coin, 7) \
    X(Event_Stage_BonusResult_DrMedal, 8) \
    X(Event_Stage_BonusResult_Loop, 9) \
    X(Event_Stage_BonusResult_Out, 10) \
    X(Event_Stage_BonusIngameBGM, 11) \
    X(Event_Stage_BonusResultBGM, 12)

// The tutorial of the main-character selection.
#define TAVOR_SOUND_TUTORIAL_MAIN_CHAR_SEL_MEMBERS(X) \
    X(Tutorial_Open_Popup, 0) \
    X(Tutorial_Tap_Single_Multi, 1) \
    X(Tutorial_Pick, 2) \
    X(Tutorial_Pick_In, 3) \
    X(Tutorial_Pick_Out, 4)

// The music that the scout screen and the character list start when they are left.
#define TAVOR_SOUND_MAIN_SPLASH_MEMBERS(X) \
    X(Game_BGM_1, 0)
// clang-format on

#define TAVOR_SOUND_KEY_MEMBER(name, value) name = value,
#define TAVOR_SOUND_KEY_NAME(name, value) NamedValue<Enum>{#name, Enum::name},
#define TAVOR_SOUND_KEY_COUNT(name, value) +1

// The enumeration and its traits: the type name and the member names in
// value order.
#define TAVOR_SOUND_KEY_ENUM(Type)                                                   \
    enum class Type : std::int32_t { TAVOR_##Type##_MEMBERS(TAVOR_SOUND_KEY_MEMBER) }; \
    template <>                                                                      \
    struct SoundKeyTraits<Type> {                                                    \
        using Enum = Type;                                                           \
        static constexpr std::string_view kTypeName = #Type;                         \
        static constexpr std::array<NamedValue<Enum>, 0 TAVOR_##Type##_MEMBERS(TAVOR_SOUND_KEY_COUNT)> kNames = {{ \
            TAVOR_##Type##_MEMBERS(TAVOR_SOUND_KEY_NAME)}};                          \
        static std::string_view Name(Enum key) { return NameOfValue<Enum>(kNames, key); } \
    };

// What makes an enumeration a sound key: its type name and member names.
template <class E>
struct SoundKeyTraits;

TAVOR_SOUND_KEY_ENUM(SOUND_COMMON)
TAVOR_SOUND_KEY_ENUM(SOUND_LOGIN)
TAVOR_SOUND_KEY_ENUM(SOUND_LOBBY)
TAVOR_SOUND_KEY_ENUM(SOUND_BUDDY)
TAVOR_SOUND_KEY_ENUM(SOUND_SCOUT)
TAVOR_SOUND_KEY_ENUM(SOUND_CUTSCENE)
TAVOR_SOUND_KEY_ENUM(SOUND_MAIN_PUXM)
// The board's keys; their names live with the rules engine.
template <>
struct SoundKeyTraits<SOUND_GAME_PUX> {
    using Enum = SOUND_GAME_PUX;
    static constexpr std::string_view kTypeName = "SOUND_GAME_PUX";
    static std::string_view Name(Enum key) { return SoundGamePuxName(key); }
};
TAVOR_SOUND_KEY_ENUM(SOUND_GAME_PUXS)
TAVOR_SOUND_KEY_ENUM(SOUND_GAME_PUXM)
TAVOR_SOUND_KEY_ENUM(SOUND_EVENT_COMMON)
TAVOR_SOUND_KEY_ENUM(SOUND_EVENT_STAGE)
TAVOR_SOUND_KEY_ENUM(SOUND_TUTORIAL_MAIN_CHAR_SEL)
TAVOR_SOUND_KEY_ENUM(SOUND_MAIN_SPLASH)

#undef TAVOR_SOUND_KEY_ENUM
#undef TAVOR_SOUND_COMMON_MEMBERS
#undef TAVOR_SOUND_LOGIN_MEMBERS
#undef TAVOR_SOUND_LOBBY_MEMBERS
#undef TAVOR_SOUND_BUDDY_MEMBERS
#undef TAVOR_SOUND_SCOUT_MEMBERS
#undef TAVOR_SOUND_CUTSCENE_MEMBERS
#undef TAVOR_SOUND_MAIN_PUXM_MEMBERS
#undef TAVOR_SOUND_GAME_PUXS_MEMBERS
#undef TAVOR_SOUND_GAME_PUXM_MEMBERS
#undef TAVOR_SOUND_EVENT_COMMON_MEMBERS
#undef TAVOR_SOUND_EVENT_STAGE_MEMBERS
#undef TAVOR_SOUND_TUTORIAL_MAIN_CHAR_SEL_MEMBERS
#undef TAVOR_SOUND_MAIN_SPLASH_MEMBERS
#undef TAVOR_SOUND_KEY_COUNT
#undef TAVOR_SOUND_KEY_NAME
#undef TAVOR_SOUND_KEY_MEMBER

template <class E>
concept SoundKeyEnum = requires(E key) {
    { SoundKeyTraits<E>::kTypeName } -> std::convertible_to<std::string_view>;
    { SoundKeyTraits<E>::Name(key) } -> std::convertible_to<std::string_view>;
};

// "{enumeration}.{member}"; a value that names no member gives its number
// ("SOUND_LOGIN.7").
template <SoundKeyEnum E>
std::string SoundKeyText(E key) {
    std::string text(SoundKeyTraits<E>::kTypeName);
    text += '.';
    const std::string_view name = SoundKeyTraits<E>::Name(key);
    if (name.empty()) {
        text += std::to_string(static_cast<std::int32_t>(key));
    } else {
        text += name;
    }
    return text;
}

}  // namespace tavor
