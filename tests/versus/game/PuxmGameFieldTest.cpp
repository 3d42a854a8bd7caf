// The versus field's handshake and end over the fake game server: the ready
// signal, the start signal and its count-down, the ping, the start
// watchdog, the end states (a give-up held until play), the opponent's
// cells held before play, and the back key.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GlobalIndicator.h"
#include "board/game/PuxBoardServices.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"
#include "roles/Popups.h"
#include "versus/VersusSounds.h"
#include "versus/game/VersusFieldTestUtil.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor::test {
namespace {

// Takes the versus field through its life over a fake server: ready, start signal, count-down,
// play and end, with the back key tested apart. SetUp prepares only the play info, and each test
// calls Start() itself, so that it can first choose the mini-map, the socket state or an end
// already received. Start() wires the doors to counters and recorders in the fixture and runs one
// frame; StartPlay() then pushes the start signal and waits out the count-down. Signals that
// arrive before play are held by the field and handled when play begins, which several tests check
// from both sides.
proto::MatchingEndInfo EndEntry(std::int64_t user, proto::ResultType result) {
    proto::MatchingEndInfo e;
    e.set_userno(user);
    e.set_resulttype(result);
    return e;
}

// Adds my entry first, then the opponent's. The opponent wins when mine is LOSE and loses for
// every other value of mine.
proto::MultiGameEndSigS EndSig(proto::GameEndType type, proto::ResultType mine) {
    proto::MultiGameEndSigS end;
    end.set_gameendtype(type);
    *end.add_endresult() = EndEntry(kMe, mine);
    *end.add_endresult() =
        EndEntry(kOpponent, mine == proto::MULTI_RESULT_LOSE ? proto::MULTI_RESULT_WIN : proto::MULTI_RESULT_LOSE);
    return end;
}

// Unlike a fixture that creates its object in SetUp, this one leaves the field null until Start().
// A test that needs the field must call that first.
class PuxmGameFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        playInfo->User[0].userNo.SetValue(kMe);
        playInfo->User[1].userNo.SetValue(kOpponent);
        StageMapBuilder builder(4, 2);
        builder.Rows({"R.B.", "...Y"}).Id("3-1-0");
        playInfo->PuxMapData = std::make_shared<MapInfo>(builder.Build());
        playInfo->SetGameState(GameState::Matching);
    }
    // The end-state subscription reads playInfo, so it is dropped before playInfo goes. The
    // watchdog test also calls this by hand straight after SetUp, so it has to work when nothing
    // has been started.
    void TearDown() override {
        endStates.Dispose();
        field = nullptr;
        playInfo.reset();
        engine::Engine::ResetForTests();
    }

    void Start() {
        auto* object = engine::Engine::Instance().CreateObject("PuxmGameField");
        field = object->AddComponent<PuxmGameField>();
        // The mini-map is handed over before the first frame, so withMiniMap has to be set before
        // Start().
        if (withMiniMap) {
            mini = engine::Engine::Instance().CreateObject("EnemyGameBoard")->AddComponent<PuxmGameBoardMiniMap>();
            field->enemyGameBoard = mini;
        }
        field->SetPlayInfo(playInfo.get());
        field->SetEventRoundOne([] { return false; });
        PuxmGameFieldDoors d{.sounds = sounds, .popups = popups, .tutorials = tutorials};
        d.server = &server;
        d.link = &link;
        d.indicator = &indicator;
        // The doors read the fixture's members when they are called, not when they are set, so a
        // test can change socketUp or bubbleShown afterwards.
        d.socketConnected = [this] { return socketUp; };
        d.showRetryPopup = [this] { ++retryOffers; };
        d.myUserNo = [] { return kMe; };
        // False means there was no bubble to press, and the back key then goes on to the top
        // popup.
        d.pressSpeechBubble = [this] {
            if (!bubbleShown) return false;
            ++bubblePresses;
            return true;
        };
        d.removeStoredEndListener = [this] { ++storedEndRemoved; };
        // Notes only whether the opponent's entry was there instead of keeping the pointer, which
        // belongs to the caller.
        d.onMyResult = [this](const proto::MatchingEndInfo& mine, const proto::MatchingEndInfo* theirs, bool win) {
            results.push_back({mine.resulttype(), theirs != nullptr, win});
        };
        d.sizeBoard = [this](const MapInfo& map) { sizedFor.push_back(map.width); };
        field->SetDoors(std::move(d));
        // The end states the board is shown, in order.
        endStates = playInfo->gameState.SubscribeChanges([this](const GameState& state) {
            if (playInfo->IsGameEndState()) shownEnds.push_back(state);
        });
        Frames(1);
    }

    void Frames(int n) { engine::Engine::Instance().RunFrames(n, 0.02); }
    // A frame here is 0.02 s, so a second is 50 frames; the added 0.5 rounds to the nearest frame.
    void Seconds(double s) { Frames(static_cast<int>(s * 50.0 + 0.5)); }
    GameState State() const { return playInfo->gameState.Value(); }
    // The start signal and the count-down to play.
    void StartPlay() {
        // The extra 0.1 s puts the check safely past the moment when the count-down gives way to
        // play.
        server.Push(proto::GameStartSig());
        Seconds(PuxmGameField::kBareCountDownSeconds + 0.1);
    }

    struct Result {
        proto::ResultType mine;
        bool hadTheirs;
        bool win;
    };

    FakeGameServer server;
    FixedBoardLink link;
    RecordingIndicator indicator;
    RecordingSounds sounds;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    PuxmGameField* field = nullptr;
    // With the opponent's mini-board (no pictures: its model is what counts).
    bool withMiniMap = false;
    PuxmGameBoardMiniMap* mini = nullptr;
    bool socketUp = true;
    RecordingTutorials tutorials;
    bool& tutorial = tutorials.running;
    bool bubbleShown = false;
    RecordingPopups popups;
    int retryOffers = 0;
    int bubblePresses = 0;
    // The popups the back key closed (with FORCE).
    long Closes() const {
        return std::count_if(popups.opened.begin(), popups.opened.end(),
                             [](const RecordingPopups::Opened& p) { return p.result == POPUP_RESULT_ID::FORCE; });
    }
    int storedEndRemoved = 0;
    std::vector<Result> results;
    std::vector<GameState> shownEnds;
    engine::Subscription endStates;
    std::vector<int> sizedFor;
};

