/*
 * Builds the stage, versus lobby and versus game tutorial controllers in code, together with the
 * doors through which they reach the rest of the client. Each factory first looks for its scene
 * and gives an empty result without it; otherwise it makes a hidden root under the canvas, adds
 * and fills the controller, and shows the root last. The result pairs the controller with the
 * scene object it teaches over. The lookups inside the door functions run when a door is used, so
 * they follow the popup stack, connection and scene of that moment.
 */
#include "client/tutorial/TutorialControllers.h"

#include <memory>
#include <string>

#include "Single.pb.h"
#include "app/root/Global.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/text/Localization.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/stage/StageSceneBuilder.h"
#include "client/versus/VersusSceneBuilder.h"
#include "client/tutorial/TutorialParts.h"
#include "client/tutorial/Tutorials.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "settings/tutorial/PopupTutorial.h"
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"
#include "session/BrisaNet.h"
#include "stage/field/PuxsGameField.h"
#include "stage/items/PuxsGameActiveItemSlot.h"
#include "tutorial/controllers/MultiLobbyTutorialController.h"
#include "tutorial/controllers/MultiTutorialController.h"
#include "tutorial/runner/TutorialLayout.h"
#include "ui/popup/PopupManager.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/lobby/PuxmMainScene.h"

namespace tavor {

namespace {

using tutorial_parts::Part;
// A hidden holder's picture: a template the controller shows copies of.
constexpr auto& Template = tutorial_parts::Picture;

// The start button of the stage-ready popup in the stack, if one is open.
engine::Button* StageReadyStartButton() {
    PopupManager* stack = PopupManager::GetInstance();
    if (!stack) return nullptr;
    // Walks from the end of the stack, so with two stage-ready popups open the one added later is
    // used.
    for (auto it = stack->Handles().rbegin(); it != stack->Handles().rend(); ++it) {
        const auto& handle = *it;
        // Empty and hidden handles are passed over, so the button of a popup that is not on show
        // is not returned.
        if (!handle || !handle->Visible) continue;
        auto* popup = dynamic_cast<PopupStageReady*>(handle->Popup.Get());
        if (!popup) continue;
        auto* start = popup->gameObject().GetComponentInChildren<PopupStageReady_StartButton>();
        // The first visible stage-ready popup settles the search: if it has no start button the
        // result is null, and popups further down are not tried.
        return start ? start->btnStart.Get() : nullptr;
    }
    return nullptr;
}

// Makes no check of the scene itself; the caller has to do that. The root stays inactive until the
// fields and doors are set, so children created as shown, such as the skip button, do not become
// active under a half-filled controller.
AdventureTutorialController* MakeStageController(engine::GameObject& canvas) {
    engine::GameObject* root = Part("AdventureTutorialController", canvas, false);
    auto* controller = root->AddComponent<AdventureTutorialController>();
    BuildTutorialLayout(*controller);

    engine::GameObject* skip = Part("SkipButton", *root, true);
    skip->AddComponent<engine::Image>();
    controller->skipButton = engine::Ref<engine::Button>(skip->AddComponent<engine::Button>());
    engine::GameObject* fast = Part("FastToggle", *root, true);
    controller->fastToggleGraphic = engine::Ref<engine::Image>(fast->AddComponent<engine::Image>());
    controller->fastToggle = engine::Ref<engine::Toggle>(fast->AddComponent<engine::Toggle>());

    // Templates sit under a hidden holder: copies are made under the controller.
    engine::GameObject* holder = Part("Templates", *root, false);
    // The position of a name is its index in `effectTemplates`: i = 2 puts "PillTwoPosGuide" in
    // slot 2. The order therefore has to follow the controller's numbering of its guide effects,
    // and `kGuideEffects` may not exceed the seven names, or the loop would read past the array.
    static const char* const kEffects[] = {"PillOnePosGuide", "PillOneClear", "PillTwoPosGuide", "PillTwoClear",
                                           "SkillButton",     "X",            "GuidePos"};
    for (std::size_t i = 0; i < GameLogicTutorialController::kGuideEffects; ++i) {
        controller->effectTemplates[i] = Template(kEffects[i], *holder);
    }
    controller->missionGridTemplate = Template("MissionGrid", *holder);
    controller->remainingGridTemplate = Template("RemainingGrid", *holder);
    controller->comboTemplate = Template("Combo", *holder);
    engine::GameObject* backdrop = Part("AutoPlayingBG", *root, false);
    backdrop->AddComponent<engine::Image>();
    // Made after the skip button, the toggle and the template holder, so it is moved ahead of them
    // in the child order. It starts hidden, as `Part` was given false.
    backdrop->transform().SetAsFirstSibling();
    controller->autoPlayingBG = engine::Ref<engine::GameObject>(backdrop);

    controller->SetDoors(ClientStageTutorialDoors());
    root->SetActive(true);
    return controller;
}

// Shared by the two versus controllers. The button is created as shown, so it appears as soon as
// the caller activates `root`.
engine::Ref<engine::Button> SkipButton(engine::GameObject& root) {
    engine::GameObject* skip = Part("SkipButton", root, true);
    skip->AddComponent<engine::Image>();
    return engine::Ref<engine::Button>(skip->AddComponent<engine::Button>());
}

// The tip popup of a tutorial id, dimmed at the default depth.
void OpenTutorialTip(const std::string& tutorialId, std::function<void()> onClosed) {
    PopupManager* stack = PopupManager::GetInstance();
    if (!stack) {
        // With no popup stack there is nothing to close, so the callback runs at once and a caller
        // waiting for the tip to close can go on.
        if (onClosed) onClosed();
        return;
    }
    PopupTutorial::Args args;
    args.TutorialId = tutorialId;
    stack->Open(PuxmMainScene::TutorialPopupName, args,
                [onClosed = std::move(onClosed)](PopupHandle&) {
                    // The handle is ignored: whatever result the popup closed with, the caller
                    // only learns that it is closed.
                    if (onClosed) onClosed();
                },
                true, POPUP_DEPTH::DEFAULT);
}

}  // namespace

MultiLobbyTutorialDoors ClientVersusLobbyTutorialDoors() {
    MultiLobbyTutorialDoors d;
    Global* root = Global::GetInstance();
    // Read once, when the doors are made, and null without the application root. The other doors
    // do their lookups when called.
    d.me = root ? root_parts::MyInfo(*root) : nullptr;
    d.requestPracticeMap = RequestPracticeMap;
    d.characterName = [](proto::CharacterCode code) {
        // The enum value's name serves as the text key, so the glossary entries have to be named
        // exactly like the values. A code the enum does not know gives an empty name.
        return Localization::Inst().GetText(MS_FILE_TYPE::Glossary_Characters, proto::CharacterCode_Name(code)).Text();
    };
    d.openTutorialTip = OpenTutorialTip;
    return d;
}

TutorialControllerMade MakeVersusLobbyTutorialController(engine::GameObject& canvas) {
    PuxmMainScene* lobby = engine::FindObjectOfType<PuxmMainScene>();
    // Checked before anything is created, so a call without the lobby leaves no stray root under
    // the canvas.
    if (!lobby) return {};
    engine::GameObject* root = Part("MultiLobbyTutorialController", canvas, false);
    auto* controller = root->AddComponent<MultiLobbyTutorialController>();
    BuildTutorialLayout(*controller);
    controller->skipButton = SkipButton(*root);
    controller->SetDoors(ClientVersusLobbyTutorialDoors());
    root->SetActive(true);
    return {controller, &lobby->gameObject()};
}

TutorialControllerMade MakeVersusGameTutorialController(engine::GameObject& canvas) {
    VersusSceneParts* parts = VersusSceneParts::Current();
    // The field is needed as well as the scene parts, because its game object is the screen root
    // returned at the end.
    if (!parts || !parts->Field()) return {};
    engine::GameObject* root = Part("MultiTutorialController", canvas, false);
    auto* controller = root->AddComponent<MultiTutorialController>();
    BuildTutorialLayout(*controller);
    controller->skipButton = SkipButton(*root);
    engine::GameObject* fast = Part("FastToggle", *root, true);
    controller->fastToggleGraphic = engine::Ref<engine::Image>(fast->AddComponent<engine::Image>());
    controller->fastToggle = engine::Ref<engine::Toggle>(fast->AddComponent<engine::Toggle>());
    engine::GameObject* holder = Part("Templates", *root, false);
    // Indexed like `multiEffectTemplates`, so the order has to match `MultiEffect`. The icon below
    // is hung on the slot of `MultiEffect::AttackPower`, and "AttackPower" stands at index 3 here;
    // moving a name without the enum would put the icon on another callout.
    static const char* const kEffects[] = {"FinishLine", "DownwardHand", "AttackGuage",
                                           "AttackPower", "MiniMap", "OpponentLine"};
    for (std::size_t i = 0; i < MultiTutorialController::kMultiEffects; ++i) {
        controller->multiEffectTemplates[i] = Template(kEffects[i], *holder);
    }
    // The attack-power callout shows its icon on a child named "Icon".
    Template("Icon", *controller->multiEffectTemplates[static_cast<std::size_t>(
                         MultiTutorialController::MultiEffect::AttackPower)]);
    engine::GameObject* backdrop = Part("AutoPlayingBG", *root, false);
    backdrop->AddComponent<engine::Image>();
    backdrop->transform().SetAsFirstSibling();
    controller->autoPlayingBG = engine::Ref<engine::GameObject>(backdrop);
    controller->openTutorialTip = OpenTutorialTip;
    root->SetActive(true);
    return {controller, &parts->Field()->gameObject()};
}

StageTutorialDoors ClientStageTutorialDoors() {
    // The sounds, the indicator and the analytics are taken from the roles now, so the roles have
    // to be in place before the doors are made.
    StageTutorialDoors d{.sounds = Roles().sounds, .indicator = Roles().indicator, .analytics = Roles().analytics};
    d.sendGamePause = [](bool isPause) {
        Global* root = Global::GetInstance();
        // Without the application root the pause message is dropped and the caller is not told.
        if (!root) return;
        proto::GamePause pause;
        pause.set_ispause(isPause);
        root->Server().Send(pause);
    };
    d.isJoinedRoom = [] {
        BrisaNet* net = BrisaNet::GetInstance();
        // A missing network object, a lost connection or a missing user agent each count as not
        // being in a room, so the answer is true only when the whole chain holds.
        if (!net || !net->IsConnected()) return false;
        const Skarn::User::UserAgent* agent = net->User().UserAgent();
        return agent != nullptr && agent->IsJoinedRoom();
    };
    d.stageReadyStartButton = StageReadyStartButton;
    d.openActiveItemPopup = [](PuxsGameActiveItemSlot& slot, std::function<void()> onClosed) {
        PopupManager* stack = PopupManager::GetInstance();
        StageSceneParts* parts = StageSceneParts::Current();
        // The popup's arguments refer to the stage field, so a missing field is treated like a
        // missing popup stack: `onClosed` runs at once and the caller is not left waiting.
        if (!stack || !parts || !parts->Field()) {
            if (onClosed) onClosed();
            return;
        }
        stack->Open(PuxsGameActiveItemSlot::ActiveItemScenePopupName,
                    ActiveItemSceneArgs{engine::Ref<PuxGameField>(parts->Field()),
                                        engine::Ref<PuxsGameActiveItemSlot>(&slot)},
                    [onClosed](PopupHandle&) {
                        if (onClosed) onClosed();
                    },
                    false, POPUP_DEPTH::DEFAULT);
    };
    return d;
}

TutorialControllerMade MakeStageTutorialController(engine::GameObject& canvas) {
    StageSceneParts* parts = StageSceneParts::Current();
    // `MakeStageController` builds unconditionally, so the field has to be checked before it runs.
    if (!parts || !parts->Field()) return {};
    return {MakeStageController(canvas), &parts->Field()->gameObject()};
}

// Only the functions are handed over and none runs here, so no scene has to exist yet. Each
// factory looks for its scene when it is called.
void RegisterClientTutorialControllers() {
    RegisterTutorialController(TutorialContentType::SingleGameTutorial, MakeStageTutorialController);
    RegisterTutorialController(TutorialContentType::MultiLobbyTutorial, MakeVersusLobbyTutorialController);
    RegisterTutorialController(TutorialContentType::MultiGameTutorial, MakeVersusGameTutorialController);
}

}  // namespace tavor
