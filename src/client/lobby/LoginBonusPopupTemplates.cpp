/*
 * Builds the login bonus popup and its normal skin out of code and registers both under the paths
 * by which assets are looked up. Registering makes the skin prototype and its table entries at
 * once, but only stores a factory for the popup; the factory runs for each popup made and asks for
 * the services then. The downloadable-popup table is shared state, kept as a JSON text resource
 * that is read, extended and written back.
 */
#include "client/lobby/LoginBonusPopupTemplates.h"

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/master/GlobalMaster.h"
#include "app/root/Global.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "app/root/GlobalIndicator.h"
#include "assets/bundle/BuiltInAssets.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/animation/TweenComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "realtime/agents/UserAgent.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/WebLink.h"
#include "session/BrisaNet.h"
#include "session/events/PuxEventManager.h"
#include "ui/popup/PopupManager.h"
#include "client/UiTemplateParts.h"

namespace tavor {

namespace {

using ui_parts::Child;
using ui_parts::Label;

// The name is used twice, for the clip added to the animation and for the name the stamp view
// keeps, and the two must match for the view to find its clip.
constexpr const char* kNextRewardClip = "LoginBonus_OpenNextReward";

// ---- The skin ----

void AddStampView(engine::GameObject& layout, int index) {
    // Object names count from 1 and `stampIndex` from 0: index 0 becomes "Stamp1" and index 6
    // becomes "Stamp7".
    engine::GameObject* object = Child(layout, "Stamp" + std::to_string(index + 1));
    auto* view = object->AddComponent<LoginBonusStampView>();
    view->stampIndex = index;
    view->itemImage = Child(*object, "Item")->AddComponent<engine::Image>();
    view->quantityText = Label(*object, "Quantity", 26);
    view->heartTimeHolder = &Child(*object, "HeartTime")->transform();
    view->footprintBack = Child(*object, "FootprintBack");
    view->footprint = Child(*object, "Footprint");
    view->checkMark = Child(*object, "Check");
    view->checkEffect = Child(*object, "CheckEffect");
    view->footprintEffect = Child(*object, "FootprintEffect");
    engine::GameObject* next = Child(*object, "OpenNextReward");
    auto* animation = next->AddComponent<engine::Animation>();
    // The clip must not run merely because the object becomes active; it waits to be started by
    // name.
    animation->playAutomatically = false;
    animation->AddClip({kNextRewardClip, 1.0, true});
    view->goOpenNextReward = next;
    view->openNextRewardClip = kNextRewardClip;
}

// For 7 days the loop runs from index 6 down to 0, so the first child added is "Stamp7" and the
// last is "Stamp1". Code that goes through the children must therefore go by `stampIndex`, not by
// position.
engine::GameObject* Layout(engine::GameObject& skin, const char* name, int days) {
    engine::GameObject* layout = Child(skin, name);
    // Listed last day first, so that the card's order comes from the stamp indices.
    for (int i = days - 1; i >= 0; --i) AddStampView(*layout, i);
    return layout;
}

void BuildNormalSkin(engine::GameObject& object) {
    object.AddComponent<engine::RectTransform>();
    auto* skin = object.AddComponent<LoginBonusSkinPack>();
    skin->skinType = LoginBonusSkinPack::ESkinType::Normal;
    skin->titleText = Label(object, "Title", 40);
    skin->eventPeriodText = Label(object, "Period", 24);
    skin->informationText = Label(object, "Information", 24);
    // Both cards are built into the one prototype; which of them is shown is not decided here.
    skin->transDays_7 = Layout(object, "Days_7", LoginBonusSkinPack::EVENT_DAYS_7);
    skin->transDays_14 = Layout(object, "Days_14", LoginBonusSkinPack::EVENT_DAYS_14);
}

// ---- The popup ----


PopupLoginBonus::Services LoginBonusRootServices() {
    PopupLoginBonus::Services s{
        .indicator = Roles().indicator,
        .connection = Roles().connection,
        .badges = Roles().badges,
        .skin = {.sounds = Roles().sounds, .clock = Roles().clock, .account = Roles().account}};
    // The registry is looked up on each call, so a popup made before the registry exists can still
    // find its events later. Until then the answer is null, as it is for `eventOf`.
    s.loginBonusContext = []() -> PuxEventLoginBonusContext* {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        return registry ? registry->GetEventContext<PuxEventLoginBonusContext>() : nullptr;
    };
    s.eventOf = [](std::int32_t eventId) -> const PuxEvent* {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        return registry ? registry->GetEvent(eventId) : nullptr;
    };
    // The root may be missing here, unlike in code that uses Inst(): the server is then null and
    // the reset time has no value. The pointer is taken once per popup, so the root has to outlive
    // the popup.
    Global* root = Global::GetInstance();
    s.server = root ? &root->Server() : nullptr;
    s.skin.countResetBaseTime = [root]() -> std::optional<std::int32_t> {
        // Checked on each call, because the master data may not hold its system base record yet;
        // the hook gives no value until it does.
        if (!root || !root->Master().MasterData().has_systembasedata()) return std::nullopt;
        return root->Master().MasterData().systembasedata().countresetbasetime();
    };

    return s;
}

engine::GameObject* BuildLoginBonusPopup(engine::Transform* parent,
                                         const std::function<PopupLoginBonus::Services()>& services) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupLoginBonus>(), parent);
    // The object stays inactive while its parts are attached, so that the popup first becomes
    // active with its view, close button and services in place. Moving the activation up would let
    // it start half built.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupLoginBonus>();
    popup->viewTrans = &Child(*go, "View")->transform();
    engine::GameObject* close = Child(*go, "Close");
    close->AddComponent<engine::Image>()->raycastTarget = true;
    popup->exitButton = close->AddComponent<engine::Button>();
    popup->closeButtonScale = close->AddComponent<engine::TweenScale>();
    // An empty function is allowed and leaves the popup without services.
    if (services) popup->SetServices(services());
    go->SetActive(true);
    return go;
}

}  // namespace

