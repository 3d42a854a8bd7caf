/*
 * Builds the tutorial controllers of the lobby, scout and buddy screens, and supplies the doors
 * through which they download data, open popups and choose the first doctor. A controller is made
 * only if its screen exists: it is laid out while hidden, gets its templates and doors, and is
 * then shown. The login is reached through a stored function that is called when needed, so a door
 * finds the login of that moment. ScreenTutorialDoors sets that function and the picker's services
 * and clears both at its end, so it has to exist before the lobby controller is made.
 */
#include "client/tutorial/ScreenTutorials.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/resources/SpriteResource.h"
#include "assets/sound/SoundManager.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/scout/ScoutPopup.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/characters/Characters.h"
#include "client/characters/ScoutViewTemplates.h"
#include "client/login/ClientLogin.h"
#include "client/tutorial/TutorialParts.h"
#include "client/tutorial/Tutorials.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/prefs/Configuration.h"
#include "platform/preferences/PreferenceStore.h"
#include "rules/map/MapInfo.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/halvern/SocialHalvern.h"
#include "session/user/ScoutRequests.h"
#include "settings/hub/PopupCreateNickname.h"
#include "settings/startup/PopupDataDownload.h"
#include "settings/tutorial/PopupTutorialEventStageStory.h"
#include "skills/characters/PuxCharacterManager.h"
#include "stage/rewards/PuxRewardManager.h"
#include "tutorial/controllers/LobbyTutorialController.h"
#include "tutorial/controllers/ScoutTutorialController.h"
#include "tutorial/runner/TutorialLayout.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/icons/UiResources.h"
#include "world/lobby/LobbyScene.h"

