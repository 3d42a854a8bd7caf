// After a continue the field answers only the continued play's end: a late
// copy of the earlier play's result is dropped until the board has put a
// new GameEndSig on the wire.
#include <gtest/gtest.h>

#include "board/game/BoardFixture.h"
#include "stage/field/PuxsGameField.h"

namespace tavor::test {
namespace {

// Puts a PuxsGameField over a real board and recording doors, then takes it through an end, a
// continue and a second end. Each result goes in through OnGameResult, and OnGameEndRes then
// returns whether it was answered; doors.results grows only when it was.
class PuxsGameFieldContinueTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        auto b = StageMapBuilder(3, 4).Rows({"...", "...", "R..", "..B"});
        b.Rule().playType = 2;
        b.Rule().pillMoveLimitCount = 12;
        Ready(b.Build());
        auto* object = engine::Engine::Instance().CreateObject("PuxsGameField");
        // The fixture leaves the object inactive, and the test drives the field by calling its
        // methods directly.
        object->SetActive(false);
        field = object->AddComponent<PuxsGameField>();
        field->SetPlayInfo(playInfo.get());
        field->gameBoard = engine::Ref<PuxGameBoard>(board);
        PuxsGameFieldServices s{.sounds = doors.sounds, .shops = doors.shops};
        s.doors = doors.Doors();
        field->SetServices(std::move(s));
    }

    PuxsGameField* field = nullptr;
    RecordingFieldDoors doors;
};

TEST_F(PuxsGameFieldContinueTest, OnlyTheContinuedPlaysEndIsAnswered) {
    board->SendGameEnd(proto::GAME_END_TYPE_PILLOVER);
    ASSERT_EQ(SentEnds().size(), 1u);
    field->OnGameResult(proto::GameResult());
    EXPECT_TRUE(field->OnGameEndRes());
    ASSERT_EQ(doors.results.size(), 1u);

    field->OnContinue();
    // The continue also stops the board's sending, so no end is open when the late copy arrives.
    EXPECT_FALSE(board->IsSendingGameEnd());
    field->OnGameResult(proto::GameResult());
    EXPECT_FALSE(field->OnGameEndRes()) << "a late copy answering the earlier end";
    EXPECT_EQ(doors.results.size(), 1u);

    playInfo->SetGameState(GameState::Play);
    board->SendGameEnd(proto::GAME_END_TYPE_PILLOVER);
    // The count covers both plays, so 2 means that the continued play sent an end of its own.
    ASSERT_EQ(SentEnds().size(), 2u);
    field->OnGameResult(proto::GameResult());
    EXPECT_TRUE(field->OnGameEndRes());
    EXPECT_EQ(doors.results.size(), 2u);
    EXPECT_FALSE(board->IsSendingGameEnd()) << "the answer stops the resends";
}

}  // namespace
}  // namespace tavor::test
