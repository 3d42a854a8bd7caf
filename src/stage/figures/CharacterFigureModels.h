#pragma once
// What the character figures and the result card ask of the character
// manager: where the Main model controller stands, which character it shows
// in which costume and state, whether it is shown, its render picture and
// its model's state. `ManagerFigureModels` is the manager itself;
// `RecordingFigureModels` records every ask and answers with a picture a
// test sets.
//
// Threading: main thread only; nothing here calls back.
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "engine/render/Texture.h"
#include "skills/characters/Pux3DModelController.h"
#include "skills/characters/PuxCharacterManager.h"

namespace tavor {

class CharacterFigureModels {
public:
    using Location = PuxCharacterManager::Location;
    using ControllerType = PuxCharacterManager::ControllerType;
    using CharacterState = Pux3DModelController::CharacterState;

    virtual ~CharacterFigureModels() = default;
    virtual void SetInfoToMainModelController(Location location) = 0;
    // Without a parent: the controller's own place.
    virtual void ShowCharacter(ControllerType type, proto::CharacterCode code, proto::CharacterCostumeType costume,
                               CharacterState state, bool forceSetState) = 0;
    virtual void SetActiveModelController(bool active, ControllerType type) = 0;
    virtual engine::Texture GetModelRenderTexture(ControllerType type) const = 0;
    // The Main controller's model state, at once.
    virtual void SetMainModelState(CharacterState state) = 0;
};

// The run's manager (PuxCharacterManager::GetInstance()); nothing while none lives.
class ManagerFigureModels final : public CharacterFigureModels {
public:
    void SetInfoToMainModelController(Location location) override;
    void ShowCharacter(ControllerType type, proto::CharacterCode code, proto::CharacterCostumeType costume,
                       CharacterState state, bool forceSetState) override;
    void SetActiveModelController(bool active, ControllerType type) override;
    engine::Texture GetModelRenderTexture(ControllerType type) const override;
    void SetMainModelState(CharacterState state) override;
};

class RecordingFigureModels final : public CharacterFigureModels {
public:
    struct Shown {
        ControllerType type = ControllerType::Main;
        proto::CharacterCode code = proto::CHARACTER_CODE_NONE;
        proto::CharacterCostumeType costume = proto::COSTUME_TYPE_NONE;
        CharacterState state = CharacterState::IDLE;
        bool forceSetState = false;
    };

    void SetInfoToMainModelController(Location location) override { locations.push_back(location); }
    void ShowCharacter(ControllerType type, proto::CharacterCode code, proto::CharacterCostumeType costume,
                       CharacterState state, bool forceSetState) override {
        shown.push_back({type, code, costume, state, forceSetState});
    }
    void SetActiveModelController(bool active, ControllerType type) override {
        activations.push_back({active, type});
    }
    engine::Texture GetModelRenderTexture(ControllerType type) const override {
        pictureAsks.push_back(type);
        return picture;
    }
    void SetMainModelState(CharacterState state) override { states.push_back(state); }

    engine::Texture picture;
    std::vector<Location> locations;
    std::vector<Shown> shown;
    std::vector<std::pair<bool, ControllerType>> activations;
    mutable std::vector<ControllerType> pictureAsks;
    std::vector<CharacterState> states;
};

}  // namespace tavor
