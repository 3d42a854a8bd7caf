/*
 * Joins the buddy screen to the running client. The registered template builds the popup's object
 * tree in code, wiring its list, slots, mode switch and background together by plain pointers
 * while the popup is inactive, and switches it on at the end. The services are closures the screen
 * calls later; they look up the player's data, the popup stack and the scene's objects at call
 * time, and where a lookup can come back null they answer with a default or do nothing. The
 * argument readers turn an opener's own record into the popup's arguments, or decline it.
 */
#include "client/characters/BuddyPopupTemplates.h"

#include <string>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "assets/resources/SpriteResource.h"
#include "assets/text/Localization.h"
#include "characters/scout/ScoutPopup.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/ModeLookParts.h"
#include "client/UiTemplateParts.h"
#include "client/characters/CharacterCards.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "popups/stage/ready/PopupStageReadyDoors.h"
#include "stage/field/PuxsGameField.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/icons/UiResources.h"
#include "versus/lobby/PuxmGameResultMain.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "versus/lobby/PuxmMainCharacterInfo.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyWorldMap.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;

// Versus backgrounds, one per league grade.
constexpr int kLeagueBackgroundGrades = 9;

using root_parts::MyInfo;

// Makes a card from the shared card template, so that template has to be registered before a popup
// is built. The result is null when nothing could be instantiated or when the object has no card
// component; BuildSlots tests for that before it keeps the pointer.
PuxGameCharacterCard* Card(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* made = engine::Engine::Instance().resources().Instantiate(CharacterCardTemplate, &parent.transform());
    if (made == nullptr) return nullptr;
    made->SetName(name);
    made->SetActive(true);
    return made->GetComponent<PuxGameCharacterCard>();
}

// The object is left inactive, so nothing of the effect shows while the popup opens. Code that
// plays it has to activate the object first.
engine::GameObject* Effect(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = Child(parent, name);
    go->AddComponent<engine::ParticleSystem>();
    go->AddComponent<engine::ParticleSystemRenderer>();
    go->SetActive(false);
    return go;
}

// Builds one hidden row and one hidden card as patterns; the controller receives the row and each
// place in the row receives the card. The components point at each other with raw pointers, which
// hold because the objects all hang below the popup's own object. The popup component must exist
// already, as the list stores a pointer back to it.
void BuildList(BuddyPopup& p, engine::GameObject& go) {
    engine::GameObject* listObj = Child(go, "CharacterList");
    listObj->AddComponent<engine::RectTransform>();
    auto* list = listObj->AddComponent<BuddyCharacterList>();
    list->buddyPopup = &p;
    p.characterList = list;
    auto* controller = listObj->AddComponent<CharListScrollerController>();
    list->charListScrollerController = controller;
    controller->scroller = Child(*listObj, "Scroller")->AddComponent<RecyclingList>();
    controller->scroller->viewportSize = 1100.0f;
    engine::GameObject* cardTemplate = engine::Engine::Instance().resources().Instantiate(CharacterCardTemplate,
                                                                                          &listObj->transform());
    // Instantiate can yield null. The list is still built in that case, and each place below then
    // carries a null cardTemplate.
    if (cardTemplate) {
        cardTemplate->SetName("CardTemplate");
        cardTemplate->SetActive(false);
    }
    engine::GameObject* lineObj = Child(*listObj, "Line");
    lineObj->AddComponent<engine::RectTransform>();
    auto* line = lineObj->AddComponent<CharacterListSlotView>();
    engine::GameObject* title = Child(*lineObj, "Title");
    line->separate = Child(*title, "Rule");
    line->separateText = Label(*title, "TitleText", 30);
    // The row keeps the two mode looks of its title and rule, so code that holds a row can restyle
    // it without searching its children. The popup's frames and menu title are styled by the same
    // helpers, but there the returned looks are not kept.
    line->gameModeUIBases.push_back(mode_looks::ModeText(*line->separateText));
    line->gameModeUIBases.push_back(mode_looks::ModeImage(*line->separate, mode_looks::FrameColors()));
    // Slots are appended in creation order, so slots[0] is the first place made and
    // slots[kCharCellsPerRow - 1] the last. The children share the name "Place"; tell them apart
    // by their index in slots, not by name.
    for (int i = 0; i < kCharCellsPerRow; ++i) {
        engine::GameObject* placeObj = Child(*lineObj, "Place");
        placeObj->AddComponent<engine::RectTransform>();
        auto* place = placeObj->AddComponent<CharacterListSlot>();
        place->cardTemplate = cardTemplate;
        place->selectBtn = placeObj->AddComponent<engine::Button>();
        line->slots.push_back(place);
    }
    // The row is a pattern and stays hidden itself; a row copied from it has to be activated
    // before it can be seen.
    lineObj->SetActive(false);
    controller->lineTemplate = line;
    list->tutorialSubFungrelBtn = Child(*listObj, "TutorialSubButton");
    list->tutorialSubFungrelBtn->AddComponent<engine::RectTransform>();
    list->tutorialSubFungrelBtn->AddComponent<engine::Button>();
    list->tutorialSubFungrelBtn->SetActive(false);
}

