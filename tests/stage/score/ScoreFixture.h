/*
 * Builds the widget under test with its child objects and hands it services that record sounds and
 * read a real play session. SetUp creates the session first, then the widget, its number and its
 * gauge, and sets the services last. A test usually goes on with LoadStage, the widget's OnInit,
 * Score and then Frames or RunToEnd.
 */
#pragma once
// A score widget on a fresh engine, built as its template has it: the score
// text, a gauge 350 wide with its fill image and three star points (template
// x 100, 200 and 300), each with an unlit and a lit star. Sounds are
// recorded; the stage map and play score live in a real play session.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/score/PuxsGameScore.h"
#include "support/FakeGameServer.h"

namespace tavor::test {

// The gauge exists only for a Widget with a scoreGague member. For others it stays null, and
// Point, Lit and RunToEnd must not be called.
template <class Widget>
class ScoreFixture : public ::testing::Test {
protected:
    static constexpr double Frame = 0.02;

    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        auto& e = engine::Engine::Instance();
        root = e.CreateObject("PanelScore");
        widget = root->AddComponent<Widget>();
        auto* scoreObj = e.CreateObject("Score", &root->transform());
        auto* playScore = scoreObj->AddComponent<PlayScore>();
        playScore->textScore = e.CreateObject("Text", &scoreObj->transform())->AddComponent<engine::Text>();
        widget->playScore = playScore;
        MakeGauge();
        // A virtual call made from SetUp, after construction, so a derived fixture's override is
        // the one used.
        widget->SetServices(Services());
    }
    // The widget holds a raw pointer to the play info, so the engine is cleared while the
    // fixture's members still exist.
    void TearDown() override { engine::Engine::ResetForTests(); }

    virtual PuxsGameScoreServices Services() {
        PuxsGameScoreServices s{.sounds = sounds};
        s.playInfo = playInfo.get();
        return s;
    }

    void MakeGauge() {
        // Decided at compile time, so a widget without the member still compiles.
        if constexpr (requires(Widget& w) { w.scoreGague; }) {
            auto& e = engine::Engine::Instance();
            auto* obj = e.CreateObject("Gauge", &root->transform());
            obj->AddComponent<engine::RectTransform>()->sizeDelta = {350, 20};
            gauge = obj->AddComponent<PuxsGameScoreGauge>();
            auto* fill = e.CreateObject("Fill", &obj->transform());
            // Half the gauge's 350 to the left: the fill's left edge, from which the finished
            // position is measured.
            fill->transform().localPosition = {-175, 0, 0};
            gauge->imgGauge = fill->AddComponent<engine::Image>();
            for (int i = 0; i < 3; ++i) {
                auto* p = e.CreateObject("Point" + std::to_string(i), &obj->transform());
                auto* rt = p->AddComponent<engine::RectTransform>();
                rt->anchoredPosition = {100.0f * static_cast<float>(i + 1), 12.0f};
                rt->sizeDelta = {350, 30};
                auto* point = p->AddComponent<PuxsGameScoreGaugePoint>();
                point->blankObj = e.CreateObject("Blank", &p->transform());
                point->starObj = e.CreateObject("Star", &p->transform());
                gauge->scoreGaugePoint.emplace_back(point);
            }
            widget->scoreGague = gauge;
        }
    }

    // Must run before the widget's OnInit to have an effect on the set-up. Each call puts a new
    // map in place of the last.
    void LoadStage(std::vector<std::int32_t> goalScore, proto::GameMapType type = proto::GAME_MAP_TYPE_STAGE) {
        auto map = std::make_shared<MapInfo>();
        map->id = "1-1-0";
        map->mapType = type;
        map->rule.goalScore = std::move(goalScore);
        playInfo->PuxMapData = std::move(map);
    }
    void SetPlayScore(float score) { playInfo->User[0].score.SetValue(score); }
    // The display's reaction to a new play score.
    void Score(float score) {
        // Both are needed: SetFixedScore reads the play score, while AddScore gets the total as an
        // argument, with any fraction cut off.
        SetPlayScore(score);
        widget->AddScore(static_cast<std::int32_t>(score));
    }

    PuxsGameScoreGaugePoint* Point(int i) const {
        return gauge->scoreGaugePoint[static_cast<std::size_t>(i)].Get();
    }
    int Lit() const {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += Point(i)->IsAchieved() ? 1 : 0;
        return n;
    }
    int StarSounds() const {
        // Compared as a whole, so the same key played as another type or in another way is not
        // counted.
        const RecordingSounds::Played star{SoundKeyText(SOUND_GAME_PUXS::Play_StarGauge), SOUND_DATA_TYPE::Effect,
                                           SOUND_PLAY_TYPE::Once};
        return static_cast<int>(std::count(sounds.played.begin(), sounds.played.end(), star));
    }
    static void Frames(int n, double delta = Frame) { engine::Engine::Instance().RunFrames(n, delta); }
    // False if the gauge is still moving after 1000 frames, 20 s. A full gauge takes about 1.4 s,
    // so that means a run that never ends.
    bool RunToEnd() {
        return engine::Engine::Instance().RunUntil([this] { return !gauge->IsAnimating(); }, 1000, Frame);
    }

    // Declared before the play info built on it, so it is destroyed after it.
    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    // These objects belong to the engine and are gone once TearDown has reset it.
    engine::GameObject* root = nullptr;
    Widget* widget = nullptr;
    PuxsGameScoreGauge* gauge = nullptr;
    RecordingSounds sounds;
};

}  // namespace tavor::test
