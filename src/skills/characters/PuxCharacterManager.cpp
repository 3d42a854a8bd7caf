/*
 * Puts one of three model controllers on show, stands the Main or Match one at a tabled location
 * and switches the camera that renders it. ShowCharacter hands the model to the controller and
 * then goes through SetActiveModelController, which changes the controller object at once and the
 * camera a frame later by a task. The SetInfo methods look a location up in rows shaped like those
 * ReadPlacementTables parses, write the transform, and for Main start a delayed position check.
 * currLocation and prevLocation tie these together: stepping back and resuming from a pause both
 * replay a placement through the same method. The tables, cameras and controllers have to be set
 * before a placement can do anything.
 */
#include "skills/characters/PuxCharacterManager.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/render/Layers.h"
#include "proto/messages/EnumNames.h"
#include "skills/characters/Pux3DModelSkin.h"

namespace tavor {

namespace {

using Location = PuxCharacterManager::Location;

// Indexed by the numeric value of Location, for printing and for parsing, so the order must match
// the enum: MailBox is 11 and stands twelfth. A new location needs its name at the same position
// here.
constexpr const char* kLocationNames[] = {
    "Default",        "StageReady", "MultiMainLobby", "PuxsCharSkill",  "PuxsFullResult", "PuxsStageFail", "CharacterInfo",
    "ScoutPopup", "PuxmLobbySearch", "PuxmGameResult", "PuxmLeagueChange", "MailBox",        "None",
};

// Unity's equality of vectors: within 1e-5.
bool SamePlace(engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude() < 1e-5f; }

std::string CodeName(proto::CharacterCode code) { return EnumName(code); }

}  // namespace

// Only the std::function hooks can be empty. `scenes` is a reference, bound when the struct is
// built, so it is not listed.
void PuxCharacterManager::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("sendReport", sendReport)
        .Need("playerCharacter", playerCharacter)
        .Need("versusCharacter", versusCharacter)
        .Need("releaseCharacters", releaseCharacters);
}

// Coroutines outlast the call that starts them, so they take their arguments by value and reach
// engine objects through a Ref that they read again after waiting.
struct CharacterManagerTasks {
    using Self = engine::Ref<PuxCharacterManager>;

    static engine::Task CameraLater(engine::Ref<engine::Camera> camera, bool active) {
        co_await engine::NextFrame();
        // The camera may have been destroyed during the frame, in which case the switch is
        // dropped.
        if (engine::Camera* c = camera.Get()) c->gameObject().SetActive(active);
    }

    static engine::Task CheckPosition(Self self, Location location, engine::Vector3 position) {
        co_await engine::WaitForSeconds(PuxCharacterManager::PositionCheckSeconds);
        PuxCharacterManager* m = self.Get();
        if (!m) co_return;
        // The handle is cleared before any of the early exits below, so that a finished check is
        // not taken for a running one by the next placement.
        m->verifyMainCharacterPosition = {};
        Pux3DModelController* main = m->mainCharacterModelController.Get();
        if (!main) co_return;
        // Only the position is compared. SetModelScale may change the scale after a placement
        // without causing a report.
        const engine::Vector3 actual = main->transform().localPosition;
        if (SamePlace(actual, position)) co_return;
        // Both locations are named because currLocation is read now, a second after `location` was
        // placed.
        const std::string message = "PuxCharacterManager, Character position is not correct. location:" +
                                    PuxCharacterManager::LocationName(location) +
                                    ", currLocation:" + PuxCharacterManager::LocationName(m->currLocation.Value()) +
                                    ", position:" + PuxCharacterManager::FormatVector(position) +
                                    ", scale:" + PuxCharacterManager::FormatVector(actual);
        if (m->_services && m->_services->sendReport) {
            m->_services->sendReport(PuxCharacterManager::PositionReportCode, message);
        }
    }
};

std::string PuxCharacterManager::LocationName(Location location) {
    const int v = static_cast<int>(location);
    // The range check keeps a value cast from outside the enum from reading past the array; 13
    // comes back as "13".
    if (v >= 0 && v < static_cast<int>(std::size(kLocationNames))) return kLocationNames[v];
    return std::to_string(v);
}

