// The developer rule panel.
#include "board/field/GameRuleTest.h"

#include <gtest/gtest.h>

#include "rules/Define.h"
#include "engine/Engine.h"
#include "rules/model/PuxGameBlockState.h"
#include "support/FakeGameServer.h"

namespace tavor::testing {
namespace {

// Puts a GameRuleTest panel together by hand, with each field, toggle and button on a child object
// of its own, over a play info on the fake server. Tests then type and click as a developer would
// and compare the Define values with what the controls show.
class GameRuleTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh engine has to come before the objects made below, which belong to it.
        engine::Engine::ResetForTests();
        // The order must follow the members of Saved, because the values are assigned by position.
        saved = {Define::GamePillBlockLandingDelayTime, Define::MinObstaclePassTime, Define::RainbowPass,
                 Define::PassInOrder, Define::PassInFixed};
        info.InitData();
        auto& e = engine::Engine::Instance();
        engine::GameObject* root = e.CreateObject("RulePanel");
        panel = root->AddComponent<GameRuleTest>();
        panel->SetPlayInfo(&info);
        auto part = [&](const char* name) { return e.CreateObject(name, &root->transform()); };
        panel->objTest = engine::Ref<engine::GameObject>(part("objTest"));
        auto button = [&](const char* name) { return engine::Ref<engine::Button>(part(name)->AddComponent<engine::Button>()); };
        auto toggle = [&](const char* name) { return engine::Ref<engine::Toggle>(part(name)->AddComponent<engine::Toggle>()); };
        auto field = [&](const char* name) {
            return engine::Ref<engine::InputField>(part(name)->AddComponent<engine::InputField>());
        };
        panel->buttonOpen = button("open");
        panel->buttonClose = button("close");
        panel->landingDelayTime = field("landing");
        panel->obstaclePassTime = field("obstacle");
        panel->noPass = toggle("noPass");
        panel->rainbowPass = toggle("rainbow");
        panel->passInOrder = toggle("order");
        panel->passInFixed = toggle("fixed");
        panel->initLandingDelayTime = button("initLanding");
        panel->initObstaclePassTime = button("initObstacle");
        panel->initNoPass = button("initNoPass");
        panel->initRainbowPass = button("initRainbow");
        panel->initPassInOrder = button("initOrder");
        panel->initPassInFixed = button("initFixed");
    }
    void TearDown() override {
        Define::GamePillBlockLandingDelayTime = saved.landing;
        Define::MinObstaclePassTime = saved.obstacle;
        Define::RainbowPass = saved.rainbow;
        Define::PassInOrder = saved.order;
        Define::PassInFixed = saved.fixed;
        engine::Engine::ResetForTests();
    }

    // The Define values are static and outlive the fixture; they are kept here so that TearDown
    // can put them back and no test changes the rules for the next one.
    struct Saved {
        float landing, obstacle;
        bool rainbow, order, fixed;
    } saved{};
    // Declared before info, whose initialiser takes it: members are built in the order of
    // declaration.
    test::FakeGameServer server;
    GlobalPlayInfo info{server};
    GameRuleTest* panel = nullptr;
};

TEST_F(GameRuleTestTest, TypedNumbersSetTheValuesAndOtherTextChangesNothing) {
    // Bound by hand, because the panel binds itself at start only in a developer build and this
    // test must work in both.
    panel->Bind();
    EXPECT_FALSE(panel->objTest->activeSelf());
    panel->buttonOpen->Click();
    EXPECT_TRUE(panel->objTest->activeSelf());
    panel->buttonClose->Click();
    EXPECT_FALSE(panel->objTest->activeSelf());

    EXPECT_EQ(panel->landingDelayTime->text(), "0.2");
    panel->landingDelayTime->Type("0.5");
    EXPECT_FLOAT_EQ(Define::GamePillBlockLandingDelayTime, 0.5f);
    // The whole text has to be a plain decimal number. A trailing letter, an empty field, nan, inf
    // and the exponent form 1e3 are all refused, and the last good value of 0.5 stays.
    for (const char* bad : {"abc", "", "0.5x", "nan", "inf", "1e3"}) {
        panel->landingDelayTime->Type(bad);
        EXPECT_FLOAT_EQ(Define::GamePillBlockLandingDelayTime, 0.5f) << bad;
    }
    panel->obstaclePassTime->Type("1.25");
    EXPECT_FLOAT_EQ(Define::MinObstaclePassTime, 1.25f);
}

TEST_F(GameRuleTestTest, TheResetButtonsRestoreEveryStartValueAndItsControl) {
    // Set before Bind, so that true is the start value which the reset has to bring back after the
    // toggle below turns it off.
    info.noPassMode.SetValue(true);
    panel->Bind();
    panel->landingDelayTime->Type("0.9");
    panel->obstaclePassTime->Type("0.7");
    panel->noPass->SetIsOn(false);
    panel->rainbowPass->SetIsOn(false);
    panel->passInOrder->SetIsOn(false);
    panel->passInFixed->SetIsOn(false);
    EXPECT_FALSE(info.noPassMode.Value());
    EXPECT_FALSE(Define::PassInFixed);

    // The list holds addresses of the panel's members, so each button is reached through a double
    // dereference.
    for (auto* reset : {&panel->initLandingDelayTime, &panel->initObstaclePassTime, &panel->initNoPass,
                        &panel->initRainbowPass, &panel->initPassInOrder, &panel->initPassInFixed})
        (*reset)->Click();
    EXPECT_FLOAT_EQ(Define::GamePillBlockLandingDelayTime, 0.2f);
    EXPECT_FLOAT_EQ(Define::MinObstaclePassTime, 0.2f);
    EXPECT_TRUE(info.noPassMode.Value());
    EXPECT_TRUE(Define::RainbowPass);
    EXPECT_TRUE(Define::PassInOrder);
    EXPECT_TRUE(Define::PassInFixed);
    // The controls have to follow the values, or the panel would go on showing 0.9 and 0.7 after
    // the reset.
    EXPECT_EQ(panel->landingDelayTime->text(), "0.2");
    EXPECT_EQ(panel->obstaclePassTime->text(), "0.2");
    EXPECT_TRUE(panel->noPass->isOn());
    EXPECT_TRUE(panel->rainbowPass->isOn());
    EXPECT_TRUE(panel->passInOrder->isOn());
    EXPECT_TRUE(panel->passInFixed->isOn());
}

TEST_F(GameRuleTestTest, OnlyADeveloperBuildBindsThePanelAtStart) {
    // Bind is not called here: the first frame starts the component, which decides by itself
    // whether to bind.
    engine::Engine::Instance().Frame(0.02);
    panel->landingDelayTime->Type("0.5");
#ifdef TAVOR_DEBUG_BUILD
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Define::GamePillBlockLandingDelayTime, 0.5f);
#else
    // In other builds the panel's own object is switched off, and typing into the field no longer
    // reaches the rule value.
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Define::GamePillBlockLandingDelayTime, 0.2f);
#endif
}

}  // namespace
}  // namespace tavor::testing
