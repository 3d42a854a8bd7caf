// Two versus boards in one process, each with its own skill manager: the
// attacker's side shows its attacks on the mini-map while its own board
// stays as it was; the attacked side applies them to its rules engine when
// their shots land, and reports its changed cells to the game server over
// the real session (loopback TLS to the development game server).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/prefs/Configuration.h"
#include "realtime/queue/Communicator.h"
#include "session/BrisaNet.h"
#include "session/SessionUi.h"
#include "skills/manager/SkillFixture.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::testing {
namespace {

constexpr const char* kPassword = "two-boards-word";

// The own versus board takes the new lines on the real board, as the versus
// screen's board does; the rest is recorded.
class BoardWidgets final : public PuxVersusSkillWidgets {
public:
    void OwnBoardNewLines(const proto::GameNewLineSig& newLines) override {
        calls.push_back("OwnBoardNewLines");
        if (board) board->OnGameNewLineSig(newLines);
    }
    void SkillApplyMiniMap(std::int32_t rewardType, proto::CharacterCode) override {
        calls.push_back("SkillApplyMiniMap " + std::to_string(rewardType));
    }
    void SkillEndMiniMap(std::int32_t rewardType) override {
        calls.push_back("SkillEndMiniMap " + std::to_string(rewardType));
    }
    void MiniMapNewLines(const proto::GameNewLineSig& newLines) override {
        calls.push_back("MiniMapNewLines " + std::to_string(newLines.newlines_size()));
    }
    PuxGameBoard* board = nullptr;
    std::vector<std::string> calls;
};

class SkillVersusTwoBoardsTest : public SkillTest {
protected:
    void SetUp() override {
        SkillTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LogIn());
        // The attacked side's link is up while the session is logged in.
        connection.connected = net->IsSessionLoggedIn();

        // The attacked side: the fixture's board and manager, sending
        // through the session.
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        attackedWidgets.board = board;
        PuxSkillManagerServices attacked = Services(skillEffects);
        attacked.server = &net->User();
        attacked.versusWidgets = &attackedWidgets;
        manager->SetServices(std::move(attacked));

        // The attacker's side: a board of its own beside the first.
        attackerInfo = std::make_unique<GlobalPlayInfo>(attackerServer);
        attackerInfo->InitData();
        attackerInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        ASSERT_TRUE(attackerLayout.Build([](engine::GameObject& on) { return on.AddComponent<PuxGameBoard>(); }));
        attackerBoard = attackerLayout.board;
        attackerManager = engine().CreateObject("AttackerSkills")->AddComponent<PuxSkillManager>();
        PuxSkillManagerServices s{.sounds = NoSounds(), .connection = attackerConnection};
        s.playInfo = attackerInfo.get();
        s.master = &master;
        s.player = &player;
        s.random = [](std::int32_t min, std::int32_t) { return min; };
        s.server = &attackerServer;
        s.versusWidgets = &attackerWidgets;
        attackerManager->SetServices(std::move(s));
        PuxGameBoardServices b;
        b.playInfo = attackerInfo.get();
        b.server = &attackerServer;
        b.sound = &attackerSound;
        b.skill = &attackerManager->SkillValues();
        b.counters = &attackerManager->Counters();
        b.pillSkills = &attackerManager->PillSkills();
        b.skillTaps = &attackerManager->SkillTaps();
        b.effects = &attackerEffects;
        attackerBoard->SetServices(b);
        attackerBoard->SetSeedSource([] { return 11; });
        attackerBoard->OnStart();
    }
    void TearDown() override {
        gameServer.Stop();
        attackerInfo.reset();
        SkillTest::TearDown();
        Configuration::Reset();
    }

