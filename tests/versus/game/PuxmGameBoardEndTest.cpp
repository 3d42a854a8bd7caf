// The versus board at the end and around a lost connection, in its field
// over the fake game server: the end banners, the lobby after a match the
// server no longer holds, the continue request and the rebuild from the
// server's copy, the device status, and the opponent's drop-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "app/Error.h"
#include "app/root/GlobalIndicator.h"
#include "board/game/PlayFieldFixture.h"
#include "roles/Sounds.h"
#include "engine/tasks/Observable.h"
#include "rules/map/MapInfoParser.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/game/field/PuxmPanelPlay.h"
#include "versus/game/hud/PuxmGameHud.h"

namespace tavor::testing {
namespace {

// Slot 0 of the play info is always me and slot 1 the opponent. The two numbers also key the
// player cards in the server's reply.
constexpr std::int64_t kMe = 11;
constexpr std::int64_t kOpponent = 22;

// Texts as "file:label", the common error text with its code.
class LabelTexts final : public ITextLookup {
public:
    std::string GetText(int file, std::string_view label) override {
        // The placeholder lets a test see which code was filled in: code 12 becomes "error 12".
        // Other labels keep their file number, as in "35:Out_Enemy".
        if (label == "ErrorCode_Common") return "error {0}";
        return std::to_string(file) + ":" + std::string(label);
    }
};

// Walls in row 5 over columns 2 and 3 stop a pill sent up those columns in
// row 4 (map lines run from the top row down).
test::StageMapBuilder StartBoard() {
    test::StageMapBuilder b(6, 8);
    // Eight lines of six cells: the first is row 7 and the last row 0. The viruses are therefore
    // at (0, 7), (5, 7) and (0, 0), and the last two of these cells are empty on the server's
    // board.
    b.Rows({"R....B", "......", "..##..", "......", "......", "......", "......", "Y....."});
    b.Rule().pillMoveLineTime = 0.5f;
    return b;
}

// The server's copy of my board: the same walls, walls in column 0 at rows
// 3 and 6, a landed pill in the top row.
MapInfo ServerBoard() {
    test::StageMapBuilder b(6, 8);
    // The walls over columns 2 and 3 stay in row 5, so a pill can be sent up the same way before
    // and after the rebuild. Column 0 gains walls in rows 3 and 6, which the start board lacks, so
    // they identify this map.
    b.Rows({"..G...", "#.....", "..##..", "......", "#.....", "......", "......", "....R."});
    b.Pill(0, 7, proto::ROTATION_TYPE_0, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    b.Rule().pillMoveLineTime = 0.5f;
    return b.Build();
}

MapInfo OpponentBoard() {
    // The size of 5 by 9 differs from the 6 by 8 of the other maps, so the mini-map's size tells
    // whose map it holds.
    test::StageMapBuilder b(5, 9);
    b.Virus(1, 1, proto::COLOR_TYPE_BLUE);
    return b.Build();
}

std::string Bytes(const MapInfo& map) {
    const std::vector<std::uint8_t> bytes = MapInfoParser::WriteMapToBytes(map);
    // Built from the iterator range, so zero bytes inside the map do not cut the string short.
    return std::string(bytes.begin(), bytes.end());
}

proto::MatchingInfo Card(std::int64_t user, const std::string& nickname, proto::CharacterCode main) {
    proto::MatchingInfo card;
    card.set_userno(user);
    card.set_nickname(nickname);
    proto::CharacterData* character = card.add_characterdata();
    character->set_charactercode(main);
    character->set_rank(1);
    return card;
}

// A reply that can be used as it stands. The tests for odd replies start from it and change just
// the fields they are about.
proto::MultiGameContinueRes1_2 GoodReply() {
    proto::MultiGameContinueRes1_2 reply;
    (*reply.mutable_matchingusermap())[kMe] = Card(kMe, "Me", proto::CHARACTER_CODE_DR_03);
    (*reply.mutable_matchingusermap())[kOpponent] = Card(kOpponent, "Rival", proto::CHARACTER_CODE_DR_02);
    reply.set_mymapdata(Bytes(ServerBoard()));
    reply.set_opponentmapdata(Bytes(OpponentBoard()));
    return reply;
}

// Runs a real versus board, field and launcher against a fake server, with the HUD and the loading
// indicator recorded. The lobby and continue flags live here and the field gets pointers to them,
// so tests set them before a state change and read afterwards whether they were cleared. Going to
// the lobby just counts.
class PuxmGameBoardEndTest : public PlayFieldTest {
protected:
    void SetUp() override {
        // The base comes first because it provides the play info, board and launcher that are
        // wired up below.
        PlayFieldTest::SetUp();
        Error::SetTextLookup(&texts);
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        playInfo->User[0].userNo.SetValue(kMe);
        playInfo->User[1].userNo.SetValue(kOpponent);
        // The field stays inactive: its own start is not under test here.
        engine::GameObject* fieldObject = engine().CreateObject("Field");
        fieldObject->SetActive(false);
        field = fieldObject->AddComponent<PuxmGameField>();
        field->SetPlayInfo(playInfo.get());
        field->gameBoard = engine::Ref<PuxGameBoard>(board);
        mini = engine().CreateObject("EnemyGameBoard")->AddComponent<PuxmGameBoardMiniMap>();
        mini->disconnectEnemy = engine().CreateObject("DisconnectEnemy");
        // The drop-out marker, the dimmed layer and the play panel all start inactive, so a test
        // that finds one active knows the code under test switched it on.
        mini->disconnectEnemy.Get()->SetActive(false);
        field->enemyGameBoard = mini;
        dimmed = engine().CreateObject("GameEndDimmed");
        dimmed->SetActive(false);
        field->objGameEndDimmed = dimmed;
        panel = engine().CreateObject("PanelPlay")->AddComponent<PuxmPanelPlay>();
        panel->gameLauncher = engine::Ref<PuxGameLauncher>(launcher);
        panel->gameObject().SetActive(false);
        field->panelPlay = engine::Ref<PuxPanelPlay>(panel);

        PuxmGameFieldDoors d{.sounds = NoSounds(), .popups = NoPopups(), .tutorials = NoTutorials()};
        d.server = &server;
        d.indicator = &indicator;
        d.myUserNo = [] { return kMe; };
        d.hud = &hud;
        d.goToLobbyScene = &goToLobbyScene;
        d.continueMultiGame = &continueMultiGame;
        // The door clears the request flag as well as counting, so the flag and the count together
        // show that the lobby was really opened.
        d.goToLobby = [this] {
            goToLobbyScene = false;
            ++lobbies;
        };
        // Passes changes of the fixture's device property on to the callback and returns the
        // subscription, so a test reports a status by setting the property.
        d.watchDeviceStatus = [this](std::function<void(VersusDeviceStatus)> onStatus) {
            return device.Subscribe([onStatus = std::move(onStatus)](const VersusDeviceStatus& s) { onStatus(s); });
        };
        field->SetDoors(std::move(d));
        // As the scene is built: the board hears the state before the field.
        Versus()->gameField = engine::Ref<PuxmGameField>(field);
        Versus()->SetDoors({.sounds = NoSounds()});
        field->AddContinueListeners();
        Versus()->ListenDeviceStatus();
    }
    void TearDown() override {
        // The lookup is a static pointer to a member of this fixture, so it has to be cleared
        // before the fixture is destroyed.
        Error::SetTextLookup(nullptr);
        PlayFieldTest::TearDown();
    }
    PuxGameBoard* MakeBoard(engine::GameObject& on) override { return on.AddComponent<PuxmGameBoard>(); }
    // The cast holds because MakeBoard creates a PuxmGameBoard. Tests that destroy the board set
    // the pointer to null and must not call this afterwards.
    PuxmGameBoard* Versus() const { return static_cast<PuxmGameBoard*>(board); }
    GameState State() const { return playInfo->gameState.Value(); }
    // Counts 50 frames to the second, rounded to the nearest frame: 2.9 s gives 145.
    void Seconds(double s) { Frames(static_cast<int>(s * 50.0 + 0.5)); }

    // A match in play (its start sequence done) with a pill on its way up
    // and the next one waiting in the launcher.
    void PlayWithAMovingPill() {
        // The asserts in here return from this helper alone, not from the calling test, so a
        // failed setup is reported while the test body still runs on.
        Ready(StartBoard().Build());
        field->InitGameStart();
        // The status -1 is one of those that lead to a continue request after a reconnect; tests
        // that need another status overwrite it after this call.
        playInfo->multiMatchingStatus = -1;
        launcher->OnGameReady(*field);
        PuxGameBaseObj* pill = WaitForSpawn();
        ASSERT_NE(pill, nullptr);
        movingId = pill->Block()->ID;
        // Launching takes two steps: the board first accepts the launcher's view, then the block
        // enters the rules. Skipping the second would leave a view whose block is not in play.
        ASSERT_EQ(board->EventLaunch(*pill, pill->Block()->position), pill);
        ASSERT_TRUE(board->gameLogic.AddGameBlock(pill->Block(), Point(2500, 0), false));
        // Few enough frames that the pill is still moving, which is what makes it one of the
        // falling pills a continue removes.
        Frames(3);
        ASSERT_NE(FindView(movingId), nullptr);
        spawn = WaitForSpawn();
        ASSERT_NE(spawn, nullptr);
        // The ids must differ, or a later check that the moving pill is gone would contradict the
        // one that the launcher's pill stays.
        ASSERT_NE(spawn->Block()->ID, movingId);
    }
    // Searches the views on the board, passing over empty references and views without a block.
    // InRules asks the same of the rules' own list; a removed pill has to be gone from both.
    PuxGameBaseObj* FindView(std::int32_t id) {
        for (const auto& ref : board->ListUseBlock()) {
            PuxGameBaseObj* view = ref.Get();
            if (view && view->Block() && view->Block()->ID == id) return view;
        }
        return nullptr;
    }
    bool InRules(std::int32_t id) {
        const auto& blocks = board->gameLogic.ListUseBlock();
        return std::any_of(blocks.begin(), blocks.end(), [id](const BlockPtr& b) { return b && b->ID == id; });
    }
    // Message types sent from index `from` on.
    std::vector<std::string> SentSince(std::size_t from) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < server.Sent().size(); ++i) {
            const std::string& type = server.Sent()[i].type;
            // Drops the package prefix: "a.b.Name" becomes "Name". A name without a dot stays
            // whole, because rfind then gives npos and adding 1 wraps to 0.
            out.push_back(type.substr(type.rfind('.') + 1));
        }
        return out;
    }
    bool HudCalled(const std::string& call) const {
        return std::find(hud.calls.begin(), hud.calls.end(), call) != hud.calls.end();
    }
    std::size_t HudCount(const std::string& call) const {
        return static_cast<std::size_t>(std::count(hud.calls.begin(), hud.calls.end(), call));
    }
    void Reconnect() {
        // The flag has to be set first, since the listeners react during the state change and read
        // it there.
        continueMultiGame = true;
        playInfo->SetGameState(GameState::None);
    }
    // Sends the serialized bytes under the message's full name, the same way the test with a
    // broken body does, so both take the same path on arrival.
    void PushReply(const proto::MultiGameContinueRes1_2& reply) {
        const std::string body = reply.SerializeAsString();
        server.PushRaw(proto::MultiGameContinueRes1_2::descriptor()->full_name(),
                       std::vector<std::uint8_t>(body.begin(), body.end()));
    }

