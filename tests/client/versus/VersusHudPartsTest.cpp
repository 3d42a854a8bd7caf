// The versus heads-up display as the client builds it: the widgets under
// the canvas, the seam check over them, and the two doors passing the
// field's, the board's and the skills' calls on to the right widget.
#include "client/versus/VersusHudParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "client/GameSceneLinks.h"
#include "client/SeamCheck.h"
#include "client/versus/VersusMiniMapParts.h"
#include "engine/Engine.h"
#include "roles/Sounds.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {
namespace {

// Builds the versus HUD over a canvas with a board, a mini-map and a launcher, then calls its two
// doors, hud and skillWidgets, and looks at the widgets behind them. SetUp prepares what the links
// point to; a test then calls Build itself, because the skill action differs between tests. Play
// info, board rects and sounds belong to the fixture and are shared by reference with what is
// built.
class VersusHudPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        // The map is 6 columns wide, the same number as the regen arrows expected later.
        playInfo->PuxMapData = std::make_shared<MapInfo>(test::StageMapBuilder(6, 16).Build());
        playInfo->User[1].nickname.SetValue("Opponent1");
        playInfo->User[0].characterInfo[0].characterCode.SetValue(static_cast<proto::CharacterCode>(2));
        auto& e = engine::Engine::Instance();
        root = e.CreateObject("Scene");
        // An inactive parent keeps the field from waking, so it lends its data without running a
        // game.
        root->SetActive(false);
        field = root->AddComponent<PuxmGameField>();
        field->SetPlayInfo(playInfo.get());
        // The field stays asleep; the canvas and its widgets run.
        canvas = e.CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        auto* board = e.CreateObject("Board", &canvas->transform())->AddComponent<engine::RectTransform>();
        rects.boardRect = board;
        // The board's rectangle is set first, and the sizes are then worked out for this map.
        rects.SizeFor(*playInfo->PuxMapData);
        miniMap = BuildMiniMap(&canvas->transform(), MiniMapLooks{}, nullptr);
        launcher = e.CreateObject("Launcher", &canvas->transform())->AddComponent<PuxmGameLauncher>();
    }
    // The engine's objects go before the play info, because the field and the widgets were given a
    // plain pointer to it.
    void TearDown() override {
        engine::Engine::ResetForTests();
        playInfo.reset();
    }

    // An empty activeSkill leaves that hook unset, which the seam check then reports. The frame at
    // the end lets the new widgets wake and start before a test touches them.
    void Build(std::function<void()> activeSkill) {
        VersusHudLinks links{.sounds = sounds};
        links.canvas = canvas;
        links.field = field;
        links.miniMap = miniMap;
        links.board = &rects;
        links.launcher = launcher;
        links.playInfo = playInfo.get();
        // Grade 2 is what selects the background sprite BG_Multi_League2 checked further down.
        links.leagueGrade = [] { return 2; };
        links.activeSkill = std::move(activeSkill);
        built = BuildVersusHud(links);
        engine::Engine::Instance().RunFrames(1, 0.02);
    }
    void Seconds(double s) { engine::Engine::Instance().RunFrames(static_cast<int>(s / 0.02 + 0.5), 0.02); }

    test::FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    engine::GameObject* root = nullptr;
    engine::GameObject* canvas = nullptr;
    PuxmGameField* field = nullptr;
    PuxmGameBoardMiniMap* miniMap = nullptr;
    PuxmGameLauncher* launcher = nullptr;
    BoardRects rects;
    RecordingSounds sounds;
    VersusHud built;
};

// The list is compared whole, so it also proves that no other hook under the canvas is left unset.
TEST_F(VersusHudPartsTest, SeamCheckNamesTheSkillActionUntilTheBoardGivesIt) {
    Build({});
    SeamCheck seams(SeamCheck::Policy::Log);
    seams.CheckObject(*canvas);
    // Without a root there is no sprite store for the mini-map either.
    EXPECT_EQ(seams.Missing(),
              (std::vector<std::string>{"PuxmGameBoardMiniMap.sprites", "PuxmGameBottomArea.activeSkill"}));
}