    void LogIn() {
        Configuration::Reset();
        ASSERT_TRUE(Configuration::LoadSettings(std::string(R"({"sessionPassword":")") + kPassword + "\"}").settings);
        ASSERT_EQ(Configuration::SetGameServerAddress("localhost:" + std::to_string(gameServer.Port())),
                  Configuration::AddressResult::Set);
        net = BrisaNet::Inst();
        BrisaNetServices services;
        services.ui = &ui;
        services.account = [] { return PlatformAccount{"baas-two-boards", "token-two", "", "market", "", "en", 0, 0}; };
        services.handleLoginResponse = [](const gameproto::GameLoginRes&) {};
        services.socketSettings.extraCaPem = gameServer.CaCertificatePem();
        net->SetServices(std::move(services));
        std::optional<bool> loggedIn;
        net->SessionLoginWithGameLogin("baas-two-boards", "token-two", [&](const auto& auth, const auto& login) {
            loggedIn = auth && login && auth->error() == gameproto::NONE;
        });
        ASSERT_TRUE(PumpUntil([&] { return loggedIn.has_value(); })) << "no login within the bound";
        ASSERT_TRUE(*loggedIn);
    }
    // Frames that stand still on the engine clock, waiting on the socket in
    // between, until done holds; false after 30 s.
    template <typename Done>
    bool PumpUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            engine().Frame(0.0);
            if (!done()) net->GetConnector().core().communicator().WaitForSocketEvents(std::chrono::milliseconds(20));
        }
        return true;
    }
    // The change messages the game server has received, in order.
    std::vector<proto::MultiGameSkillSigC1_3_5> Received() {
        std::vector<proto::MultiGameSkillSigC1_3_5> out;
        for (const auto& f : gameServer.Peer().Frames()) {
            if (!test::frames::Is<proto::MultiGameSkillSigC1_3_5>(f.packet)) continue;
            if (auto sig = test::frames::BodyOf<proto::MultiGameSkillSigC1_3_5>(f.packet)) out.push_back(*sig);
        }
        return out;
    }

    static MapInfo VersusMap() {
        return test::StageMapBuilder(4, 4)
            .Rows({"....",
                   "....",
                   "R..B",
                   "...."})
            .Build();
    }
    void ReadyBoth() {
        ReadyMap(VersusMap());
        attackerLayout.Size(4, 4);
        auto shared = std::make_shared<MapInfo>(VersusMap());
        attackerInfo->PuxMapData = shared;
        attackerInfo->SetGameState(GameState::Play);
        attackerBoard->OnGameReady(shared);
        attackerManager->InitSkillManager(*attackerBoard);
    }
    // The field's calls on both clients for one row of an activation signal.
    void Activate(const gameproto::SkillBaseData& row, const proto::GameNewLineSig* lines = nullptr) {
        attackerManager->AttackSkill(0, kAttacker, row, lines);
        manager->AttackedSkill(1, kAttacker, row, lines);
    }
    proto::BlockStatus TopOf(PuxGameBoard& b, int x, int y) {
        const BlockPtr block = b.gameLogic.MainCellData.At(x, y).block;
        return block ? block->blockData.TopStatus().status : proto::BLOCK_STATUS_NONE;
    }
    proto::BlockType TypeOf(PuxGameBoard& b, int x, int y) {
        const BlockPtr block = b.gameLogic.MainCellData.At(x, y).block;
        return block ? block->Type() : proto::BLOCK_TYPE_NONE;
    }

    static test::DevGameServerOptions ServerOptions() {
        test::DevGameServerOptions options;
        options.sessionPassword = kPassword;
        return options;
    }

    test::DevGameServer gameServer{ServerOptions()};
    RecordingSessionUi ui;
    BrisaNet* net = nullptr;
    BoardWidgets attackedWidgets;

    test::FakeGameServer attackerServer;
    RecordingConnection attackerConnection;
    std::unique_ptr<GlobalPlayInfo> attackerInfo;
    PuxPlayFieldLayout attackerLayout;
    PuxGameBoard* attackerBoard = nullptr;
    PuxSkillManager* attackerManager = nullptr;
    RecordingPuxSound attackerSound;
    RecordingBoardEffects attackerEffects;
    BoardWidgets attackerWidgets;
};

