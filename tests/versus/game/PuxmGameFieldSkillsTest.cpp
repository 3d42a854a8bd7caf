// What the versus field does with the server's attacks, regen lines, guides,
// hurry-ups and skills: the states that take new lines, the shots and their
// landing on game time, the sounds by line count, the gauges, the skill
// acknowledgements and the opponent's skill changes on the mini-map.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "app/master/GlobalTable.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GlobalIndicator.h"
#include "board/game/PuxBoardServices.h"
#include "engine/Engine.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/RectTransform.h"
#include "skills/effects/EffectFixture.h"
#include "skills/effects/PoolableParticle.h"
#include "skills/effects/PuxEffectManager.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/game/hud/PuxmGameHud.h"
#include "versus/VersusSounds.h"
#include "versus/game/VersusFieldTestUtil.h"

namespace tavor::test {
namespace {

// Drives a real versus field with messages pushed through a fake server, then checks what reaches
// the play info, the recorded HUD calls and sounds, the mini-map and the replies sent back. The
// fixture builds an 8 by 6 board, wires the field to its doors and runs one frame. A test then
// calls Play() to pass the count-down and clear the recordings, so that its checks see only its
// own messages. The field answers a push at once, but shots need game time, and only Frames and
// Seconds advance that.
constexpr int kWidth = 8;

// `lines` full rows of red viruses (or walls).
proto::MultiGameNewLineSigS NewLines(std::int64_t receiver, bool attack, int lines,
                                     proto::BlockType type = proto::BLOCK_TYPE_VIRUS) {
    proto::MultiGameNewLineSigS sig;
    sig.set_userno(receiver);
    sig.set_skillsig(attack);
    // The column wraps every kWidth cells, so two lines give 16 cells with columns 0 to 7 twice;
    // no row is set. Zero lines give a signal without cells, which the defence test relies on.
    for (int k = 0; k < lines * kWidth; ++k) {
        proto::BlockInfo* cell = sig.add_newlines();
        cell->set_blocktype(type);
        cell->set_colortype1(proto::COLOR_TYPE_RED);
        cell->set_hp(1);
        cell->set_posx(k % kWidth);
    }
    // Walls report no viruses, so only virus lines raise the receiver's displayed count: one line
    // adds 8, three add 24.
    sig.set_clientdisplayedviruscount(type == proto::BLOCK_TYPE_VIRUS ? lines * kWidth : 0);
    return sig;
}

// Builds a skill signal with a single row. Target 1 is the user's own board and 2 the other
// player's; a shot flies only for target 2 with onlyMotion false. The gauge of 12.5 differs from
// the values the tests set beforehand, so a gauge that took it over is recognisable.
proto::SkillActiveSigS Skill(std::int64_t user, int target, bool onlyMotion, std::int32_t rewardType = 3010) {
    proto::SkillActiveSigS sig;
    sig.set_userno(user);
    proto::SkillBaseData* row = sig.add_skillbasedata();
    row->set_skilltarget(target);
    row->set_rewardtype(rewardType);
    sig.set_onlyskillmotion(onlyMotion);
    sig.set_skillgauge(12.5f);
    return sig;
}

class PuxmGameFieldSkillsTest : public ::testing::Test {
protected:
    // The order matters: the table must exist before MakeEffects adds a row to it, and the
    // effects, mini-map and play info must exist before they are handed to the field.
    void SetUp() override {
        engine::Engine::ResetForTests();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        playInfo->User[0].userNo.SetValue(kMe);
        playInfo->User[1].userNo.SetValue(kOpponent);
        playInfo->User[0].characterInfo[0].characterCode.SetValue(proto::CHARACTER_CODE_DR_01);
        playInfo->User[1].characterInfo[0].characterCode.SetValue(proto::CHARACTER_CODE_DR_02);
        StageMapBuilder builder(kWidth, 6);
        builder.Virus(0, 0, proto::COLOR_TYPE_RED).Id("3-1-0");
        playInfo->PuxMapData = std::make_shared<MapInfo>(builder.Build());
        // The match is still being set up at this point; Play() later takes the field from here
        // through the count-down.
        playInfo->SetGameState(GameState::Matching);
        // The characters' shot delays: mine 0.5 s for attacks, the opponent's
        // 0.25 s for attacks and 0.5 s for skills.
        table = std::make_unique<GlobalTable>([](std::string_view name) -> std::optional<std::string> {
            // The only table with data; every other name yields nullopt. The fifth column holds
            // the attack delay and the sixth the skill delay. The two players' attack delays
            // differ, so a landing time shows whose delay was used.
            if (name == "Table/GlobalTable_CharacterSetting")
                return std::string("Dr01,0,0,0,0.5,0,0\nDr02,0,0,0,0.25,0.5,0\n");
            return std::nullopt;
        });
        table->OnAwake(nullptr);

        auto& e = engine::Engine::Instance();
        MakeEffects();
        field = e.CreateObject("PuxmGameField")->AddComponent<PuxmGameField>();
        engine::GameObject* miniObject = e.CreateObject("EnemyGameBoard");
        // The mini-board stands away from the origin, so an effect placed with local instead of
        // world coordinates can be told from a correct one.
        miniObject->transform().localPosition = {200.0f, 300.0f, 0.0f};
        engine::GameObject* picture = e.CreateObject("Picture", &miniObject->transform());
        // 96 by 72 divides evenly over the 8 by 6 map, 12 units each way per cell.
        picture->AddComponent<engine::RectTransform>()->sizeDelta = {96.0f, 72.0f};
        mini = miniObject->AddComponent<PuxmGameBoardMiniMap>();
        mini->imageMiniMap = picture->AddComponent<engine::Image>();
        mini->rectTransformForBlock =
            e.CreateObject("BlockRect", &miniObject->transform())->AddComponent<engine::RectTransform>();
        field->enemyGameBoard = mini;
        field->SetPlayInfo(playInfo.get());
        field->SetEventRoundOne([] { return false; });
        PuxmGameFieldDoors d{.sounds = sounds, .popups = NoPopups(), .tutorials = tutorials};
        d.server = &server;
        d.link = &link;
        d.indicator = &indicator;
        d.myUserNo = [] { return kMe; };
        d.hud = &hud;
        d.effects = effects;
        d.table = table.get();
        field->SetDoors(std::move(d));
        // The first frame runs only after all the wiring, so the field already has its play info,
        // doors and mini-map when it starts.
        Frames(1);
    }
    // The engine is reset here rather than left to the next SetUp, while the server, link and HUD
    // doubles that the field points to are still alive.
    void TearDown() override {
        field = nullptr;
        playInfo.reset();
        engine::Engine::ResetForTests();
    }

