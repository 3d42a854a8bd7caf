/*
 * Assembles the versus lobby as a tree of objects and connects its components to the application
 * through tables of functions. The scene, the matching area and each player card have a table of
 * their own, made of small adapters over the root, the network facade, the popup stack and the
 * character manager. The adapters look their singletons up when called and fall back to a neutral
 * answer when one is absent, whereas the data pointers in the tables are read once during the
 * build. Views are built from the inside out: cards, then the area, then the scene, each getting
 * its services after its parts.
 */
#include "client/scenes/VersusLobbySceneBuilder.h"

#include <string>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/GlobalScene.h"
#include "assets/images/RemoteRawImage.h"
#include "assets/sound/SoundManager.h"
#include "client/scenes/VersusBoxParts.h"
#include "client/wiring/CharacterCards.h"
#include "client/wiring/Tutorials.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/services/UlmeterWrapper.h"
#include "session/BrisaNet.h"
#include "skills/characters/PuxCharacterManager.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "versus/league/PuxmTreasureBox.h"
#include "versus/lobby/PuxmMainScene.h"
#include "versus/lobby/PuxmMatchingArea.h"

namespace tavor {

namespace {

// The attack-line icons of the cards, one per number of lines.
constexpr int kAttackLineIcons = 4;

// Null both without a root and when the root's player info is of another type; callers treat the
// two alike.
GlobalMyInfo* MyInfo() {
    Global* root = Global::GetInstance();
    return root ? dynamic_cast<GlobalMyInfo*>(root->MyInfo()) : nullptr;
}

GlobalPlayInfo* PlayInfo() {
    Global* root = Global::GetInstance();
    return root ? root->PlayInfo() : nullptr;
}

engine::GameObject* Child(const char* name, engine::GameObject& parent) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent.transform());
    object->AddComponent<engine::RectTransform>();
    return object;
}

// Wraps the new component in an engine reference, the form in which the views' fields hold their
// parts.
template <class T>
engine::Ref<T> ChildWith(const char* name, engine::GameObject& parent) {
    return engine::Ref<T>(Child(name, parent)->AddComponent<T>());
}

// The image is added before the button, so the button has a picture on its own object from the
// start.
engine::Ref<engine::Button> ButtonChild(const char* name, engine::GameObject& parent) {
    engine::GameObject* object = Child(name, parent);
    object->AddComponent<engine::Image>();
    return engine::Ref<engine::Button>(object->AddComponent<engine::Button>());
}

// ---- Services ----