TEST_F(VersusHudPartsTest, TheDoorsReachTheirWidgets) {
    int skillsUsed = 0;
    Build([&skillsUsed] { ++skillsUsed; });
    ASSERT_NE(built.hud, nullptr);
    ASSERT_NE(built.skillWidgets, nullptr);
    const VersusHudWidgets& w = built.widgets;

    built.hud->InitGameWidgets();
    // The nickname Opponent1 has nine letters; the label keeps the first eight and adds three
    // dots.
    EXPECT_EQ(w.topArea->enemyNick->text, "Opponent...");
    EXPECT_TRUE(w.bottomArea->mainGameSkill->HasAction());

    built.hud->ShakeBoard(MULTI_PLAYER_TYPE::ENEMY);
    EXPECT_TRUE(w.enemyGrid->IsShaking());
    // Checked before the player's own grid is shaken, since afterwards both could be moving and a
    // mix-up of sides would go unseen.
    EXPECT_FALSE(w.playerGrid->IsShaking());
    built.hud->ShakeBoard(MULTI_PLAYER_TYPE::PLAYER);
    EXPECT_TRUE(w.playerGrid->IsShaking());

    built.hud->EnemyConditionInit();
    miniMap->doors().reportLowestLine(2);
    EXPECT_EQ(w.enemyCondition->LineY(), 2);
    EXPECT_TRUE(w.enemyCondition->IsWarning());
    // Other sounds may be in the record by now, so the warning is counted and the list is not
    // compared as a whole.
    const std::vector<std::string> heard = sounds.Keys();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "SOUND_GAME_PUXM.Win_Soon"), 1)
        << "the HUD's sounds reach the marker";
    EXPECT_TRUE(miniMap->animPinch->gameObject().activeSelf());

    built.hud->RegenInfoInit();
    EXPECT_TRUE(w.regenInfo->gameObject().activeSelf());
    EXPECT_EQ(w.regenInfo->rtRegenArrow.size(), 6u);
    EXPECT_FLOAT_EQ(w.regenInfo->MoveValue(), 70.0f);
    built.hud->HideRegenArrows();
    EXPECT_FALSE(w.regenInfo->gameObject().activeSelf());

    // The numbers come out without padding, 3 and 2.5, and the texts are filled in although the
    // panel stays hidden.
    built.hud->DebugGains(3, 2.5f);
    EXPECT_EQ(w.debugInfo->textGainAP->text, "Gain AP : 3");
    EXPECT_EQ(w.debugInfo->textGainSP->text, "Gain SP : 2.5");
    EXPECT_FALSE(w.debugInfo->goInfo->activeSelf());

    built.skillWidgets->AttackGagueLock(MULTI_PLAYER_TYPE::ENEMY, true);
    // Index 1 of the gauges is the enemy's side, so the lock must show there.
    EXPECT_EQ(w.topArea->attackGauge[1]->skillGaugeLock->currentStateName(), PuxmGameAttackGauge::kGaugeLockStart);
    const auto mine = built.skillWidgets->AttackGaugePosition(MULTI_PLAYER_TYPE::PLAYER);
    const auto theirs = built.skillWidgets->AttackGaugePosition(MULTI_PLAYER_TYPE::ENEMY);
    // Both positions are optional, so they are checked before being read. The differing x below
    // shows that each side answers with its own gauge.
    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(mine->x, theirs->x);
    EXPECT_TRUE(built.skillWidgets->LauncherEffectPosition().has_value());

    // The maximum is set before the gauge is started, as it is the level the points climb to:
    // after 1.5 seconds, or 75 frames, sp stands at 100.
    playInfo->User[0].characterInfo[0].maxSp.SetValue(100.0f);
    built.skillWidgets->ActiveSubSkillGauge();
    Seconds(1.5);
    EXPECT_FLOAT_EQ(playInfo->User[0].characterInfo[0].sp.Value(), 100.0f);
    // The gauge is full and the state is Play before the click, and the counted call is the action
    // that was given to Build.
    playInfo->SetGameState(GameState::Play);
    w.bottomArea->mainGameSkill->btnSkill->Click();
    EXPECT_EQ(skillsUsed, 1);
    ASSERT_NE(w.background->Shown(), nullptr);
    EXPECT_EQ(w.background->Shown()->GetComponent<engine::Image>()->sprite.name(), "BG_Multi_League2");
}

// The first ShowFinish comes before a banner door is set and must do nothing. The recorder is
// attached after it, so the list holds ShowFinish once, in its later place, and keeps the order of
// the calls.
TEST_F(VersusHudPartsTest, BannersGoToTheirDoorWhenSet) {
    Build({});
    built.hud->ShowFinish();  // no banner door yet: nothing
    RecordingPuxmGameHud banners;
    built.hud->banners = &banners;
    built.hud->ShowHurryUp();
    built.hud->ShowSubStillCut(static_cast<proto::CharacterCode>(1003));
    built.hud->ShowFinish();
    built.hud->ShowTimesUp();
    built.hud->ShowOutGame("gone");
    EXPECT_EQ(banners.calls,
              (std::vector<std::string>{"ShowHurryUp", "ShowSubStillCut 1003", "ShowFinish", "ShowTimesUp",
                                        "ShowOutGame gone"}));
}

}  // namespace
}  // namespace tavor