    // The effect manager of the versus scene with the virus break's pool.
    void MakeEffects() {
        // The manager is asked for VIRUS_BREAK by type; this row ties that type to the template
        // name registered below, so the two names must stay equal.
        table->tableEffectParticle.listData.push_back(
            {Effect_Particle_Type::VIRUS_BREAK, false, false, true, "PT_VIRUS_BREAK"});
        engine::GameObject* object = engine::GameObject::Create("PuxEffectManager");
        // Kept inactive until the pool, the template and the services are set, so that activation
        // finds all of them in place.
        object->SetActive(false);
        effects = object->AddComponent<PuxEffectManager>();
        effects->trPool = &engine::GameObject::Create("Pool", &object->transform())->transform();
        effects->particleEffect = {testing::MakeParticleTemplate("PT_VIRUS_BREAK", 0.5)};
        EffectManagerServices s{.sounds = NoSounds(), .tutorials = NoTutorials()};
        s.table = [this] { return table.get(); };
        s.watchMainScene = [this](std::function<void(SCENE_TYPE)> onScene) {
            return mainScene.Subscribe(std::move(onScene));
        };
        s.gameMode = [] { return proto::GAME_MODE_MULTI; };
        effects->SetServices(std::move(s));
        object->SetActive(true);
        effectLayer = &engine::GameObject::Create("EffectLayer")->transform();
        // Effects are played under this layer, which is why PlayingEffects can find them by
        // looking at its children.
        effects->InitEffect(effectLayer);
    }
    // An effect counts as playing for as long as its particle is a direct child of the effect
    // layer. Children without a PoolableParticle are passed over.
    std::vector<PoolableParticle*> PlayingEffects() const {
        std::vector<PoolableParticle*> out;
        for (engine::Transform* child : effectLayer->children()) {
            if (auto* p = child->GetComponent<PoolableParticle>()) out.push_back(p);
        }
        return out;
    }
    // One frame is 0.01 s of game time, fine enough to check a landing between 0.55 s and 0.65 s.
    void Frames(int n) { engine::Engine::Instance().RunFrames(n, 0.01); }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that falls just under a
    // whole number does not lose one: 0.55 s gives 55 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 100.0 + 0.5)); }
    // Brings the field from its first frame to Play by way of the server's start signal, with 0.05
    // s to spare after the count-down. The recordings are cleared last, so the start music and the
    // count-down's HUD calls do not show up in a test's checks. A failed ASSERT here leaves only
    // this helper, not the calling test.
    void Play() {
        server.Push(proto::GameStartSig());
        Seconds(PuxmGameField::kBareCountDownSeconds + 0.05);
        ASSERT_EQ(playInfo->gameState.Value(), GameState::Play);
        hud.calls.clear();
        sounds.played.clear();
    }
    // Compares whole strings, so the arguments in a recorded call must match exactly, down to a
    // trailing "effect".
    bool Called(const std::string& call) const {
        return std::find(hud.calls.begin(), hud.calls.end(), call) != hud.calls.end();
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(hud.calls.begin(), hud.calls.end(), call));
    }
    // Draws one mini-map row as text. "V" stands for any block that is not NONE, walls and boxes
    // included, and a missing cell reads as "." just like an empty one.
    std::string MiniRow(int y) const {
        std::string row;
        for (int x = 0; x < kWidth; ++x) {
            const MiniMapBlock* b = mini->BlockAt(x, y);
            row += b && b->blockInfo.blocktype() != proto::BLOCK_TYPE_NONE ? "V" : ".";
        }
        return row;
    }