// Follows multiMatchingStatus through the handshake: 1 once the field has sent its ready, 2 when
// the server answers, -1 when the start signal arrives. The start signal also sends the first ping
// and ends the watch for a missing start.
TEST_F(PuxmGameFieldTest, TheStartSendsReadyAndTheServersSignalsRunTheHandshakeToPlay) {
    Start();
    const auto ready = SentOf<proto::MultiGameUserReadySigC>(server);
    ASSERT_EQ(ready.size(), 1u);
    // Compares the serialized message, so an additional field would fail the test as well. The
    // length of 2 is given explicitly to build exactly these bytes.
    EXPECT_EQ(ready[0].SerializeAsString(), std::string("\x08\x02", 2));
    EXPECT_EQ(playInfo->multiMatchingStatus, 1);
    EXPECT_EQ(State(), GameState::Loading);
    EXPECT_EQ(tutorials.conditions, std::vector<std::int32_t>{proto::TUTORIAL_EVENT_CONDITION_TYPE_MULTI_INGAME_ENTER});
    EXPECT_EQ(storedEndRemoved, 1);
    // The board is laid out for the match's map.
    EXPECT_EQ(sizedFor, std::vector<int>{4});
    EXPECT_TRUE(field->IsWatchingStart());

    server.Push(proto::MultiGameUserReadySigS());
    EXPECT_EQ(playInfo->multiMatchingStatus, 2);
    EXPECT_TRUE(sounds.played.empty());

    server.Push(proto::GameStartSig());
    EXPECT_EQ(State(), GameState::CountDown);
    EXPECT_EQ(playInfo->multiMatchingStatus, -1);
    EXPECT_EQ(field->PingsSent(), 1);
    EXPECT_FALSE(field->IsWatchingStart());
    // The versus music starts with the count-down, looping.
    EXPECT_EQ(MusicKeys(sounds), std::vector<std::string>{"SOUND_GAME_PUXM.Game_BGM"});
    // A second start changes nothing: no second ping tick, no second music.
    server.Push(proto::GameStartSig());
    EXPECT_EQ(field->PingsSent(), 1);
    EXPECT_EQ(sounds.played.size(), 1u);

    Seconds(PuxmGameField::kBareCountDownSeconds + 0.1);
    EXPECT_EQ(State(), GameState::Play);
    EXPECT_TRUE(field->IsGameStart());
}

