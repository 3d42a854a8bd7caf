/*
 * Checks the score widget and its two event variants: the number shown, the place gains fly to,
 * and the services each variant needs. AddScore takes the new total and passes on its difference
 * from the previous one, so OnInit has to clear both the number and that previous total. The
 * variants add to the services by overriding the fixture's Services, which SetUp calls.
 */
#include "stage/score/PuxsGameScore.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "stage/score/ScoreFixture.h"

namespace tavor::test {
namespace {

class ScoreWidgetTest : public ScoreFixture<PuxsGameScore> {
protected:
    PlayScore* Number() const { return widget->playScore.Get(); }
    engine::Text* Text() const { return Number()->textScore.Get(); }
};

TEST_F(ScoreWidgetTest, InitShowsZeroHiddenAndEachScoreCountsByItsDifference) {
    LoadStage({1000, 2000, 3000});
    // Leftovers of an earlier game, which OnInit has to wipe.
    Number()->SetScore(900);
    widget->AddScore(900);
    widget->OnInit(350);
    EXPECT_EQ(Text()->text, "0");
    EXPECT_FALSE(Text()->gameObject().activeSelf());
    EXPECT_EQ(widget->prevScore(), 0);
    Score(100);
    // Totals of 100 and 250 count as gains of 100 and 150, so the goal is 250 and not 350.
    Score(250);
    EXPECT_EQ(Number()->goalScore, 250.0f);
    EXPECT_EQ(widget->prevScore(), 250);
    Frames(60);
    EXPECT_EQ(Text()->text, "250");
}

TEST_F(ScoreWidgetTest, TheFixedScoreShowsThePlayScoreAtOnce) {
    LoadStage({1000, 2000, 3000});
    widget->OnInit(350);
    // The fraction is cut: 1777.9 shows as 1777. The total of 1800 then adds 23, which works only
    // if the previous score was set to 1777 as well.
    SetPlayScore(1777.9f);
    widget->SetFixedScore();
    EXPECT_EQ(widget->prevScore(), 1777);
    EXPECT_TRUE(Number()->IsUpdatedScore());
    EXPECT_EQ(Number()->curScore, 1777.0f);
    Score(1800);
    EXPECT_EQ(Number()->goalScore, 1800.0f);
}

TEST_F(ScoreWidgetTest, GainsFlyToTheBasePosition) {
    EXPECT_EQ(widget->LastBonusGainEffectPos(), (engine::Vector2{-99.4f, 474.3f}));
}

struct RoundCase {
    std::string name;
    // Empty when no round is in progress, which the widget treats like any round but the first.
    std::optional<std::int32_t> round;
    bool gaugeShown;
    engine::Vector2 gainPos;
};
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

// ScoreFixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class EventStageScoreTest : public ScoreFixture<PuxsGameScore_EventStage>,
                            public ::testing::WithParamInterface<RoundCase> {
protected:
    PuxsGameScoreServices Services() override {
        PuxsGameScoreServices s = ScoreFixture::Services();
        s.currentEventRound = [] { return GetParam().round; };
        return s;
    }
};

TEST_P(EventStageScoreTest, RoundOneHidesTheGaugeAndRaisesTheGains) {
    LoadStage({1000, 2000, 3000}, proto::GAME_MAP_TYPE_EVENT_STAGE);
    widget->OnInit(350);
    // Round one hides the gauge and moves the gains from y 474.3 up to 530. A hidden gauge does
    // not animate either, so the last check follows the same flag.
    EXPECT_EQ(gauge->gameObject().activeSelf(), GetParam().gaugeShown);
    EXPECT_EQ(widget->LastBonusGainEffectPos(), GetParam().gainPos);
    Score(1500);
    EXPECT_EQ(gauge->IsAnimating(), GetParam().gaugeShown);
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, EventStageScoreTest,
    ::testing::Values(RoundCase{"RoundOne", 1, false, {-99.4f, 530.0f}},
                      RoundCase{"RoundTwo", 2, true, {-99.4f, 474.3f}},
                      RoundCase{"NoRoundInProgress", std::nullopt, true, {-99.4f, 474.3f}}),
    [](const auto& info) { return info.param.name; });

class EventWorldScoreTest : public ScoreFixture<PuxsGameScore_EventWorld> {
protected:
    PuxsGameScoreServices Services() override {
        PuxsGameScoreServices s = ScoreFixture::Services();
        // Records what the widget passes on, so the test can compare the map and location.
        s.setStarPieces = [this](const MapInfo& map, std::int32_t location) {
            setMap = map.id;
            setLocation = location;
        };
        return s;
    }
    std::string setMap;
    std::int32_t setLocation = 0;
};

TEST_F(EventWorldScoreTest, InitSetsTheStarPiecesOfTheStageForTheInGameDisplay) {
    // No goals are needed: the star pieces are set from the map, and the number still counts.
    LoadStage({}, proto::GAME_MAP_TYPE_EVENT_WORLD);
    widget->OnInit(350);
    EXPECT_EQ(setMap, "1-1-0");
    EXPECT_EQ(setLocation, 3);
    Score(300);
    EXPECT_EQ(widget->playScore.Get()->goalScore, 300.0f);
}

// The three variants get the same services, with neither optional door set, so each reports just
// the door it needs itself. The plain widget needs neither.
TEST(ScoreWidgetHooksTest, EachVariantDeclaresTheDoorItCannotWorkWithout) {
    engine::Engine::ResetForTests();
    auto* obj = engine::Engine::Instance().CreateObject("Scores");
    FakeGameServer server;
    GlobalPlayInfo playInfo(server);
    PuxsGameScoreServices services{.sounds = NoSounds()};
    services.playInfo = &playInfo;
    auto* plain = obj->AddComponent<PuxsGameScore>();
    auto* event = obj->AddComponent<PuxsGameScore_EventStage>();
    auto* world = obj->AddComponent<PuxsGameScore_EventWorld>();
    // The casts give the list one element type, which could not be deduced from three different
    // pointer types.
    for (PuxsGameScoreBase* w : {static_cast<PuxsGameScoreBase*>(plain), static_cast<PuxsGameScoreBase*>(event),
                                 static_cast<PuxsGameScoreBase*>(world)}) {
        w->SetServices(services);
    }
    EXPECT_TRUE(CheckRequired(*plain).Complete());
    EXPECT_EQ(CheckRequired(*event).Missing(), std::vector<std::string>{"currentEventRound"});
    EXPECT_EQ(CheckRequired(*world).Missing(), std::vector<std::string>{"setStarPieces"});
    // Run while the server and play info still exist, so the widgets go before what they point to.
    engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace tavor::test