    FakeGameServer server;
    FixedBoardLink link;
    RecordingIndicator indicator;
    RecordingPuxmGameHud hud;
    std::unique_ptr<GlobalTable> table;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    engine::ReactiveProperty<SCENE_TYPE> mainScene{SCENE_TYPE::PuxmGameScene};
    PuxEffectManager* effects = nullptr;
    engine::Transform* effectLayer = nullptr;
    RecordingTutorials tutorials;
    // An alias into the tutorials double, so assigning it changes what the field sees through its
    // tutorials door. It must stay below tutorials, which it refers to.
    bool& tutorial = tutorials.running;
    PuxmGameField* field = nullptr;
    PuxmGameBoardMiniMap* mini = nullptr;
    RecordingSounds sounds;
};

// Builds a break report whose gauge numbers all differ: 7 attack, 30 skill, 4 gained skill and 5
// viruses left. A result therefore shows which of the fields was used. The cell list may be empty,
// and the gauges still count.
proto::MultiGameBreakBlockSigS Breaks(std::int64_t user, std::vector<std::pair<int, int>> cells) {
    proto::MultiGameBreakBlockSigS sig;
    sig.set_userno(user);
    for (const auto& [x, y] : cells) {
        proto::BlockInfo* cell = sig.add_blocklist();
        cell->set_blocktype(proto::BLOCK_TYPE_VIRUS);
        cell->set_colortype1(proto::COLOR_TYPE_RED);
        cell->set_hp(1);
        cell->set_posx(x);
        cell->set_posy(y);
    }
    proto::BreakBlockBroadcastInfo* gauges = sig.mutable_broadcastinfo();
    gauges->set_attackgauge(7);
    gauges->set_skillgauge(30);
    gauges->set_gainskillgauge(4);
    gauges->set_remainingcurrentviruscount(5);
    return sig;
}

// The map's only virus sits at (0, 0), so the mini-map row goes from "V......." to "........". The
// cell's position is read before the push, for comparison with the effect's place afterwards.
TEST_F(PuxmGameFieldSkillsTest, TheOpponentsBreaksEmptyTheMiniMapCellsUnderTheirBreakEffect) {
    mini->OnGameReady(playInfo->PuxMapData);
    Play();
    const engine::RectTransform* cellRect = mini->GetRectTransformOfBlock(0, 0);
    ASSERT_NE(cellRect, nullptr);
    const engine::Vector3 cellAt = cellRect->transform().position();
    // A cell outside the board is skipped, with neither change nor effect.
    server.Push(Breaks(kOpponent, {{0, 0}, {kWidth, 0}, {0, -1}}));
    EXPECT_EQ(MiniRow(0), "........");
    const std::vector<PoolableParticle*> playing = PlayingEffects();
    // Three cells were reported, but only (0, 0) lies on the board; column 8 and row -1 must leave
    // no effect behind.
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->gameObject().name(), "PT_VIRUS_BREAK(Clone)");
    EXPECT_FLOAT_EQ(playing[0]->transform().position().x, cellAt.x);
    EXPECT_FLOAT_EQ(playing[0]->transform().position().y, cellAt.y);
    EXPECT_EQ(playInfo->User[1].displayVirusCount.Value(), 5);

