/*
 * Supplies the story side of the tutorials: the cut-scene, the practice match, the replay popup
 * and the services the tutorial list view uses. `AddStoryServices` fills the manager's service
 * table with functions that look up their singletons when called. The practice map request and the
 * error box also need the login set through `SetTutorialStoryLogin`, which they share through one
 * static pointer. A cut-scene runs as a task over many frames: load the asset, change the scene,
 * place the cut-scene, then wait until that scene is left. The replay functions at the end find a
 * tutorial entry and pass it to the manager.
 */
#include "client/tutorial/TutorialStory.h"

#include <memory>
#include <utility>

#include "app/Error.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleRequestWrapper.h"
#include "assets/text/Localization.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/OpenPopupByName.h"
#include "client/UiTemplateParts.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "popups/rewards/RewardPopupLooks.h"
#include "session/SessionUi.h"
#include "session/user/TutorialRewardRequests.h"
#include "settings/tutorial/PopupReplayDemoTutorial.h"
#include "tutorial/engine/PracticeMatch.h"
#include "tutorial/engine/TutorialStoryCutscene.h"
#include "tutorial/runner/TutorialListViews.h"
#include "tutorial/runner/TutorialTipArgs.h"
#include "ui/popup/PopupManager.h"
#include "versus/lobby/PuxmMatchingArea.h"
#include "world/map/LobbyWorldMap.h"

