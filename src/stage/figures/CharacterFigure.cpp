/*
 * Puts a character on the Main model controller through the `models` service and copies the
 * controller's picture into a raw image. The bonus-stage figure adds a carpet whose look comes
 * from the store's status, read anew on each refresh. SetCharacter refreshes it directly; after
 * SetBonusStage, a change of the notice to true does so too.
 */
#include "stage/figures/CharacterFigure.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

using FigureController = CharacterFigureModels::ControllerType;

void CharacterFigure::Init(bool fixed) { fixedUI = fixed; }

void CharacterFigure::SetCharacter(proto::CharacterCode characterCode, Location location, CharacterState state) {
    CharacterFigureModels* models = _services.models;
    if (!models) return;
    // A character the player holds no data for is still shown, with COSTUME_TYPE_NONE.
    const proto::CharacterData* data = _services.characterInfo ? _services.characterInfo(characterCode) : nullptr;
    const proto::CharacterCostumeType costume = data ? data->charactercostumetype() : proto::COSTUME_TYPE_NONE;
    models->SetInfoToMainModelController(location);
    models->ShowCharacter(FigureController::Main, characterCode, costume, state, true);
    models->SetActiveModelController(true, FigureController::Main);
    if (engine::RawImage* picture = _renderTexture.Get()) picture->texture = models->GetModelRenderTexture(FigureController::Main);
}

void CharacterFigure_BonusStage::SetBonusStage(GlobalBonusStage* bonusStage) {
    _bonusStage = bonusStage;
    // Dropped before the null test, so passing null also stops following the earlier store.
    _notice = {};
    if (!bonusStage) return;
    // Holds the last value handled, starting from the current one: a notice already true causes no
    // refresh until it has gone false and come back true.
    auto seen = std::make_shared<bool>(bonusStage->OnNotifyBonusStage.Value());
    _notice = bonusStage->OnNotifyBonusStage.SubscribeChanges([this, seen](const bool& on) {
        if (on == *seen) return;
        *seen = on;
        // `fixedUI` is read at the time of the notice, so Init may come after SetBonusStage.
        if (on && !fixedUI) RefreshUI();
    });
}

void CharacterFigure_BonusStage::Init(bool fixed) { fixedUI = fixed; }

void CharacterFigure_BonusStage::SetCharacter(proto::CharacterCode characterCode, Location location,
                                              CharacterState state) {
    CharacterFigure::SetCharacter(characterCode, location, state);
    // Not subject to `fixedUI`, which holds back only the notice.
    RefreshUI();
}

void CharacterFigure_BonusStage::RefreshUI() {
    if (_bonusStage) SetUI(_bonusStage->StageInfo().BonusStageStatus());
}

void CharacterFigure_BonusStage::SetUI(BonusStageSatus status) {
    engine::Image* carpet = _carpet.Get();
    if (!carpet) return;
    const bool free = status == BonusStageSatus::Free;
    const CarpetLook look = free ? kFreeCarpet : kPaidCarpet;
    carpet->sprite = free ? _freeSprite : _paidSprite;
    if (auto* rect = carpet->gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta = {look.width, look.height};
    carpet->transform().localPosition = {0.0f, look.y, 0.0f};
}

}  // namespace tavor
