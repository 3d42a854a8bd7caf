// The enemy-condition marker: the line it keeps and clamps, the warning that
// starts once at line 2 and ends above it, the mini-map's pinch, the move to
// the line beside the own board and the hide after a move above line 7.
#include "versus/game/hud/PuxmGameEnemyCondition.h"

#include <gtest/gtest.h>

#include "PuxmHudFixture.h"
#include "engine/animation/AnimatorController.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"

namespace tavor::test {
namespace {

// Builds the marker with a board rectangle to stand beside, a mini-map to pinch and a short tween
// for its moves. Tests feed it lines through SetCondition and read back its line, warning,
// pictures and position.
class EnemyConditionTest : public PuxmHudFixture {
protected:
    void SetUp() override {
        PuxmHudFixture::SetUp();
        board = Object("Board")->GetComponent<engine::RectTransform>();
        // The centre at 640 and the height of 1120 put the board's lower edge at 640 - 560 = 80,
        // from which the marker's height is worked out.
        board->anchoredPosition = {500.0f, 640.0f};
        board->sizeDelta = {560.0f, 1120.0f};
        auto* miniObj = engine::Engine::Instance().CreateObject("MiniMap");
        miniObj->SetActive(false);
        miniMap = miniObj->AddComponent<PuxmGameBoardMiniMap>();
        miniMap->animPinch = Object("Pinch", &miniObj->transform(), false)->AddComponent<engine::Animator>();

        auto* obj = Object("Marker");
        marker = obj->AddComponent<PuxmGameEnemyCondition>();
        PuxmGameEnemyCondition::Services services{.hud = hud};
        services.boardRect = board;
        services.miniMap = miniMap;
        // Answers at once with a sprite named after code and mood, such as "4_Sad", so the name
        // shows which picture was requested.
        services.thumbnail = [](proto::CharacterCode code, bool sad, std::function<void(engine::Sprite)> done) {
            done(engine::Sprite::Create(std::to_string(code) + (sad ? "_Sad" : "_Thumbnail")));
        };
        marker->SetServices(services);
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddState(0, {"Idle"});
        controller->AddState(0, {PuxmGameEnemyCondition::kWarningStart});
        marker->animEnemyWarning = obj->AddComponent<engine::Animator>();
        marker->animEnemyWarning->SetController(controller);
        marker->tweenPos = obj->AddComponent<TweenAnchoredPosition>();
        marker->tweenPos->duration = kMove;
        // Off at first, so nothing moves the marker before a test sets a line.
        marker->tweenPos->SetEnabled(false);
        marker->goThumbnail = Object("Thumbnail", &obj->transform());
        marker->characterThumbnail = Object("Picture", &marker->goThumbnail->transform())->AddComponent<engine::Image>();
        marker->goSadThumbnail = Object("Sad", &obj->transform(), false);
        marker->characterSadThumbnail = Object("SadPicture", &obj->transform())->AddComponent<engine::Image>();
        // The opponent's code has to be in place before Init, which fetches both pictures for it.
        playInfo->User[1].characterInfo[0].characterCode.SetValue(static_cast<proto::CharacterCode>(4));
        Frames(1);
        marker->Init(*field);
    }

    bool Shown() const { return marker->gameObject().activeSelf(); }
    // Reads the pinch object's own flag, so the answer is right even though the mini-map above it
    // is inactive.
    bool Pinch() const { return miniMap->animPinch->gameObject().activeSelf(); }
    float MarkerY() const { return marker->RectTransform()->anchoredPosition.y; }

    static constexpr double kMove = 0.2;
    engine::RectTransform* board = nullptr;
    PuxmGameBoardMiniMap* miniMap = nullptr;
    PuxmGameEnemyCondition* marker = nullptr;
};

TEST_F(EnemyConditionTest, InitShowsTheOpponentsThumbnails) {
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(marker->IsWarning());
    EXPECT_EQ(marker->characterThumbnail->sprite.name(), "4_Thumbnail");
    EXPECT_EQ(marker->characterSadThumbnail->sprite.name(), "4_Sad");
}

TEST_F(EnemyConditionTest, WarningStartsOnceAtLineTwoAndEndsAboveIt) {
    struct Step {
        std::int32_t input;
        std::int32_t kept;
        bool warning;
        int soonWinSounds;
    };
    // The steps run on one marker, so each depends on the one before. The -1 after 1 leaves the
    // line at 1 and the warning on. The sound count is a running total: a repeated 2 adds nothing,
    // but going up to 3 and down to 0 starts a second warning.
    const Step steps[] = {{5, 5, false, 0}, {3, 3, false, 0}, {2, 2, true, 1}, {2, 2, true, 1},
                          {1, 1, true, 1},  {-1, 1, true, 1}, {3, 3, false, 1}, {0, 0, true, 2}};
    for (const Step& s : steps) {
        marker->SetCondition(s.input);
        EXPECT_EQ(marker->LineY(), s.kept) << "after " << s.input;
        EXPECT_EQ(marker->IsWarning(), s.warning) << "after " << s.input;
        EXPECT_EQ(Pinch(), s.warning) << "after " << s.input;
        EXPECT_EQ(marker->goSadThumbnail->activeSelf(), s.warning) << "after " << s.input;
        EXPECT_EQ(marker->goThumbnail->activeSelf(), !s.warning) << "after " << s.input;
        EXPECT_EQ(SoundCount(SOUND_GAME_PUXM::Win_Soon), s.soonWinSounds) << "after " << s.input;
    }
    EXPECT_EQ(marker->animEnemyWarning->currentStateName(), PuxmGameEnemyCondition::kWarningStart);
}

TEST_F(EnemyConditionTest, MovesBesideTheBoardLine) {
    marker->SetCondition(3);
    // Waits 0.1 seconds longer than the tween takes. The marker should then stand at 80 + 210 + 35
    // - 30 = 295.
    Seconds(kMove + 0.1);
    // The board's lower edge, three cells up, the cell's middle, less 30.
    EXPECT_FLOAT_EQ(MarkerY(), 640.0f - 560.0f + 70.0f * 3 + 35.0f - 30.0f);
    EXPECT_TRUE(Shown());
}

TEST_F(EnemyConditionTest, LineAboveEightMovesAsEightAndHidesWhenTheMoveEnds) {
    // Starts a warning first, so that the jump to 12 also has to end it and release the pinch.
    marker->SetCondition(2);
    marker->SetCondition(12);
    // The line is kept as 12 although the marker's place is worked out with 8, as the last check
    // shows.
    EXPECT_EQ(marker->LineY(), 12);
    EXPECT_FALSE(marker->IsWarning());
    EXPECT_FALSE(Pinch());
    // The marker stays visible while it moves and is hidden only when the 0.2 second move is over.
    EXPECT_TRUE(Shown());
    Seconds(kMove + 0.1);
    EXPECT_FALSE(Shown());
    // The position can still be read from the hidden marker, and it shows that the move was
    // completed before the hide.
    EXPECT_FLOAT_EQ(MarkerY(), marker->LinePosition(8).y);
}

}  // namespace
}  // namespace tavor::test