    LabelTexts texts;
    // Keeps the calls as text with their arguments, which lets tests compare whole sequences.
    RecordingPuxmGameHud hud;
    RecordingIndicator indicator;
    engine::ReactiveProperty<VersusDeviceStatus> device{VersusDeviceStatus::None};
    PuxmGameField* field = nullptr;
    PuxmGameBoardMiniMap* mini = nullptr;
    PuxmPanelPlay* panel = nullptr;
    engine::GameObject* dimmed = nullptr;
    bool goToLobbyScene = false;
    bool continueMultiGame = false;
    int lobbies = 0;
    std::int32_t movingId = 0;
    PuxGameBaseObj* spawn = nullptr;
};

// The expected texts follow from LabelTexts: the common error with code 12, and label Out_Enemy of
// text file 35.
const std::string kDisconnected = "error 12";
const std::string kOutEnemy = "35:Out_Enemy";

// ---- End banners ----------------------------------------------------------------------------

struct EndCase {
    // One end state with the exact HUD calls it should cause, whether the screen is dimmed and
    // whether the play time keeps running.
    const char* name;
    GameState state;
    std::vector<std::string> calls;
    bool dimmed;
    bool playTimeRuns;
};

// Makes gtest print the case by its name instead of dumping the bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PuxmGameBoardEndBannerTest : public PuxmGameBoardEndTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PuxmGameBoardEndBannerTest, EachEndStateShowsItsBannerAndOnlyTheLostOnesStopThePlayTime) {
    const EndCase& c = GetParam();
    Ready(StartBoard().Build());
    // The play time has to run beforehand, or the cases that expect it stopped would prove
    // nothing.
    ASSERT_TRUE(board->IsPlayTimeRunning());
    playInfo->SetGameState(c.state);
    // Compares the whole list, so an additional banner fails the case as well as a missing one.
    EXPECT_EQ(hud.calls, c.calls);
    EXPECT_EQ(dimmed->activeSelf(), c.dimmed);
    EXPECT_EQ(board->IsPlayTimeRunning(), c.playTimeRuns);
    EXPECT_EQ(lobbies, 0);
}