std::string PuxCharacterManager::FormatVector(engine::Vector3 v) {
    char text[96];
    // Very large floats can need more than the buffer holds; snprintf then cuts the text and still
    // ends it with a null.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

// The first bad row fails the whole read, so a caller gets both tables complete or an error. A
// missing "main" or "match" key is no error and leaves that table empty.
Result<PuxCharacterManager::PlacementTables> PuxCharacterManager::ReadPlacementTables(std::string_view text) {
    using nlohmann::json;
    // With exceptions turned off, a syntax error gives a discarded value, which the next line
    // turns into an error result.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return MakeError(ResultCode::Malformed, "is not a JSON object");
    // `out` is written only after all three elements have proved to be numbers, so a failed read
    // leaves it as it was. Integers pass as well as fractions.
    auto vector = [](const json& v, engine::Vector3& out) {
        if (!v.is_array() || v.size() != 3) return false;
        for (const auto& n : v) {
            if (!n.is_number()) return false;
        }
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    };
    PlacementTables tables;
    for (const char* key : {"main", "match"}) {
        auto it = doc.find(key);
        if (it == doc.end()) continue;
        if (!it->is_array()) return MakeError(ResultCode::Malformed, "is not a list", key);
        // The key is wrapped in a string_view to compare characters; comparing two const char*
        // would compare addresses.
        auto& rows = std::string_view(key) == "main" ? tables.main : tables.match;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& row = (*it)[i];
            // Errors point at the row by this path: a bad scale in the third main row is reported
            // as "main[2].scale".
            const std::string field = std::string(key) + "[" + std::to_string(i) + "]";
            if (!row.is_object()) return MakeError(ResultCode::Malformed, "is not an object", field);
            ModelControllerInfo info;
            auto location = row.find("location");
            bool known = false;
            if (location != row.end() && location->is_string()) {
                // The match is exact, case included. The index of the name found becomes the enum
                // value, so "CharacterInfo" at index 6 gives Location 6.
                for (int v = 0; v < static_cast<int>(std::size(kLocationNames)); ++v) {
                    if (location->get<std::string>() == kLocationNames[v]) {
                        info.location = static_cast<Location>(v);
                        known = true;
                    }
                }
            }
            if (!known) return MakeError(ResultCode::Malformed, "names no location", field + ".location");
            auto position = row.find("position");
            if (position == row.end() || !vector(*position, info.position)) {
                return MakeError(ResultCode::Malformed, "is not three numbers", field + ".position");
            }
            // Scale may be left out and then keeps the default of 1, 1, 1. If the key is present
            // it has to be valid; a null is an error.
            if (auto scale = row.find("scale"); scale != row.end() && !vector(*scale, info.scale)) {
                return MakeError(ResultCode::Malformed, "is not three numbers", field + ".scale");
            }
            rows.push_back(info);
        }
    }
    return tables;
}

void PuxCharacterManager::Awake() {
    // The manager the login made is the shared one.
    if (!s_instance) s_instance = engine::Ref<PuxCharacterManager>(this);
    currLocation.SetValue(Location::None);
    prevLocation.SetValue(Location::Default);
    currentMatchCharacterLocation = Location::None;
    // The handler holds a Ref and not a bare pointer, so a pause notice that comes after the
    // manager is gone does nothing.
    _pause = engine::Engine::Instance().application().PauseChanged().Subscribe(
        [self = engine::Ref<PuxCharacterManager>(this)](const bool& paused) {
            if (PuxCharacterManager* m = self.Get()) m->OnApplicationPause(paused);
        });
}

void PuxCharacterManager::OnDestroy() {
    _pause.Dispose();
    MonoSingleton<PuxCharacterManager>::OnDestroy();
}

// Any value other than Popup or Match, even one outside the enum, gives Main. The result is null
// when that controller is not set or has been destroyed.
Pux3DModelController* PuxCharacterManager::GetModelController(ControllerType type) const {
    switch (type) {
        case ControllerType::Popup: return infoCharacterModelController.Get();
        case ControllerType::Match: return matchCharacterModelController.Get();
        default: return mainCharacterModelController.Get();
    }
}