// Pings fall at 0 and 2 s, then at 4 and 6 s within the next four seconds, which end at 7.1 s.
// Without the end signal the last six seconds would bring three more.
TEST_F(PuxmGameFieldTest, PingsEveryTwoSecondsOfFrameTimeUntilTheEndSignal) {
    Start();
    StartPlay();
    const int atPlay = field->PingsSent();
    // 3.1 s of count-down: one ping at the start, one at 2.0 s.
    EXPECT_EQ(atPlay, 2);
    Seconds(4.0);
    EXPECT_EQ(field->PingsSent(), atPlay + 2);
    server.Push(EndSig(proto::GAME_END_TYPE_NONE, proto::MULTI_RESULT_WIN));
    const int atEnd = field->PingsSent();
    Seconds(6.0);
    EXPECT_EQ(field->PingsSent(), atEnd);
    EXPECT_FALSE(field->IsPinging());
    // Checks the field's own counter against the messages that really reached the server.
    EXPECT_EQ(SentOf<proto::MultiGamePingSigC>(server).size(), static_cast<std::size_t>(atEnd));
}

// The field waits about 17 s for the start: the indicator is still up after 16.9 s and hidden
// after 17.1 s. Hiding happens either way, but the retry is offered only when the socket is down.
// The last 20 s show that it is not offered again.
TEST_F(PuxmGameFieldTest, WithoutAStartTheWatchdogHidesTheIndicatorAndOffersTheRetryOnceOnlyWithTheSocketDown) {
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "socket up" : "socket down");
        // Builds a fresh fixture for each pass. Members that SetUp does not touch keep their
        // values, which is why socketUp and retryOffers are set by hand.
        TearDown();
        SetUp();
        socketUp = up;
        retryOffers = 0;
        Start();
        indicator.Show(INDICATOR_TYPE::MINI, false);
        Seconds(16.9);
        EXPECT_TRUE(indicator.IsShow());
        Seconds(0.2);
        EXPECT_FALSE(indicator.IsShow());
        EXPECT_EQ(retryOffers, up ? 0 : 1);
        EXPECT_FALSE(field->IsWatchingStart());
        Seconds(20.0);
        EXPECT_EQ(retryOffers, up ? 0 : 1);
    }
}

// One end signal and the state it must lead to. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct EndCase {
    const char* name;
    proto::GameEndType type;
    proto::ResultType mine;
    GameState state;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of EndCase. Without
// it a failure would print the raw bytes of the case.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PuxmGameFieldEndTest : public PuxmGameFieldTest, public ::testing::WithParamInterface<EndCase> {};

// Besides the state, checks that my result is stored and reported exactly once, and that the board
// was shown a single end state.
TEST_P(PuxmGameFieldEndTest, TheEndSignalInPlayGivesItsEndState) {
    const EndCase& c = GetParam();
    Start();
    StartPlay();
    ASSERT_EQ(State(), GameState::Play);
    server.Push(EndSig(c.type, c.mine));
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(playInfo->gameEndType.Value(), c.type);
    EXPECT_EQ(playInfo->User[0].multiResultData.resulttype(), c.mine);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].hadTheirs);
    EXPECT_EQ(results[0].win, c.mine == proto::MULTI_RESULT_WIN);
    EXPECT_EQ(shownEnds, std::vector<GameState>{c.state});
}

