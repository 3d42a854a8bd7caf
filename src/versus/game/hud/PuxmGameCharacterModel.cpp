/*
 * Fills the top area's two model controllers from the first character entry of each user. Only the
 * player's own model looks up a costume and passes a load callback; that callback leads into
 * SetCharacterParts, which switches on the multi-mode parts for one particular character.
 */
#include "versus/game/hud/PuxmGameCharacterModel.h"

#include "app/play/GlobalPlayInfo.h"
#include "skills/characters/Pux3DModelSkin.h"

namespace tavor {

Pux3DModelController* PuxmGameCharacterModel::Controller(int side) const {
    if (side == 0) return playerController.Get();
    if (side == 1) return enemyController.Get();
    return nullptr;
}

void PuxmGameCharacterModel::InitCharacterModel() {
    GlobalPlayInfo* info = _services.playInfo;
    if (!info) return;
    const proto::CharacterCode mine = info->User[0].characterInfo[0].characterCode.Value();
    if (Pux3DModelController* player = playerController.Get()) {
        player->gameObject().SetActive(true);
        const proto::CharacterCostumeType costume =
            _services.myCostume ? _services.myCostume(mine) : proto::COSTUME_TYPE_NONE;
        engine::Ref<PuxmGameCharacterModel> self(this);
        // The parts belong to the loaded model, so they are switched on from the load callback and
        // not straight after SetModel. The character code is captured by value, so the callback
        // works with the character this load asked for.
        player->SetModel(mine, costume, nullptr, [self, mine] {
            if (PuxmGameCharacterModel* s = self.Get()) s->SetCharacterParts(mine);
        });
    }
    if (Pux3DModelController* enemy = enemyController.Get()) {
        enemy->gameObject().SetActive(true);
        enemy->SetModel(info->User[1].characterInfo[0].characterCode.Value(), proto::COSTUME_TYPE_NONE, nullptr, {});
    }
}

void PuxmGameCharacterModel::SetCharacterParts(proto::CharacterCode characterCode) {
    if (characterCode != kMultiPartsCharacter) return;
    Pux3DModelController* player = playerController.Get();
    // Without a controller or a loaded model the call has no effect and is not remembered for
    // later.
    if (Pux3DModelSkin* model = player ? player->Model.Get() : nullptr) model->ShowParts(proto::GAME_MODE_MULTI);
}

}  // namespace tavor
