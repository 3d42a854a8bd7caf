/*
 * Checks how GlobalTable turns named text resources into typed rows, and what its getters give
 * back for rows that are present, missing or rejected. The table fetches its text through a
 * ResourceSource, a function from a resource name to optional text, so the cases can feed it the
 * shipped files, an in-memory map or, by default, the engine's text resources. In the table cases
 * the text must be in place before OnAwake runs, because that call does the reading; rows, getters
 * and LoadProblems are looked at afterwards. The last two tests use no table and check the
 * conversions between names and enum values.
 */
#include "app/master/GlobalTable.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TavorSourceDir.h"
#include "engine/Engine.h"
#include "rules/PuxSoundNames.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Holds resource texts in memory under their full names, such as
// "Table/GlobalTable_Effect_Particle". A name that is not in the map reads as a missing resource,
// which is not the same as one with empty text.
class FakeResources {
public:
    // The transparent comparator std::less<> lets find take a string_view without building a
    // std::string first.
    std::map<std::string, std::string, std::less<>> texts;

    GlobalTable::ResourceSource Source() {
        // The lambda keeps a pointer to this object, so the object must outlive the table and stay
        // where it is. The map is searched when the source is called, so texts added after the
        // table was constructed are still seen.
        return [this](std::string_view name) -> std::optional<std::string> {
            const auto it = texts.find(name);
            if (it == texts.end()) return std::nullopt;
            return it->second;
        };
    }
};