    // My own breaks are on my board already: no mini-map change, no effect.
    for (int i = 0; i < 100 && !PlayingEffects().empty(); ++i) Frames(1);
    // The first effect has to be gone before my own break is pushed, or the final check could not
    // tell an old effect from a new one. The loop above waits at most 100 frames, which is 1 s.
    ASSERT_TRUE(PlayingEffects().empty());
    // Puts the virus back at (0, 0), so that a wrongly applied break of mine would have something
    // to remove.
    mini->OnGameReady(playInfo->PuxMapData);
    server.Push(Breaks(kMe, {{0, 0}}));
    EXPECT_EQ(MiniRow(0), "V.......");
    EXPECT_TRUE(PlayingEffects().empty());
}

// Each case starts with a skill gauge of 10. Outside a tutorial the gain of 4 is added, giving 14;
// during one the reported total of 30 replaces it. The attack gauge adds its 7 to 20 in both
// modes, so 27 is expected throughout.
TEST_F(PuxmGameFieldSkillsTest, ABreakSetsTheSkillGaugeDuringATutorialAndOtherwiseAddsTheGain) {
    struct Case {
        bool tutorial;
        std::int64_t breaker;
        float sp;
    };
    Play();
    for (const Case c : {Case{false, kOpponent, 10.0f + 4.0f}, Case{true, kOpponent, 30.0f},
                         Case{false, kMe, 10.0f + 4.0f}, Case{true, kMe, 30.0f}}) {
        SCOPED_TRACE(std::string(c.tutorial ? "tutorial, " : "") + (c.breaker == kMe ? "mine" : "opponent's"));
        tutorial = c.tutorial;
        UserData& user = playInfo->User[c.breaker == kMe ? 0 : 1];
        user.characterInfo[0].sp.SetValue(10.0f);
        user.attackPoint.SetValue(20);
        server.Push(Breaks(c.breaker, {}));
        EXPECT_FLOAT_EQ(user.characterInfo[0].sp.Value(), c.sp);
        EXPECT_EQ(user.attackPoint.Value(), 27);
    }
}