// Fills the equipment area: one main card, two sub cards, the change effects and the dimming layer
// behind the list. A card that could not be made is left out instead of being stored as null, so
// check the sizes of the card vectors before indexing them. If only SubCard1 failed, for example,
// equipSubCard would hold one entry and SubCard2 would sit at index 0.
void BuildSlots(BuddyPopup& p, engine::GameObject& go) {
    engine::GameObject* slotObj = Child(go, "EquipSlot");
    p.characterSlot = slotObj->AddComponent<BuddyCharacterSlot>();
    p.characterSlot->buddyPopup = &p;
    p.characterSlot->equipSlotRectTransform = slotObj->AddComponent<engine::RectTransform>();
    if (PuxGameCharacterCard* main = Card(*slotObj, "MainCard")) p.characterSlot->equipMainCard.push_back(main);
    for (const char* name : {"SubCard1", "SubCard2"}) {
        if (PuxGameCharacterCard* sub = Card(*slotObj, name)) p.characterSlot->equipSubCard.push_back(sub);
    }
    p.characterSlot->efMainCharacterChange = Effect(*slotObj, "EfMainCharacterChange");
    p.characterSlot->efSubCharacterChange = Effect(*slotObj, "EfSubCharacterChange");
    p.characterSlot->efCharacterUnequip = Effect(*slotObj, "EfCharacterUnequip");
    p.characterSlot->efCharacterListDimBG = Child(*slotObj, "ListDim");
    // Like the three effects, the dimming layer starts hidden and must be switched on by the code
    // that uses it.
    p.characterSlot->efCharacterListDimBG->SetActive(false);
}

// The root is made inactive so that its components do not wake while their pointers are still
// empty, and is activated as the last step. The popup component is added before the mode switch,
// the slots and the list because they store a pointer back to it. Anything added to this tree
// should be wired before that final activation.
engine::GameObject* BuildBuddyPopup(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<BuddyPopup>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* p = go->AddComponent<BuddyPopup>();

    engine::GameObject* bgObj = Child(*go, "SceneBG");
    p->sceneBG = bgObj->AddComponent<BuddySceneBG>();
    // The two positions are bare child objects of which only the transform is kept; they have to
    // stay in the tree as long as the background component uses these pointers.
    p->sceneBG->positionStageBg = &Child(*bgObj, "StageBgPosition")->transform();
    p->sceneBG->positionMultiBg = &Child(*bgObj, "MultiBgPosition")->transform();
    // Grades count from 1 but the vector counts from 0: grade 1 lands at index 0 and grade 9 at
    // index 8, so a lookup by grade subtracts one. The grade is also part of the picture's name,
    // as in "BuddyBG_League3" for index 2. The backgrounds start hidden, leaving the choice to the
    // background component.
    for (int grade = 1; grade <= kLeagueBackgroundGrades; ++grade) {
        engine::GameObject* bg = Child(*bgObj, "BuddyBG_League" + std::to_string(grade));
        bg->AddComponent<engine::Image>()->sprite = engine::Sprite::Create("BuddyBG_League" + std::to_string(grade));
        bg->SetActive(false);
        p->sceneBG->multiBgTemplates.push_back(bg);
    }

    // The mode-styled elements below the background, the mode switch and the
    // bottom menu follow the screen's mode.
    mode_looks::ModeImage(*Child(*bgObj, "Frame"), mode_looks::FrameColors(), mode_looks::Pictures("BuddyBG_Frame"));

    engine::GameObject* modeObj = Child(*go, "SelectMode");
    mode_looks::ModeImage(*Child(*modeObj, "Frame"), mode_looks::FrameColors());
    p->selectMode = modeObj->AddComponent<BuddySelectMode>();
    p->selectMode->buddyPopup = p;
    p->selectMode->adventure = Child(*modeObj, "Adventure")->AddComponent<engine::Toggle>();
    p->selectMode->multi = Child(*modeObj, "Multi")->AddComponent<engine::Toggle>();

    BuildSlots(*p, *go);
    BuildList(*p, *go);
    engine::GameObject* menuObj = Child(*go, "MenuBottom");
    p->menuBottom = menuObj->AddComponent<BuddyMenuBottom>();
    mode_looks::ModeImage(*Child(*menuObj, "Bar"), mode_looks::FrameColors());
    mode_looks::ModeText(*Label(*menuObj, "Title", 30));
    p->_btnBack = ButtonOf(*go, "BackButton");
    p->_btnScout = ButtonOf(*go, "ScoutButton");
    go->SetActive(true);
    return go;
}