// The tables that ship in resources/Table.
GlobalTable::ResourceSource ShippedTables() {
    // A null root falls back to the working directory.
    const char* root = TAVOR_SOURCE_DIR;
    const std::filesystem::path folder = std::filesystem::path(root ? root : ".") / "resources";
    return [folder](std::string_view name) -> std::optional<std::string> {
        // The name brings its own "Table/" part, so "Table/GlobalTable_Effect_Animator" opens
        // resources/Table/GlobalTable_Effect_Animator.csv. Binary mode hands the line ends over
        // exactly as they are in the file.
        std::ifstream in(folder / (std::string(name) + ".csv"), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
}

TEST(GlobalTableTest, ShippedTablesLoadWholly) {
    GlobalTable table(ShippedTables());
    table.OnAwake(nullptr);
    EXPECT_THAT(table.LoadProblems(), IsEmpty());
    EXPECT_EQ(table.tableCharacterSizeProperty.listData.size(), 35u + 58u);
    EXPECT_EQ(table.tableCharacterSetting.listData.size(), 35u);
    // Every effect kind has its row.
    EXPECT_EQ(table.tableEffectParticle.listData.size(), 130u);
    EXPECT_EQ(table.tableEffectAnimation.listData.size(), 25u);
    EXPECT_EQ(table.tableEffectAnimator.listData.size(), 1u);
    // The row count alone does not say which kinds the rows are for; asking for each value from 0
    // to 129 and comparing KEY does.
    for (int kind = 0; kind < 130; ++kind) {
        EXPECT_EQ(table.GetEffectParticleData(static_cast<Effect_Particle_Type>(kind)).KEY,
                  static_cast<Effect_Particle_Type>(kind));
    }
    // The name lookup returns an optional, and an empty one equals no sound, so this also fails if
    // the name itself is unknown.
    EXPECT_EQ(table.GetSkillSound(proto::CHARACTER_CODE_DR_01, SKILL_SOUND_TYPE::Single_Animation),
              SoundGamePuxFromName("Skill_DrQuillo_Animation"));
    EXPECT_FLOAT_EQ(table.GetResourceSizeProperty(proto::CHARACTER_CODE_SUB_01).IMG_Arrow_03_X, 48.0f);
}

TEST(GlobalTableTest, DefaultSourceIsTheEnginesTextResources) {
    // The engine is one shared instance. Resetting it before and after keeps texts of other tests
    // out of this one, and this text out of theirs.
    engine::Engine::ResetForTests();
    engine::Engine::Instance().resources().AddText("Table/GlobalTable_Effect_Animator",
                                                   "ANI_HIDDEN_COIN_FIND,true,false,true,coin_find\n");
    GlobalTable table;
    table.OnAwake(nullptr);
    const auto row = table.GetEffectAnimatorData(Effect_Animator_Type::ANI_HIDDEN_COIN_FIND);
    EXPECT_EQ(row.EFFECT_FILE_NAME, "coin_find");
    // The cells true,false,true are the flags Common, Single and Multi. GAME_MODE_NONE is answered
    // by Common, and GAME_MODE_MAX has no flag, so it reads as false.
    EXPECT_TRUE(row.UsedIn(proto::GAME_MODE_NONE));
    EXPECT_FALSE(row.UsedIn(proto::GAME_MODE_SINGLE));
    EXPECT_TRUE(row.UsedIn(proto::GAME_MODE_MULTI));
    EXPECT_FALSE(row.UsedIn(proto::GAME_MODE_MAX));
    engine::Engine::ResetForTests();
}

class GlobalTableRowsTest : public ::testing::Test {
protected:
    FakeResources resources;
    // Declared after resources because its initializer calls resources.Source(), and members are
    // built in the order of declaration.
    GlobalTable table{resources.Source()};

    void Load() { table.OnAwake(nullptr); }
};

TEST_F(GlobalTableRowsTest, SettingKeysIgnoreCaseSizeKeysDoNot) {
    resources.texts["Table/GlobalTable_CharacterSizeProperty"] = "dr01,1,2,3,4,5\nDr01,6\n";
    resources.texts["Table/GlobalTable_CharacterSetting"] = "dR01,1,2,3,0.5\n";
    Load();
    // "dr01" and "Dr01" are two different size keys, so the getter passes over the first row and
    // returns the 6 of the second. The setting row "dR01" below is found for the same character in
    // spite of its case.
    const auto size = table.GetResourceSizeProperty(proto::CHARACTER_CODE_DR_01);
    EXPECT_EQ(size.KEY, "Dr01");
    EXPECT_FLOAT_EQ(size.EF_RankUp_Arrow_Y, 6.0f);
    EXPECT_FLOAT_EQ(size.IMG_Arrow_01_X, 0.0f);  // a missing cell takes the default
    EXPECT_FLOAT_EQ(table.GetCharacterSetting(proto::CHARACTER_CODE_DR_01).Attack_Shot_Effect_Delay, 0.5f);
    // A character without a row gets a default-constructed row, not an error.
    EXPECT_EQ(table.GetResourceSizeProperty(proto::CHARACTER_CODE_DR_02), CharacterSizePropertyData{});
}

TEST_F(GlobalTableRowsTest, EmptyFirstCellSkipsABlankLineStopsAndTheFirstDuplicateWins) {
    resources.texts["Table/GlobalTable_Effect_Particle"] =
        ",Common,Single,Multi,EFFECT_FILE_NAME\n"
        "PILL_BREAK,TRUE,false,True,first\n"
        ",TRUE,TRUE,TRUE,skipped\n"
        "PILL_BREAK,false,false,false,second\n"
        "COIN_GET,true,true,true,coin\n"
        "\n"
        "VIRUS_GET,true,true,true,after the blank line\n";
    Load();
    // The three rows are both PILL_BREAK rows and COIN_GET: a duplicate stays in the list, and
    // only the getter prefers the first. The heading goes because its first cell is empty, not
    // because it is the first line.
    EXPECT_EQ(table.tableEffectParticle.listData.size(), 3u);
    const auto pill = table.GetEffectParticleData(Effect_Particle_Type::PILL_BREAK);
    EXPECT_EQ(pill.EFFECT_FILE_NAME, "first");
    // TRUE, false and True show that the case of a flag does not matter.
    EXPECT_TRUE(pill.Common && !pill.Single && pill.Multi);
    // VIRUS_GET stands behind the blank line, where reading has already ended, so its getter finds
    // nothing. Neither this nor a skipped row counts as a problem.
    EXPECT_EQ(table.GetEffectParticleData(Effect_Particle_Type::VIRUS_GET), EffectParticleData{});
    EXPECT_THAT(table.LoadProblems(), IsEmpty());
}

TEST_F(GlobalTableRowsTest, RowsWithCellsThatDoNotConvertAreLeftOutAndReported) {
    // The first row holds forms that do convert: blanks and a plus sign around an exponent (25), a
    // quoted number with a thousands comma (1000.5), a negative, and an empty cell that does not
    // cost the row. Of the others, abc is no number, 1e999 is out of range and nan is refused.
    resources.texts["Table/GlobalTable_CharacterSizeProperty"] =
        "Dr01, +2.5e1 ,\"1,000.5\",-3,,0.5\n"
        "Dr02,abc\n"
        "Dr03,1e999\n"
        "Dr04,nan\n"
        "Dr05,7\n";
    // Only BAT_TRAIL survives: blanks around a flag are ignored, but "yes" is no flag.
    resources.texts["Table/GlobalTable_Effect_Animation"] =
        "ANI_BOMB_DESTROY,yes,true,true,x\n"
        "NO_SUCH_KIND,true,true,true,x\n"
        "ani_bomb_destroy,true,true,true,x\n"
        "BAT_TRAIL,  TRUE ,false,false,bat\n";
    // The second line opens a quote that is never closed.
    resources.texts["Table/GlobalTable_Effect_Animator"] = "ANI_HIDDEN_COIN_FIND,true\n\"open";
    Load();
    const auto& sizes = table.tableCharacterSizeProperty.listData;
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_FLOAT_EQ(sizes[0].EF_RankUp_Arrow_Y, 25.0f);
    EXPECT_FLOAT_EQ(sizes[0].IMG_Arrow_01_X, 1000.5f);
    EXPECT_FLOAT_EQ(sizes[0].IMG_Arrow_02_X, -3.0f);
    EXPECT_FLOAT_EQ(sizes[0].Scout_Scale, 0.5f);
    EXPECT_EQ(sizes[1].KEY, "Dr05");
    ASSERT_EQ(table.tableEffectAnimation.listData.size(), 1u);
    EXPECT_EQ(table.tableEffectAnimation.listData[0].KEY, Effect_Animation_Type::BAT_TRAIL);
    EXPECT_EQ(table.tableEffectAnimator.listData.size(), 1u);  // the rows before the bad quote stay

    const auto& problems = table.LoadProblems();
    // Three from the size table, three from the animation table and one from the animator table,
    // in that order and by line within each. Line numbers start at 1 for each resource.
    ASSERT_EQ(problems.size(), 7u);
    EXPECT_THAT(problems[0], HasSubstr("GlobalTable_CharacterSizeProperty line 2: EF_RankUp_Arrow_Y"));
    EXPECT_THAT(problems[1], HasSubstr("line 3"));
    EXPECT_THAT(problems[2], HasSubstr("line 4"));
    EXPECT_THAT(problems[3], HasSubstr("GlobalTable_Effect_Animation line 1: Common"));
    EXPECT_THAT(problems[4], HasSubstr("KEY \"NO_SUCH_KIND\""));
    EXPECT_THAT(problems[5], HasSubstr("KEY \"ani_bomb_destroy\""));  // kind names match exactly
    EXPECT_THAT(problems[6], HasSubstr("GlobalTable_Effect_Animator line 2"));
}

TEST_F(GlobalTableRowsTest, SkillSoundsByKindWithMaxForNoSound) {
    // The key and six numbers come first, so the sound of kind 0 is the eighth cell. Unlike a bad
    // number, an unknown sound name does not drop the row: the other sounds of Dr01 are still
    // found.
    resources.texts["Table/GlobalTable_CharacterSetting"] =
        "Dr01,0,0,0,0,0,0,Skill_Full,,skill_full,Skill_Cumbro,NotASound\n"
        "Dr02,0,0,0\n";
    Load();
    // Takes a plain int so that values outside the enum, such as 5 and -1, can be asked for too.
    const auto sound = [&](proto::CharacterCode code, int type) {
        return table.GetSkillSound(code, static_cast<SKILL_SOUND_TYPE>(type));
    };
    EXPECT_EQ(sound(proto::CHARACTER_CODE_DR_01, 0), static_cast<SOUND_GAME_PUX>(41));
    EXPECT_EQ(sound(proto::CHARACTER_CODE_DR_01, 1), SOUND_GAME_PUX::Max);  // empty cell
    EXPECT_EQ(sound(proto::CHARACTER_CODE_DR_01, 2), SOUND_GAME_PUX::Max);  // case counts
    EXPECT_EQ(sound(proto::CHARACTER_CODE_DR_01, 3), static_cast<SOUND_GAME_PUX>(175));  // above Max, still a key
    EXPECT_EQ(sound(proto::CHARACTER_CODE_DR_01, 4), SOUND_GAME_PUX::Max);  // no such key
    EXPECT_EQ(sound(proto::CHARACTER_CODE_DR_01, 5), SOUND_GAME_PUX::Max);  // no such kind
    EXPECT_EQ(sound(proto::CHARACTER_CODE_DR_01, -1), SOUND_GAME_PUX::Max);
    EXPECT_EQ(sound(proto::CHARACTER_CODE_DR_02, 0), SOUND_GAME_PUX::Max);  // a short row
    EXPECT_EQ(sound(proto::CHARACTER_CODE_DR_03, 0), SOUND_GAME_PUX::Max);  // no row
}

TEST_F(GlobalTableRowsTest, MissingResourcesLeaveEmptyTables) {
    Load();
    EXPECT_TRUE(table.tableCharacterSetting.listData.empty());
    // Value 0 is a real kind, so KEY alone cannot tell a caller that a row was missing: asking for
    // BAT_TRAIL here yields ANI_BRICK_BREAK.
    EXPECT_EQ(table.GetEffectAnimationData(Effect_Animation_Type::BAT_TRAIL).KEY,
              Effect_Animation_Type::ANI_BRICK_BREAK);  // the empty row's kind is value 0
    EXPECT_THAT(table.LoadProblems(), IsEmpty());
}

TEST(SoundGamePuxNamesTest, NamesMatchTheEnumsMembers) {
    const std::vector<std::pair<const char*, SOUND_GAME_PUX>> members = {
        {"ChoiceBlock", SOUND_GAME_PUX::ChoiceBlock},
        {"Help_shell_Disappear", SOUND_GAME_PUX::Help_shell_Disappear},
        {"Got_Skill_DrPanvo_Active", SOUND_GAME_PUX::Got_Skill_DrPanvo_Active},
        {"Gimmick_Bubble_Gun_Shot", SOUND_GAME_PUX::Gimmick_Bubble_Gun_Shot},
        {"Max", SOUND_GAME_PUX::Max},
    };
    // Each pair is checked in both directions, so neither conversion can drift from the other.
    for (const auto& [name, key] : members) {
        EXPECT_EQ(SoundGamePuxFromName(name), key) << name;
        EXPECT_EQ(SoundGamePuxName(key), name);
    }
    EXPECT_EQ(SoundGamePuxFromName("Skill_Dolphin"), static_cast<SOUND_GAME_PUX>(182));
    EXPECT_EQ(SoundGamePuxFromName("help_shell_disappear"), std::nullopt);
    // A value without a name gives an empty string, while an unknown name gives nullopt.
    EXPECT_EQ(SoundGamePuxName(static_cast<SOUND_GAME_PUX>(183)), "");
}

TEST(EffectTypesTest, NamesAreTheMembersIncludingTheMarkers) {
    EXPECT_EQ(EffectParticleTypeFromName("BREAK_BUBBLE_BY_QUORVEL"), Effect_Particle_Type::BREAK_BUBBLE_BY_QUORVEL);
    EXPECT_EQ(static_cast<int>(Effect_Particle_Type::BREAK_BUBBLE_BY_QUORVEL), 129);
    EXPECT_EQ(EffectParticleTypeName(Effect_Particle_Type::NONE), "NONE");
    EXPECT_EQ(EffectAnimationTypeFromName("SKILL_PANVO_HORIZONTAL_FIRE"),
              Effect_Animation_Type::SKILL_PANVO_HORIZONTAL_FIRE);
    EXPECT_EQ(static_cast<int>(Effect_Animation_Type::MAX), 25);
    EXPECT_EQ(EffectAnimatorTypeName(static_cast<Effect_Animator_Type>(7)), "");
    // The empty text that stands for "no name" does not convert back into a kind.
    EXPECT_EQ(EffectAnimatorTypeFromName(""), std::nullopt);
}

}  // namespace
}  // namespace tavor