// Popup has no camera of its own: Main and Popup both return the main camera's texture, and the
// culling mask decides which of the two appears in it.
engine::Texture PuxCharacterManager::GetModelRenderTexture(ControllerType type) const {
    const engine::Camera* camera =
        type == ControllerType::Match ? matchCharacterCamera.Get() : mainCharacterCamera.Get();
    return camera ? camera->targetTexture : engine::Texture();
}

void PuxCharacterManager::ShowCharacter(ControllerType type, proto::CharacterCode code,
                                        proto::CharacterCostumeType costume,
                                        Pux3DModelController::CharacterState state, bool forceSetState,
                                        engine::Transform* parent) {
    Pux3DModelController* controller = GetModelController(type);
    if (!controller) return;
    controller->SetModel(code, costume, parent, {});
    SetActiveModelController(true, type);
    // NONE means the caller wants no state change: the model is still set and shown, and the
    // controller keeps the state it has.
    if (state == Pux3DModelController::CharacterState::NONE) return;
    if (forceSetState) {
        controller->ForceSetState(state);
    } else {
        controller->SetState(state);
    }
}

void PuxCharacterManager::SetActiveModelController(bool active, ControllerType type) {
    switch (type) {
        case ControllerType::Popup: SetActiveInfoCharacterModel(active); break;
        case ControllerType::Match: SetActiveMatchModelController(active); break;
        default: SetActiveMainCharacterModel(active); break;
    }
}

void PuxCharacterManager::SwitchCameraLater(engine::Ref<engine::Camera> camera, bool active) {
    // An unset camera starts no task.
    if (!camera) return;
    StartTask(CharacterManagerTasks::CameraLater(std::move(camera), active));
}

void PuxCharacterManager::SetActiveMainCharacterModel(bool active) {
    if (Pux3DModelController* main = mainCharacterModelController.Get()) main->gameObject().SetActive(active);
    // The mask is replaced, not added to, so one layer is drawn at a time. It changes at once
    // while the camera object follows a frame later. Main and Popup share this camera, so the last
    // of the two to be switched decides the layer.
    if (engine::Camera* camera = mainCharacterCamera.Get()) camera->cullingMask = engine::LayerMask::GetMask({MainLayer});
    SwitchCameraLater(mainCharacterCamera, active);
}

void PuxCharacterManager::SetActiveInfoCharacterModel(bool active) {
    if (Pux3DModelController* info = infoCharacterModelController.Get()) info->gameObject().SetActive(active);
    if (engine::Camera* camera = mainCharacterCamera.Get()) camera->cullingMask = engine::LayerMask::GetMask({PopupLayer});
    SwitchCameraLater(mainCharacterCamera, active);
}

void PuxCharacterManager::SetActiveMatchModelController(bool active) {
    if (Pux3DModelController* match = matchCharacterModelController.Get()) match->gameObject().SetActive(active);
    SwitchCameraLater(matchCharacterCamera, active);
}

// Rows are searched in table order and the first match wins, so a second row for the same location
// has no effect. Without a row, neither the transform nor the two locations change.
void PuxCharacterManager::SetInfoToMainModelController(Location location) {
    Pux3DModelController* main = mainCharacterModelController.Get();
    if (location == Location::Default || !main || mainModelControllerInfo.empty()) return;
    const ModelControllerInfo* row = nullptr;
    for (const auto& r : mainModelControllerInfo) {
        if (r.location == location) {
            row = &r;
            break;
        }
    }
    if (!row) return;
    // The current value has to be saved before it is overwritten. From StageReady to MailBox this
    // leaves prev StageReady and curr MailBox. Placing MailBox again skips this block, so prev is
    // not lost, but still rewrites the transform and restarts the check.
    if (currLocation.Value() != location) {
        prevLocation.SetValue(currLocation.Value());
        currLocation.SetValue(location);
    }
    main->transform().localPosition = row->position;
    main->transform().localScale = row->scale;
    // A check still waiting from the last placement would compare the new position with the old
    // row and report a false error.
    if (verifyMainCharacterPosition.valid()) StopTask(verifyMainCharacterPosition);
    verifyMainCharacterPosition =
        StartTask(CharacterManagerTasks::CheckPosition(engine::Ref<PuxCharacterManager>(this), location, row->position));
}