using ui_parts::Stack;

// The scout screen opened this one: its flag, and its back handling once
// this screen has appeared over it.
void AddScoutHandOver(BuddyServices& s) {
    // The flag is a static of ScoutPopup, shared by whoever reads it. Reading does not reset it,
    // so it stays set until clearCalledByScout runs.
    s.isCalledByScout = [] { return ScoutPopup::callByScout; };
    s.clearCalledByScout = [] { ScoutPopup::callByScout = false; };
    // Looks for the scout popup when called, not when the services are made. Without a popup stack
    // or an active scout popup the call does nothing.
    s.scoutBack = [] {
        PopupManager* stack = Stack();
        if (auto* scout = stack ? stack->GetActivePopup<ScoutPopup>() : nullptr) scout->OnBtnBack();
    };
}

// Works for a record type that has a moveScrollSubCharacterArea field. The pointer form of
// any_cast gives null on a type mismatch instead of throwing, so an empty result means "not my
// record" and the next reader can be tried. The match is on the exact type: a record derived from
// T is declined.
template <class T>
std::optional<BuddyPopup::Args> ReadArgs(const PopupParam& param) {
    const auto* a = std::any_cast<T>(&param);
    if (a == nullptr) return std::nullopt;
    return BuddyPopup::Args{a->moveScrollSubCharacterArea};
}

}  // namespace