TEST_F(SkillVersusTwoBoardsTest, TheAttackedBoardChangesWhenTheShotsLandAndTellsTheServerWhatChanged) {
    ReadyBoth();
    // 3008 takes the first status-free virus, 3012 the second.
    Draws({0, 1});
    Activate(SkillRow(3004, 0.0f, 10.0f));
    Activate(SkillRow(3008, 1.0f));
    Activate(SkillRow(3012, 1.0f));
    Activate(SkillRow(3032, 2.0f));

    RunAndCollect(0.3);
    EXPECT_FALSE(board->IsLockRotation()) << "nothing changes while the shots fly";
    EXPECT_EQ(TopOf(*board, 0, 1), proto::BLOCK_STATUS_NONE);
    EXPECT_EQ(TopOf(*board, 3, 1), proto::BLOCK_STATUS_NONE);
    EXPECT_EQ(TypeOf(*board, 0, 3), proto::BLOCK_TYPE_NONE);

    RunAndCollect(0.1);
    EXPECT_TRUE(board->IsLockRotation());
    EXPECT_EQ(TopOf(*board, 0, 1), proto::BLOCK_STATUS_CLOUD);
    EXPECT_EQ(TopOf(*board, 3, 1), proto::BLOCK_STATUS_ICE);
    EXPECT_EQ(TypeOf(*board, 0, 3), proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    EXPECT_EQ(TypeOf(*board, 1, 3), proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    EXPECT_EQ(board->gameLogic.MainCellData.At(0, 3).block->blockData.hp, 2);
    EXPECT_EQ(TypeOf(*board, 2, 3), proto::BLOCK_TYPE_NONE);

    // The attacker's own board is untouched; its mini-map shows the lock.
    EXPECT_FALSE(attackerBoard->IsLockRotation());
    EXPECT_EQ(TopOf(*attackerBoard, 0, 1), proto::BLOCK_STATUS_NONE);
    EXPECT_EQ(TypeOf(*attackerBoard, 0, 3), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(attackerWidgets.calls, std::vector<std::string>{"SkillApplyMiniMap 3004"});
    EXPECT_TRUE(attackerServer.Sent().empty());

    // Three messages reach the game server: two changes and one creation.
    ASSERT_TRUE(PumpUntil([&] { return Received().size() >= 3; })) << "the server got " << Received().size();
    const auto got = Received();
    ASSERT_EQ(got.size(), 3u);
    for (const auto& sig : got) EXPECT_EQ(sig.charactercode(), kAttacker);
    EXPECT_TRUE(got[0].ischagne());
    EXPECT_FALSE(got[0].isadd());
    ASSERT_EQ(got[0].afterblocklist_size(), 1);
    EXPECT_EQ(got[0].afterblocklist(0).posx(), 0);
    ASSERT_EQ(got[0].afterblocklist(0).statusinfolist_size(), 1);
    EXPECT_EQ(got[0].afterblocklist(0).statusinfolist(0).status(), proto::BLOCK_STATUS_CLOUD);
    ASSERT_EQ(got[1].afterblocklist_size(), 1);
    EXPECT_EQ(got[1].afterblocklist(0).posx(), 3);
    ASSERT_EQ(got[1].beforeblocklist(0).statusinfolist_size(), 1);
    EXPECT_EQ(got[1].beforeblocklist(0).statusinfolist(0).status(), proto::BLOCK_STATUS_ICE);
    EXPECT_FALSE(got[2].ischagne());
    EXPECT_TRUE(got[2].isadd());
    ASSERT_EQ(got[2].addblocklist_size(), 2);
    EXPECT_EQ(got[2].addblocklist(0).blocktype(), proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    EXPECT_EQ(got[2].addblocklist(0).hp(), 2);
    EXPECT_EQ(got[2].addblocklist(0).posy(), 3);
    EXPECT_EQ(got[2].addblocklist(1).posx(), 1);
    EXPECT_EQ(got[2].beforeblocklist(0).blocktype(), proto::BLOCK_TYPE_NONE);

    // The lock's end signal on both clients.
    manager->EndSkillAttack(kAttacker, MULTI_PLAYER_TYPE::PLAYER, SkillRow(3004, 0.0f, 10.0f));
    attackerManager->EndSkillAttack(kAttacker, MULTI_PLAYER_TYPE::ENEMY, SkillRow(3004, 0.0f, 10.0f));
    EXPECT_FALSE(board->IsLockRotation());
    EXPECT_EQ(attackerWidgets.calls.back(), "SkillEndMiniMap 3004");
}

TEST_F(SkillVersusTwoBoardsTest, NewLinesPushTheAttackedBoardAndReachTheAttackersMiniMap) {
    ReadyBoth();
    proto::GameNewLineSig lines;
    for (int x = 0; x < 4; ++x) {
        proto::BlockInfo* wall = lines.add_newlines();
        wall->set_blocktype(proto::BLOCK_TYPE_GIMMICK_WALL);
        wall->set_uid(7000 + x);
    }
    const BlockPtr red = board->gameLogic.MainCellData.At(0, 1).block;
    Activate(SkillRow(3025, 1.0f), &lines);
    // The field calls the attacked side when its own shot has landed: the
    // lines are on the rules engine at once, coming in at the top row.
    EXPECT_EQ(TypeOf(*board, 0, 3), proto::BLOCK_TYPE_GIMMICK_WALL);
    EXPECT_EQ(TypeOf(*board, 3, 3), proto::BLOCK_TYPE_GIMMICK_WALL);
    EXPECT_EQ(board->gameLogic.MainCellData.At(0, 0).block, red) << "the board moved a row down";
    EXPECT_EQ(manager->MultiRegenLine(), 1);
    EXPECT_EQ(attackedWidgets.calls, std::vector<std::string>{"OwnBoardNewLines"});
    EXPECT_EQ(attackerWidgets.calls, std::vector<std::string>{"MiniMapNewLines 4"});
    EXPECT_EQ(TypeOf(*attackerBoard, 0, 1), proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(TypeOf(*attackerBoard, 0, 3), proto::BLOCK_TYPE_NONE);
}

}  // namespace
}  // namespace tavor::testing
