// The versus board's reports of its own board over the fake game server:
// the start board as one broadcast, a launched pill as it comes to rest,
// the snapshot on request, and the versus rule set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "board/field/PuxGameField.h"
#include "board/game/PlayFieldFixture.h"
#include "roles/Sounds.h"
#include "versus/game/VersusFieldTestUtil.h"
#include "versus/game/board/PuxmGameBoard.h"

namespace tavor::testing {
namespace {

// Three viruses (map lines run from the top row down) and walls in row 5
// over columns 2 and 3, so that a pill sent up those columns comes to rest
// below them.
test::StageMapBuilder VersusBoard() {
    test::StageMapBuilder b(6, 8);
    b.Rows({"R....B", "......", "..##..", "......", "......", "......", "......", "Y....."});
    b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    // The limits 20 and 90 differ on purpose from the 3 and 5000 that the rule test presets, so a
    // board that copied them from the stage would be noticed.
    b.Rule().pillMoveLimitCount = 20;
    b.Rule().gameTimeLimit = 90;
    b.Rule().pillMoveLineTime = 0.5f;
    return b;
}

using test::SentOf;

// Puts the versus board into the shared play-field fixture. A test calls Ready with a stage, which
// makes the board send its start messages, then drives the board and reads back what the fake
// server recorded.
class PuxmGameBoardTest : public PlayFieldTest {
protected:
    // The base set-up has to come first, because every line after it uses the playInfo, engine or
    // board it provides. The multi mode is set before the field receives playInfo.
    void SetUp() override {
        PlayFieldTest::SetUp();
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        field = engine().CreateObject("Field")->AddComponent<PuxGameField>();
        field->SetPlayInfo(playInfo.get());
        field->gameBoard = engine::Ref<PuxGameBoard>(board);
    }
    // Versus() casts board without a check, so it depends on the board being the type added here.
    PuxGameBoard* MakeBoard(engine::GameObject& on) override { return on.AddComponent<PuxmGameBoard>(); }
    PuxmGameBoard* Versus() const { return static_cast<PuxmGameBoard*>(board); }
    // Cuts each recorded type to the part after its last dot, so "a.b.LastLinesSigC" gives
    // "LastLinesSigC". A name without a dot stays whole, since npos + 1 wraps to 0.
    std::vector<std::string> SentTypes() const {
        std::vector<std::string> out;
        for (const auto& m : server.Sent()) out.push_back(m.type.substr(m.type.rfind('.') + 1));
        return out;
    }

