// The pill, time and score skills: 1015's amount lands with its icon trail
// on the play-limit display, its icon loaded once per game; 1034 adds score
// after its wait with the score gauge raised above the cut-in, and listens
// to the gauge once per game.
#include <gtest/gtest.h>

#include <optional>

#include "../../assets/FakeAssetSource.h"
#include "app/play/GlobalPlayInfo.h"
#include "engine/ui/Canvas.h"
#include "skills/manager/SkillFixture.h"

namespace tavor {
namespace {

using testing::SkillRow;
using testing::SkillTest;

// The effect door with a play panel: trails are held until the test lands
// them; the score gauge's listeners are kept so the test can complete it.
class PanelEffects final : public PuxSkillEffects {
public:
    explicit PanelEffects(testing::RecordingSkillEffects& inner) : _inner(inner) {}

    struct Trail {
        engine::Vector2 start, end;
        float waitTime = -1.0f, animTime = -1.0f;
        engine::Sprite icon;
        std::function<void()> onArrive;
    };
    std::vector<Trail> trails;
    // The two targets differ in the sign of x, so the end of a trail tells which display it flew
    // to: -300 for the capsule counter, 300 for the clock.
    std::optional<engine::Vector2> capsuleCounter{engine::Vector2{-300.0f, 700.0f}};
    std::optional<engine::Vector2> clock{engine::Vector2{300.0f, 700.0f}};
    bool scoreBoard = true;
    engine::Canvas* canvas = nullptr;
    // Each slot is shared by this list and the subscription that ends it. Ending empties the
    // function but leaves the slot in place, so the live listeners are the slots that still hold a
    // function.
    std::vector<std::shared_ptr<std::function<void(engine::Vector2)>>> listeners;

    void LandAll() {
        // The callback is taken out before it runs, so a trail lands once even if LandAll is
        // called again. A callback must not start another trail, because the loop runs over the
        // vector itself.
        for (auto& t : trails)
            if (auto f = std::exchange(t.onArrive, nullptr)) f();
    }
    int LiveListeners() const {
        int n = 0;
        for (const auto& l : listeners) n += *l ? 1 : 0;
        return n;
    }
    void CompleteGauge(engine::Vector2 at) {
        for (auto l : listeners)
            if (*l) (*l)(at);
    }

    std::optional<engine::Vector2> PlayLimitTarget(bool timeLimit) override { return timeLimit ? clock : capsuleCounter; }
    void ShowAddPillOrTimeTrail(engine::Vector2 start, engine::Vector2 end, float waitTime, float animTime,
                                engine::Sprite icon, std::function<void()> onArrive) override {
        trails.push_back({start, end, waitTime, animTime, icon, std::move(onArrive)});
    }
    bool HasScoreBoard() override { return scoreBoard; }
    engine::Subscription ListenScoreGaugeFinished(std::function<void(engine::Vector2)> onFinished) override {
        auto slot = std::make_shared<std::function<void(engine::Vector2)>>(std::move(onFinished));
        listeners.push_back(slot);
        return engine::Subscription([slot] { *slot = nullptr; });
    }
    engine::Canvas* ScoreGaugeCanvas() override { return canvas; }
    engine::Transform* ShowSkillEffect(engine::Vector2 position, std::int32_t rewardType, proto::CharacterCode user,
                                       float scale, std::int32_t param, bool playSound) override {
        // The inner recorder gets the same call, so the sound flag at one index belongs to the
        // effect at the same index in skillEffects.shown.
        sounds.push_back(playSound);
        return _inner.ShowSkillEffect(position, rewardType, user, scale, param, playSound);
    }
    std::vector<bool> sounds;

private:
    testing::RecordingSkillEffects& _inner;
};

class SkillPillTest : public SkillTest {
protected:
    void SetUp() override {
        SkillTest::SetUp();
        manager->SetServices(Services(panel));
        assets = std::make_shared<test::FakeAssetSource>();
        SetAssets(assets);
    }
    void TearDown() override {
        SetAssets(nullptr);
        SkillTest::TearDown();
    }
    // playType picks the limit: 1 is a time limit, 2 a capsule count and 0 neither. It has to be
    // in the rule before Build makes the map.
    void ReadyStage(std::int32_t playType, proto::GameMapType mapType = proto::GAME_MAP_TYPE_STAGE) {
        test::StageMapBuilder map(3, 2);
        map.Rows({"R..", "..B"}).Type(mapType, 1);
        map.Rule().playType = playType;
        ReadyMap(map.Build());
    }
    // Fires a row through the dispatch, as the cut-in would.
    void Fire(const gameproto::SkillBaseData& row) { manager->FindSkill(proto::CHARACTER_CODE_DR_01, row)(); }
    // The sprite returned is the one registered in the bundle, so a test can compare it with the
    // icon a trail carries.
    engine::Sprite Icon(const std::string& name) {
        engine::Sprite sprite = engine::Sprite::Create(name);
        assets->Add("character.dr01", name, sprite);
        return sprite;
    }