bool PuxCharacterManager::IsCheckingPosition() const {
    // A set handle is not enough; the task runner must also still be running the task.
    return verifyMainCharacterPosition.valid() && engine::Engine::Instance().tasks().IsRunning(verifyMainCharacterPosition);
}

void PuxCharacterManager::SetInfoToMatchModelController(Location location) {
    // None is a command here, not a lookup: it hides the Match controller. A location without a
    // row leaves everything as it is.
    if (location == Location::None) {
        currentMatchCharacterLocation = Location::None;
        SetActiveMatchModelController(false);
        return;
    }
    Pux3DModelController* match = matchCharacterModelController.Get();
    if (!match || matchModelControllerInfo.empty()) return;
    for (const auto& row : matchModelControllerInfo) {
        if (row.location != location) continue;
        currentMatchCharacterLocation = location;
        SetActiveMatchModelController(true);
        match->transform().localPosition = row.position;
        match->transform().localScale = row.scale;
        return;
    }
}

// Each call swaps the two: with curr MailBox and prev StageReady it returns to StageReady and
// makes MailBox the previous one, so a second call goes forward again. While prev is still Default
// it does nothing.
void PuxCharacterManager::SetInfoPrevLocation() { SetInfoToMainModelController(prevLocation.Value()); }

void PuxCharacterManager::SetModelScale(float scale) {
    // This lasts until the next placement, which writes the row's own scale.
    if (Pux3DModelController* main = mainCharacterModelController.Get()) main->transform().localScale = {scale, scale, scale};
}

void PuxCharacterManager::Clear() {
    if (Pux3DModelController* main = mainCharacterModelController.Get()) main->DestoryModel();
    if (_services && _services->releaseCharacters) _services->releaseCharacters();
}

void PuxCharacterManager::OnApplicationPause(bool paused) {
    if (paused) return;
    const Location placed = currLocation.Value();
    // Stepping back first makes the next call see a change of location. With curr MailBox and prev
    // StageReady, curr becomes StageReady, then the placement sets prev to StageReady and curr to
    // MailBox, so the pair ends as it began.
    currLocation.SetValue(prevLocation.Value());
    SetInfoToMainModelController(placed);
    const engine::Camera* match = matchCharacterCamera.Get();
    // Placing the Match controller also activates it, so this is done only while its camera is on;
    // otherwise a resume would bring up a hidden character.
    if (match && match->isActiveAndEnabled()) SetInfoToMatchModelController(currentMatchCharacterLocation);
}

std::map<std::string, std::string> PuxCharacterManager::GetEquipedCharactersForCrashReport() const {
    std::map<std::string, std::string> metadata;
    if (!_services) return metadata;
    const Services& s = *_services;
    const SCENE_TYPE scene = s.scenes.CurrentScene();
    // Slots and keys are paired by index: slot 1 is the main character, slots 2 and 3 the subs.
    // The single game gives three entries, versus six, and other scenes an empty map.
    const proto::CharacterSlotType slots[] = {proto::SLOT_TYPE_1, proto::SLOT_TYPE_2, proto::SLOT_TYPE_3};
    if (scene == SCENE_TYPE::PuxsGameScene && s.playerCharacter) {
        const char* keys[] = {"mainCharacter", "mainSub1", "mainSub2"};
        for (int i = 0; i < 3; ++i) metadata[keys[i]] = CodeName(s.playerCharacter(proto::GAME_MODE_SINGLE, slots[i]));
    } else if (scene == SCENE_TYPE::PuxmGameScene && s.versusCharacter) {
        const char* mine[] = {"mainCharacter", "mainSub1", "mainSub2"};
        const char* peer[] = {"peerCharacter", "peerSub1", "peerSub2"};
        for (int i = 0; i < 3; ++i) metadata[mine[i]] = CodeName(s.versusCharacter(false, slots[i]));
        for (int i = 0; i < 3; ++i) metadata[peer[i]] = CodeName(s.versusCharacter(true, slots[i]));
    }
    return metadata;
}

}  // namespace tavor
