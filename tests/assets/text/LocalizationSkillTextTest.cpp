// Skill descriptions: the player's characters and the master data's skill
// rows filled into the skill files' messages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameBase.pb.h"
#include "User.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/text/Localization.h"
#include "assets/text/TextFolders.h"
#include "assets/text/NumberExtensions.h"
#include "assets/text/Utf16.h"
#include "assets/text/qir/QirMessage.h"
#include "assets/text/qir/TaggedText.h"
#include "assets/text/tags/QirTags.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor {
namespace {

namespace gp = com::ostrum::brisa::kvend::common::model::protocol;
using Bytes = std::vector<std::uint8_t>;

using test::kAllFolders;

// A tagged text: plain parts, "#c" for the condition marker, "#r" for a
// reward marker, "#s" for a 150 % size tag.
Bytes TaggedWithMarkers(std::string_view text) {
    // Walks the text once, gathering plain characters in a buffer and writing them out whenever a
    // marker turns up.
    qir::TaggedTextWriter w;
    std::string plain;
    // The gathered characters must be written before a tag is, or the tag would land ahead of the
    // text it follows.
    auto flush = [&] {
        w.Chars(qir::Utf8ToUtf16(plain));
        plain.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '#' at the very end has no letter after it and stays plain text.
        if (text[i] == '#' && i + 1 < text.size()) {
            flush();
            const char kind = text[++i];
            if (kind == 'c') w.Tag(4, 0);
            if (kind == 'r') w.Tag(4, 1);
            // The payload is the percentage as a 16-bit number, low byte first: 150, 0 reads as
            // 150. At font size 30 that becomes 30 * 150 / 100 = 45.
            if (kind == 's') w.Tag(0, qir::kSizeTag, Bytes{150, 0});
            continue;
        }
        plain += text[i];
    }
    flush();
    return w.Finish();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return; a failure here ends
// this helper, not the SetUp that called it.
void AddMessageFile(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts) {
    qir::QirMessageContent content;
    for (const auto& [label, text] : texts) content.texts.push_back({label, TaggedWithMarkers(text), -1, {}});
    const auto bytes = qir::WriteQirMessage(content);
    ASSERT_TRUE(bytes);
    // The same bytes go into every folder, so the language in use makes no difference to these
    // tests, and no folder is left without the file.
    for (const char* folder : kAllFolders) {
        engine::Engine::Instance().resources().AddText(std::string("Quirewright/") + folder + "/" + name,
                                                        std::string(bytes->begin(), bytes->end()));
    }
}

// One master data row, found later by its skill number and level. The level is matched against the
// character's rank, and a reward type of 0 makes the row count for nothing.
gp::SkillBaseData Skill(int skillNo, int level, int rewardType, float value, float time, int condition = 0) {
    gp::SkillBaseData row;
    row.set_skillno(skillNo);
    row.set_level(level);
    row.set_rewardtype(rewardType);
    row.set_rewardvalue(value);
    row.set_rewardtime(time);
    row.set_conditionvalue(condition);
    return row;
}

class LocalizationSkillTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        // Fixes the number format the expected texts rely on: 1500 is written "1,500" and 2.5
        // keeps its point.
        NumberExtensions::SetPlatformLanguageSource([] { return std::string("en-US"); });
        // Single play labels carry no rank.
        AddMessageFile("Skill_Single", {{"Dr01", "After #c combos: +#r"},
                                        {"Dr02", "Dr02 #r"},
                                        {"Dr12", "#sStops #r for {1} s"},
                                        {"Sub01", "Assist #r"}});
        // Versus labels of a doctor end in the rank. There is no "Dr01_2" here, and the missing
        // label check depends on that gap.
        AddMessageFile("Skill_Multi", {{"Dr01_1", "Versus one #r"},
                                       {"Dr01_3", "Versus three #r"},
                                       {"Sub01", "Versus assist #r"}});
        texts = std::make_unique<Localization>();

        gp::MasterDataRes part;
        auto character = [&](int code, int adventure, int multi) {
            // Indexing a protobuf map creates the row when the key is new, so the reference can be
            // filled at once.
            auto& row = (*part.mutable_characterbasedata())[code];
            row.set_charactercode(static_cast<gp::CharacterCode>(code));
            // Single play reads this skill and versus play the one below; 0 means the character
            // has no skill in that mode.
            row.set_adventureskill(adventure);
            row.set_multiskill(multi);
        };
        character(1, 10, 11);
        character(2, 20, 0);
        character(12, 120, 0);
        character(1000, 100, 101);
        auto& skills = *part.mutable_skillbasedata();
        // The map key is only a row id. This row shares skill 10, level 1 with the next one, so
        // its 99 and 9 would show up in the rank 1 text if it were not skipped.
        skills[1] = Skill(10, 1, 0, 99, 0, 9);  // no reward type: skipped
        skills[2] = Skill(10, 1, 3, 1500, 0, 4);
        skills[3] = Skill(10, 2, 3, 2.5f, 0, 6);
        // The value is 0, so the reward time 1.25 is what the text shows.
        skills[4] = Skill(11, 1, 3, 0, 1.25f);
        skills[5] = Skill(11, 3, 3, 7, 0);
        skills[6] = Skill(20, 1, 3, 5, 0);
        // Shown as 0.33, since decimals are rounded to two digits; the time 2.5 fills the {1} of
        // "Dr12".
        skills[7] = Skill(120, 1, 3, 0.333f, 2.5f);
        skills[8] = Skill(100, 1, 3, 8, 0);
        skills[9] = Skill(101, 1, 3, 9, 0);
        // Rank 2 does have a versus row, so when "Dr01_2" comes back it is the label that is
        // missing, not the data.
        skills[10] = Skill(11, 2, 3, 4, 0);
        master.SaveMaster(part);

        gp::GameLoginRes login;
        login.set_userno(7);
        // Character 2 is left out although it has a skill row and a message, so its empty text can
        // only come from not being owned. Character 1 gets rank 2, which the calls without a rank
        // pick up.
        for (const auto& [code, rank] : {std::pair{1, 2}, std::pair{12, 1}, std::pair{1000, 1}}) {
            auto* c = login.mutable_ownedcharacters()->add_characterlist();
            c->set_charactercode(static_cast<gp::CharacterCode>(code));
            c->set_rank(rank);
        }
        player.SetLoginData(login, false, false);
    }
    void TearDown() override { Reset(); }
    // The service, the language source, the resources and the log are shared by the whole process,
    // so they are reset both before and after a test to keep one test from affecting the next.
    static void Reset() {
        Localization::Destroy();
        NumberExtensions::SetPlatformLanguageSource({});
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
    }