    // skillEffects belongs to the base fixture, so it is built before the panel and destroyed
    // after it, as the reference held by PanelEffects needs.
    PanelEffects panel{skillEffects};
    std::shared_ptr<test::FakeAssetSource> assets;
};

// ---- 1015 ----

TEST_F(SkillPillTest, TheAmountLandsWithTheTrailOnThePlayLimitDisplay) {
    struct Case {
        const char* name;
        std::int32_t playType;
        float value, time;
        std::int32_t capsulesAdded;
        std::int64_t msAdded;
        engine::Vector2 target;
    };
    // Each row gives both a value and a time, and the play type decides which one counts. With
    // play type 1, a time of 10.7 is cut to 10 s, so gameTime goes from 60000 to 70000 and the
    // value 3 is ignored. With play type 2, the value 5 takes the capsule count from 10 to 15 and
    // the time is ignored.
    const Case cases[] = {
        {"time limit: the whole seconds of RewardTime", 1, 3.0f, 10.7f, 0, 10000, {300.0f, 700.0f}},
        {"capsule count: RewardValue capsules", 2, 5.0f, 10.7f, 5, 0, {-300.0f, 700.0f}},
        {"no limit: to the origin, nothing added", 0, 5.0f, 10.7f, 0, 0, {0.0f, 0.0f}},
        {"a negative time adds nothing", 1, 0.0f, -4.0f, 0, 0, {300.0f, 700.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadyStage(c.playType);
        panel.trails.clear();
        playInfo->User[0].moveCountLimit.SetValue(10);
        playInfo->gameTime = 60000;
        sound.requests.clear();

        Fire(SkillRow(1015, c.value, c.time));
        Frames(5);
        ASSERT_EQ(panel.trails.size(), 1u);
        const auto& trail = panel.trails[0];
        EXPECT_FLOAT_EQ(trail.start.x, 0.0f);
        EXPECT_FLOAT_EQ(trail.start.y, 0.0f);
        EXPECT_FLOAT_EQ(trail.end.x, c.target.x);
        EXPECT_FLOAT_EQ(trail.end.y, c.target.y);
        EXPECT_FLOAT_EQ(trail.waitTime, 0.0f);
        EXPECT_FLOAT_EQ(trail.animTime, 0.25f);
        EXPECT_TRUE(sound.IsPlaying(SOUND_GAME_PUX::Skill_Supporter_Active));
        EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 10) << "nothing before the trail lands";
        EXPECT_EQ(playInfo->gameTime, 60000);

        panel.LandAll();
        EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 10 + c.capsulesAdded);
        EXPECT_EQ(playInfo->gameTime, 60000 + c.msAdded);
    }
}

TEST_F(SkillPillTest, TheIconLoadsOncePerGameAndAMissingOneStillAdds) {
    ReadyStage(1);
    const engine::Sprite icon = Icon("Dr01_Skill_Time");
    // One action per game, as the slot's list holds it, used twice.
    const SkillAction use = manager->FindSkill(proto::CHARACTER_CODE_DR_01, SkillRow(1015, 0.0f, 2.0f));
    // The action is kept in a variable rather than fetched through Fire, which would ask the
    // dispatch for it again at each use.
    use();
    Frames(2);
    use();
    Frames(2);
    ASSERT_EQ(panel.trails.size(), 2u);
    EXPECT_EQ(panel.trails[0].icon, icon);
    EXPECT_EQ(panel.trails[1].icon, icon);
    EXPECT_EQ(assets->CountRequests("Dr01_Skill_Time"), 1u) << "later uses reuse the icon";
    ASSERT_EQ(assets->Requests().size(), 1u);
    EXPECT_EQ(assets->Requests()[0].bundleName, "character.dr01");
    EXPECT_EQ(assets->Requests()[0].kind, AssetKind::Sprite);

    // A new game builds its action anew and loads the icon again; this time
    // the bundle lacks it.
    ReadyStage(2);
    panel.trails.clear();
    playInfo->User[0].moveCountLimit.SetValue(1);
    Fire(SkillRow(1015, 2.0f));
    Frames(3);
    ASSERT_EQ(panel.trails.size(), 1u);
    EXPECT_FALSE(panel.trails[0].icon);
    // Play type 2 asks for the pill icon where play type 1 asked for the time icon. The failed
    // load leaves the sprite empty, but the trail still carries its callback, so the count goes
    // from 1 to 3.
    EXPECT_EQ(assets->CountRequests("Dr01_Skill_Pill"), 1u);
    panel.LandAll();
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 3);
}

TEST_F(SkillPillTest, ASlowIconIsWaitedForOneFrameOnly) {
    ReadyStage(1);
    const engine::Sprite icon = Icon("Dr01_Skill_Time");
    // Four polls take longer than the one frame the action waits, so the first trail has to leave
    // before the load ends.
    assets->SetPollsToFinish(4);
    const SkillAction use = manager->FindSkill(proto::CHARACTER_CODE_DR_01, SkillRow(1015, 0.0f, 1.0f));
    use();
    EXPECT_TRUE(panel.trails.empty()) << "the first frame waits for the icon";
    Frame();
    ASSERT_EQ(panel.trails.size(), 1u);
    EXPECT_FALSE(panel.trails[0].icon) << "flies without the icon that has not come";
    // The load goes on after the trail has left. These frames let it finish and fill the icon kept
    // by the manager, which the second use then takes.
    Frames(5);
    EXPECT_TRUE(manager->_preloadSkillIcon);
    use();
    Frames(2);
    ASSERT_EQ(panel.trails.size(), 2u);
    EXPECT_EQ(panel.trails[1].icon, icon) << "the icon that came is used by the next use";
}

// ---- 1034 ----

class SkillScoreTest : public SkillPillTest {
protected:
    void SetUp() override {
        SkillPillTest::SetUp();
        canvas = engine().CreateObject("ScoreGauge")->AddComponent<engine::Canvas>();
        // The value 3 differs from the raised order 50, so a gauge left alone can be told from a
        // raised one.
        canvas->sortingOrder = 3;
        panel.canvas = canvas;
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(SkillScoreTest, ScoreLandsAfterTheWaitWithTheGaugeRaisedMeanwhile) {
    ReadyStage(2);
    playInfo->User[0].score.SetValue(100.0f);
    Fire(SkillRow(1034, 500.0f));
    // No frame has run yet: the gauge is raised within the call itself, ahead of the wait for the
    // score.
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 50);
    Frames(55);  // 1.1 s
    EXPECT_FLOAT_EQ(playInfo->User[0].score.Value(), 100.0f);
    // A frame is 0.02 s. The score is unchanged after 55 frames (1.1 s) and has grown from 100 to
    // 600 after 65 frames (1.3 s), so the wait ends between the two.
    Frames(10);
    EXPECT_FLOAT_EQ(playInfo->User[0].score.Value(), 600.0f);
    Frames(120);  // 2.4 s of the gauge's 2.5
    EXPECT_TRUE(canvas->overrideSorting);
    // The raise outlasts the adding of the score: it still holds 185 frames (3.7 s) after the use
    // and is over after 195 (3.9 s).
    Frames(10);
    EXPECT_FALSE(canvas->overrideSorting);

    // The effect hangs on the gauge's completion and not on the waits above, so it appears with
    // this call, at the position passed here.
    panel.CompleteGauge({40.0f, 900.0f});
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    const auto& shown = skillEffects.shown[0];
    EXPECT_EQ(shown.rewardType, 1034);
    EXPECT_EQ(shown.user, proto::CHARACTER_CODE_DR_01);
    EXPECT_FLOAT_EQ(shown.position.x, 40.0f);
    EXPECT_FLOAT_EQ(shown.position.y, 900.0f);
    EXPECT_FLOAT_EQ(shown.scale, 1.0f);
    EXPECT_EQ(shown.param, 0);
    EXPECT_EQ(panel.sounds, std::vector<bool>{true});
}

TEST_F(SkillScoreTest, TheGaugeIsListenedToOncePerGame) {
    ReadyStage(2, proto::GAME_MAP_TYPE_EVENT_STAGE);
    Fire(SkillRow(1034, 10.0f));
    Fire(SkillRow(1034, 10.0f));
    // Two separate lookups of the skill leave one live listener, so the second use has to find out
    // that the game is already listening.
    EXPECT_EQ(panel.LiveListeners(), 1);
    panel.CompleteGauge({0.0f, 0.0f});
    EXPECT_EQ(skillEffects.shown.size(), 1u) << "one effect per completion however often the skill was used";

    // The next game ends the last one's listener until the skill is used.
    ReadyStage(2);
    // The ended slot is still in the list but empty, so CompleteGauge skips it and the effect
    // count stays at 1.
    EXPECT_EQ(panel.LiveListeners(), 0);
    panel.CompleteGauge({0.0f, 0.0f});
    EXPECT_EQ(skillEffects.shown.size(), 1u);
    Fire(SkillRow(1034, 10.0f));
    EXPECT_EQ(panel.LiveListeners(), 1);
}

TEST_F(SkillScoreTest, WithoutAStageOrAScoreBoardOnlyTheScoreIsAdded) {
    struct Case {
        const char* name;
        proto::GameMapType mapType;
        bool scoreBoard;
    };
    const Case cases[] = {
        {"bonus stage", proto::GAME_MAP_TYPE_BONUS_STAGE, true},
        {"no score board", proto::GAME_MAP_TYPE_STAGE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadyStage(2, c.mapType);
        panel.scoreBoard = c.scoreBoard;
        playInfo->User[0].score.SetValue(0.0f);
        Fire(SkillRow(1034, 70.0f));
        EXPECT_FALSE(canvas->overrideSorting);
        EXPECT_EQ(canvas->sortingOrder, 3);
        Frames(61);
        EXPECT_FLOAT_EQ(playInfo->User[0].score.Value(), 70.0f);
        EXPECT_EQ(panel.LiveListeners(), 0);
        // 130 frames are 2.6 s, longer than the gauge's 2.5 s, so a raise wrongly started by this
        // case would be over before the next one begins.
        Frames(130);
    }
}

}  // namespace
}  // namespace tavor
