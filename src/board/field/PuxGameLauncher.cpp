/*
 * Runs the launcher's cool-time gauge and carries out launches the game logic has requested.
 * FixedUpdate feeds GaugeStep, which reaches the board and play info through the field stored by
 * OnGameReady and does nothing without them. The gauge value lives in the play info, and the image
 * merely shows it clamped to 0 to 1. A full gauge launches nothing here; only logic.OnLaunchPill
 * does.
 */
#include "board/field/PuxGameLauncher.h"

#include <algorithm>

#include "board/game/PuxGameBoard.h"
#include "board/field/PuxGameField.h"
#include "engine/Engine.h"

namespace tavor {

void PuxGameLauncher::OnGameReady(PuxGameField& field) {
    gameField = engine::Ref<PuxGameField>(&field);
    if (engine::Image* gauge = imgCoolTime.Get()) gauge->SetFillAmount(0.0f);
    SetObjectActive(pillLaunchEffect, false);
}

void PuxGameLauncher::ShowLaucherParticle() {
    SetObjectActive(pillLaunchEffect, false);
    SetObjectActive(pillLaunchEffect, true);
    SetObjectActive(pillIdleEffect, false);
}

void PuxGameLauncher::ShowIdleParticle() { SetObjectActive(pillIdleEffect, true); }

float PuxGameLauncher::GaugeIncrement(float deltaTime, float denominator) {
    // Dividing by zero would give infinity or NaN, which would then stay in the accumulated gauge
    // value.
    if (denominator == 0.0f) return 0.0f;
    const float q = deltaTime / denominator;
    // Speed-ups larger than the cool time make the quotient negative: 0.02 / -2 is -0.01, so 0.1
    // is returned and the gauge still rises.
    return q < 0.0f ? kNegativeStep : q;
}

void PuxGameLauncher::FixedUpdate() {
    GaugeStep(static_cast<float>(engine::Engine::Instance().time().fixedDeltaTime()));
}

void PuxGameLauncher::GaugeStep(float deltaTime) {
    PuxGameField* field = gameField.Get();
    PuxGameBoard* board = field ? field->GameBoard() : nullptr;
    GlobalPlayInfo* info = field ? field->PlayInfo() : nullptr;
    if (!board || !info) return;
    const MapInfo* map = info->PuxMapData.get();
    if (!map || info->gameState.Value() != GameState::Play || CheckMission()) return;
    PuxGameLogic& logic = board->gameLogic;
    // A map without a cool time has no gauge to fill, but a requested launch must still get
    // through.
    if (!logic.OnLaunchPill && map->rule.pillCreateCoolTime <= 0.0f) return;
    engine::Image* gauge = imgCoolTime.Get();
    // When this returns false the gauge holds its value, and a pending launch request stays set
    // for a later step.
    if (!board->SpawnBlockObj()) {
        if (gauge) gauge->SetFillAmount(std::clamp(info->pillCoolTimeValue, 0.0f, 1.0f));
        return;
    }
    const PuxBoardSkillCounters& counters = board->Counters();
    // With a cool time of 10, speed-ups of 2 and 1 and an increase of 1, this is 8; a 0.02 step
    // then adds 0.0025.
    const float denominator = map->rule.pillCreateCoolTime - counters.pillCoolTimeSpeedUpValue -
                              info->gameCapsuleGenerateSpeedUpSecond + counters.skillIncreasedCoolTimeValue;
    info->pillCoolTimeValue += GaugeIncrement(deltaTime, denominator);
    // Zeroed after the addition and before the image update, so a tutorial never shows the step's
    // gain.
    if (board->OnTutorialNow()) info->pillCoolTimeValue = 0.0f;
    if (gauge) gauge->SetFillAmount(std::clamp(info->pillCoolTimeValue, 0.0f, 1.0f));
    if (!logic.OnLaunchPill) return;
    ShowLaucherParticle();
    const bool launched = board->LaunchPill();
    if (gauge) gauge->SetFillAmount(0.0f);
    info->pillCoolTimeValue = 0.0f;
    // A failed launch ends the game, yet the gauge is emptied and the request cleared just as
    // after a successful one, so it is not retried on the next step.
    if (!launched) board->SendGameEnd(proto::GAME_END_TYPE_FAIL);
    logic.OnLaunchPill = false;
}

}  // namespace tavor
