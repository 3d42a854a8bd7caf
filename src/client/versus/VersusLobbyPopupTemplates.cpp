/*
 * Makes the season-change popup in code and registers it as a template, so that opening it by name
 * runs the builder. Registration stores a function that supplies the services; it is called when a
 * popup is built, not at registration. LeagueChangeRootServices is the supplier used when the
 * caller gives none: its character callbacks look up the manager and the player data when they
 * run, and skip their work if these are missing. LeagueChange2PopupName gives both the object's
 * name and the end of the template path, so the two agree.
 */
#include "client/versus/VersusLobbyPopupTemplates.h"

#include <string>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "engine/animation/Animation.h"
#include "foundation/values/TextFormat.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "skills/characters/PuxCharacterManager.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;

constexpr const char* kInClip = "AN_League_M_Change_In";
constexpr double kInClipSeconds = 0.5;

using root_parts::MyInfo;

Pux3DModelController* MainModel() {
    PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
    return manager ? manager->GetModelController(PuxCharacterManager::ControllerType::Main) : nullptr;
}

engine::GameObject* BuildLeagueChangePopup(engine::Transform* parent,
                                           const std::function<LeagueChange2::Services()>& services) {
    engine::GameObject* go = engine::GameObject::Create(LeagueChange2PopupName(), parent);
    // Held inactive while its parts are added, so the popup first becomes active with its fields
    // and services already set.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<LeagueChange2>();
    auto* in = go->AddComponent<engine::Animation>();
    in->playAutomatically = false;
    in->SetClip({kInClip, kInClipSeconds, false});
    popup->leagueChangeAnim = engine::Ref<engine::Animation>(in);
    engine::GameObject* trophy = Child(*go, "Trophy");
    auto* trophyAnim = trophy->AddComponent<engine::Animation>();
    // Automatic play is off, so neither trophy clip runs until something plays it by its
    // LeagueChange2 name.
    trophyAnim->playAutomatically = false;
    trophyAnim->AddClip({LeagueChange2::ANINAME_LEAGUE_CHANGE_TROPHY_ACTIVE, 0.5, false});
    trophyAnim->AddClip({LeagueChange2::ANINAME_LEAGUE_CHANGE_TROPHY_IDLE, 1.0, true});
    popup->leagueChangeTrophyActiveAnim = engine::Ref<engine::Animation>(trophyAnim);
    popup->coinUpParticle = engine::Ref<engine::GameObject>(Child(*go, "CoinUpParticle"));
    popup->mmrTxt = engine::Ref<engine::Text>(Label(*go, "Mmr", 40));
    popup->coinTxt = engine::Ref<engine::Text>(Label(*go, "Coin", 40));
    popup->noticeTxt = engine::Ref<engine::Text>(Label(*go, "Notice", 24));
    popup->okButton = engine::Ref<engine::Button>(ButtonOf(*go, "OK"));
    // An empty supplier is allowed: the popup is then built without SetServices being called.
    if (services) popup->SetServices(services());
    go->SetActive(true);
    return go;
}

}  // namespace

std::string LeagueChange2PopupName() { return PopupNameOf<LeagueChange2>(); }

LeagueChange2::Services LeagueChangeRootServices() {
    LeagueChange2::Services s{.sounds = Roles().sounds, .indicator = Roles().indicator, .player = Roles().player};
    s.showCharacter = [] {
        PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
        const GlobalMyInfo* me = MyInfo();
        if (!manager || !me) return;
        // The location is set before the character is shown. restoreCharacter is the counterpart,
        // going back with SetInfoPrevLocation, so a change to one of them needs a look at the
        // other.
        manager->SetInfoToMainModelController(PuxCharacterManager::Location::PuxmLeagueChange);
        // The doctor comes from the first slot of the multi mode and is read at call time, so a
        // team changed since the popup was made shows up here.
        const proto::CharacterCode doctor = me->GetCharacter(proto::GAME_MODE_MULTI, proto::SLOT_TYPE_1).charactercode();
        manager->ShowCharacter(PuxCharacterManager::ControllerType::Main, doctor, proto::COSTUME_TYPE_NONE,
                               Pux3DModelController::CharacterState::NONE, false, nullptr);
        manager->SetActiveMainCharacterModel(true);
    };
    s.setCharacterJump = [] {
        if (Pux3DModelController* model = MainModel()) model->SetState(Pux3DModelController::CharacterState::JUMP);
    };
    s.restoreCharacter = [] {
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) manager->SetInfoPrevLocation();
    };
    // Type and reason arrive as plain integers and are cast to the recorder's enums unchecked, so
    // the caller's numbers must match those enums.
    s.trackPropertyEvent = [](std::int32_t type, std::int32_t reason, std::int32_t quantity, std::int32_t balance,
                              const std::string& detail) {
        UlmeterWrapper::Inst().TrackPropertyEvent(static_cast<proto::PropertyType>(type),
                                                  static_cast<UlmeterWrapper::PropertyChangeReason>(reason), quantity,
                                                  balance, detail);
    };
    s.noticeText = [](std::int32_t coinPerMmrPoint) {
        const std::string format =
            Localization::Inst().GetText(MS_FILE_TYPE::Popup_Multi, "Multi_History_CoinBonus_Info").Text();
        return FormatText(format, coinPerMmrPoint);
    };
    return s;
}

void RegisterVersusLobbyPopupTemplates(engine::Resources& resources,
                                       std::function<LeagueChange2::Services()> services) {
    // The supplier is moved into the template's closure, so it stays callable after this function
    // returns.
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + LeagueChange2PopupName(),
                               [services = std::move(services)](engine::Transform* parent) {
                                   return BuildLeagueChangePopup(parent, services);
                               });
}

void RegisterVersusLobbyPopupTemplates(engine::Resources& resources) {
    RegisterVersusLobbyPopupTemplates(resources, LeagueChangeRootServices);
}

}  // namespace tavor