    PuxGameField* field = nullptr;
};

TEST_F(PuxmGameBoardTest, TheStartBoardGoesOutAsOneBroadcastWithItsLaidPillsAndLastLines) {
    Ready(VersusBoard().Build());
    const std::vector<std::string> expected{"MultiGameBroadCastSigC", "MultiGameLayPillSig", "LastLinesSigC"};
    const std::vector<std::string> sent = SentTypes();
    // Stops the test here when fewer than three messages were sent, because begin() + 3 below
    // would then run past the end. Later messages are allowed and not compared.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 3), expected);
    const auto broadcast = SentOf<proto::MultiGameBroadCastSigC>(server).at(0);
    // Three viruses and two walls: every filled cell, with its own cell.
    EXPECT_EQ(broadcast.blocklist_size(), 5);
    // Viruses and walls are not laid pills, so the message still goes out, but with an empty list.
    EXPECT_TRUE(SentOf<proto::MultiGameLayPillSig>(server).at(0).blocklist().empty());
    const auto lines = SentOf<proto::LastLinesSigC>(server).at(0);
    EXPECT_EQ(lines.blockcount(), 0);
    EXPECT_EQ(lines.line(), Versus()->LastLines().line);
    // The comparison above would also hold if both sides were negative, so the sign is checked on
    // its own.
    EXPECT_GE(lines.line(), 0);
}

// The move limit and the game time are preset before Ready. Finding 3 and 5000 unchanged
// afterwards, instead of the stage's 20 and 90, shows that only the pill list was taken over.
TEST_F(PuxmGameBoardTest, TheVersusRuleTakesOnlyTheFixedPills) {
    playInfo->User[0].moveCountLimit.SetValue(3);
    playInfo->SetGameTime(5000);
    Ready(VersusBoard().Build());
    EXPECT_EQ(playInfo->fixedPills.size(), 1u);
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 3);
    EXPECT_EQ(playInfo->gameTime, 5000);
}

// Follows one pill from spawn through launch and travel to rest, then searches the server's record
// for the reports of its landing.
TEST_F(PuxmGameBoardTest, APillThatComesToRestIsReportedWithBothHalvesAndCountedInTheLastLines) {
    Ready(VersusBoard().Build());
    launcher->OnGameReady(*field);
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    // Read before the launch, so that the pill's landing can be picked out later among all the
    // broadcasts.
    const std::int32_t uid = pill->Block()->ToProto().uid();
    // A launch that goes through hands back the same pill, and the single GamePillMsg below is its
    // report to the server.
    ASSERT_EQ(board->EventLaunch(*pill, pill->Block()->position), pill);
    EXPECT_EQ(SentOf<proto::GamePillMsg>(server).size(), 1u);
    // Flat at columns 2 and 3 of the entry row; it travels up to the walls.
    ASSERT_TRUE(board->gameLogic.AddGameBlock(pill->Block(), Point(2500, 0), false));
    // Row 4 is the row just below the walls in row 5. The limit of 400 frames turns a pill that
    // never arrives into a failed assertion instead of an endless loop.
    for (int i = 0; i < 400 && !(At(2, 4) && At(3, 4)); ++i) Frame();
    ASSERT_TRUE(At(2, 4) && At(3, 4)) << "the pill did not come to rest below the walls";
    // Two more frames pass after the cells fill before the messages are read.
    Frames(2);

    const auto broadcasts = SentOf<proto::MultiGameBroadCastSigC>(server);
    // The size test must come first, since && then keeps the indexed reads off shorter lists. The
    // start broadcast has five entries and cannot match.
    const auto landed = std::find_if(broadcasts.begin(), broadcasts.end(), [&](const auto& b) {
        return b.blocklist_size() == 2 && b.blocklist(0).uid() == uid && b.blocklist(1).uid() == uid &&
               b.blocklist(0).posy() == 4;
    });
    // Guards the dereferences below, as find_if returns end() when no broadcast fits.
    ASSERT_NE(landed, broadcasts.end());
    // Each half with its own colour and cell.
    EXPECT_NE(landed->blocklist(0).posx(), landed->blocklist(1).posx());
    // Each half is compared with the grid cell it names itself, so the order of the two halves in
    // the message does not matter.
    for (const auto& half : landed->blocklist()) {
        EXPECT_EQ(half.colortype1(), board->gameLogic.MainCellData.At(half.posx(), half.posy()).color);
    }
    const auto laid = SentOf<proto::MultiGameLayPillSig>(server);
    // The start board already sent a lay-pill message with an empty list, hence the search for any
    // message with two blocks.
    EXPECT_TRUE(std::any_of(laid.begin(), laid.end(), [](const auto& l) { return l.blocklist_size() == 2; }));
    // The last message counts, because the first one, from the start board, reported 0.
    EXPECT_EQ(SentOf<proto::LastLinesSigC>(server).back().blockcount(), 2);
}

TEST_F(PuxmGameBoardTest, TheSnapshotListsEveryOccupiedCellColumnByColumn) {
    Ready(VersusBoard().Build());
    Versus()->SendSnapshot();
    const auto snapshots = SentOf<proto::MultiGameClientBlockMapMsgC>(server);
    // Guards the index below and also shows that getting the board ready sends no snapshot by
    // itself.
    ASSERT_EQ(snapshots.size(), 1u);
    std::vector<std::pair<int, int>> cells;
    // Pairs compare by column first and then by row, so sorted means column by column, upwards
    // within each. Here that is (0,0), (0,7), (2,5), (3,5), (5,7).
    for (const auto& b : snapshots[0].blockinfo()) cells.emplace_back(b.posx(), b.posy());
    EXPECT_EQ(cells.size(), 5u);
    EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end()));
}

TEST_F(PuxmGameBoardTest, TheCellTextReadsTheGridTopRowFirst) {
    Ready(VersusBoard().Build());
    const std::string text = Versus()->CellText();
    const std::string top = text.substr(0, text.find('\n'));
    // The top row (the first map line) holds the red virus in column 0.
    EXPECT_EQ(top.substr(0, top.find(' ')), "V" + std::to_string(static_cast<int>(proto::COLOR_TYPE_RED)));
    // Eight line breaks for eight rows mean that the last row ends with one too.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
}


// ---- New lines, the guide and my skill activation -------------------------------------------