    // Must stay declared before the player, whose constructor takes a reference to it; members are
    // built in declaration order and destroyed in reverse.
    GlobalMaster master{"/nonexistent/tavor-skill-text-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo player{master, {}};
    // Made in SetUp rather than here, because a member initialiser would run before Reset and
    // before the message files are added.
    std::unique_ptr<Localization> texts;
};

TEST_F(LocalizationSkillTextTest, ValuesFillTheSkillMessageOfTheModeAndRank) {
    const auto single = gp::GAME_MODE_SINGLE;
    const auto multi = gp::GAME_MODE_MULTI;
    struct Case {
        const char* name;
        gp::GameMode mode;
        gp::CharacterCode code;
        // Picks the skill level, and in versus play the label too.
        int rank;
        const char* expected;
    };
    const Case cases[] = {
        // Condition then reward, integer texts grouped; the row without a
        // reward type adds nothing.
        {"single rank 1", single, gp::CHARACTER_CODE_DR_01, 1, "After 4 combos: +1,500"},
        {"rank 0 as 1", single, gp::CHARACTER_CODE_DR_01, 0, "After 4 combos: +1,500"},
        {"decimal reward", single, gp::CHARACTER_CODE_DR_01, 2, "After 6 combos: +2.5"},
        // A doctor in versus play: the rank is part of the label; a zero
        // reward value shows the reward time.
        {"versus doctor", multi, gp::CHARACTER_CODE_DR_01, 1, "Versus one 1.25"},
        {"versus doctor rank 3", multi, gp::CHARACTER_CODE_DR_01, 3, "Versus three 7"},
        // An assistant is looked up under its name alone in both modes.
        {"versus assistant", multi, static_cast<gp::CharacterCode>(1000), 1, "Versus assist 9"},
        {"single assistant", single, static_cast<gp::CharacterCode>(1000), 1, "Assist 8"},
        // Character 12 adds its first row's reward time; sizes are absolute.
        {"character 12", single, gp::CHARACTER_CODE_DR_12, 1, "<size=45>Stops 0.33 for 2.5 s"},
        // Not owned, no rows at that rank, no skill of the mode, other modes.
        {"not owned", single, gp::CHARACTER_CODE_DR_02, 1, ""},
        {"no rows at rank", single, gp::CHARACTER_CODE_DR_01, 4, ""},
        {"no versus skill", multi, gp::CHARACTER_CODE_DR_12, 1, ""},
        {"mode none", gp::GAME_MODE_NONE, gp::CHARACTER_CODE_DR_01, 1, ""},
    };
    for (const Case& c : cases) {
        // 30 is the font size that relative sizes are worked out from; it shows only in the
        // "character 12" case.
        EXPECT_EQ(texts->GetSkillText(master, player, c.mode, c.code, 30, c.rank), c.expected) << c.name;
    }
}

TEST_F(LocalizationSkillTextTest, WithoutARankThePlayersOwnRankIsUsed) {
    // The login gives character 1 rank 2, so the level 2 row is used: condition 6, reward 2.5.
    EXPECT_EQ(texts->GetSkillText(master, player, gp::GAME_MODE_SINGLE, gp::CHARACTER_CODE_DR_01, 30),
              "After 6 combos: +2.5");
    EXPECT_EQ(texts->GetSkillText(master, player, gp::GAME_MODE_SINGLE, gp::CHARACTER_CODE_DR_02, 30), "");
    // A missing label in the skill file shows the label as its format.
    EXPECT_EQ(texts->GetSkillText(master, player, gp::GAME_MODE_MULTI, gp::CHARACTER_CODE_DR_01, 30, 2), "Dr01_2");
}

TEST_F(LocalizationSkillTextTest, WithoutARootTheTextIsEmpty) {
    // This form is handed neither master data nor a player, and the fixture's own two are not
    // passed to it. The text component supplies the font size in place of a number.
    engine::Text text;
    text.fontSize = 30;
    EXPECT_EQ(texts->GetSkillText(gp::GAME_MODE_SINGLE, gp::CHARACTER_CODE_DR_01, text), "");
    EXPECT_EQ(texts->GetSkillText(gp::GAME_MODE_SINGLE, gp::CHARACTER_CODE_DR_01, text, 1), "");
}

}  // namespace
}  // namespace tavor
