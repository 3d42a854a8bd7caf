/*
 * Pins the link between sound key enumerators, their numbers and their text, which has the same
 * form as the keys of the sound table. SoundKeyText is compared with literal strings,
 * SOUND_GAME_PUX is walked value by value in both directions, and ExpectShape checks the other
 * enumerations for size, end members and values without gaps.
 */
#include "assets/sound/SoundKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>


namespace tavor {
namespace {

TEST(SoundKeysTest, KeyTextIsTypeNameDotMemberName) {
    // The names must match letter for letter, because the text serves as a lookup key and a single
    // changed letter makes a different key.
    const struct {
        std::string text;
        std::string_view expected;
    } cases[] = {
        {SoundKeyText(SOUND_COMMON::Click_1), "SOUND_COMMON.Click_1"},
        {SoundKeyText(SOUND_COMMON::USE_HEART), "SOUND_COMMON.USE_HEART"},
        {SoundKeyText(SOUND_LOBBY::hiddenOpen), "SOUND_LOBBY.hiddenOpen"},
        {SoundKeyText(SOUND_LOBBY::Gain_Noraml_Badge), "SOUND_LOBBY.Gain_Noraml_Badge"},
        {SoundKeyText(SOUND_GAME_PUX::Help_shell_Disappear), "SOUND_GAME_PUX.Help_shell_Disappear"},
        {SoundKeyText(SOUND_GAME_PUX::Skill_Cumbro), "SOUND_GAME_PUX.Skill_Cumbro"},
        {SoundKeyText(SOUND_GAME_PUXS::POPUP_READY_BGM), "SOUND_GAME_PUXS.POPUP_READY_BGM"},
        {SoundKeyText(SOUND_MAIN_SPLASH::Game_BGM_1), "SOUND_MAIN_SPLASH.Game_BGM_1"},
        {SoundKeyText(SOUND_TUTORIAL_MAIN_CHAR_SEL::Tutorial_Pick_Out), "SOUND_TUTORIAL_MAIN_CHAR_SEL.Tutorial_Pick_Out"},
        // Values that name no member are written as numbers.
        {SoundKeyText(static_cast<SOUND_LOGIN>(5)), "SOUND_LOGIN.5"},
        {SoundKeyText(static_cast<SOUND_GAME_PUX>(183)), "SOUND_GAME_PUX.183"},
        {SoundKeyText(SOUND_EVENT_STAGE::Event_Stage_BonusResult_in), "SOUND_EVENT_STAGE.Event_Stage_BonusResult_in"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(SoundKeysTest, BoardKeysAboveTheMarkerAreValid) {
    // Max is not the highest member here: 175 to 182 come after it, so it cannot be used as an
    // upper bound when checking whether a key is valid.
    EXPECT_EQ(static_cast<int>(SOUND_GAME_PUX::Max), 174);
    EXPECT_EQ(static_cast<int>(SOUND_GAME_PUX::Skill_Cumbro), 175);
    EXPECT_EQ(static_cast<int>(SOUND_GAME_PUX::Skill_Dolphin), 182);
    // Every value 0..182 is a member whose name leads back to it; 183 is none.
    for (int value = 0; value <= 182; ++value) {
        const auto key = static_cast<SOUND_GAME_PUX>(value);
        const std::string_view name = SoundKeyTraits<SOUND_GAME_PUX>::Name(key);
        // An empty name is how Name reports a value that is no member, so the walk stops at the
        // first hole.
        ASSERT_FALSE(name.empty()) << value;
        // The reverse lookup returns an optional, and comparing it with the key also fails when it
        // holds nothing.
        EXPECT_EQ(SoundGamePuxFromName(name), key) << name;
    }
    EXPECT_TRUE(SoundKeyTraits<SOUND_GAME_PUX>::Name(static_cast<SOUND_GAME_PUX>(183)).empty());
    // Matching is case-sensitive: Help_shell_Disappear is a member, but its lowercase form finds
    // nothing.
    EXPECT_EQ(SoundGamePuxFromName("help_shell_disappear"), std::nullopt);
}

// Checks one enumeration's name list for its size and its first and last names, then that entry i
// holds value i. With 22 members the values must run from 0 to 21, so a gap or a repeated value
// fails at its index. ASSERT_EQ needs a void function and leaves only this helper, so the calling
// test goes on with the next enumeration.
template <class E>
void ExpectShape(std::size_t count, std::string_view first, std::string_view last) {
    const auto& names = SoundKeyTraits<E>::kNames;
    ASSERT_EQ(names.size(), count) << SoundKeyTraits<E>::kTypeName;
    EXPECT_EQ(names.front().name, first);
    EXPECT_EQ(names.back().name, last);
    // Members run 0, 1, 2, ... in list order.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(names[i].value), i) << names[i].name;
    }
}

TEST(SoundKeysTest, EnumerationsHaveTheirMembersInValueOrder) {
    // SOUND_GAME_PUX is left to the test above, which visits its values one by one.
    ExpectShape<SOUND_COMMON>(22, "Click_1", "MAX");
    ExpectShape<SOUND_LOGIN>(1, "BGM", "BGM");
    ExpectShape<SOUND_LOBBY>(47, "BGM", "Max");
    ExpectShape<SOUND_BUDDY>(5, "BGM", "CharacterList_Costume_SubSlot_Notice01");
    ExpectShape<SOUND_SCOUT>(7, "BGM", "Rank_Up");
    ExpectShape<SOUND_CUTSCENE>(1, "BGM", "BGM");
    ExpectShape<SOUND_MAIN_PUXM>(15, "Match_BGM", "Gain_Doctor_Medal");
    ExpectShape<SOUND_GAME_PUXS>(51, "Game_BGM_Intro", "Max");
    ExpectShape<SOUND_GAME_PUXM>(46, "Game_BGM_Intro", "Max");
    ExpectShape<SOUND_EVENT_COMMON>(4, "Event_In_01", "Event_Reward_Check");
    ExpectShape<SOUND_EVENT_STAGE>(13, "Event_Stage_BGM", "Event_Stage_BonusResultBGM");
    ExpectShape<SOUND_TUTORIAL_MAIN_CHAR_SEL>(5, "Tutorial_Open_Popup", "Tutorial_Pick_Out");
    ExpectShape<SOUND_MAIN_SPLASH>(1, "Game_BGM_1", "Game_BGM_1");
    // A few members in the middle, by value.
    EXPECT_EQ(static_cast<int>(SOUND_COMMON::SCOUT_BGM), 17);
    // ExpectShape cannot notice two middle members that trade places, but a fixed number can. Here
    // 47 members put Max at 46, so this one sits just before it.
    EXPECT_EQ(static_cast<int>(SOUND_LOBBY::SFX_LoginBonus_Check02), 45);
    EXPECT_EQ(static_cast<int>(SOUND_GAME_PUXS::Continue_Payment_Unavailable), 47);
    EXPECT_EQ(static_cast<int>(SOUND_GAME_PUXM::Add_BlockLine4), 43);
    EXPECT_EQ(static_cast<int>(SOUND_GAME_PUX::Break_Stone), 15);
    EXPECT_EQ(static_cast<int>(SOUND_GAME_PUX::Multi_Skill_Skivvel_Animation), 171);
}

}  // namespace
}  // namespace tavor