// Each state gets one regen line and one attack line for the opponent. When taken, both raise the
// opponent's count on arrival, 3 + 8 + 8 = 19, before the shot has landed, and the attack empties
// my gauge. When refused, the count, the gauge and the sounds all stay as they were.
TEST_F(PuxmGameFieldSkillsTest, NewLinesAreTakenOnlyInPlaySkillAndPause) {
    struct Case {
        GameState state;
        bool taken;
    };
    Play();
    for (const Case c : {Case{GameState::CountDown, false}, Case{GameState::WaitMultiContinuePlay, false},
                         Case{GameState::Finish, false}, Case{GameState::Play, true}, Case{GameState::Skill, true},
                         Case{GameState::Pause, true}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        playInfo->SetGameState(c.state);
        playInfo->User[1].displayVirusCount.SetValue(3);
        playInfo->User[0].attackPoint.SetValue(40);
        sounds.played.clear();
        server.Push(NewLines(kOpponent, false, 1));
        server.Push(NewLines(kOpponent, true, 1));
        EXPECT_EQ(playInfo->User[1].displayVirusCount.Value(), c.taken ? 3 + 2 * kWidth : 3);
        EXPECT_EQ(playInfo->User[0].attackPoint.Value(), c.taken ? 0 : 40);
        EXPECT_EQ(EffectKeys(sounds).empty(), !c.taken);
        // Lets the attack's shot land before the next state is set, so its hit sound cannot leak
        // into the next case.
        Seconds(1.0);
    }
}

// The attacker pays on launch, the receiver on landing. The wait is 0.25 s of delay plus 0.35 s of
// flight, 0.6 s in all, so the row is still empty at 0.55 s and full at 0.65 s. With my own delay
// of 0.5 s it would still be empty then.
TEST_F(PuxmGameFieldSkillsTest, AnAttackZeroesTheAttackerAtOnceAndItsLinesLandAfterTheReceiversDelay) {
    mini->OnGameReady(playInfo->PuxMapData);
    Play();
    playInfo->User[0].attackPoint.SetValue(100);
    server.Push(NewLines(kOpponent, true, 3));
    EXPECT_EQ(playInfo->User[0].attackPoint.Value(), 0);
    EXPECT_TRUE(Called("SetCharacterState PLAYER 5 effect"));
    EXPECT_EQ(field->ShotsInFlight(), 1);
    // The opponent's attack delay (0.25 s) and the flight (0.35 s).
    Seconds(0.55);
    EXPECT_EQ(MiniRow(5), "........");
    Seconds(0.1);
    EXPECT_EQ(field->ShotsInFlight(), 0);
    // New lines come in at row 5, the last of the six.
    EXPECT_EQ(MiniRow(5), "VVVVVVVV");
    EXPECT_TRUE(Called("ShakeBoard ENEMY"));
    EXPECT_TRUE(Called("SetCharacterState ENEMY 3 effect"));
    EXPECT_EQ(EffectKeys(sounds),
              (std::vector<std::string>{"SOUND_GAME_PUXM.Attack_Hit1", "SOUND_GAME_PUXM.Add_BlockLine3"}));

    // Five lines hit harder.
    sounds.played.clear();
    server.Push(NewLines(kOpponent, true, 5));
    // 0.7 s covers the 0.6 s to the landing. The sound numbers do not simply follow the lines:
    // five lines play Add_BlockLine4 and the second hit sound.
    Seconds(0.7);
    EXPECT_EQ(EffectKeys(sounds),
              (std::vector<std::string>{"SOUND_GAME_PUXM.Attack_Hit2", "SOUND_GAME_PUXM.Add_BlockLine4"}));
}

// The signal is aimed at me, so the opponent's gauge drops from 100 to 0 even though no line
// comes. The wait of 1 s covers my delay of 0.5 s and the flight of 0.35 s. Only then is it
// certain whether the defence effect appears, and in neither case may my board shake.
TEST_F(PuxmGameFieldSkillsTest, AnAttackWithoutCellsIsADefenceUnlessTheServerSaysRegenDefence) {
    Play();
    for (const bool regenDefense : {false, true}) {
        SCOPED_TRACE(regenDefense ? "regen defence" : "defence");
        hud.calls.clear();
        playInfo->User[1].attackPoint.SetValue(100);
        proto::MultiGameNewLineSigS sig = NewLines(kMe, true, 0);
        sig.set_isregendefense(regenDefense);
        server.Push(sig);
        EXPECT_EQ(playInfo->User[1].attackPoint.Value(), 0);
        EXPECT_TRUE(Called("SetCharacterState ENEMY 5 effect"));
        Seconds(1.0);
        EXPECT_EQ(Called("ShowDefenseEffect PLAYER"), !regenDefense);
        EXPECT_FALSE(Called("ShakeBoard PLAYER"));
    }
}

// Regen lines fly no shot, so the mini-map row and the sound are checked without letting any time
// pass.
TEST_F(PuxmGameFieldSkillsTest, RegenLinesComeAtOnceWithTheirSoundAndWallsMoveTheArrows) {
    mini->OnGameReady(playInfo->PuxMapData);
    Play();
    server.Push(NewLines(kOpponent, false, 1));
    EXPECT_EQ(MiniRow(5), "VVVVVVVV");
    EXPECT_EQ(EffectKeys(sounds), std::vector<std::string>{"SOUND_GAME_PUXM.Add_BlockLine1"});

    sounds.played.clear();
    server.Push(NewLines(kMe, false, 2, proto::BLOCK_TYPE_GIMMICK_WALL));
    EXPECT_EQ(EffectKeys(sounds), std::vector<std::string>{"SOUND_GAME_PUXM.Add_BlockLine2"});
    std::vector<std::string> moves;
    for (const std::string& call : hud.calls)
        if (call.rfind("RegenArrowMove", 0) == 0) moves.push_back(call);
    // One arrow move per wall cell, in cell order: two lines of eight give 16 moves, from column 0
    // to column 7.
    ASSERT_EQ(moves.size(), 2u * kWidth);
    EXPECT_EQ(moves.front(), "RegenArrowMove 0");
    EXPECT_EQ(moves.back(), "RegenArrowMove 7");

    // Without cells a regen has no first cell: dropped whole.
    sounds.played.clear();
    proto::MultiGameNewLineSigS empty;
    empty.set_userno(kOpponent);
    empty.set_clientdisplayedviruscount(4);
    // Read here rather than written as a fixed number, because the first regen line above has
    // already raised it. The 4 viruses named in the empty signal must not be added.
    const int before = playInfo->User[1].displayVirusCount.Value();
    server.Push(empty);
    EXPECT_EQ(playInfo->User[1].displayVirusCount.Value(), before);
    EXPECT_TRUE(EffectKeys(sounds).empty());
}

// With me ahead the gauges go from 50 and 60 to 50 and 0, otherwise to 0 and 60. The unknown user
// 99 is handled like the opponent: whoever is not me counts as the side ahead, so my gauge is
// emptied.
TEST_F(PuxmGameFieldSkillsTest, TheGuideEmptiesTheGaugeOfTheSideBehind) {
    struct Case {
        std::int64_t ahead;
        const char* emptied;
    };
    Play();
    for (const Case c : {Case{kMe, "ENEMY"}, Case{kOpponent, "PLAYER"}, Case{99, "PLAYER"}}) {
        SCOPED_TRACE(c.ahead);
        hud.calls.clear();
        playInfo->User[0].attackPoint.SetValue(50);
        playInfo->User[1].attackPoint.SetValue(60);
        proto::newLinesGuideSigS guide;
        guide.set_nowsuperiorityuserno(c.ahead);
        server.Push(guide);
        const bool meAhead = c.ahead == kMe;
        EXPECT_EQ(playInfo->User[0].attackPoint.Value(), meAhead ? 50 : 0);
        EXPECT_EQ(playInfo->User[1].attackPoint.Value(), meAhead ? 0 : 60);
        EXPECT_TRUE(Called(std::string("AttackGaugeReset ") + c.emptied));
        EXPECT_TRUE(Called(std::string("SetCharacterState ") + (meAhead ? "PLAYER" : "ENEMY") + " 2 effect"));
    }
}

TEST_F(PuxmGameFieldSkillsTest, TheHurryUpPlaysItsSoundAndShowsItsBanner) {
    Play();
    server.Push(proto::MultiGameRegenMapAlertS());
    EXPECT_EQ(EffectKeys(sounds), std::vector<std::string>{"SOUND_GAME_PUXM.Play_HurryUp"});
    EXPECT_TRUE(Called("ShowHurryUp"));
}

// A shot flies only when the target is the other side and the signal is not motion only, but the
// acknowledgement goes out in all six cases. The server double keeps what was sent, so each case
// checks that the list has grown by exactly one.
TEST_F(PuxmGameFieldSkillsTest, EverySkillOfEitherPlayerIsAcknowledgedOnceWithItsFirstRow) {
    struct Case {
        const char* name;
        std::int64_t user;
        int target;
        bool onlyMotion;
        bool shot;
    };
    Play();
    for (const Case c : {Case{"mine on my board", kMe, 1, true, false}, Case{"mine, motion only", kMe, 2, true, false},
                         Case{"mine at the opponent", kMe, 2, false, true},
                         Case{"theirs, motion only", kOpponent, 2, true, false},
                         Case{"theirs on their board", kOpponent, 1, false, false},
                         Case{"theirs at me", kOpponent, 2, false, true}}) {
        SCOPED_TRACE(c.name);
        const std::size_t before = SentOf<proto::MultiGameSkillUsedSigC>(server).size();
        hud.calls.clear();
        server.Push(Skill(c.user, c.target, c.onlyMotion));
        EXPECT_EQ(field->ShotsInFlight(), c.shot ? 1 : 0);
        const auto acks = SentOf<proto::MultiGameSkillUsedSigC>(server);
        ASSERT_EQ(acks.size(), before + 1);
        EXPECT_EQ(static_cast<int>(acks.back().rewardtype()), 3010);
        // Gives a shot time to land, so that the shake can be checked and the next case starts
        // with none in flight.
        Seconds(1.0);
        const char* hit = c.user == kMe ? "ShakeBoard ENEMY" : "ShakeBoard PLAYER";
        EXPECT_EQ(Called(hit), c.shot);
    }
}

// The gauge is set, not reduced by an amount: 80 becomes the 12.5 named in the signal. The
// opponent's signal carries the same 12.5 but must change neither my count nor my gauge.
TEST_F(PuxmGameFieldSkillsTest, MyActivationCountsAndSetsTheGaugeTheServerNames) {
    Play();
    playInfo->User[0].characterInfo[0].sp.SetValue(80.0f);
    server.Push(Skill(kMe, 1, false));
    EXPECT_EQ(playInfo->mainSkillActiveCount, 1);
    EXPECT_FLOAT_EQ(playInfo->User[0].characterInfo[0].sp.Value(), 12.5f);
    // The opponent's activation counts nothing of mine.
    server.Push(Skill(kOpponent, 2, false));
    EXPECT_EQ(playInfo->mainSkillActiveCount, 1);
    EXPECT_FLOAT_EQ(playInfo->User[0].characterInfo[0].sp.Value(), 12.5f);
    // The opponent's skill sound leaves with its shot (3010).
    EXPECT_EQ(EffectKeys(sounds), std::vector<std::string>{"SOUND_GAME_PUX.Got_Skill_KrelmotJr"});
}

// Three signals that must stop before any effect: one without rows, one from user 99 and one for
// slot 3. None may be acknowledged, counted or turned into a shot.
TEST_F(PuxmGameFieldSkillsTest, SkillSignalsWithoutRowsOrPlayersOrSlotsAreDropped) {
    Play();
    proto::SkillActiveSigS noRows = Skill(kMe, 1, false);
    noRows.clear_skillbasedata();
    proto::SkillActiveSigS stranger = Skill(99, 1, false);
    proto::SkillActiveSigS badSlot = Skill(kMe, 1, false);
    badSlot.set_characterslot(3);
    for (const auto& sig : {noRows, stranger, badSlot}) server.Push(sig);
    EXPECT_TRUE(SentOf<proto::MultiGameSkillUsedSigC>(server).empty());
    EXPECT_EQ(playInfo->mainSkillActiveCount, 0);
    EXPECT_EQ(field->ShotsInFlight(), 0);
}

// Slot 1 gets a character and slot 2 stays empty. The opponent's signal brings neither a reply nor
// a HUD call, the empty slot brings only the reply, and the filled slot brings both. Replies add
// up over the test, hence 1 and then 2.
TEST_F(PuxmGameFieldSkillsTest, AssistantSkillsAreMineOnlyAndAnEmptySlotIsStillAcknowledged) {
    Play();
    playInfo->User[0].characterInfo[1].characterCode.SetValue(static_cast<proto::CharacterCode>(10027));
    auto sub = [](std::int64_t user, int slot) {
        proto::SkillSubSigS sig;
        sig.set_userno(user);
        sig.set_characterslot(slot);
        sig.add_skillbasedata()->set_rewardtype(30016);
        return sig;
    };
    server.Push(sub(kOpponent, 1));
    EXPECT_TRUE(SentOf<proto::MultiGameSkillUsedSigC>(server).empty());
    EXPECT_TRUE(hud.calls.empty());

    server.Push(sub(kMe, 2));  // an empty slot
    EXPECT_EQ(SentOf<proto::MultiGameSkillUsedSigC>(server).size(), 1u);
    EXPECT_TRUE(hud.calls.empty());

    server.Push(sub(kMe, 1));
    EXPECT_EQ(SentOf<proto::MultiGameSkillUsedSigC>(server).size(), 2u);
    EXPECT_TRUE(Called("ShowSubStillCut 10027"));
}

// Both lists name cell (2, 1), first as a wood box and then as a random help block. Only the last
// one written remains, so finding the help block shows that the added list is drawn first. The
// entry at column 8 lies outside and is skipped.
TEST_F(PuxmGameFieldSkillsTest, TheOpponentsReportedChangesAreDrawnAddedFirstThenChanged) {
    mini->OnGameReady(playInfo->PuxMapData);
    Play();
    proto::MultiGameSkillSigS1_3_5 report;
    proto::BlockInfo* added = report.add_addblocklist();
    added->set_posx(2);
    added->set_posy(1);
    added->set_blocktype(proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    proto::BlockInfo* changed = report.add_afterblocklist();
    *changed = *added;
    changed->set_blocktype(proto::BLOCK_TYPE_HELP_RANDOM);
    proto::BlockInfo* outside = report.add_afterblocklist();
    outside->set_posx(kWidth);
    outside->set_posy(1);
    outside->set_blocktype(proto::BLOCK_TYPE_VIRUS);
    server.Push(report);
    ASSERT_NE(mini->BlockAt(2, 1), nullptr);
    EXPECT_EQ(mini->BlockAt(2, 1)->blockInfo.blocktype(), proto::BLOCK_TYPE_HELP_RANDOM);
    EXPECT_EQ(mini->BlockAt(kWidth, 1), nullptr);
}

// A reply carrying an error leaves the gauge at 0; the same key without one fills it to its
// maximum of 100. The skill key fills to 40, the maximum set above.
TEST_F(PuxmGameFieldSkillsTest, TheDebugKeysFillMyGauges) {
    Play();
    playInfo->User[0].maxAttackPoint.SetValue(100);
    playInfo->User[0].characterInfo[0].maxSp.SetValue(40.0f);
    proto::MultiGameDebugSigS sig;
    sig.set_sigkey("AttackFull");
    sig.set_error(proto::USER_CANCELED);
    server.Push(sig);
    EXPECT_EQ(playInfo->User[0].attackPoint.Value(), 0);
    sig.set_error(proto::NONE);
    server.Push(sig);
    EXPECT_EQ(playInfo->User[0].attackPoint.Value(), 100);
    sig.set_sigkey("SkillFull");
    server.Push(sig);
    EXPECT_FLOAT_EQ(playInfo->User[0].characterInfo[0].sp.Value(), 40.0f);
}

}  // namespace
}  // namespace tavor::test
