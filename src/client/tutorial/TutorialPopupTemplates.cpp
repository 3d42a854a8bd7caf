/*
 * Builds the tip, the social link prompt and the demo replay popup in code and registers a builder
 * for each with the resources. Registration makes no popup; a builder runs when a popup is made
 * from its template, creates the root and its children, connects them to the popup's fields, sets
 * the services and activates the root last. The tip takes its services from a function, so they
 * are gathered afresh for each popup, while its page dot is one prototype shared by later tips.
 */
#include "client/tutorial/TutorialPopupTemplates.h"

#include <functional>
#include <optional>
#include <string>

#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "client/ClientRoles.h"
#include "client/ModeLookParts.h"
#include "client/UiTemplateParts.h"
#include "client/tutorial/Tutorials.h"
#include "engine/GameObject.h"
#include "engine/ui/RawImage.h"
#include "settings/tutorial/PopupReplayDemoTutorial.h"
#include "settings/tutorial/PopupTutorial.h"
#include "settings/tutorial/PopupTutorialSnsConnect.h"
#include "social/links/SocialFacebook.h"
#include "social/links/SocialZinnet.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/runner/TutorialNavi.h"
#include "ui/popup/PopupManager.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;
using ui_parts::PopupRoot;

PopupTutorial::Services TipServices() {
    PopupTutorial::Services s{.sounds = Roles().sounds};
    // Asked at each call, so the tip follows a change of world while it is open.
    s.worldId = [] { return WorldProgressState::WorldID(); };
    s.bonusStageTipKey = []() -> std::optional<std::string> {
        const TutorialManager* manager = LiveTutorialManager();
        const TutorialInfo* info =
            manager ? manager->GetTutorialInfo(proto::TUTORIAL_EVENT_KEY_IMAGE_BONUS_STAGE_TUTORIAL) : nullptr;
        // Covers a missing manager, an unknown entry and an entry without details alike. The empty
        // check has to come before `front()`, which is undefined on an empty list.
        if (info == nullptr || info->detailList.empty()) return std::nullopt;
        return info->detailList.front().tutorialmsgkey();
    };
    return s;
}

engine::GameObject* BuildTip(engine::Transform* parent, const std::function<PopupTutorial::Services()>& services) {
    engine::GameObject* go = nullptr;
    // `go` is passed by reference and filled here, so the root object can be used only after this
    // call.
    auto* popup = PopupRoot<PopupTutorial>(parent, go);
    popup->exitButton = ButtonOf(*go, "exit");
    popup->okButton = ButtonOf(*go, "ok");
    popup->titleText = Label(*go, "Title", 32);
    popup->messageText = Label(*go, "Message", 26);
    popup->picture = Child(*go, "Picture")->AddComponent<engine::RawImage>();
    popup->nextButton = ButtonOf(*go, "Next");
    engine::GameObject* naviObject = Child(*go, "Navi");
    auto* navi = naviObject->AddComponent<TutorialNavi>();
    navi->left = ButtonOf(*naviObject, "Left");
    navi->right = ButtonOf(*naviObject, "Right");
    navi->circleTr = &Child(*naviObject, "Dots")->transform();
    const std::string dotPath = std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupTutorial>() + "/Dot";
    engine::Resources& resources = engine::Engine::Instance().resources();
    engine::GameObject* dot = resources.Load(dotPath);
    // The dot is looked up first and built only when the path has none, so the second tip reuses
    // the first one's prototype. Building it on every call would register the same path again;
    // adding components outside this branch would pile them up on the shared object.
    if (dot == nullptr) {
        dot = &resources.CreatePrototype(dotPath);
        dot->AddComponent<engine::RectTransform>();
        dot->AddComponent<TutorialNaviCircle>()->on = Child(*dot, "On");
    }
    navi->circleTemplate = dot;
    // The title and the page buttons take the play's game mode when the
    // popup is first made.
    navi->gameModeUI.emplace_back(mode_looks::ModeText(*popup->titleText));
    for (engine::Button* page : {navi->left.Get(), navi->right.Get()}) {
        navi->gameModeUI.emplace_back(mode_looks::ModeImage(page->gameObject(), mode_looks::FrameColors()));
    }
    const Global* root = Global::GetInstance();
    // The root pointer is kept from when the popup is made, but the play info and its mode are
    // read at each call. Without either, the mode is `GAME_MODE_NONE`.
    navi->SetServices({.currentGameMode = [root] {
        return root && root->PlayInfo() ? root->PlayInfo()->gameMode.Value() : proto::GAME_MODE_NONE;
    }});
    popup->navi = navi;
    // An empty function is allowed: the popup then keeps the services it was constructed with.
    if (services) popup->SetServices(services());
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildSnsConnect(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupTutorialSnsConnect>(parent, go);
    popup->exitButton = ButtonOf(*go, "exit");
    popup->messageText = Label(*go, "Message", 26);
    popup->btnZinnet = ui_parts::LinkButtonOf<social::ZinnetButton>(*go, "BtnZinnet");
    popup->btnFacebook = ui_parts::LinkButtonOf<social::FacebookButton>(*go, "BtnFacebook");
    // The account is taken from the roles as the popup is made, so the roles must be ready by
    // then, not at registration.
    popup->SetServices({.account = Roles().account});
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildReplayDemo(engine::Transform* parent) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupReplayDemoTutorial>(parent, go);
    popup->exitButton = ButtonOf(*go, "exit");
    popup->demoHolder = &Child(*go, "DemoHolder")->transform();
    popup->SetServices({.sounds = Roles().sounds});
    go->SetActive(true);
    return go;
}

using ui_parts::RegisterPopupTemplate;

}  // namespace

void RegisterTutorialPopupTemplates(engine::Resources& resources, std::function<PopupTutorial::Services()> tipServices) {
    // The lambda holds its own copy of `tipServices`, so the caller's function object need not
    // outlive this call. Whatever that function captures by reference or pointer still has to.
    RegisterPopupTemplate<PopupTutorial>(resources,
                                         [tipServices](engine::Transform* p) { return BuildTip(p, tipServices); });
    RegisterPopupTemplate<PopupTutorialSnsConnect>(resources, BuildSnsConnect);
    RegisterPopupTemplate<PopupReplayDemoTutorial>(resources, BuildReplayDemo);
}

void RegisterTutorialPopupTemplates(engine::Resources& resources) {
    // `TipServices` is passed on, not called, so the roles are not touched until a tip is made.
    RegisterTutorialPopupTemplates(resources, TipServices);
}

}  // namespace tavor