// Only a give-up is split by my result: lost gives NetworkError_Lose, won gives OutEnemy. Time
// over gives TimesUp here with a win, and with a loss in the test of an end kept before the start.
INSTANTIATE_TEST_SUITE_P(
    Ends, PuxmGameFieldEndTest,
    ::testing::Values(EndCase{"TimeOverIsTimesUp", proto::GAME_END_TYPE_TIMEOVER, proto::MULTI_RESULT_WIN,
                              GameState::TimesUp},
                      EndCase{"GiveUpLostIsNetworkErrorLose", proto::GAME_END_TYPE_GIVEUP, proto::MULTI_RESULT_LOSE,
                              GameState::NetworkError_Lose},
                      EndCase{"GiveUpWonIsOutEnemy", proto::GAME_END_TYPE_GIVEUP, proto::MULTI_RESULT_WIN,
                              GameState::OutEnemy},
                      EndCase{"AnyOtherIsFinish", proto::GAME_END_TYPE_NONE, proto::MULTI_RESULT_LOSE,
                              GameState::Finish},
                      EndCase{"DrawIsFinish", proto::GAME_END_TYPE_DRAW, proto::MULTI_RESULT_DRAWN,
                              GameState::Finish}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The end must not cut the count-down short: the state stays CountDown and no end is shown until
// play begins. It is then applied with its give-up type intact, and only once.
TEST_F(PuxmGameFieldTest, AGiveUpDuringTheCountDownIsHeldUntilPlayBegins) {
    Start();
    server.Push(proto::GameStartSig());
    ASSERT_EQ(State(), GameState::CountDown);
    server.Push(EndSig(proto::GAME_END_TYPE_GIVEUP, proto::MULTI_RESULT_WIN));
    EXPECT_EQ(State(), GameState::CountDown);
    EXPECT_TRUE(shownEnds.empty());
    Seconds(PuxmGameField::kBareCountDownSeconds + 0.1);
    EXPECT_EQ(State(), GameState::OutEnemy);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_GIVEUP);
    EXPECT_EQ(shownEnds, std::vector<GameState>{GameState::OutEnemy});
}

// The stray entry comes last, so it would overwrite an earlier one if it were taken for a
// player's. Its LOSE equals the opponent's own result, so for the opponent only the user number
// can reveal such a mix-up.
TEST_F(PuxmGameFieldTest, AnEndEntryNamingNeitherPlayerIsSkipped) {
    Start();
    StartPlay();
    proto::MultiGameEndSigS end = EndSig(proto::GAME_END_TYPE_NONE, proto::MULTI_RESULT_WIN);
    *end.add_endresult() = EndEntry(999, proto::MULTI_RESULT_LOSE);
    server.Push(end);
    EXPECT_EQ(playInfo->User[0].multiResultData.resulttype(), proto::MULTI_RESULT_WIN);
    EXPECT_EQ(playInfo->User[1].multiResultData.resulttype(), proto::MULTI_RESULT_LOSE);
    EXPECT_EQ(playInfo->User[1].multiResultData.userno(), kOpponent);
    EXPECT_EQ(State(), GameState::Finish);
}

// No start signal is pushed: the kept end alone sets off the count-down. That leaves the traces of
// a real start missing, with no ping, the status still 1 and the watchdog still running. The 3.1 s
// waited here are far below the watchdog's limit.
TEST_F(PuxmGameFieldTest, AnEndKeptBeforeTheFieldStartsCountsDownWithoutPingAndIsHandledAfterIt) {
    playInfo->multiGameEnd = EndSig(proto::GAME_END_TYPE_TIMEOVER, proto::MULTI_RESULT_LOSE);
    Start();
    EXPECT_EQ(State(), GameState::CountDown);
    EXPECT_EQ(field->PingsSent(), 0);
    EXPECT_TRUE(field->IsWatchingStart());
    EXPECT_EQ(playInfo->multiMatchingStatus, 1);
    Seconds(PuxmGameField::kBareCountDownSeconds + 0.1);
    EXPECT_EQ(State(), GameState::TimesUp);
    EXPECT_EQ(shownEnds, std::vector<GameState>{GameState::TimesUp});
}

proto::BlockInfo Cell(int x, int y, proto::BlockType type, proto::ColorType color) {
    proto::BlockInfo b;
    b.set_posx(x);
    b.set_posy(y);
    b.set_blocktype(type);
    b.set_colortype1(color);
    b.set_hp(1);
    return b;
}

// Reports cells that were filled; the list is taken by value so that its cells can be moved into
// the message.
proto::MultiGameBroadCastSigS Broadcast(std::int64_t user, std::vector<proto::BlockInfo> cells) {
    proto::MultiGameBroadCastSigS msg;
    msg.set_userno(user);
    for (auto& c : cells) *msg.add_blocklist() = std::move(c);
    return msg;
}

// Carries the same cells as a broadcast but means the opposite: the pill halves have left these
// places.
proto::MultiGameBlockDropMsgS1_2 Drop(std::int64_t user, std::vector<proto::BlockInfo> cells) {
    proto::MultiGameBlockDropMsgS1_2 msg;
    msg.set_userno(user);
    for (auto& c : cells) *msg.add_blocklist() = std::move(c);
    return msg;
}

// A cell that does not exist reads as NONE, like an empty one. The test below therefore first
// makes sure that the mini-map has cells at all.
proto::BlockType MiniType(const PuxmGameBoardMiniMap& mini, int x, int y) {
    const MiniMapBlock* cell = mini.BlockAt(x, y);
    return cell ? cell->blockInfo.blocktype() : proto::BLOCK_TYPE_NONE;
}

// The two cells test the order in opposite directions: (1, 0) is filled and then left, (2, 0) left
// and then filled. Writing all fills before all drops would wrongly empty (2, 0), and the reverse
// would wrongly fill (1, 0). Only arrival order gives the result expected here.
TEST_F(PuxmGameFieldTest, OpponentCellsBeforePlayAreHeldAndWrittenInArrivalOrderWhenPlayBegins) {
    withMiniMap = true;
    Start();
    ASSERT_NE(mini->BlockAt(1, 0), nullptr);
    // A pill half lands in (1, 0), then leaves it; one leaves (2, 0), then
    // another lands there.
    server.Push(Broadcast(kOpponent, {Cell(1, 0, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED)}));
    server.Push(Drop(kOpponent, {Cell(1, 0, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED)}));
    server.Push(Drop(kOpponent, {Cell(2, 0, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED)}));
    server.Push(Broadcast(kOpponent, {Cell(2, 0, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_BLUE)}));
    // Mine and nobody's are not the opponent's.
    server.Push(Broadcast(kMe, {Cell(0, 0, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED)}));
    server.Push(Broadcast(999, {Cell(1, 1, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED)}));
    // Six pushes came in, but those of mine and of user 999 are not held, which leaves two fills
    // and two drops.
    EXPECT_EQ(field->HeldCells(), 2);
    EXPECT_EQ(field->HeldDrops(), 2);
    EXPECT_EQ(MiniType(*mini, 2, 0), proto::BLOCK_TYPE_NONE);

    StartPlay();
    ASSERT_EQ(State(), GameState::Play);
    EXPECT_EQ(MiniType(*mini, 1, 0), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(MiniType(*mini, 2, 0), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(MiniType(*mini, 0, 0), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(MiniType(*mini, 1, 1), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(field->HeldCells(), 0);
    EXPECT_EQ(field->HeldDrops(), 0);

    // In play a push is written at once; of a vacated and a filled report
    // of one cell in one push the filled stands.
    server.Push(Broadcast(kOpponent, {Cell(3, 1, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_YELLOW),
                                      Cell(3, 1, proto::BLOCK_TYPE_NONE, proto::COLOR_TYPE_NONE)}));
    // The vacated report stands last in the list, so writing the cells simply in list order would
    // have left (3, 1) empty.
    EXPECT_EQ(MiniType(*mini, 3, 1), proto::BLOCK_TYPE_PILL_ONE);
}

// The closes add up over the test, so an unchanged number means that the key closed nothing. With
// no popup open the key does nothing. During a tutorial a visible bubble uses up the press and the
// popup stays; once the bubble is gone, the next press closes it.
TEST_F(PuxmGameFieldTest, TheBackKeyClosesTheTopPopupAndDuringATutorialPressesTheBubbleFirst) {
    Start();
    field->EventPrevKey();
    EXPECT_EQ(Closes(), 0);
    popups.Push("PopupOther", TopPopupKind::Other);
    field->EventPrevKey();
    EXPECT_EQ(Closes(), 1);

    tutorial = true;
    bubbleShown = true;
    popups.Push("PopupTutorial", TopPopupKind::Tutorial);
    field->EventPrevKey();
    EXPECT_EQ(bubblePresses, 1);
    EXPECT_EQ(Closes(), 1);
    bubbleShown = false;
    field->EventPrevKey();
    EXPECT_EQ(Closes(), 2);
    // A message box closes whatever the link; other popups wait for it.
    link.connected = false;
    popups.Push("PopupMessageBox", TopPopupKind::MessageBox);
    field->EventPrevKey();
    EXPECT_EQ(Closes(), 3);
    // With the link still down this popup stays open, so the count remains at 3 after the message
    // box.
    popups.Push("PopupTutorial", TopPopupKind::Tutorial);
    field->EventPrevKey();
    EXPECT_EQ(Closes(), 3);
}

}  // namespace
}  // namespace tavor::test