void ListDownloadablePopupAsset(engine::Resources& resources, std::string_view asset, std::string_view bundle) {
    nlohmann::json table = nlohmann::json::object();
    if (auto text = resources.LoadText(PopupManager::DownloadablePopupAssetBundleTableFilename)) {
        // Parsing is told not to throw: broken text gives a discarded value, which is no object.
        // Such text, like valid JSON of another kind such as a list, leaves `table` empty, and the
        // write below then replaces the old text.
        nlohmann::json read = nlohmann::json::parse(*text, nullptr, false);
        if (read.is_object()) table = std::move(read);
    }
    const std::string name(asset);
    // The first entry wins: with "a" listed under bundle "x", adding "a" with "y" returns here and
    // writes nothing, so repeated registration is harmless.
    if (table.contains(name)) return;
    table[name] = std::string(bundle);
    // The whole table is written back under the same name, earlier entries included.
    resources.AddText(PopupManager::DownloadablePopupAssetBundleTableFilename, table.dump());
}

void RegisterLoginBonusSkins(engine::Resources& resources) {
    const std::string path = BuiltInAssetPath(PopupLoginBonus::kSkinBundle, PopupLoginBonus::defaultSkin);
    // Lookup and creation use the same path, so a second call finds the first call's prototype and
    // does not build another.
    if (!resources.Load(path)) BuildNormalSkin(resources.CreatePrototype(path));
    ListBuiltInBundles(resources, std::string(PopupLoginBonus::kSkinBundle) + "\n");
    ListDownloadablePopupAsset(resources, PopupLoginBonus::defaultSkin, PopupLoginBonus::kSkinBundle);
}

void RegisterLoginBonusPopupTemplates(engine::Resources& resources,
                                      std::function<PopupLoginBonus::Services()> services) {
    RegisterLoginBonusSkins(resources);
    // The factory owns the moved `services`, which therefore last as long as the registered
    // template does.
    resources.RegisterTemplate(
        std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupLoginBonus>(),
        [services = std::move(services)](engine::Transform* parent) { return BuildLoginBonusPopup(parent, services); });
}

void RegisterLoginBonusPopupTemplates(engine::Resources& resources) {
    // The function is passed, not called, so the root is not touched until a popup is made.
    RegisterLoginBonusPopupTemplates(resources, LoginBonusRootServices);
}

}  // namespace tavor