// Finish is the one state that dims the screen. The opponent leaving and the lost connection stop
// the play time, while Finish and TimesUp leave it running.
INSTANTIATE_TEST_SUITE_P(
    States, PuxmGameBoardEndBannerTest,
    ::testing::Values(EndCase{"Finish", GameState::Finish, {"HideRegenArrows", "ShowFinish"}, true, true},
                      EndCase{"TimesUp", GameState::TimesUp, {"ShowTimesUp"}, false, true},
                      EndCase{"OutEnemy", GameState::OutEnemy, {"ShowOutGame " + kOutEnemy}, false, false},
                      EndCase{"NetworkErrorLose", GameState::NetworkError_Lose, {"ShowOutGame " + kDisconnected},
                              false, false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// ---- The game gone from the server ------------------------------------------------------------

TEST_F(PuxmGameBoardEndTest, AReconnectThatFindsTheGameGoneShowsDisconnectedAndOpensTheLobbyThreeSecondsLater) {
    Ready(StartBoard().Build());
    field->InitGameStart();
    // Taken after the start sequence, so that messages sent by the start do not count as sent by
    // the reconnect.
    const std::size_t before = server.Sent().size();
    // Set before the state change, because the listeners look at the flag while the change to None
    // is being reported.
    goToLobbyScene = true;
    playInfo->SetGameState(GameState::None);
    EXPECT_EQ(hud.calls, std::vector<std::string>{"ShowOutGame " + kDisconnected});
    EXPECT_FALSE(board->IsPlayTimeRunning());
    // The two waits bracket the three seconds: nothing at 2.9 s, the lobby at 3.1 s. Five more
    // seconds then show that it does not open a second time.
    Seconds(2.9);
    EXPECT_EQ(lobbies, 0);
    Seconds(0.2);
    EXPECT_EQ(lobbies, 1);
    EXPECT_FALSE(goToLobbyScene);
    Seconds(5.0);
    EXPECT_EQ(lobbies, 1);
    // A match that is gone must cause neither a continue request nor a status report.
    EXPECT_EQ(SentSince(before), std::vector<std::string>{});
}

TEST_F(PuxmGameBoardEndTest, TheLobbyTaskOutlivesTheBoard) {
    Ready(StartBoard().Build());
    goToLobbyScene = true;
    playInfo->SetGameState(GameState::None);
    // Both objects go while the three seconds are running, and the frame that follows lets the
    // engine carry out the removal. The counter belongs to the fixture, so the door can still be
    // called.
    engine::Engine::Instance().Destroy(&board->gameObject());
    engine::Engine::Instance().Destroy(&field->gameObject());
    Frame();
    // The pointer would dangle now that the board is destroyed, so it is cleared before more
    // frames and the teardown.
    board = nullptr;
    Seconds(3.1);
    EXPECT_EQ(lobbies, 1);
}

TEST_F(PuxmGameBoardEndTest, AMatchLostBeforeItsStartIsStartedAndGoesToTheLobbyOnce) {
    Ready(StartBoard().Build());
    // InitGameStart is deliberately not called here, so the match is lost while it is still
    // loading.
    playInfo->SetGameState(GameState::Loading);
    goToLobbyScene = true;
    playInfo->SetGameState(GameState::None);
    // The field starts the match without the server's start signal.
    EXPECT_TRUE(field->IsGameStart());
    EXPECT_EQ(State(), GameState::CountDown);
    // Waits out the countdown and the lobby's three seconds, so the single banner and single lobby
    // call also cover the state changes the countdown makes.
    Seconds(PuxmGameField::kBareCountDownSeconds + 3.0);
    EXPECT_EQ(lobbies, 1);
    EXPECT_EQ(HudCount("ShowOutGame " + kDisconnected), 1u);
}

TEST_F(PuxmGameBoardEndTest, ReachingPlayWithTheGameGoneEndsTheMatchToTheLobby) {
    Ready(StartBoard().Build());
    field->InitGameStart();
    playInfo->SetGameState(GameState::Pause);
    // Shown beforehand, so that finding it hidden later proves that ending the match closes it.
    indicator.Show(INDICATOR_TYPE::MINI, false);
    goToLobbyScene = true;
    // The flag alone does nothing during the pause; the move to Play triggers the check, and the
    // state falls back to None within this same call.
    playInfo->SetGameState(GameState::Play);
    EXPECT_EQ(State(), GameState::None);
    EXPECT_FALSE(indicator.IsShow());
    EXPECT_FALSE(board->IsPlayTimeRunning());
    EXPECT_EQ(HudCount("ShowOutGame " + kDisconnected), 1u);
    Seconds(3.1);
    EXPECT_EQ(lobbies, 1);
}

// ---- Continue -------------------------------------------------------------------------------

struct StatusCase {
    const char* name;
    // The values -1 and 2 lead to a continue request; 0 and 1 make the board report the status to
    // the server instead.
    std::int32_t status;
    bool asksToContinue;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class PuxmGameBoardReconnectTest : public PuxmGameBoardEndTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(PuxmGameBoardReconnectTest, TheMatchingStatusDecidesBetweenTheContinueRequestAndTheStatusReport) {
    const StatusCase& c = GetParam();
    PlayWithAMovingPill();
    playInfo->multiMatchingStatus = c.status;
    PuxGameUpdateResult& pending = board->gameLogic.UpdateResult();
    // Leaves one unprocessed result in the queue. A reconnect has to drop it in both branches, or
    // it would be applied to the board later.
    pending.Add(pending.Make<PuxUpdateAddCell>());
    const std::size_t before = server.Sent().size();
    Reconnect();
    EXPECT_TRUE(board->gameLogic.UpdateResult().resultList.empty());
    if (c.asksToContinue) {
        // Fatal on purpose: the next check reads the last message sent, which has to exist and be
        // of this type.
        ASSERT_EQ(SentSince(before), std::vector<std::string>{"MultiGameContinueReq1_2"});
        // The request carries no fields, so it serializes to zero bytes.
        EXPECT_TRUE(server.Sent().back().As<proto::MultiGameContinueReq1_2>()->SerializeAsString().empty());
        // Asking to continue clears the falling pill at once, before any reply arrives. A mere
        // status report leaves it on the board.
        EXPECT_EQ(FindView(movingId), nullptr);
        EXPECT_FALSE(InRules(movingId));
    } else {
        ASSERT_EQ(SentSince(before), std::vector<std::string>{"MultiGameMatchingStatusSigC"});
        EXPECT_EQ(static_cast<int>(server.Sent().back().As<proto::MultiGameMatchingStatusSigC>()->matchingstatus()),
                  c.status);
        EXPECT_NE(FindView(movingId), nullptr);
    }
    // The launcher's pill stays either way.
    EXPECT_EQ(board->SpawnBlockObj(), spawn);
    EXPECT_NE(spawn->Block(), nullptr);
    // Sending the request does not clear the flag; that happens when a reply has been handled.
    EXPECT_TRUE(continueMultiGame);
}

INSTANTIATE_TEST_SUITE_P(Statuses, PuxmGameBoardReconnectTest,
                         ::testing::Values(StatusCase{"Started", -1, true}, StatusCase{"ReadyAcknowledged", 2, true},
                                           StatusCase{"Matched", 0, false}, StatusCase{"ReadySent", 1, false}),
                         [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(PuxmGameBoardEndTest, RemovingTheFallingPillsKeepsTheLandedPillAndTheLaunchersPill) {
    Ready(StartBoard().Build());
    launcher->OnGameReady(*field);
    // A pill sent up columns 2 and 3 comes to rest below the walls.
    PuxGameBaseObj* first = WaitForSpawn();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(board->EventLaunch(*first, first->Block()->position), first);
    ASSERT_TRUE(board->gameLogic.AddGameBlock(first->Block(), Point(2500, 0), false));
    // Polls for at most 400 frames and stops as soon as both halves are in row 4, so the test does
    // not depend on the exact travel time.
    for (int i = 0; i < 400 && !(At(2, 4) && At(3, 4)); ++i) Frame();
    ASSERT_TRUE(At(2, 4) && At(3, 4)) << "the pill did not come to rest below the walls";
    const std::int32_t landedId = At(2, 4)->ID;
    // A resting block has the move type STOP, which is what sets this pill apart from the one
    // still on its way.
    ASSERT_EQ(At(2, 4)->blockState.MoveType(), PuxGameBlockState::MOVE_TYPE::STOP);
    // The next one is on its way, the one after waits in the launcher.
    PuxGameBaseObj* second = WaitForSpawn();
    ASSERT_NE(second, nullptr);
    // Copied before the clearing, because the view is expected to be out of use afterwards and may
    // no longer lead to its block.
    const std::int32_t movingIdNow = second->Block()->ID;
    ASSERT_EQ(board->EventLaunch(*second, second->Block()->position), second);
    ASSERT_TRUE(board->gameLogic.AddGameBlock(second->Block(), Point(2500, 0), false));
    Frames(3);
    PuxGameBaseObj* waiting = WaitForSpawn();
    ASSERT_NE(waiting, nullptr);

    // Three pills exist at this point: one landed, one moving and one in the launcher. Just the
    // moving one may go, from the views and from the rules alike.
    Versus()->ClearDropCellPill();
    EXPECT_NE(FindView(landedId), nullptr);
    EXPECT_TRUE(InRules(landedId));
    EXPECT_EQ(FindView(movingIdNow), nullptr);
    EXPECT_FALSE(InRules(movingIdNow));
    // The view object itself remains but is out of use and inactive, so the pointer can still be
    // read here.
    EXPECT_FALSE(second->IsUsing());
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(board->SpawnBlockObj(), waiting);
    EXPECT_NE(waiting->Block(), nullptr);
}

TEST_F(PuxmGameBoardEndTest, AGoodReplyRebuildsBothBoardsAndPlayResumesWithBlocksFallingAgain) {
    PlayWithAMovingPill();
    Reconnect();
    // Counted from after the reconnect, so the continue request itself is not among the messages
    // checked.
    const std::size_t before = server.Sent().size();
    PushReply(GoodReply());

    // The reply is handled during the push, but play does not resume at once: the state waits here
    // and turns to Play on the next frame.
    EXPECT_EQ(State(), GameState::WaitMultiContinuePlay);
    const std::vector<std::string> sent = SentSince(before);
    // Counts this one message instead of comparing the list, so other messages sent alongside it
    // are allowed.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "MultiGameContinueSkillSigC"), 1);
    EXPECT_EQ(playInfo->multiMatchingStatus, -1);
    EXPECT_FALSE(continueMultiGame);
    // Both players from the cards, the top area and the skill button anew.
    EXPECT_EQ(playInfo->User[0].nickname.Value(), "Me");
    EXPECT_EQ(playInfo->User[1].nickname.Value(), "Rival");
    EXPECT_TRUE(HudCalled("InitCharacterModel"));
    EXPECT_TRUE(HudCalled("SetSkillButton " + std::to_string(static_cast<int>(proto::CHARACTER_CODE_DR_03))));
    // The lowest wall of the first column is in row 3; the match had started.
    EXPECT_TRUE(HudCalled("RegenArrowRefresh 3"));
    // Pairs with the continue before the start sequence, where RegenInfoInit is expected; a match
    // already started must not set it up again.
    EXPECT_FALSE(HudCalled("RegenInfoInit"));
    // My board is the server's, the mini-map the opponent's.
    EXPECT_EQ(mini->GetMapWidth(), 5);
    EXPECT_EQ(mini->GetMapHeight(), 9);
    ASSERT_TRUE(At(0, 3) && At(0, 6));
    EXPECT_EQ(At(0, 3)->Type(), proto::BLOCK_TYPE_GIMMICK_WALL);
    // The start board had a virus in this cell; now it belongs to the landed pill of the server's
    // copy.
    EXPECT_FALSE(At(0, 7) == nullptr);
    EXPECT_FALSE(InRules(movingId));
    EXPECT_EQ(At(0, 0), nullptr) << "the old board's virus is gone";
    EXPECT_EQ(At(5, 7), nullptr) << "the old board's virus is gone";

    Frame();
    EXPECT_EQ(State(), GameState::Play);
    // Dropping has to be on again, otherwise the pill launched below would stay where it entered.
    EXPECT_TRUE(board->gameLogic.EnableBlockDrop);
    const BlockPtr top = At(0, 7);
    ASSERT_TRUE(top && top->IsPill());
    PuxGameBaseObj* topView = FindView(top->ID);
    ASSERT_NE(topView, nullptr);
    // Checked after a frame with dropping enabled: the pill from the server's copy counts as
    // landed and does not start to fall.
    EXPECT_EQ(top->blockState.MoveType(), PuxGameBlockState::MOVE_TYPE::STOP);

    // The launcher's pill is sent up columns 2 and 3 and comes to rest
    // below the walls.
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    ASSERT_EQ(board->EventLaunch(*pill, pill->Block()->position), pill);
    ASSERT_TRUE(board->gameLogic.AddGameBlock(pill->Block(), Point(2500, 0), false));
    for (int i = 0; i < 400 && !(At(2, 4) && At(3, 4)); ++i) Frame();
    EXPECT_TRUE(At(2, 4) && At(3, 4)) << "the pill did not come to rest below the walls";
}

TEST_F(PuxmGameBoardEndTest, AContinueBeforeTheStartSequenceStartsTheMatchInsideIt) {
    Ready(StartBoard().Build());
    // Status 2 asks to continue although InitGameStart has not run, which leaves the reply to
    // start the match.
    playInfo->multiMatchingStatus = 2;
    Reconnect();
    ASSERT_FALSE(field->IsGameStart());
    PushReply(GoodReply());
    EXPECT_TRUE(field->IsGameStart());
    EXPECT_TRUE(panel->gameObject().activeSelf());
    // Without this permission the launcher would get no pill, which the wait for a spawn at the
    // end confirms in practice.
    EXPECT_TRUE(board->allowedSpawnOfPill);
    EXPECT_TRUE(HudCalled("RegenInfoInit"));
    EXPECT_TRUE(HudCalled("SetEnemyCondition " + std::to_string(Versus()->LastLines().line)));
    Frame();
    EXPECT_EQ(State(), GameState::Play);
    EXPECT_NE(WaitForSpawn(), nullptr);
}

struct BadReplyCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*spoil)(proto::MultiGameContinueRes1_2&);
};

void PrintTo(const BadReplyCase& c, std::ostream* os) { *os << c.name; }

class PuxmGameBoardBadReplyTest : public PuxmGameBoardEndTest, public ::testing::WithParamInterface<BadReplyCase> {};

TEST_P(PuxmGameBoardBadReplyTest, AnUnusableReplyChangesNothingAndTheMatchGoesToTheLobby) {
    PlayWithAMovingPill();
    Reconnect();
    // Taken after the reconnect, which already removed the moving pill; a copy from before it
    // would differ for that reason alone.
    const std::string boardBefore = Versus()->CellText();
    const std::string nicknameBefore = playInfo->User[1].nickname.Value();
    const std::size_t before = server.Sent().size();
    proto::MultiGameContinueRes1_2 reply = GoodReply();
    GetParam().spoil(reply);
    PushReply(reply);
    EXPECT_EQ(State(), GameState::None);
    EXPECT_EQ(Versus()->CellText(), boardBefore);
    // The opponent's card in the reply is intact, so an unchanged nickname shows that my map is
    // checked before any of the reply is applied.
    EXPECT_EQ(playInfo->User[1].nickname.Value(), nicknameBefore);
    EXPECT_EQ(SentSince(before), std::vector<std::string>{});
    // Cleared on failure too, so the next change to None is not taken for another continue.
    EXPECT_FALSE(continueMultiGame);
    EXPECT_EQ(hud.calls, std::vector<std::string>{"ShowOutGame " + kDisconnected});
    Seconds(3.1);
    EXPECT_EQ(lobbies, 1);
}

// Three ways for my map to be unusable: two bytes that are no map, a real map cut to its first ten
// bytes, and no map at all.
INSTANTIATE_TEST_SUITE_P(
    Replies, PuxmGameBoardBadReplyTest,
    ::testing::Values(
        BadReplyCase{"MyMapUnreadable", [](proto::MultiGameContinueRes1_2& r) { r.set_mymapdata("\x01\x02"); }},
        BadReplyCase{"MyMapCutShort", [](proto::MultiGameContinueRes1_2& r) { r.mutable_mymapdata()->resize(10); }},
        BadReplyCase{"MyMapMissing", [](proto::MultiGameContinueRes1_2& r) { r.clear_mymapdata(); }}),
    [](const ::testing::TestParamInfo<BadReplyCase>& info) { return std::string(info.param.name); });

struct GoingOnReplyCase {
    const char* name;
    std::int32_t error;
    bool opponentReadable;
};

void PrintTo(const GoingOnReplyCase& c, std::ostream* os) { *os << c.name; }

class PuxmGameBoardGoingOnReplyTest : public PuxmGameBoardEndTest,
                                      public ::testing::WithParamInterface<GoingOnReplyCase> {};

// The reply's error is not read, and the opponent's map only feeds the
// mini-map: with my map readable the match goes on.
TEST_P(PuxmGameBoardGoingOnReplyTest, AReadableOwnMapContinuesTheMatch) {
    const GoingOnReplyCase& c = GetParam();
    PlayWithAMovingPill();
    // Gives the mini-map the 6 wide start map first. When the opponent's map cannot be read, that
    // width has to remain; otherwise it becomes 5.
    mini->OnGameReady(std::make_shared<MapInfo>(StartBoard().Build()));
    Reconnect();
    const std::size_t before = server.Sent().size();
    proto::MultiGameContinueRes1_2 reply = GoodReply();
    reply.set_error(static_cast<proto::ErrorCode>(c.error));
    // Cuts the opponent's map to ten bytes while my own stays whole, the mirror image of the case
    // that ends the match.
    if (!c.opponentReadable) reply.mutable_opponentmapdata()->resize(10);
    PushReply(reply);
    EXPECT_EQ(State(), GameState::WaitMultiContinuePlay);
    const std::vector<std::string> sent = SentSince(before);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "MultiGameContinueSkillSigC"), 1);
    EXPECT_FALSE(continueMultiGame);
    EXPECT_EQ(playInfo->User[1].nickname.Value(), "Rival");
    ASSERT_TRUE(At(0, 3));
    EXPECT_EQ(At(0, 3)->Type(), proto::BLOCK_TYPE_GIMMICK_WALL) << "my board is the server's";
    // The opponent's board is 5 wide, the start map 6.
    EXPECT_EQ(mini->GetMapWidth(), c.opponentReadable ? 5 : 6);
    EXPECT_FALSE(HudCalled("ShowOutGame " + kDisconnected));
    Frame();
    EXPECT_EQ(State(), GameState::Play);
    // Runs past the three seconds after which a lost match would open the lobby.
    Seconds(3.1);
    EXPECT_EQ(lobbies, 0);
}

// The last case joins both oddities, and its error is 12, the code in the disconnected text. The
// match still goes on.
INSTANTIATE_TEST_SUITE_P(Replies, PuxmGameBoardGoingOnReplyTest,
                         ::testing::Values(GoingOnReplyCase{"ErrorOne", 1, true},
                                           GoingOnReplyCase{"OpponentMapUnreadable", 0, false},
                                           GoingOnReplyCase{"ErrorAndOpponentMapUnreadable", 12, false}),
                         [](const ::testing::TestParamInfo<GoingOnReplyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PuxmGameBoardEndTest, AReplyThatIsNoMessageChangesNothingAndTheMatchGoesToTheLobby) {
    PlayWithAMovingPill();
    Reconnect();
    const std::string boardBefore = Versus()->CellText();
    // Each 0xff byte announces that another follows, so the first field tag never ends and parsing
    // fails. Here the message itself is broken, unlike the replies that parse but carry a bad map.
    server.PushRaw(proto::MultiGameContinueRes1_2::descriptor()->full_name(), {0xff, 0xff, 0xff});
    EXPECT_EQ(State(), GameState::None);
    EXPECT_EQ(Versus()->CellText(), boardBefore);
    Seconds(3.1);
    EXPECT_EQ(lobbies, 1);
}

// ---- Device status and the opponent -----------------------------------------------------------

struct DeviceCase {
    const char* name;
    GameState from;
    // Whether the start sequence ran before the status changes; a pause before the start must not
    // turn into play.
    bool started;
    VersusDeviceStatus status;
    GameState to;
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class PuxmGameBoardDeviceTest : public PuxmGameBoardEndTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(PuxmGameBoardDeviceTest, TheDeviceStatusMovesOnlyBetweenPlayAndPause) {
    const DeviceCase& c = GetParam();
    Ready(StartBoard().Build());
    if (c.started) field->InitGameStart();
    // Sets the opposite status first, so the later call is a real change of value. It comes before
    // the starting state is set and so cannot disturb it.
    device.SetValue(c.status == VersusDeviceStatus::Available ? VersusDeviceStatus::Unavailable
                                                              : VersusDeviceStatus::Available);
    playInfo->SetGameState(c.from);
    hud.calls.clear();
    device.SetValue(c.status);
    EXPECT_EQ(State(), c.to);
}

// Two cases change the state: losing the device in Play pauses, and its return in a started Pause
// resumes. The rest hold states that a device report must leave alone, including a running
// continue and the finished matches.
INSTANTIATE_TEST_SUITE_P(
    Statuses, PuxmGameBoardDeviceTest,
    ::testing::Values(
        DeviceCase{"DownInPlayPauses", GameState::Play, true, VersusDeviceStatus::Unavailable, GameState::Pause},
        DeviceCase{"UpInPausePlays", GameState::Pause, true, VersusDeviceStatus::Available, GameState::Play},
        DeviceCase{"UpBeforeTheStartKeepsThePause", GameState::Pause, false, VersusDeviceStatus::Available,
                   GameState::Pause},
        DeviceCase{"DownDuringAContinueWaits", GameState::WaitMultiContinuePlay, true,
                   VersusDeviceStatus::Unavailable, GameState::WaitMultiContinuePlay},
        DeviceCase{"DownAfterTheFinishKeepsIt", GameState::Finish, true, VersusDeviceStatus::Unavailable,
                   GameState::Finish},
        DeviceCase{"UpAfterTheOpponentLeftKeepsIt", GameState::OutEnemy, true, VersusDeviceStatus::Available,
                   GameState::OutEnemy},
        DeviceCase{"UpAfterALostConnectionKeepsIt", GameState::NetworkError_Lose, true,
                   VersusDeviceStatus::Available, GameState::NetworkError_Lose}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

TEST_F(PuxmGameBoardEndTest, TheOpponentsDropOutShowsOnTheMiniMapAndMineDoesNot) {
    // My own number goes first, while the marker is still hidden. In the other order the marker
    // would already show, and a wrong reaction to mine would go unnoticed.
    proto::MultiGameUserDisconnectSigS mine;
    mine.set_userno(kMe);
    server.Push(mine);
    EXPECT_FALSE(mini->disconnectEnemy.Get()->activeSelf());
    proto::MultiGameUserDisconnectSigS theirs;
    theirs.set_userno(kOpponent);
    server.Push(theirs);
    EXPECT_TRUE(mini->disconnectEnemy.Get()->activeSelf());
}

}  // namespace
}  // namespace tavor::testing