class PuxmGameBoardLinesTest : public PuxmGameBoardTest {
protected:
    // The doors replace effects with recorders that write into the members below, so a test can
    // read positions, colours and flags after a signal.
    void SetUp() override {
        PuxmGameBoardTest::SetUp();
        PuxmGameBoard::Doors doors{.sounds = sounds};
        doors.showBlockDownEffect = [this](engine::Vector3 p, float, engine::Color c) {
            downEffects.push_back(p);
            downColors.push_back(c);
        };
        doors.showBlockDownGuideEffect = [this](engine::Vector3 p, float, bool isWin) {
            guides.push_back({p, isWin});
        };
        doors.showLineColorChange = [this](engine::Vector3 p, float) { colorChanges.push_back(p); };
        // Codes the number of lines into the red channel, so an attack of two lines is recognised
        // by a red of 0.2.
        doors.multiAttackLineColor = [](MultiAttackLine lines) {
            return engine::Color(static_cast<float>(lines) / 10.0f, 0.0f, 0.0f, 1.0f);
        };
        // The board gets the address of the flag, not its value, which lets a test see that the
        // board has cleared it.
        doors.isLineColorChange = &lineColorChange;
        // Slot 0 gets 0.5 and every other slot 0, so a delay taken for the wrong slot can be told
        // apart.
        doors.skillShotDelay = [](std::int32_t slot) { return slot == 0 ? 0.5f : 0.0f; };
        Versus()->SetDoors(doors);
    }
    // Fills a flat list of lines * width cells without positions, so two lines on this board are
    // 12 cells. The width has to match the board's six columns for the cells to form whole lines.
    static proto::GameNewLineSig Lines(int lines, proto::BlockType type, int width = 6) {
        proto::GameNewLineSig sig;
        for (int k = 0; k < lines * width; ++k) {
            proto::BlockInfo* cell = sig.add_newlines();
            cell->set_blocktype(type);
            cell->set_colortype1(proto::COLOR_TYPE_BLUE);
            cell->set_hp(1);
        }
        return sig;
    }
    std::vector<engine::Vector3> downEffects;
    std::vector<engine::Color> downColors;
    std::vector<std::pair<engine::Vector3, bool>> guides;
    std::vector<engine::Vector3> colorChanges;
    RecordingSounds sounds;
    bool lineColorChange = false;
};

TEST_F(PuxmGameBoardLinesTest, MyActivationSendsTheSlotWithItsMotionTime) {
    Ready(VersusBoard().Build());
    Versus()->ActiveSkill(0);
    const auto sent = SentOf<proto::SkillActiveSigC>(server);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].characterslot(), 0);
    EXPECT_FLOAT_EQ(sent[0].skillmotiontime(), 1.2f);
}

TEST_F(PuxmGameBoardLinesTest, AttackLinesShowOneEffectPerLineBelowTheTopPieceAndAutoRegenNone) {
    Ready(VersusBoard().Build());
    lineColorChange = true;
    // The second argument is false for an attack and true for automatic regeneration. With two
    // lines the effects sit 0.5 and 1.5 cells below the top, which is why their heights differ by
    // exactly one cell.
    Versus()->OnGameNewLineSig(Lines(2, proto::BLOCK_TYPE_VIRUS), false);
    ASSERT_EQ(downEffects.size(), 2u);
    EXPECT_FLOAT_EQ(downEffects[0].x, PuxmGameBoard::kLineEffectX);
    const float cell = PuxmGameBoard::BLOCK_SIZE.y;
    EXPECT_FLOAT_EQ(downEffects[0].y - downEffects[1].y, cell);
    const float top = Versus()->FindNewLineTop().y;
    EXPECT_FLOAT_EQ(downEffects[0].y, top - 0.5f * cell);
    EXPECT_FLOAT_EQ(downColors[0].r, 0.2f);
    // The line-colour change shows once, at the last line, and clears.
    ASSERT_EQ(colorChanges.size(), 1u);
    EXPECT_FLOAT_EQ(colorChanges[0].y, downEffects[1].y);
    EXPECT_FALSE(lineColorChange);
    // Comparing the whole list shows that the sound plays once for the signal, not once per line.
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{SoundKeyText(SOUND_GAME_PUXM::Add_BlockLine)});

    // Both recorders are emptied so that whatever they hold afterwards can only come from the
    // regeneration signal.
    downEffects.clear();
    sounds.played.clear();
    Versus()->OnGameNewLineSig(Lines(1, proto::BLOCK_TYPE_GIMMICK_WALL), true);
    EXPECT_TRUE(downEffects.empty());
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(PuxmGameBoardLinesTest, TheGuideSitsUnderTheWallRowsAtTheTop) {
    // Two full wall rows at the top push the viruses down to row 5. The guide must then sit two
    // cells below its highest place, and wallRows must be 2.
    test::StageMapBuilder b(6, 8);
    b.Rows({"######", "######", "R....B", "......", "......", "......", "......", "Y....."});
    b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    Ready(b.Build());
    Versus()->OnGameNewLineGuideSig(true);
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_FLOAT_EQ(guides[0].first.y, PuxmGameBoard::kGuideTopY - 2.0f * PuxmGameBoard::BLOCK_SIZE.y);
    EXPECT_TRUE(guides[0].second);
    EXPECT_EQ(Versus()->FindNewLineTop().wallRows, 2);
}

}  // namespace
}  // namespace tavor::testing