namespace tavor {

namespace {

constexpr const char* kDownloadOnInitKey = "tavor.downloadassetbundles.oninit";
constexpr int kPickerCards = 5;

using tutorial_parts::Part;
using tutorial_parts::Picture;

engine::Button* TutorialButton(const std::string& name, engine::GameObject& parent) {
    engine::GameObject* go = Part(name, parent, true);
    go->AddComponent<engine::Image>();
    return go->AddComponent<engine::Button>();
}

// The picker's view: the doctor cards, yes / no / OK, the name line, the
// picked doctor's reward view and skill description.
TutorialCharacterSelect* BuildPicker(engine::GameObject& holder) {
    engine::GameObject* root = Part("TutorialCharacterSelect", holder, false);
    auto* picker = root->AddComponent<TutorialCharacterSelect>();
    engine::GameObject* cards = Part("Cards", *root, true);
    // The cards are named from "Card1" to "Card5" and added in that order, so index 0 in the
    // picker's list is "Card1".
    for (int i = 0; i < kPickerCards; ++i) {
        engine::GameObject* go = Part("Card" + std::to_string(i + 1), *cards, true);
        auto* card = go->AddComponent<TutorialCharacterCard>();
        card->imgCharacter = go->AddComponent<engine::Image>();
        card->toggleSelect = go->AddComponent<engine::Toggle>();
        card->tws = go->AddComponent<engine::TweenScale>();
        picker->tutorialCharacterCard.emplace_back(card);
    }
    picker->btnOK = TutorialButton("btnOK", *root);
    picker->btnYes = TutorialButton("btnYes", *root);
    picker->btnNo = TutorialButton("btnNo", *root);
    picker->animCharacterSelect = root->AddComponent<engine::Animator>();
    picker->selectedCharacter = Part("selectedCharacter", *root, true)->AddComponent<engine::Text>();
    // The picker holds this view as a plain component, so the reference to the base type is made
    // explicitly.
    picker->rewardCharacter = engine::Ref<engine::Component>(BuildRewardCharacterView(*root, "RewardCharacter"));
    picker->skillInfo = BuildCharacterSkillInfo(*root, "SkillInfo");
    return picker;
}

// The overlays and the speech guide, under a hidden object that is shown
// once the controller is laid out.
template <class T>
T* MakeLaidOut(const std::string& name, engine::GameObject& canvas) {
    // The caller has to switch this object on itself. Until then it can add templates and doors
    // without the controller being active half filled.
    engine::GameObject* root = Part(name, canvas, false);
    auto* controller = root->AddComponent<T>();
    BuildTutorialLayout(*controller, CharacterModelServices());
    return controller;
}

using root_parts::MyInfo;

using LoginSource = std::function<ClientLogin*()>;

// Null means either that no source is set or that the source has no login now, so callers have to
// check the result.
ClientLogin* LoginOf(const LoginSource& source) { return source ? source() : nullptr; }

LobbyTutorialDoors LobbyDoors(LoginSource source) {
    LobbyTutorialDoors d{.sounds = Roles().sounds, .analytics = Roles().analytics, .account = Roles().account};
    // The login source is captured, not a login, because the download can take long and the login
    // may be another one, or none, by the time it ends.
    d.downloadAssetBundles = [source](bool withContentReward, std::function<void()> done) {
        // Written and saved before the download starts, so the mark remains even if the download
        // is broken off.
        platform::Preferences().SetInt(kDownloadOnInitKey, 1);
        platform::Preferences().Save();
        const auto& listed = Configuration::DownloadableAssetBundles();
        // Without a configured list the download is still started, with no bundles, so both cases
        // go through the same call and the same callback.
        const std::vector<std::string> bundles = listed ? *listed : std::vector<std::string>{};
        PopupDataDownloadWithTips::DownloadDataFiles(bundles, [source, withContentReward, done = std::move(done)] {
            ClientLogin* login = LoginOf(source);
            // The content reward needs all three: the caller's wish, a login and its reward
            // manager. If one is missing the reward step is skipped, but the sprites are still
            // preloaded and `done` still runs.
            if (withContentReward && login != nullptr && login->rewardManager) {
                login->rewardManager->OnAssetBundleDownloaded();
            }
            if (SpriteResource* sprites = UiResources::Sprites()) sprites->PreloadSpriteAssets();
            // Comes last, so the tutorial goes on only after the reward call and the start of the
            // sprite preload.
            if (done) done();
        });
    };
    // Turns a callback that wants a result id into one that takes the popup's handle. A popup
    // closed without a result is reported as NONE. Both popup doors below keep a copy, since they
    // outlive this function.
    const auto resultTo = [](std::function<void(POPUP_RESULT_ID)> onClosed) {
        return [onClosed = std::move(onClosed)](PopupHandle& handle) {
            if (onClosed) onClosed(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
        };
    };
    d.openNickname = [resultTo](std::function<void(POPUP_RESULT_ID)> onClosed) {
        PopupManager* stack = PopupManager::GetInstance();
        if (stack == nullptr) return;
        PopupCreateNickname::Args args;
        args.ButtonType = PopupCreateNickname::ButtonType::Single;
        stack->Open<PopupCreateNickname>(std::move(args), resultTo(std::move(onClosed)), true, POPUP_DEPTH::DEFAULT);
    };
    d.openEventStageStory = [resultTo](const std::string& popupName, const std::string& skinId,
                                       std::function<void(POPUP_RESULT_ID)> onClosed) {
        PopupManager* stack = PopupManager::GetInstance();
        if (stack == nullptr) return;
        PopupTutorialEventStageStory::Args args;
        args.SkinId = skinId;
        // Opened by the name passed in, whereas the nickname popup above is opened by its type.
        // The arguments are of the same type whatever the name.
        stack->Open(popupName, std::move(args), resultTo(std::move(onClosed)), true, POPUP_DEPTH::DEFAULT);
    };
    return d;
}

// The scout requests the picker sends through; remade when the player data
// or the login's boxes change.
ScoutRequests* PickerRequests(ClientLogin* login) {
    // Kept between calls, so repeated choices go through one object as long as the player data and
    // the boxes are the same.
    static std::unique_ptr<ScoutRequests> requests;
    // Addresses used only for comparison and never followed, so it does no harm if the objects
    // behind them are gone.
    static std::pair<const void*, const void*> madeFor{nullptr, nullptr};
    Global* root = Global::GetInstance();
    GlobalMyInfo* my = MyInfo();
    GlobalPlayInfo* play = root != nullptr ? root->PlayInfo() : nullptr;
    SessionUi* boxes = login != nullptr ? login->ui.get() : nullptr;
    // Without the root, the player data, the play info or the login's boxes there is nothing to
    // send through. The stored requests are left as they are and may be used again by a later
    // call.
    if (root == nullptr || my == nullptr || play == nullptr || boxes == nullptr) return nullptr;
    // With the same player data and boxes the second call returns the first object. If a new login
    // brings other boxes, the pair differs and the requests are made again for them.
    if (!requests || madeFor != std::pair<const void*, const void*>{my, boxes}) {
        requests = std::make_unique<ScoutRequests>(root->Server(), *my, *play, *boxes,
                                                   ScoutRequests::Services{.indicator = NoBusyIndicator()});
        madeFor = {my, boxes};
    }
    return requests.get();
}

// Called only after the server has granted a doctor, so a failed choice leaves no trace in the
// analytics.
void TrackChosenDoctor(proto::CharacterCode code) {
    UlmeterWrapper& analytics = UlmeterWrapper::Inst();
    analytics.TrackCharacterEvent(UlmeterWrapper::CharacterTag::COUNT_UP, UlmeterWrapper::CharacterReason::G_GAME_PLAY,
                                  code);
    // The wrapper takes a list of characters, so the one doctor is put into an array of its own.
    UlmeterWrapper::Json list = UlmeterWrapper::Json::array();
    list.push_back(UlmeterWrapper::GetCharacterInfo(code, 1, true, true, true));
    analytics.UpdateUserCharacterInfo(list, 1, 0);
    // The flush comes last, so that the event and the character info above are already handed in
    // when it runs.
    analytics.FlushEvents();
}

TutorialCharacterSelectServices PickerServices(LoginSource source) {
    TutorialCharacterSelectServices s{.sounds = Roles().sounds, .texts = Roles().texts};
    s.chooseDoctor = [source](proto::CharacterCode code, std::function<void(proto::CharacterCode)> onChosen,
                              std::function<void()> onFailed) {
        ScoutRequests* requests = PickerRequests(LoginOf(source));
        // Reported as a failure at once, since no request is sent and no other answer would come.
        // The picker would otherwise wait for good.
        if (requests == nullptr) {
            if (onFailed) onFailed();
            return;
        }
        requests->ChooseTutorialDoctor(
            code,
            [onChosen = std::move(onChosen)](proto::CharacterCode granted) {
                // Tracks and reports the code that came back, not the one asked for, so the two
                // calls agree with the grant even if it differs from the choice.
                TrackChosenDoctor(granted);
                if (onChosen) onChosen(granted);
            },
            std::move(onFailed));
    };
    // The chosen code isn't needed here: the character manager is given only the place where the
    // main model is to stand.
    s.placeMainModel = [](proto::CharacterCode) {
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) {
            manager->SetInfoToMainModelController(PuxCharacterManager::Location::StageReady);
        }
    };
    s.thumbnail = [](proto::CharacterCode code, std::function<void(engine::Sprite)> done) {
        if (SpriteResource* sprites = UiResources::Sprites()) sprites->GetCharacterThumbnail(code, std::move(done));
    };
    return s;
}

// One source for the whole program, returned by reference so that ScreenTutorialDoors can set and
// clear it. The lobby controller takes a copy when it is made.
LoginSource& Login() {
    static LoginSource login;
    return login;
}

}  // namespace

TutorialControllerMade MakeLobbyTutorialController(engine::GameObject& canvas) {
    LobbyScene* scene = engine::FindObjectOfType<LobbyScene>();
    // Checked before anything is built, so a missing lobby leaves no stray objects under the
    // canvas. The scout and buddy makers below begin the same way.
    if (scene == nullptr) return {};
    auto* controller = MakeLaidOut<LobbyTutorialController>("LobbyTutorialController", canvas);
    // The holder is hidden and stays so when the controller is shown, which keeps the templates
    // below it off the screen.
    engine::GameObject* holder = Part("Templates", controller->gameObject(), false);
    controller->unlockItemSlotTemplate = Picture("UnlockItemSlot", *holder);
    controller->menuUnlockTemplate = Picture("MenuUnlock", *holder);
    controller->largeMenuUnlockTemplate = Picture("MenuUnlockLarge", *holder);
    controller->circleHighlightTemplate = Picture("CircleHighlight", *holder);
    controller->characterPickerTemplate = BuildPicker(*holder);
    // The source is copied into the doors here. Setting or clearing the shared one later doesn't
    // change a controller that is already made.
    controller->SetDoors(LobbyDoors(Login()));
    // The last step before returning, so the controller becomes active only with its layout,
    // templates and doors in place. Moving it up would show a half-filled controller.
    controller->gameObject().SetActive(true);
    return {controller, &scene->gameObject()};
}

// The simplest of the three: the shared layout is all it needs, with no templates and no doors.
TutorialControllerMade MakeScoutTutorialController(engine::GameObject& canvas) {
    ScoutPopup* scout = engine::FindObjectOfType<ScoutPopup>();
    if (scout == nullptr) return {};
    auto* controller = MakeLaidOut<ScoutTutorialController>("ScoutTutorialController", canvas);
    controller->gameObject().SetActive(true);
    return {controller, &scout->gameObject()};
}

TutorialControllerMade MakeBuddyTutorialController(engine::GameObject& canvas) {
    BuddyPopup* buddy = engine::FindObjectOfType<BuddyPopup>();
    if (buddy == nullptr) return {};
    auto* controller = MakeLaidOut<BuddyTutorialController>("BuddyTutorialController", canvas);
    // The same hidden holder as in the lobby maker, here for a single template.
    engine::GameObject* holder = Part("Templates", controller->gameObject(), false);
    controller->ringTemplate = Picture("HighlightRing", *holder);
    controller->gameObject().SetActive(true);
    return {controller, &buddy->gameObject()};
}

ScreenTutorialDoors::ScreenTutorialDoors(std::function<ClientLogin*()> login) {
    // Copied first and moved in the next line; the other way round, an emptied function would be
    // stored here. Both targets are shared, so a second instance would overwrite the first one's,
    // and the end of either would clear them for both.
    Login() = login;
    TutorialCharacterSelect::SetServices(PickerServices(std::move(login)));
}

// Takes back the picker's services and the login source together. A lobby controller made after
// this gets an empty source, for which LoginOf gives null.
ScreenTutorialDoors::~ScreenTutorialDoors() {
    TutorialCharacterSelect::ClearServices();
    Login() = nullptr;
}

// Only registers the makers. Each one looks for its screen when it is called, so the screens need
// not exist yet.
void RegisterScreenTutorialControllers() {
    RegisterTutorialController(TutorialContentType::LobbyTutorial, MakeLobbyTutorialController);
    RegisterTutorialController(TutorialContentType::ScoutTutorial, MakeScoutTutorialController);
    RegisterTutorialController(TutorialContentType::BuddyTutorial, MakeBuddyTutorialController);
}

}  // namespace tavor
