/*
 * Drives the league reset popup through OnShow and runs frames while its two figures count towards
 * their targets. The fixture stands in for the lobby: it supplies the scene the popup registers
 * with, and callbacks that count character changes and collect analytics. Tests read the texts,
 * the OK button, the recorded sounds and the scene's popup reference. Show has to precede the
 * frames that count, and OK is reached only after the count has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "assets/sound/SoundKeys.h"
#include "engine/ui/Button.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "versus/league/LeagueChange2.h"
#include "versus/lobby/PuxmMainScene.h"
#include "versus/VersusFrames.h"

namespace tavor::test {
namespace {

// The popup on its own, shown with figures as the lobby passes them; its
// services recorded.
class LeagueChange2Test : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        // The log is shared between tests, so it is emptied along with the engine.
        engine::Debug::Clear();
        auto& e = engine::Engine::Instance();
        sceneObject = e.CreateObject("PuxmMainScene");
        scene = sceneObject->AddComponent<PuxmMainScene>();
        // Woken once its buttons are in place, as a template is.
        engine::GameObject* object = e.CreateObject("LeagueChange2");
        object->SetActive(false);
        popup = object->AddComponent<LeagueChange2>();
        // Makes a text child of the popup's object; the engine owns it and the popup receives a
        // reference.
        auto text = [&](const char* name) {
            return engine::Ref<engine::Text>(e.CreateObject(name, &object->transform())->AddComponent<engine::Text>());
        };
        popup->mmrTxt = text("Mmr");
        popup->coinTxt = text("Coin");
        popup->noticeTxt = text("Notice");
        popup->okButton =
            engine::Ref<engine::Button>(e.CreateObject("OK", &object->transform())->AddComponent<engine::Button>());
        // The starting balance behind the analytics check: a reward of 300 must be reported with a
        // balance of 800.
        player.coins = 500;
        LeagueChange2::Services s{.sounds = sounds, .indicator = indicator, .player = player};
        s.showCharacter = [this] { ++characterShows; };
        s.restoreCharacter = [this] { ++characterRestores; };
        // The trailing string argument is dropped; the four numbers are kept in the order type,
        // reason, quantity, balance.
        s.trackPropertyEvent = [this](std::int32_t type, std::int32_t reason, std::int32_t quantity,
                                      std::int32_t balance, const std::string&) {
            tracked.push_back({type, reason, quantity, balance});
        };
        // Makes the notice predictable: the default rate of 3 in Show gives "rate 3".
        s.noticeText = [](std::int32_t rate) { return "rate " + std::to_string(rate); };
        popup->SetServices(s);
        object->SetActive(true);
        // One frame lets the popup start before a test calls OnShow.
        Frames(1);
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    static void Frames(int n) { engine::Engine::Instance().RunFrames(n, kFrame); }
    static double Now() { return engine::Engine::Instance().time().time(); }

    // Calls OnShow directly, as no popup manager is involved. It may be called again on the same
    // popup, and each call begins a new count.
    void Show(std::int32_t oldMmr, std::int32_t newMmr, std::int32_t gold, std::int32_t rate = 3) {
        LeagueChange2::Args args{scene, oldMmr, newMmr, gold, rate};
        popup->OnShow(args);
    }
    // Seconds from now until the count has ended (bounded).
    double CountSeconds() {
        // Measured in engine time, not wall time. The limit of 400 frames keeps a count that never
        // ends from hanging the test; the caller's comparison with one second then fails instead.
        const double start = Now();
        for (int i = 0; i < 400 && !popup->CountEnded(); ++i) Frames(1);
        return Now() - start;
    }

    engine::GameObject* sceneObject = nullptr;
    PuxmMainScene* scene = nullptr;
    LeagueChange2* popup = nullptr;
    // The looping channel stopped.
    int LoopStops() const {
        return static_cast<int>(std::count(sounds.stops.begin(), sounds.stops.end(), SOUND_DATA_TYPE::EffectLoop));
    }

    RecordingSounds sounds;
    RecordingBusyIndicator indicator;
    RecordingPlayerData player;
    int characterShows = 0;
    int characterRestores = 0;
    std::vector<std::vector<std::int32_t>> tracked;
};

// No frame runs after Show, so these are the figures before counting: the old rating, zero coins
// and a hidden OK button.
TEST_F(LeagueChange2Test, ShowsTheOldFiguresAndRegistersWithTheLobby) {
    Show(2500, 1000, 300);
    EXPECT_EQ(popup->mmrTxt->text, "2500");
    EXPECT_EQ(popup->coinTxt->text, "0");
    EXPECT_EQ(popup->noticeTxt->text, "rate 3");
    EXPECT_FALSE(popup->okButton->gameObject().activeSelf());
    EXPECT_EQ(scene->objLeagueChange.Get(), popup);
    EXPECT_EQ(characterShows, 1);
    EXPECT_EQ(indicator.hides, 1);
    // The gain as analytics sees it: coins, reset reason, the reward and the
    // balance it makes; the stored coins are not touched.
    ASSERT_EQ(tracked.size(), 1u);
    // Quantity is the reward, 300, and balance is 500 + 300 = 800, computed for the report.
    EXPECT_EQ(tracked[0], (std::vector<std::int32_t>{LeagueChange2::PropertyCoin, LeagueChange2::PropertyReasonMmrReset,
                                                     300, 800}));
}

// The step has to scale with the distance: a drop of 10 with 7 coins and a drop of 5000 with a
// million coins both take one second. Both figures must land exactly on their targets, without
// overshoot or a rounding remainder.
TEST_F(LeagueChange2Test, TheCountLastsOneSecondWhateverTheDrop) {
    struct Case {
        std::int32_t from, to, gold;
    };
    for (const Case c : {Case{2500, 1000, 3000}, Case{1010, 1000, 7}, Case{5000, 0, 1000000}}) {
        Show(c.from, c.to, c.gold);
        // No in-clip: the count starts at once.
        const double seconds = CountSeconds();
        // Two frames of tolerance, because the start and the end of the count are noticed only on
        // frame boundaries.
        EXPECT_NEAR(seconds, 1.0, 2 * kFrame) << c.from << "->" << c.to;
        EXPECT_EQ(popup->mmrTxt->text, std::to_string(c.to));
        EXPECT_EQ(popup->coinTxt->text, std::to_string(c.gold));
        EXPECT_TRUE(popup->okButton->gameObject().activeSelf());
    }
}

TEST_F(LeagueChange2Test, TheShownFiguresMoveTowardsTheTargetsMidway) {
    Show(2500, 1000, 3000);
    // These 32 frames must fall strictly inside the one-second count; a change of kFrame could
    // move them past its end and break the comparisons below.
    Frames(32);
    EXPECT_LT(popup->ShownMmr(), 2500);
    EXPECT_GT(popup->ShownMmr(), 1000);
    EXPECT_GT(popup->ShownCoins(), 0);
    EXPECT_LT(popup->ShownCoins(), 3000);
    EXPECT_FALSE(popup->CountEnded());
}

// With no gold there is nothing to count, so a single frame reaches the final state. The loop is
// still stopped and the end sound still played, as after a full count.
TEST_F(LeagueChange2Test, NoRewardEndsTheCountAtOnceWithTheFinalFigures) {
    Show(1000, 1000, 0);
    Frames(1);
    EXPECT_TRUE(popup->CountEnded());
    EXPECT_EQ(popup->mmrTxt->text, "1000");
    EXPECT_EQ(popup->coinTxt->text, "0");
    EXPECT_GE(LoopStops(), 1);
    // Asserted, not expected, because back() on an empty list is undefined.
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_EQ(sounds.played.back(), (RecordingSounds::Played{SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_Coin_End01),
                                                             SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}));
}

// PlaySound picks the channel from the key: the two loop keys go to EffectLoop, which can be
// stopped on its own, and the end sound goes to Effect and plays once.
TEST_F(LeagueChange2Test, TheLoopingSoundsAreTheTwoLoops) {
    popup->PlaySound(SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_PointDown01));
    popup->PlaySound(SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_Coin_Loop01));
    popup->PlaySound(SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_Coin_End01));
    using Played = RecordingSounds::Played;
    EXPECT_EQ(sounds.played,
              (std::vector<Played>{
                  {SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_PointDown01), SOUND_DATA_TYPE::EffectLoop,
                   SOUND_PLAY_TYPE::Loop},
                  {SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_Coin_Loop01), SOUND_DATA_TYPE::EffectLoop,
                   SOUND_PLAY_TYPE::Loop},
                  {SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_Coin_End01), SOUND_DATA_TYPE::Effect,
                   SOUND_PLAY_TYPE::Once}}));
}

TEST_F(LeagueChange2Test, OkClearsTheLobbysPopupAndPutsTheCharacterBack) {
    // Zero gold ends the count within the next frame even though the rating drops by 1500, so the
    // button can be clicked without waiting a second.
    Show(2500, 1000, 0);
    Frames(1);
    ASSERT_TRUE(popup->okButton->Click());
    // The lobby must not keep a reference to a popup that has been closed.
    EXPECT_EQ(scene->objLeagueChange.Get(), nullptr);
    EXPECT_EQ(characterRestores, 1);
}

}  // namespace
}  // namespace tavor::test
