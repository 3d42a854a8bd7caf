/*
 * Builds a PuxGameStatGraph with one badge, two bars and two value texts, calls SetStatGrahph and
 * reads back scales, texts and the badge's sprite. The bars and texts are parallel lists, so index
 * 0 is attack and index 1 defence in both.
 */
#include "board/game/PuxGameStatGraph.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tavor::test {
namespace {

class PuxGameStatGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::GameObject* root = engine::Engine::Instance().CreateObject("StatGraph");
        graph = root->AddComponent<PuxGameStatGraph>();
        graph->imgAtkLine = engine::Ref<engine::Image>(
            engine::Engine::Instance().CreateObject("Badge", &root->transform())->AddComponent<engine::Image>());
        // The order fixes the indices: the second argument of SetStatGrahph drives the first bar
        // and the third argument the second.
        for (const char* name : {"Atk", "Def"}) {
            engine::GameObject* bar = engine::Engine::Instance().CreateObject(name, &root->transform());
            graph->rtGraph.emplace_back(bar->AddComponent<engine::RectTransform>());
            graph->textGagueValue.emplace_back(
                engine::Engine::Instance().CreateObject("Value", &bar->transform())->AddComponent<engine::Text>());
        }
        graph->sprAtkLine = {engine::Sprite::Create("atk_line_1"), engine::Sprite::Create("atk_line_2")};
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    engine::Vector3 Scale(std::size_t i) const { return graph->rtGraph[i]->transform().localScale; }
    std::string Text(std::size_t i) const { return graph->textGagueValue[i]->text; }

    PuxGameStatGraph* graph = nullptr;
};

TEST_F(PuxGameStatGraphTest, BarsScaleOverTheirRangesWithoutClamping) {
    graph->SetStatGrahph(2, 100.0f, 70.0f);
    EXPECT_FLOAT_EQ(Scale(0).x, 1.0f);
    EXPECT_FLOAT_EQ(Scale(1).y, 1.0f);
    EXPECT_FLOAT_EQ(Scale(1).z, 1.0f);
    EXPECT_EQ(graph->imgAtkLine->sprite.name(), "atk_line_2");
    EXPECT_EQ(Text(0), "100");
    EXPECT_EQ(Text(1), "70");

    graph->SetStatGrahph(1, 50.0f, 20.0f);
    EXPECT_FLOAT_EQ(Scale(0).x, 0.65f);
    EXPECT_FLOAT_EQ(Scale(1).x, 0.65f);
    EXPECT_EQ(graph->imgAtkLine->sprite.name(), "atk_line_1");

    // The expected scales lie on straight lines: 0.3 + 0.007 x attack and 0.51 + 0.007 x defence.
    // Attack 120 gives 1.14, past full size, and defence 32.5 gives 0.7375.
    graph->SetStatGrahph(1, 120.0f, 32.5f);
    EXPECT_NEAR(Scale(0).x, 1.14f, 1e-5f);
    EXPECT_NEAR(Scale(1).y, 0.7375f, 1e-5f);
    EXPECT_EQ(Text(1), "32.5");
}

TEST_F(PuxGameStatGraphTest, AnAttackLineWithoutASpriteKeepsTheBadge) {
    // Puts a known sprite on the badge first; 0, 3 and -1 all lie outside the two sprites and must
    // leave it there.
    graph->SetStatGrahph(1, 60.0f, 30.0f);
    for (std::int32_t line : {0, 3, -1}) {
        graph->SetStatGrahph(line, 60.0f, 30.0f);
        EXPECT_EQ(graph->imgAtkLine->sprite.name(), "atk_line_1") << line;
    }
}

}  // namespace
}  // namespace tavor::test
