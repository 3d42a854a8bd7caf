/*
 * Checks which table entry the colour lookups of ColorResource read for a code or enum value, and
 * that they answer white when there is no such entry. The fixture resets the engine, creates the
 * component anew and fills its tables with colours that encode their own index, so an expected
 * colour shows which entry was read. The tests then call the lookups directly, with no frames to
 * run.
 */
#include "assets/resources/ColorResource.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace tavor {
namespace {

class ColorResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        colors = engine::Engine::Instance().CreateObject("ColorResource")->AddComponent<ColorResource>();
        // Indices 0 to 35 are filled. Entry 12 holds 0.12, in red for characters and in green for
        // slot strokes, so reading the wrong index or the wrong table changes the result.
        for (int i = 0; i < 36; ++i) {
            colors->MainCharacterColor.emplace_back(i / 100.0f, 0, 0, 1);
            colors->SkillSlotStrokeColor.emplace_back(0, i / 100.0f, 0, 1);
        }
        colors->MultiSkillSlotColor = {{0, 0, 0.1f, 1}, {0, 0, 0.2f, 1}, {0, 0, 0.3f, 1}};
        // The first three entries give no alpha and are expected to come out opaque; the fourth
        // has alpha 128, which the test compares as 128 / 255.
        colors->MultiAttackLineColor = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0, 128}};
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    ColorResource* colors = nullptr;
};

TEST_F(ColorResourceTest, AttackLinesAboveFourTakeTheFourthColour) {
    const engine::Color fourth(1, 1, 0, 128 / 255.0f);
    EXPECT_EQ(colors->GetMultiAttackLineColor(MultiAttackLine::Line1), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(colors->GetMultiAttackLineColor(MultiAttackLine::Line3), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(colors->GetMultiAttackLineColor(MultiAttackLine::Line4), fourth);
    // Values past Line4 share the last entry, even a raw 7, whereas 0 lies below Line1 and gets
    // white instead.
    EXPECT_EQ(colors->GetMultiAttackLineColor(MultiAttackLine::Max), fourth);
    EXPECT_EQ(colors->GetMultiAttackLineColor(static_cast<MultiAttackLine>(7)), fourth);
    EXPECT_EQ(colors->GetMultiAttackLineColor(static_cast<MultiAttackLine>(0)), engine::Color::white());
}

TEST_F(ColorResourceTest, CharacterAndSlotColoursAreWhiteOutsideTheirTables) {
    EXPECT_EQ(colors->GetCharacterColor(1), engine::Color(0.01f, 0, 0, 1));
    EXPECT_EQ(colors->GetCharacterColor(35), engine::Color(0.35f, 0, 0, 1));
    EXPECT_EQ(colors->GetSkillSlotStrokeColor(12), engine::Color(0, 0.12f, 0, 1));
    // Code 0 answers white although entry 0 is filled, because codes start at 1. Code 36 is the
    // first one past the last entry.
    for (std::int32_t code : {0, 36, 1000}) {
        EXPECT_EQ(colors->GetCharacterColor(code), engine::Color::white()) << code;
        EXPECT_EQ(colors->GetSkillSlotStrokeColor(code), engine::Color::white()) << code;
    }
    // This lookup counts from zero, unlike the two above: 0 is valid, and 3, the size of the
    // table, is the first index refused.
    EXPECT_EQ(colors->GetMultiSkillSlotColor(0), engine::Color(0, 0, 0.1f, 1));
    EXPECT_EQ(colors->GetMultiSkillSlotColor(2), engine::Color(0, 0, 0.3f, 1));
    EXPECT_EQ(colors->GetMultiSkillSlotColor(3), engine::Color::white());
    EXPECT_EQ(colors->GetMultiSkillSlotColor(-1), engine::Color::white());
    // A template with a short array answers white rather than reading past it.
    colors->MainCharacterColor.resize(10);
    // Code 20 had an entry until the resize, so the lookup has to compare with the present size of
    // the array and not with a fixed 36.
    EXPECT_EQ(colors->GetCharacterColor(20), engine::Color::white());
}

}  // namespace
}  // namespace tavor