// The closures that capture root hold a reference, not a copy. The others reach shared instances
// such as the popup stack or the tutorial manager, or search the scene, and therefore work on
// whatever is there at the moment of the call.
BuddyServices BuddyRootServices(Global& root) {
    // These roles are bound once, when this function runs, unlike the lookups in the closures
    // below. Roles() has to be set up before that.
    BuddyServices s{.sounds = Roles().sounds, .indicator = Roles().indicator, .list = {.texts = Roles().texts}};
    s.myInfo = [] { return MyInfo(); };
    // False means either that there is no player data or that the request was refused. The log
    // tells the two apart: a refused change is logged with "(refused)", while a missing player
    // returns before anything is logged.
    s.changeSlot = [&root](proto::GameMode mode, proto::CharacterSlotType slot, proto::CharacterCode code) {
        GlobalMyInfo* my = MyInfo(root);
        if (my == nullptr) return false;
        const bool changed = my->Requests().ChangeSlot(mode, slot, code);
        engine::Debug::Log("buddy: mode " + std::to_string(mode) + " slot " + std::to_string(slot) + " gets " +
                           std::to_string(code) + (changed ? "" : " (refused)"));
        return changed;
    };
    // Builds the card's doors anew at each call, so they rest on the player data and sprites
    // present then. Without a player the card gets empty doors.
    s.list.cardDoors = [&root] {
        const GlobalMyInfo* my = MyInfo(root);
        if (my == nullptr) return PuxGameCharacterCard::Doors{};
        return PuxGameCharacterCard::FromStores(*my, root.Master(), UiResources::Sprites());
    };
    // The stack hands out the bar's game object, not the component of the same name, hence the
    // second lookup. Null comes back when the stack, the object or the component is missing, and
    // the caller has to allow for it.
    s.navigationBar = []() -> PropertyInfoBar* {
        PopupManager* stack = Stack();
        engine::GameObject* bar = stack ? stack->PropertyInfoBar() : nullptr;
        return bar ? bar->GetComponent<PropertyInfoBar>() : nullptr;
    };
    s.sceneCanvases = [](bool enabled) {
        if (PopupManager* stack = Stack()) stack->SetEnableCanvasesOnScene(enabled);
    };
    // Never reports GAME_MODE_NONE: both a missing play info and a stored NONE become single mode,
    // while another stored mode passes through unchanged.
    s.playGameMode = [&root] {
        const GlobalPlayInfo* play = root.PlayInfo();
        const proto::GameMode mode = play ? play->gameMode.Value() : proto::GAME_MODE_SINGLE;
        return mode == proto::GAME_MODE_NONE ? proto::GAME_MODE_SINGLE : mode;
    };
    // Here the stored setting is passed on as it is; the multi mode is only the answer when there
    // is no play info.
    s.multiDefaultSetting = [&root] {
        const GlobalPlayInfo* play = root.PlayInfo();
        return play ? play->MultiDefaultSetting.Value() : proto::GAME_MODE_MULTI;
    };
    // Without player data the answer is world 1, not 0, so the caller gets a world number in
    // either case.
    s.userWorldNumber = [&root] {
        const GlobalMyInfo* my = MyInfo(root);
        return my ? my->singleGameInfo.GetUserWorldNumber() : 1;
    };
    // Pins the tutorial content to the buddy screen. setTutorialContentFromScene is the way back:
    // it takes the scene that is current when it is called, not the one that was current when the
    // screen opened.
    s.setBuddyTutorialContent = [] {
        if (TutorialManager* tutorials = TutorialManager::Inst()) {
            tutorials->SetContentType(TutorialContentType::BuddyTutorial);
        }
    };
    s.setTutorialContentFromScene = [&root] {
        if (TutorialManager* tutorials = TutorialManager::Inst()) {
            tutorials->SetContentType(root.Scene().CurrentScene());
        }
    };
    // The condition arrives as a plain number and is cast as it stands, so the caller must pass a
    // value that the enum defines.
    s.setTutorialCondition = [](std::int32_t condition) {
        if (TutorialManager* tutorials = TutorialManager::Inst()) {
            tutorials->SetCurEventConditionType(static_cast<proto::TutorialEventConditionType>(condition));
        }
    };
    // The action is only handed over here; whether and when it runs is decided by the contents
    // object.
    s.updateCharacterDataIfAvailable = [&root](std::function<void()> action) {
        root.Contents().UpdateCharacterDataIfAvailable(std::move(action));
    };
    s.updateUserCharacterInfo = [](const std::vector<GlobalMyInfo::UlmeterCharacterData>& changed) {
        UlmeterWrapper::Json characters = UlmeterWrapper::Json::array();
        for (const auto& c : changed) {
            // The general equipped flag is derived from the two mode flags: a character equipped
            // only for multi is sent as true, false, true. An empty list of changes still sends an
            // update, with an empty array.
            characters.push_back(UlmeterWrapper::GetCharacterInfo(c.characterCode, c.rank, c.singleEquip || c.multiEquip,
                                                                  c.singleEquip, c.multiEquip));
        }
        UlmeterWrapper::Inst().UpdateUserCharacterInfo(characters);
    };
    s.mainScene = [&root] { return root.Scene().CurrentMainScene(); };
    // Outside the lobby no LobbyWorld is found and nothing happens. The map is tested separately,
    // so the character picture is refreshed even when there is no map to restart the music on.
    s.refreshLobbyWorld = [] {
        LobbyWorld* world = engine::FindObjectOfType<LobbyWorld>();
        if (world == nullptr) return;
        world->RefreshCharacterImage();
        if (world->worldMap) world->worldMap->PlayWorldBGM(true);
    };
    s.isStageFail = [&root] { return root.PlayInfo() && root.PlayInfo()->IsFail(); };
    s.showStageFail = [] {
        if (PuxsGameField* field = engine::FindObjectOfType<PuxsGameField>()) field->ShowFail();
    };
    s.refreshVersusLobby = [] {
        if (PuxmLobbyMainArea* area = engine::FindObjectOfType<PuxmLobbyMainArea>()) area->CharacterRefresh();
    };
    s.showVersusResult = [] {
        if (PuxmGameResultMain* result = engine::FindObjectOfType<PuxmGameResultMain>()) {
            result->gameObject().SetActive(true);
        }
    };
    // True only when three things hold: the stage-ready popup is the stack's active popup of its
    // type, its object and its parents are switched on, and it has map info. Without a popup stack
    // the answer is false.
    s.stageReadyWithStageOpen = [] {
        PopupManager* stack = Stack();
        auto* ready = stack ? stack->GetActivePopup<PopupStageReady>() : nullptr;
        return ready != nullptr && ready->gameObject().activeInHierarchy() && ready->GetMapInfo().has_value();
    };
    s.stageReadySetCharacterInfo = [] {
        PopupManager* stack = Stack();
        if (auto* ready = stack ? stack->GetActivePopup<PopupStageReady>() : nullptr) ready->SetCharacterInfo();
    };
    s.releaseUnusedAssets = [&root] { root.MemCleanUnusedAssets(); };
    AddScoutHandOver(s);
    return s;
}

// Each reader accepts one exact record type, so a new opener with its own record needs a reader
// added here. A parameter of another type is declined by both.
std::vector<BuddyPopup::ArgsReader> BuddyArgsReaders() {
    std::vector<BuddyPopup::ArgsReader> readers;
    readers.emplace_back(ReadArgs<StageReadyBuddyArgs>);
    readers.emplace_back(ReadArgs<LobbyBuddyArgs>);
    return readers;
}

// The card template is registered along with the popup because the builder instantiates cards for
// the slots and the list. That call checks for an existing registration, so it does not matter if
// the cards were registered earlier.
void RegisterBuddyPopupTemplate(engine::Resources& resources) {
    RegisterCharacterCardTemplate(resources);
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<BuddyPopup>(),
                               [](engine::Transform* parent) { return BuildBuddyPopup(parent); });
}

}  // namespace tavor