namespace tavor {

namespace {

// A cut-scene asset that has not come by then is given up (nothing shows).
constexpr double kAssetWaitSeconds = 10.0;
// The cut-scene scene that never came in is not waited for longer.
constexpr double kSceneWaitSeconds = 10.0;

// Returns a reference to the static, so one function serves both the setter and the readers. The
// pointer is not owned: whoever sets it has to set null before the login is destroyed.
ClientLogin*& StoryLogin() {
    static ClientLogin* login = nullptr;
    return login;
}

using root_parts::MyInfo;

double Delta() { return engine::Engine::Instance().time().deltaTime(); }

// The name is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle after the first wait. The task ends only when the cut-scene scene has been left, or was
// never entered.
engine::Task PlayCutscene(std::string assetName, std::int32_t eventId) {
    Global* root = Global::GetInstance();
    AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    if (root == nullptr || loader == nullptr) co_return;
    auto request = loader->LoadAssetAsync<engine::GameObject*>(assetName, TutorialStoryCutscene::kBundle);
    double waited = 0.0;
    // Waits one frame at a time and adds up the frame times, so the limit is in engine time: at 60
    // frames a second, 10 seconds are about 600 frames.
    while (request->keepWaiting() && waited < kAssetWaitSeconds) {
        co_await engine::NextFrame();
        waited += Delta();
    }
    // The asset is read only from a request that has finished without an error. A timeout, a
    // failed load and an empty result all end up as null.
    engine::GameObject* asset = !request->keepWaiting() && !request->Error() ? request->Asset() : nullptr;
    // A missing asset does not stop the task. The scene change still goes ahead and the placing
    // step is given null.
    if (asset == nullptr) CLog::WRN("tutorial: no cut-scene ", assetName, " in the bundle");
    // Shared with the callback because this task may give up waiting and end before the scene is
    // loaded. A plain local captured by reference would then be written after its frame is gone.
    auto placed = std::make_shared<bool>(false);
    root->Scene().LoadSceneAsync(
        SCENE_TYPE::Cutscene, true, true,
        [placed, assetRef = engine::Ref<engine::GameObject>(asset), eventId](int) {
            *placed = true;
            // The flag is already set at this point, so a missing manager still ends the wait
            // below.
            TutorialManager* manager = TutorialManager::GetInstance();
            const TutorialInfo* entry = manager != nullptr ? manager->GetTutorialInfo(eventId) : nullptr;
            if (manager == nullptr) return;
            if (entry == nullptr) {
                // Stands in for an unknown event, because the placing call takes an entry by
                // reference. Being static, it stays valid after this callback returns.
                static const TutorialInfo kNoEntry;
                entry = &kNoEntry;
            }
            PlaceStoryCutscene(*manager, assetRef.Get(), *entry);
        },
        0, 0.0f, 1.0f, 1.0f);
    // The count starts again, so the scene gets its full 10 seconds even if the asset used up its
    // own.
    waited = 0.0;
    // Leaving this loop by timeout does not hang the task: the last loop waits only while the
    // cut-scene scene is the current one. If the scene did come in, that last wait has no limit
    // and lasts as long as the cut-scene.
    while (!*placed && waited < kSceneWaitSeconds) {
        co_await engine::NextFrame();
        waited += Delta();
    }
    while (root->Scene().CurrentScene() == SCENE_TYPE::Cutscene) co_await engine::NextFrame();
}

// Sets up a match against the practice opponent without asking the matching server: it builds a
// matching answer locally and applies its cards to the play info together with `mapData`. False
// means the match must not be started.
bool PreparePracticeMatch(const std::string& mapData) {
    Global* root = Global::GetInstance();
    GlobalPlayInfo* play = root != nullptr ? root->PlayInfo() : nullptr;
    const GlobalMyInfo* info = MyInfo();
    if (play == nullptr || info == nullptr) return false;
    const std::string opponent =
        Localization::Inst()
            .GetText(MS_FILE_TYPE::Glossary_Characters, reward_looks::CharacterNameLabel(kPracticeOpponentCharacter))
            .Text();
    const proto::UserMatchingRes match = BuildPracticeMatch(PracticePlayerOf(*info), opponent);
    std::vector<proto::MatchingInfo> cards;
    // The cards are taken in the order 0, 1. `BuildPracticeMatch` has to fill both keys, as `at()`
    // does not tolerate a missing one. The keys are spelled as 64-bit so that they match the map's
    // key type.
    for (const std::int64_t key : {std::int64_t{0}, std::int64_t{1}}) cards.push_back(match.matchingusermap().at(key));
    if (ApplyMatchingCards(*play, cards, mapData, info->UserNo())) return true;
    // No earlier map plays for this one.
    play->PuxMapData.reset();
    return false;
}

}  // namespace

void SetTutorialStoryLogin(ClientLogin* login) { StoryLogin() = login; }

// Sets only the story entries and leaves the other fields of `s` as they are, so it can be
// combined with other functions that fill the same table.
void AddStoryServices(TutorialManagerServices& s) {
    s.playCutscene = PlayCutscene;
    s.playWorldMusic = [] {
        // Without a world map in the scene there is nothing to play the music, and the call does
        // nothing.
        if (LobbyWorldMap* map = engine::FindObjectOfType<LobbyWorldMap>()) map->PlayWorldBGM(true);
    };
    s.openReplayPopup = [](bool closeAllButThis, std::function<void(POPUP_RESULT_ID)> onResult) {
        PopupManager* stack = PopupManager::Inst();
        if (stack == nullptr) return;
        stack->Open<TutorialReplayPopup>(
            TutorialReplayPopup::Args{closeAllButThis},
            [onResult = std::move(onResult)](PopupHandle& handle) {
                // A popup closed without a result is reported as `NONE`, so the handler is given a
                // value in either case.
                if (onResult) onResult(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    s.requestPracticeMap = [](std::string mapId, std::function<void(std::string)> onMap) {
        // Read at each request rather than when the services are added, so the login may be set
        // later or replaced.
        ClientLogin* login = StoryLogin();
        if (login == nullptr || !login->rewards) return;
        login->rewards->StartMultiTutorial(mapId, [onMap = std::move(onMap)](const std::string& mapData) {
            if (onMap) onMap(mapData);
        });
    };
    s.preparePracticeMatch = PreparePracticeMatch;
    s.showErrorOverTutorial = [](std::int32_t code) {
        ClientLogin* login = StoryLogin();
        // Uses a depth meant to lie over the tutorial; at the default depth the tutorial could
        // cover the box.
        if (login != nullptr && login->ui) login->ui->ShowErrorBox(Error(code), kPopupDepthOverTheTutorial, {});
    };
    s.loadScene = [](SCENE_TYPE scene) {
        if (Global* root = Global::GetInstance()) root->Scene().GoToScene(scene);
    };
}

// Creates the objects of the cut-scene scene under `root`. The canvas carries the tag
// `TutorialStoryCutscene` defines for it, so the tag has to stay with this object.
void BuildCutsceneScene(engine::GameObject& root) {
    engine::GameObject* canvas = engine::Engine::Instance().CreateObject("Cutscene_Canvas", &root.transform());
    canvas->SetTag(TutorialStoryCutscene::kCanvasTag);
    canvas->AddComponent<engine::RectTransform>();
    engine::GameObject* camera = engine::Engine::Instance().CreateObject("CutsceneCamera", &root.transform());
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<FadeCamera>();
    // The canvas was created directly under the root and is moved here once the camera exists. The
    // final order is root, then `CutsceneCamera`, then `Cutscene_Canvas`.
    canvas->transform().SetParent(&camera->transform());
}

namespace {

engine::GameObject* BuildReplayPopup(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<TutorialReplayPopup>(), parent);
    // Hidden while it is being filled and shown at the end, so the popup does not become active
    // before its buttons are set.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<TutorialReplayPopup>();
    // The conversion uses the label's own font size, so the label has to be given its size first:
    // the title is converted for 32, the other texts for 28.
    const auto text = [](engine::Text* label, const MsgInfo& message) {
        label->text = Localization::ConvertToRichText(message.Text(), label->fontSize);
    };
    Localization& texts = Localization::Inst();
    text(ui_parts::Label(*go, "TxtTitle", 32), texts.GetText(MS_FILE_TYPE::Popup_TutorialReplay, "TutorialReplay_Title"));
    text(ui_parts::Label(*go, "TxtMessage", 28),
         texts.GetText(MS_FILE_TYPE::Popup_TutorialReplay, "TutorialReplay_Message"));
    popup->okButton = ui_parts::ButtonOf(*go, "BtnOk");
    // The caption is made as a child of the button, so the button has to be created before it. The
    // exit button below follows the same order.
    text(ui_parts::Label(popup->okButton->gameObject(), "TxtYes", 28),
         texts.GetText(MS_FILE_TYPE::Popup_TutorialReplay, "TutorialReplay_Yes"));
    popup->exitButton = ui_parts::ButtonOf(*go, "BtnExit");
    text(ui_parts::Label(popup->exitButton->gameObject(), "TxtNo", 28),
         texts.GetText(MS_FILE_TYPE::Popup_TutorialReplay, "TutorialReplay_No"));
    go->SetActive(true);
    return go;
}

}  // namespace

void RegisterTutorialStoryTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<TutorialReplayPopup>(),
                               BuildReplayPopup);
    RegisterStoryCutsceneBundleComponent();
}

void FillTutorialViewServices() {
    // The services are filled in a local object and installed in one step at the end. The account
    // is read from the roles now, so the roles have to be ready before this call.
    TutorialViewServices s{.account = Roles().account};
    s.openTipPopup = [](const std::string& tutorialId) {
        OpenPopupThenCall("tutorial list", kTutorialTipPopupName, PopupParam(PopupTutorialArgs{tutorialId}), true, {});
    };
    s.openDemoReplayPopup = [](TutorialInfo& entry) {
        OpenPopupThenCall("tutorial list", "PopupReplayDemoTutorial", PopupParam(PopupReplayDemoTutorial::Args{entry}), true,
                          {});
    };
    TutorialViewServices::Set(std::move(s));
}

// With no manager or no entry for the id nothing opens, and `onExit` is not called.
void OpenTutorialReplay(std::int32_t eventId, std::function<void()> onExit, bool closeAllButThis, SCENE_TYPE scene) {
    TutorialManager* manager = TutorialManager::GetInstance();
    TutorialInfo* entry = manager != nullptr ? manager->GetTutorialInfo(eventId) : nullptr;
    if (entry != nullptr) manager->OpenReplayTutorialPopup(*entry, {}, std::move(onExit), closeAllButThis, scene);
}

// Opens a replay only for a tutorial that has already been cleared. False means that no popup was
// opened and `onExit` will not run, so the caller can carry on by itself.
bool OpenClearedStageTutorialReplay(std::int32_t mainIndex, std::function<void()> onExit) {
    TutorialManager* manager = TutorialManager::GetInstance();
    TutorialInfo* entry = manager != nullptr ? manager->FineAutoPlayTutorialByStageLvCondition(mainIndex) : nullptr;
    if (entry == nullptr || !manager->IsClearTutorial(entry->baseData.eventid())) return false;
    manager->OpenReplayTutorialPopup(*entry, {}, std::move(onExit), false, SCENE_TYPE::LobbyScene);
    return true;
}

// Unlike the replay above, this does not ask whether the tutorial was cleared: it gives the event
// id whenever the stage has an auto-play entry.
std::optional<std::int32_t> AutoPlayTutorialOfStage(std::int32_t mainIndex) {
    const TutorialManager* manager = TutorialManager::GetInstance();
    const TutorialInfo* entry = manager != nullptr ? manager->FineAutoPlayTutorialByStageLvCondition(mainIndex) : nullptr;
    if (entry == nullptr) return std::nullopt;
    return entry->baseData.eventid();
}

void CheckTutorialViewSeams(SeamCheck& seams) {
    // Looks at the installed services, so `FillTutorialViewServices` has to run before this check.
    seams.CheckInstalled("TutorialListSlotView", TutorialViewServices::Get());
}

}  // namespace tavor
