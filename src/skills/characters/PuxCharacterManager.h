#pragma once
// The 3D doctor characters on the 2D screens: one manager for the run (a
// scene single instance kept across scene changes; the login makes it from
// its template), owning three model controllers, Main, Match and Popup, and
// two cameras that render them into textures. A screen asks the manager to
// show a character in one controller, names where the Main (and, in versus,
// the Match) controller stands for it (a `Location`, looked up in the
// placement tables), and shows a camera's texture.
//
// Cameras: the main camera renders only "3DMainCharacter" while the Main
// controller is shown and only "3DPopupCharacter" while the Popup one is; the
// match camera renders the Match controller. A camera follows its controller
// one frame later, for hiding as for showing.
//
// Placement: `currLocation` / `prevLocation` (None / Default at creation)
// change only when the Main controller is placed at a location of its table
// other than the current one; `Default` and locations without a row change
// nothing. One second after each placement the Main controller's position is
// checked once, and a wrong one is reported (code 9999). On resume from a
// pause the placements are applied again.
//
// Threading: main thread only. The camera switches and the position check
// are tasks of the manager; a placement stops the running check.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "app/scene/SceneType.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/MonoSingleton.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "foundation/Result.h"
#include "roles/Scenes.h"
#include "skills/characters/Pux3DModelController.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PuxCharacterManager final : public MonoSingleton<PuxCharacterManager>, public HookOwner {
public:
    static constexpr const char* TemplateName = "PuxCharacterManager";
    static constexpr const char* MainLayer = "3DMainCharacter";
    static constexpr const char* PopupLayer = "3DPopupCharacter";
    static constexpr double PositionCheckSeconds = 1.0;
    static constexpr std::int32_t PositionReportCode = 9999;

    enum class ControllerType : std::int32_t { Main = 0, Match = 1, Popup = 2 };
    enum class Location : std::int32_t {
        Default = 0,
        StageReady = 1,
        MultiMainLobby = 2,
        PuxsCharSkill = 3,
        PuxsFullResult = 4,
        PuxsStageFail = 5,
        CharacterInfo = 6,
        ScoutPopup = 7,
        PuxmLobbySearch = 8,
        PuxmGameResult = 9,
        PuxmLeagueChange = 10,
        MailBox = 11,
        None = 12,
    };
    struct ModelControllerInfo {
        Location location = Location::Default;
        engine::Vector3 position;
        engine::Vector3 scale{1, 1, 1};
    };
    struct PlacementTables {
        std::vector<ModelControllerInfo> main;
        std::vector<ModelControllerInfo> match;
    };

    struct Services {
        // Roles first; the hooks start empty. The scene in front says whose
        // characters a crash report names.
        Scenes& scenes;
        // The crash-report service's report with a message (logging off).
        std::function<void(std::int32_t code, const std::string& message)> sendReport{};
        // The player's character in a mode's slot.
        std::function<proto::CharacterCode(proto::GameMode, proto::CharacterSlotType)> playerCharacter{};
        // A versus player's character in a slot (the opponent's with `enemy`).
        std::function<proto::CharacterCode(bool enemy, proto::CharacterSlotType)> versusCharacter{};
        // Destroys the pooled character models (the root's global object).
        std::function<void()> releaseCharacters{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    static constexpr const char* TypeName() { return "PuxCharacterManager"; }
    // "StageReady" for StageReady; the number for values outside.
    static std::string LocationName(Location location);
    // {"main": [...], "match": [...]}, each row {"location": name, "position":
    // [x, y, z], "scale": [x, y, z] (default 1, 1, 1)}; an error names the row.
    static Result<PlacementTables> ReadPlacementTables(std::string_view json);
    // "(x.xx, y.yy, z.zz)".
    static std::string FormatVector(engine::Vector3 v);

    PuxCharacterManager() = default;
    PuxCharacterManager(const PuxCharacterManager&) = delete;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxCharacterManager"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // ---- Configured ----
    engine::Ref<engine::Camera> mainCharacterCamera;
    engine::Ref<engine::Camera> matchCharacterCamera;
    engine::Ref<Pux3DModelController> mainCharacterModelController;
    engine::Ref<Pux3DModelController> matchCharacterModelController;
    engine::Ref<Pux3DModelController> infoCharacterModelController;
    std::vector<ModelControllerInfo> mainModelControllerInfo;
    std::vector<ModelControllerInfo> matchModelControllerInfo;

    // ---- Placements ----
    engine::ReactiveProperty<Location> currLocation{Location::None};
    engine::ReactiveProperty<Location> prevLocation{Location::Default};
    Location currentMatchCharacterLocation = Location::None;

    void ShowCharacter(ControllerType type, proto::CharacterCode code, proto::CharacterCostumeType costume,
                       Pux3DModelController::CharacterState state, bool forceSetState, engine::Transform* parent);
    Pux3DModelController* GetModelController(ControllerType type) const;
    engine::Texture GetModelRenderTexture(ControllerType type) const;
    void SetActiveModelController(bool active, ControllerType type);
    void SetActiveMainCharacterModel(bool active);
    void SetActiveInfoCharacterModel(bool active);
    void SetActiveMatchModelController(bool active);
    void SetInfoToMainModelController(Location location);
    void SetInfoToMatchModelController(Location location);
    void SetInfoPrevLocation();
    void SetModelScale(float scale);
    // Destroys the Main controller's model, then the pooled models.
    void Clear();
    std::map<std::string, std::string> GetEquipedCharactersForCrashReport() const;

    // The running position check, if any.
    bool IsCheckingPosition() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend struct CharacterManagerTasks;
    void SwitchCameraLater(engine::Ref<engine::Camera> camera, bool active);
    void OnApplicationPause(bool paused);

    std::optional<Services> _services;
    engine::TaskHandle verifyMainCharacterPosition;
    engine::Subscription _pause;
};

}  // namespace tavor
