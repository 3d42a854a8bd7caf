/*
 * Builds each kind of score panel, copies it, destroys the original and then plays a score on the
 * copy. Any reference that still pointed into the original would show up as a part outside the
 * copy. The fixture supplies the play record and a map with three star goals; the test hands them
 * to the widget as services before OnInit, adds a score and steps the engine until gauge and
 * number have settled.
 */
#include "stage/score/ScorePanelTemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/play/GlobalPlayInfo.h"
#include "assets/text/NumberExtensions.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

// One panel kind and whether its template holds a PuxsGameScoreGauge; the name also becomes the
// suffix of the test's name.
struct PanelCase {
    std::string name;
    ScorePanelKind kind;
    bool hasGauge;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

// Walks up the parents from start; the root itself counts as within. A null start gives false, so
// the assertions built on this also stop the test before a missing part is dereferenced.
bool Within(const engine::Transform* start, const engine::GameObject* root) {
    for (const engine::Transform* t = start; t; t = t->parent()) {
        if (&t->gameObject() == root) return true;
    }
    return false;
}
bool Within(const engine::Component* c, const engine::GameObject* root) {
    return c && Within(&c->transform(), root);
}
bool Within(const engine::GameObject* o, const engine::GameObject* root) {
    return o && Within(&o->transform(), root);
}

class ScorePanelTemplateTest : public ::testing::TestWithParam<PanelCase> {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        auto map = std::make_shared<MapInfo>();
        // A score of 2100 passes the first two goals and misses the third, which is why two stars
        // are expected below.
        map->rule.goalScore = {1000, 2000, 3000};
        playInfo->PuxMapData = std::move(map);
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    // Declared before playInfo, which is built from it: members are destroyed in reverse order, so
    // the server outlives the play info.
    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
};

TEST_P(ScorePanelTemplateTest, ACopyOfThePanelWorksOnItsOwnParts) {
    engine::GameObject* original = BuildScorePanel(GetParam().kind);
    // A laid-out original: its copy's stars still start from the template.
    if (auto* laidOut = original->GetComponentInChildren<PuxsGameScoreGauge>()) laidOut->SetGaugeLength(700);
    EXPECT_EQ(original->name(), std::string(ScorePanelName(GetParam().kind)));
    engine::GameObject* copy = engine::Instantiate(*original);
    // The original goes before the copy is used, so the copy has to work without it.
    engine::DestroyImmediate(original);
    auto* widget = copy->GetComponent<PuxsGameScoreBase>();
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(Within(widget->playScore.Get(), copy));
    ASSERT_TRUE(Within(widget->playScore.Get()->textScore.Get(), copy));
    PuxsGameScoreServices services{.sounds = NoSounds()};
    services.playInfo = playInfo.get();
    services.currentEventRound = [] { return std::optional<std::int32_t>(2); };
    services.setStarPieces = [](const MapInfo&, std::int32_t) {};
    // The services have to be in place before the required-parts check and OnInit.
    widget->SetServices(services);
    EXPECT_TRUE(CheckRequired(*widget).Complete());
    widget->OnInit(350);
    playInfo->User[0].score.SetValue(2100);
    widget->AddScore(2100);
    auto* gauge = copy->GetComponentInChildren<PuxsGameScoreGauge>();
    // EventWorld has no gauge, so it skips the star and fill checks and is tested on its number
    // alone.
    ASSERT_EQ(gauge != nullptr, GetParam().hasGauge);
    auto& e = engine::Engine::Instance();
    if (gauge) {
        ASSERT_TRUE(Within(gauge->imgGauge.Get(), copy));
        // At most 200 frames of 0.02 s, or 4 s; a gauge that never settles fails here instead of
        // hanging.
        ASSERT_TRUE(e.RunUntil([gauge] { return !gauge->IsAnimating(); }, 200, 0.02));
        EXPECT_EQ(gauge->scoreGaugePoint[0].Get()->OriginPosition, (engine::Vector2{111.1f, 12.0f}));
        int lit = 0;
        for (const auto& point : gauge->scoreGaugePoint) {
            ASSERT_TRUE(Within(point.Get(), copy));
            ASSERT_TRUE(Within(point.Get()->starObj.Get(), copy));
            lit += point.Get()->IsAchieved() ? 1 : 0;
        }
        EXPECT_EQ(lit, 2);
        // The fill is measured against 3149, not the last goal of 3000: 2100 / 3149 is about
        // 0.667, where the goal would give 0.7.
        EXPECT_EQ(gauge->imgGauge.Get()->fillAmount(), 2100.0f / 3149.0f);
    }
    // 60 frames are 1.2 s, longer than the one second that PlayScore takes to count up.
    e.RunFrames(60, 0.02);
    EXPECT_EQ(widget->playScore.Get()->textScore.Get()->text, NumberExtensions::ToLocalizedString(2100));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScorePanelTemplateTest,
                         ::testing::Values(PanelCase{"Stage", ScorePanelKind::Stage, true},
                                           PanelCase{"EventStage", ScorePanelKind::EventStage, true},
                                           PanelCase{"EventWorld", ScorePanelKind::EventWorld, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavor::test
