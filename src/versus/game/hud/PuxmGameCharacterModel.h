#pragma once
// The two 3D characters of the versus top area: this player's main
// character in its own costume and the opponent's main character without a
// costume, each in its own model controller.
//
// Threading: main thread only. A model that loads later calls back through
// a handle: nothing happens once this widget is gone.
#include <functional>
#include <string>

#include "Common.pb.h"
#include "engine/Object.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "skills/characters/Pux3DModelController.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalPlayInfo;

class PuxmGameCharacterModel : public MonoBehaviourUI, public HookOwner {
public:
    // The character whose versus-mode parts show.
    static constexpr proto::CharacterCode kMultiPartsCharacter = static_cast<proto::CharacterCode>(28);

    struct Services {
        GlobalPlayInfo* playInfo = nullptr;
        // The costume of a character in the player's own character data;
        // unset: none.
        std::function<proto::CharacterCostumeType(proto::CharacterCode)> myCostume;

        void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("playInfo", playInfo); }
    };

    PuxmGameCharacterModel() = default;
    PuxmGameCharacterModel(const PuxmGameCharacterModel&) = delete;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "PuxmGameCharacterModel"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        _services.DeclareRequired(hooks);
        hooks.Need("playerController", playerController.Get()).Need("enemyController", enemyController.Get());
    }

    engine::Ref<Pux3DModelController> playerController;
    engine::Ref<Pux3DModelController> enemyController;

    void InitCharacterModel();
    void SetCharacterParts(proto::CharacterCode characterCode);
    // The side's controller (0 this player, 1 the opponent); null otherwise.
    Pux3DModelController* Controller(int side) const;

private:
    Services _services;
};

}  // namespace tavor
