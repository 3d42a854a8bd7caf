/*
 * Switches one canvas on and off as the game state changes, and places the model whose texture is
 * drawn on it. The state watch, OnGameReady and OnGameResult all go through Toggle, which keeps at
 * most one pending task in _toggle, so the latest request wins. SetServices has to come before
 * OnGameReady, which without playInfo only hides the canvas.
 */
#include "stage/characters/PuxsGameCharacters.h"

#include "app/play/GlobalPlayInfo.h"
#include "engine/Engine.h"
#include "skills/characters/PuxCharacterManager.h"

namespace tavor {

using Controller = PuxCharacterManager::ControllerType;

void PuxsGameCharacters::SetServices(Services services) {
    _services = std::move(services);
    // Dropping the old watch first lets SetServices be called again, even with a null playInfo,
    // without the former state still driving the canvas.
    _stateWatch.Dispose();
    if (!_services.playInfo) return;
    engine::Ref<PuxsGameCharacters> self(this);
    _stateWatch = _services.playInfo->gameState.SubscribeChanges([self](const GameState& state) {
        PuxsGameCharacters* characters = self.Get();
        if (!characters) return;
        const bool skill = state == GameState::Skill;
        characters->Toggle(skill, skill ? kShowDelaySeconds : 0.0);
    });
}

void PuxsGameCharacters::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("playInfo", _services.playInfo).Need("characterInfo", _services.characterInfo);
}

void PuxsGameCharacters::OnDestroy() {
    _stateWatch.Dispose();
    StopTask(_toggle);
}

PuxCharacterManager* PuxsGameCharacters::Manager() const {
    return _services.characterManager ? _services.characterManager() : PuxCharacterManager::GetInstance();
}

void PuxsGameCharacters::Toggle(bool active, double delay) {
    // A toggle still waiting belongs to the state that has just ended.
    StopTask(_toggle);
    // If Skill lasts 0.004 s, the show task is stopped during its 0.01 s wait and this hide takes
    // its place.
    _toggle = StartTask(SetEnableTextureCanvas(active, delay));
}

engine::Task PuxsGameCharacters::SetEnableTextureCanvas(bool active, double delay) {
    // With a delay of 0 the coroutine does not suspend, so the canvas changes in the same step in
    // which the task runs.
    if (delay > 0.0) co_await engine::WaitForSeconds(delay);
    if (engine::Canvas* canvas = modelTextureCanvas.Get()) canvas->SetEnabled(active);
}

void PuxsGameCharacters::OnGameReady() {
    Toggle(false, 0.0);
    if (!_services.playInfo) return;
    const proto::CharacterCode code = _services.playInfo->User[0].characterInfo[0].characterCode.Value();
    // A null record is no obstacle: the model is then shown with COSTUME_TYPE_NONE.
    const proto::CharacterData* data = _services.characterInfo ? _services.characterInfo(code) : nullptr;
    PuxCharacterManager* manager = Manager();
    if (!manager) return;
    manager->SetInfoToMainModelController(PuxCharacterManager::Location::PuxsCharSkill);
    const proto::CharacterCostumeType costume = data ? data->charactercostumetype() : proto::COSTUME_TYPE_NONE;
    manager->ShowCharacter(Controller::Main, code, costume, Pux3DModelController::CharacterState::IDLE, true, nullptr);
    manager->SetActiveModelController(false, Controller::Main);
    if (engine::RawImage* image = mainCharacterModelTexture.Get())
        image->texture = manager->GetModelRenderTexture(Controller::Main);
}

void PuxsGameCharacters::OnGameResult() { Toggle(false, 0.0); }

}  // namespace tavor