void PlayEffect(const std::string& key) {
    if (SoundManager* sound = SoundManager::Inst()) sound->PlaySound(key, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
}

void PlayBgm(const std::string& key) {
    if (SoundManager* sound = SoundManager::Inst()) sound->PlaySound(key, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
}

void GoToScene(SCENE_TYPE scene) {
    if (Global* root = Global::GetInstance()) root->Scene().GoToScene(scene);
}

// Passes the tag and mode on as plain integers and adds the player's league grade at the moment of
// the event. The grade is 0 when there is no player info.
void TrackMatching(MatchingTag tag, MultiPlayMode mode, float matchingTime, std::int32_t enemyMmrPoints) {
    const GlobalMyInfo* me = MyInfo();
    UlmeterWrapper::Inst().TrackMatchingEvent(static_cast<std::int32_t>(tag), static_cast<std::int32_t>(mode),
                                              matchingTime, enemyMmrPoints, me ? me->leagueGrade.Value() : 0);
}

void FlushAnalytics() { UlmeterWrapper::Inst().FlushEvents(); }

bool TutorialRunning() {
    const TutorialManager* manager = LiveTutorialManager();
    return manager != nullptr && manager->OnTutorial();
}

void SetLocation(proto::UserLocationCode location) {
    if (GlobalMyInfo* me = MyInfo()) me->Location().SetValue(location);
}

// Asks for any active popup of that name, not just the top one, so a popup covered by another
// still counts as open.
bool PopupOpen(std::string_view name) {
    const PopupManager* stack = PopupManager::GetInstance();
    return stack != nullptr && stack->GetActivePopup(name) != nullptr;
}

// The server and play pointers are fixed here and stay null if the root does not exist yet, so the
// root must be up before the lobby is built. The functions have no such need, as they fetch what
// they use on every call.
PuxmMatchingArea::Services AreaServices() {
    PuxmMatchingArea::Services s;
    Global* root = Global::GetInstance();
    if (root) {
        s.server = &root->Server();
        s.play = root->PlayInfo();
    }
    // 0 stands for no player, so it must not be taken for a real user number.
    s.myUserNo = [] {
        const GlobalMyInfo* me = MyInfo();
        return me ? me->UserNo() : std::int64_t{0};
    };
    s.tutorialRunning = TutorialRunning;
    s.trackMatching = TrackMatching;
    s.flushAnalytics = FlushAnalytics;
    s.playEffect = PlayEffect;
    s.playBgm = PlayBgm;
    s.goToScene = GoToScene;
    s.setLocation = SetLocation;
    s.restorePrevLocation = [] {
        if (GlobalMyInfo* me = MyInfo()) me->PrevLocation();
    };
    s.placeCharacter = [](PuxCharacterManager::ControllerType controller, PuxCharacterManager::Location location) {
        PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
        if (!manager) return;
        // Only Match goes to the match model; every other controller type lands on the main model.
        if (controller == PuxCharacterManager::ControllerType::Match) {
            manager->SetInfoToMatchModelController(location);
        } else {
            manager->SetInfoToMainModelController(location);
        }
    };
    s.hideIndicator = [] {
        if (Global* r = Global::GetInstance()) r->Indicator().Hide();
    };
    s.listenMultiGameEnd = [] {
        if (BrisaNet* net = BrisaNet::GetInstance()) net->User().ListenMultiGameEnd();
    };
    // The caller gets the subscription and decides how long it lives. Without the network facade
    // it gets an empty one, and onValue is never called.
    s.watchReloggedIn = [](std::function<void(bool)> onValue) {
        BrisaNet* net = BrisaNet::GetInstance();
        if (!net) return engine::Subscription();
        return net->IsReloggedIn.Subscribe([onValue = std::move(onValue)](const bool& on) { onValue(on); });
    };
    // The code travels in the popup's arguments and onClosed runs from the popup's result
    // callback, so the caller continues only after the box has gone. An empty onClosed is allowed
    // and is skipped.
    s.openErrorBox = [](ErrorCode code, std::function<void()> onClosed) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        PopupMsgBox::Args args;
        args.Error = Error(code);
        stack->Open<PopupMsgErrorBox>(
            std::move(args),
            [onClosed = std::move(onClosed)](PopupHandle&) {
                if (onClosed) onClosed();
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    s.leaveRoom = [] {
        if (BrisaNet* net = BrisaNet::GetInstance()) net->LeaveRoom({});
    };
    return s;
}

// Both cards get a table made by this function. What differs between them is the side each card
// passes in, not the services.
PuxmMatchingUserData::Services CardServices() {
    PuxmMatchingUserData::Services s;
    Global* root = Global::GetInstance();
    if (root) {
        s.play = root->PlayInfo();
        s.master = &root->Master();
    }
    // Builds a fresh snapshot on each call, so a changed nickname, rating or picture shows up the
    // next time a card asks. Without player info the card keeps its default values.
    s.me = [] {
        PuxmMatchingUserData::PlayerCard card;
        const GlobalMyInfo* me = MyInfo();
        if (!me) return card;
        card.nickname = me->nickname.Value();
        card.mmrPoints = me->mmrPoints.Value();
        card.thumbnail = me->thumbnail.Value();
        // The badge is copied only when one is worn; otherwise the card keeps its default badge.
        if (const proto::UserBadgeData* worn = me->badge.GetMyBadgeData()) card.badge = *worn;
        return card;
    };
    // NONE means there is no root to ask, so a comparison with a real scene fails in that case.
    s.currentScene = [] {
        const Global* r = Global::GetInstance();
        return r ? r->Scene().CurrentScene() : SCENE_TYPE::NONE;
    };
    s.playEffect = PlayEffect;
    s.showModel = [](MULTI_PLAYER_TYPE side, proto::CharacterCode code) {
        PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
        // The enemy's character is shown by the Match controller and any other side's by the Main
        // controller, so the two models can stand on screen together. This is the same split that
        // placeCharacter uses for positions.
        if (!manager) return;
        const auto controller = side == MULTI_PLAYER_TYPE::ENEMY ? PuxCharacterManager::ControllerType::Match
                                                                 : PuxCharacterManager::ControllerType::Main;
        manager->ShowCharacter(controller, code, proto::COSTUME_TYPE_NONE, Pux3DModelController::CharacterState::NONE,
                               false, nullptr);
    };
    s.openCharInfo = [](const MatchingCharInfoArgs& args) {
        if (PopupManager* stack = PopupManager::Inst()) {
            stack->Open(PuxmMatchingUserData::PopupCharInfoName, args, {}, true, POPUP_DEPTH::DEFAULT);
        }
    };
    return s;
}

// Serves the scene component, which starts and cancels the search, while the area's table serves
// the screen shown during it. Shared adapters such as GoToScene and TrackMatching make both report
// and switch scenes in the same way.
PuxmMainScene::Services SceneServices() {
    PuxmMainScene::Services s;
    s.play = PlayInfo();
    // The result tells whether the request was taken up: false without the network facade,
    // otherwise the answer of OnMatchMake. In the first case none of the three callbacks will run.
    s.matchMake = [](std::function<void(bool)> cancelPossible, std::function<void()> timeOut,
                     std::function<void()> error) {
        BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->User().OnMatchMake(PuxmMainScene::RoomTypeMulti, std::move(cancelPossible),
                                                         std::move(timeOut), std::move(error));
    };
    // Uses the same room type as matchMake, so that the cancel refers to the search started there.
    // Change the two together.
    s.matchCancel = [](std::function<void()> cancelled) {
        BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->User().OnMatchCancel(PuxmMainScene::RoomTypeMulti, std::move(cancelled));
    };
    s.goToScene = GoToScene;
    s.trackMatching = TrackMatching;
    s.flushAnalytics = FlushAnalytics;
    s.playBgm = PlayBgm;
    s.setLocation = SetLocation;
    s.tutorialRunning = TutorialRunning;
    // Returns true only when a popup was there and was told to close, which lets the caller fall
    // through to its next step on false. The shared handle is held in a local for the whole call,
    // so it stays alive while Close works on its popup.
    s.closeTopPopup = [] {
        PopupManager* stack = PopupManager::GetInstance();
        const std::shared_ptr<PopupHandle> top = stack ? stack->GetCurrentPopupHandle() : nullptr;
        PopupBase* popup = top ? top->Popup.Get() : nullptr;
        if (!popup) return false;
        stack->Close(popup, POPUP_RESULT_ID::FORCE);
        return true;
    };
    s.restoreCharacters = [] {
        // The characters stay as they are while either of these popups is open; the previous
        // placement comes back only when both are gone.
        if (PopupOpen(PuxmMatchingUserData::PopupCharInfoName) || PopupOpen("ScoutPopup")) return;
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) manager->SetInfoPrevLocation();
    };
    return s;
}

// ---- Views ----

PuxmMatchingUserData* BuildCard(const char* name, engine::GameObject& parent) {
    engine::GameObject* object = Child(name, parent);
    auto* card = object->AddComponent<PuxmMatchingUserData>();
    // Sprites are stored from one line upwards, so the icon for n lines is at index n - 1:
    // Multi_AttackLine_1 at 0 and Multi_AttackLine_4 at 3. Keep the order, since the position is
    // all that links an icon to its number.
    for (int line = 1; line <= kAttackLineIcons; ++line) {
        card->sprAtkLine.push_back(engine::Sprite::Create("Multi_AttackLine_" + std::to_string(line)));
    }
    card->imgAtkLine = ChildWith<engine::Image>("AtkLine", *object);
    card->objProfile = engine::Ref<engine::GameObject>(Child("Profile", *object));
    card->objSearching = engine::Ref<engine::GameObject>(Child("Searching", *object));
    card->objBombBg = engine::Ref<engine::GameObject>(Child("BombBg", *object));
    card->objGrade = engine::Ref<engine::GameObject>(Child("Grade", *object));
    card->imgNeon = ChildWith<engine::Image>("Neon", *object);
    // Nickname, points, icon and badge hang below Profile and go with it when it is switched,
    // apart from the Searching object beside it.
    card->nickname = ChildWith<engine::Text>("Nickname", *card->objProfile);
    card->point = ChildWith<engine::Text>("Point", *card->objProfile);
    card->grade = ChildWith<engine::Text>("GradeText", *card->objGrade);
    engine::GameObject* profileObj = Child("ProfileIcon", *card->objProfile);
    auto* profile = profileObj->AddComponent<ProfileIcon>();
    // The back picture sits on the icon's own object, and the local and remote pictures are
    // children of it.
    profile->imgProfileBack = profileObj->AddComponent<engine::Image>();
    profile->imgProfile = ChildWith<engine::Image>("Picture", *profileObj);
    profile->imgRemoteProfile = ChildWith<RemoteRawImage>("Remote", *profileObj);
    card->profileIcon = engine::Ref<ProfileIcon>(profile);
    card->goBadge = engine::Ref<engine::GameObject>(Child("Badge", *card->objProfile));
    card->badgeIcon = engine::Ref<engine::GameObject>(Child("BadgeIcon", *card->goBadge));
    card->btnClickCharacter = ButtonChild("Character", *object);
    auto& resources = engine::Engine::Instance().resources();
    // Runs over the card's own array, so the slots follow its size. Index 0 becomes Sub1 and the
    // next one Sub2, and objSubBg is filled at the same index, so a background and its card belong
    // together.
    for (std::size_t i = 0; i < card->subCharacterCard.size(); ++i) {
        engine::GameObject* slot = Child(i == 0 ? "Sub1" : "Sub2", *object);
        card->objSubBg[i] = engine::Ref<engine::GameObject>(Child("SubBg", *slot));
        engine::GameObject* sub = resources.Instantiate(CharacterCardTemplate, &slot->transform());
        // When the card template yields no object the slot keeps its background and an empty card
        // reference, so users of subCharacterCard must check it.
        if (sub) card->subCharacterCard[i] = engine::Ref<PuxGameCharacterCard>(sub->GetComponent<PuxGameCharacterCard>());
    }
    card->SetServices(CardServices());
    return card;
}

PuxmMatchingArea* BuildMatchingArea(engine::GameObject& parent) {
    engine::GameObject* object = Child("SearchingArea", parent);
    // Shown while a search runs.
    object->SetActive(false);
    // The object is already inactive here, so the cards and all other parts are created below a
    // hidden parent and do not show up during the build.
    auto* area = object->AddComponent<PuxmMatchingArea>();
    area->me = engine::Ref<PuxmMatchingUserData>(BuildCard("MyCard", *object));
    area->enemy = engine::Ref<PuxmMatchingUserData>(BuildCard("EnemyCard", *object));
    // BuildCard makes both cards alike; this line is what turns the second into the opponent's. It
    // has to come before the area gets its services, so that the area never works with two cards
    // of the same side.
    area->enemy->multiMainPlayerType = MULTI_PLAYER_TYPE::ENEMY;
    area->animEnemyMatching = engine::Ref<engine::GameObject>(Child("EnemyMatching", *object));
    area->btnCancel = ButtonChild("btnCancel", *object);
    area->objSearching = engine::Ref<engine::GameObject>(Child("objSearching", *object));
    area->objVs = engine::Ref<engine::GameObject>(Child("objVs", *object));
    area->SetServices(AreaServices());
    return area;
}

}  // namespace

// The scene component is created first because the league box needs a pointer to it, but it gets
// its services last, when every part is wired. Login may be null and is passed on to the box
// builder as it is.
void BuildVersusLobbyScene(engine::GameObject& sceneRoot, const ClientLogin* login) {
    auto* scene = sceneRoot.AddComponent<PuxmMainScene>();
    engine::GameObject* canvas = Child("VersusCanvas", sceneRoot);
    canvas->AddComponent<engine::Canvas>();
    scene->objHUD = engine::Ref<engine::GameObject>(Child("HUD", *canvas));
    // Above the heads-up view: it stays while a search runs, to cancel it.
    scene->btnStart = ButtonChild(PuxmMainScene::StartButtonName, *canvas);
    scene->searchingArea = engine::Ref<PuxmMatchingArea>(BuildMatchingArea(*canvas));
    // The box hangs below the heads-up view, so it disappears with it during a search, unlike the
    // start button. At this point the scene knows its view, button and area but has no services
    // yet, so SetTreasureBox must not count on them.
    BuildTreasureBox(*scene->objHUD, login).box->SetTreasureBox(scene);
    scene->SetServices(SceneServices());
}

}  // namespace tavor
