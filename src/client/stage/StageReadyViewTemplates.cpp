/*
 * Registers what the stage-ready popup is assembled from: prototypes of its overlays, titles,
 * missions, start buttons, figures and box icons in the bundle "popup", the event world's variants
 * in that world's own bundle, and two popups as builder functions. A prototype is made by View and
 * then has its component's fields pointed at children created beside it. Overlays, titles,
 * missions and starts are registered anew on each call, while figures, box icons and the event
 * world's background give way to an asset already there. The star-piece rows and the figure setup
 * are shared helpers.
 */
#include "client/stage/StageReadyViewTemplates.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

#include "assets/bundle/BuiltInAssets.h"
#include "client/RootParts.h"
#include "client/events/EventWorldScene.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "popups/stage/ready/views/PopupStageReady_Bg_Overlay_BonusStage.h"
#include "popups/stage/ready/views/PopupStageReady_Mission.h"
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"
#include "popups/stage/ready/views/PopupStageReady_Title.h"
#include "popups/stage/ready/views/PopupStarPieceMissionDescription.h"
#include "popups/stage/ready/views/PopupStarSpecialStage.h"
#include "popups/stage/ready/views/StarPieceSetter.h"
#include "stage/figures/CharacterFigure.h"
#include "ui/popup/PopupManager.h"
#include "world/map/rewards/HiddenBoxIcon.h"
#include "client/lobby/MapNodeBubbles.h"
#include "world/map/nodes/QuestionBoxIcon.h"
#include "client/UiTemplateParts.h"

namespace tavor {

namespace {

using ui_parts::Child;
using ui_parts::Label;
using ui_parts::ButtonOf;

// The bundle View uses unless it is given another; only the event world's assets go elsewhere.
constexpr std::string_view kBundle = "popup";
constexpr int kStarMarks = 3;
constexpr int kStarPieceRows = 3;

// A prototype of the bundle, replaced when registered again.
engine::GameObject& View(engine::Resources& resources, std::string_view name, std::string_view bundle = kBundle) {
    // The returned object is bare apart from its rect transform, which goes on first so that any
    // component the caller adds finds it in place.
    engine::GameObject& object = resources.CreatePrototype(BuiltInAssetPath(bundle, name));
    object.AddComponent<engine::RectTransform>();
    return object;
}

// The event world's bundle, "<world id in lower case>.popup".
std::string EventWorldBundle() {
    std::string id = kEventWorldId;
    // The character is taken as unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold. An id "AbC" would give the bundle "abc.popup".
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id + ".popup";
}

// A template because the plain title and the event stage's title are filled alike through fields
// of the same names. Star i and dot i are pushed in the same pass, so one index addresses both
// lists: Star0 to Star2 beside StarDot0 to StarDot2. The lists are appended to, so a second call
// on one title would leave six entries in each.
template <class T>
void AddStars(engine::GameObject& holder, T& title) {
    for (int i = 0; i < kStarMarks; ++i) {
        title._stars.push_back(Child(holder, "Star" + std::to_string(i)));
        title._starDots.push_back(Child(holder, "StarDot" + std::to_string(i)));
    }
}

}  // namespace

// Builds three rows and gives them to the setter in order, so _desc[0] is the row "Mission0". A
// row has one holder per state, each with a text of its own. Without `withButton` the setter's
// _descriptionButton stays unset, and code that uses the setter has to allow for that.
StarPieceSetter* AddStarPieceRows(engine::GameObject& parent, bool withButton) {
    engine::GameObject* object = Child(parent, "StarPieces");
    auto* setter = object->AddComponent<StarPieceSetter>();
    for (int i = 0; i < kStarPieceRows; ++i) {
        engine::GameObject* rowObject = Child(*object, "Mission" + std::to_string(i));
        auto* row = rowObject->AddComponent<StarPieceMissionDesc>();
        engine::GameObject* normal = Child(*rowObject, "Normal");
        engine::GameObject* cleared = Child(*rowObject, "Cleared");
        row->_normal = normal;
        row->_cleared = cleared;
        // Index 0 is the text below "Normal" and index 1 the one below "Cleared"; the order is all
        // that tells them apart in the list.
        row->_descriptions.push_back(Label(*normal, "Description", 26));
        row->_descriptions.push_back(Label(*cleared, "Description", 26));
        setter->_desc.push_back(row);
    }
    if (withButton) setter->_descriptionButton = ButtonOf(*object, "DescriptionButton");
    return setter;
}

namespace {

// The stage-ready figure shows the player's main character in its costume.
void AddStageReadyFigure(engine::GameObject& object, CharacterFigure* figure) {
    // One instance serves the figures set up here. It is static because the services keep only its
    // address, which has to stay valid as long as there are figures.
    static ManagerFigureModels models;
    CharacterFigureServices services;
    services.models = &models;
    services.characterInfo = [](proto::CharacterCode code) -> const proto::CharacterData* {
        // The player info is asked for at each call and not at registration, so a figure
        // registered before there is any finds it later. The result points into the player's own
        // entry, and is null when there is no info or no entry for the code.
        const GlobalMyInfo* info = root_parts::MyInfo();
        const auto* entry = info ? info->GetCharacterInfo(code) : nullptr;
        return entry ? &entry->data : nullptr;
    };
    figure->SetServices(std::move(services));
    figure->_renderTexture = Child(object, "Figure")->AddComponent<engine::RawImage>();
}

// Three overlays differ only by name and share the base component. The bonus stage's overlay has
// its own component, with an extra picture that starts switched off.
void RegisterOverlays(engine::Resources& resources) {
    for (const char* name :
         {"PopupStageReady_BG_Overlay", "PopupStageReady_BG_Overlay_EventStage", "PopupStageReady_BG_Overlay_Hidden"}) {
        View(resources, name).AddComponent<PopupStageReady_Bg_Overlay_Base>();
    }
    engine::GameObject& bonus = View(resources, "PopupStageReady_BG_Overlay_BonusStage");
    auto* overlay = bonus.AddComponent<PopupStageReady_Bg_Overlay_BonusStage>();
    engine::GameObject* paid = Child(bonus, "PaidOverlay");
    paid->AddComponent<engine::Image>();
    paid->SetActive(false);
    overlay->_paidBgOverlay = paid;
}

void RegisterTitles(engine::Resources& resources) {
    {
        engine::GameObject& object = View(resources, "PopupStageReady_Title");
        auto* title = object.AddComponent<PopupStageReady_Title>();
        title->_stageNumber = Label(object, "StageNumber", 48);
        AddStars(*Child(object, "Stars"), *title);
    }
    View(resources, "PopupStageReady_Title_Hidden").AddComponent<PopupStageReady_Title_Hidden>();
    {
        engine::GameObject& object = View(resources, "PopupStageReady_Title_BonusStage");
        object.AddComponent<PopupStageReady_Title_BonusStage>()->btnTooltip = ButtonOf(object, "Tooltip");
    }
    {
        engine::GameObject& object = View(resources, "PopupStageReady_Title_EventStage");
        auto* title = object.AddComponent<PopupStageReady_Title_EventStage>();
        title->_stageNumber = Label(object, "StageNumber", 48);
        title->_roundNumber = Label(object, "RoundNumber", 30);
        // Two places for the stage number: index 0 at the origin, index 1 at 24 on the y axis.
        title->_eventStageNumPos = {engine::Vector2{0.0f, 0.0f}, engine::Vector2{0.0f, 24.0f}};
        engine::GameObject* holder = Child(object, "Stars");
        // The holder is kept as well as its marks, so that the three stars and three dots can be
        // shown or hidden in one go.
        title->_starHolder = holder;
        AddStars(*holder, *title);
    }
    // The event world's title: in the bundle "popup" and in the world's own.
    for (const std::string& bundle : {std::string(kBundle), EventWorldBundle()}) {
        // The path is made from bundle and name, so the two passes give two separate prototypes,
        // each with its own rows and description button.
        engine::GameObject& object = View(resources, "PopupStageReady_Title_EventWorld", bundle);
        auto* title = object.AddComponent<PopupStageReady_Title_EventWorld>();
        title->_stageNumber = Label(object, "StageNumber", 48);
        title->_starPieceSetter = AddStarPieceRows(object, true);
    }
}

// The rest of the event world's bundle: its background and its figures by
// difficulty (an asset already held is kept).
void RegisterEventWorldViews(engine::Resources& resources) {
    const std::string bundle = EventWorldBundle();
    const std::string background = BuiltInAssetPath(bundle, "bg");
    // Looked up before anything is created, so a background added earlier stays. Otherwise a
    // sprite over a 1080 by 1920 texture takes the path.
    if (!resources.LoadAsset<engine::Sprite>(background)) {
        resources.AddAsset(background, engine::Sprite::Create("bg", engine::Texture::Create("bg", 1080, 1920)));
    }
    for (const char* name : {"CharacterFigure_normal", "CharacterFigure_hard"}) {
        // This check has to come before View, which would replace a figure already registered
        // under the path.
        if (resources.Load(BuiltInAssetPath(bundle, name))) continue;
        engine::GameObject& object = View(resources, name, bundle);
        AddStageReadyFigure(object, object.AddComponent<CharacterFigure>());
    }
    ListBuiltInBundles(resources, bundle + "\n");
}

void RegisterMissionsAndStarts(engine::Resources& resources) {
    {
        engine::GameObject& object = View(resources, "PopupStageReady_Mission");
        object.AddComponent<PopupStageReady_Mission>()->textMissionInfo = Label(object, "MissionInfo", 30);
    }
    {
        engine::GameObject& object = View(resources, "PopupStageReady_Mission_BonusStage");
        auto* mission = object.AddComponent<PopupStageReady_Mission_BonusStage>();
        mission->textMissionInfo = Label(object, "MissionInfo", 30);
        mission->objBonusTagFront = Child(object, "BonusTagFront");
        mission->objBonusTagBack = Child(object, "BonusTagBack");
    }
    {
        engine::GameObject& object = View(resources, "PopupStageReady_StartButton");
        object.AddComponent<PopupStageReady_StartButton>()->btnStart = ButtonOf(object, "Start");
    }
    {
        engine::GameObject& object = View(resources, "PopupStageReady_StartButton_BonusStage");
        auto* start = object.AddComponent<PopupStageReady_StartButton_BonusStage>();
        // The free and the paid start each have a holder with a button of its own, and the price
        // lies under the paid one, so hiding a holder takes along all that belongs to it.
        engine::GameObject* free = Child(object, "Free");
        engine::GameObject* paid = Child(object, "Paid");
        start->objFree = free;
        start->objPaid = paid;
        start->btnFreeStart = ButtonOf(*free, "FreeStart");
        start->btnPaidStart = ButtonOf(*paid, "PaidStart");
        start->txtPrice = Label(*paid, "Price", 30);
    }
}

// Figures and box icons the bundle names, unless something registered them.
void RegisterFiguresAndBoxIcons(engine::Resources& resources) {
    // Looks in the bundle "popup", which is also View's default below, so the test and the
    // registration speak of the same path.
    auto missing = [&](std::string_view name) { return !resources.Load(BuiltInAssetPath(kBundle, name)); };
    for (const char* name : {"CharacterFigure", "CharacterFigure_Crossway", "CharacterFigure_Hidden",
                             "CharacterFigure_EventStage"}) {
        if (!missing(name)) continue;
        engine::GameObject& object = View(resources, name);
        AddStageReadyFigure(object, object.AddComponent<CharacterFigure>());
    }
    // Kept out of the loop because this figure's component is a subclass with a carpet picture to
    // fill in; AddStageReadyFigure takes it as a plain CharacterFigure.
    if (missing("CharacterFigure_BonusStage")) {
        engine::GameObject& object = View(resources, "CharacterFigure_BonusStage");
        auto* figure = object.AddComponent<CharacterFigure_BonusStage>();
        AddStageReadyFigure(object, figure);
        figure->_carpet = Child(object, "Carpet")->AddComponent<engine::Image>();
    }
    if (missing("BoxIconWithFoothold_Crossway")) View(resources, "BoxIconWithFoothold_Crossway").AddComponent<engine::Image>();
    // The question box counts down to the box's end (its services come with
    // the client's doors); the hidden stage's box opens its reward bubble.
    if (missing("BoxIconWithFoothold_QuestionBox")) {
        engine::GameObject& object = View(resources, "BoxIconWithFoothold_QuestionBox");
        object.AddComponent<engine::Image>();
        object.AddComponent<QuestionBoxIcon>()->textTimer = Label(object, "Timer", 24);
    }
    if (missing("BoxIconWithFoothold_Hidden")) {
        engine::GameObject& object = View(resources, "BoxIconWithFoothold_Hidden");
        object.AddComponent<engine::Image>();
        auto* box = object.AddComponent<HiddenBoxIcon>();
        box->buttonBoxArea = ButtonOf(object, "BoxArea");
        box->hiddenRewardBubble = AddHiddenRewardBubble(object);
    }
}

// The object is inactive while it is put together, so that the popup component wakes at the
// closing SetActive(true) with _panel and _starPieceSetter already set. The rows come without a
// description button here.
engine::GameObject* BuildStarPieceMissionDescription(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("PopupStarPieceMissionDescription", parent);
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>();
    auto* popup = object->AddComponent<PopupStarPieceMissionDescription>();
    engine::GameObject* panel = Child(*object, "Panel");
    panel->AddComponent<engine::Image>();
    popup->_panel = &panel->transform();
    popup->_starPieceSetter = AddStarPieceRows(*panel, false);
    object->SetActive(true);
    return object;
}

// Assembled while inactive for the same reason as the description popup: its star text, exit
// button and reward icons are set before it wakes.
engine::GameObject* BuildStarSpecialStage(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("PopupStarSpecialStage", parent);
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>();
    auto* popup = object->AddComponent<PopupStarSpecialStage>();
    popup->star = Label(*object, "Star", 36);
    popup->exitButton = ButtonOf(*object, "Exit");
    // The hidden stage's rewards, shown with the stars still missing.
    HiddenRewardBubble_BoxIcon* icons = AddHiddenRewardBubble(*Child(*object, "RewardIcons"));
    // The icons are switched on whatever state the helper left them in, as they are part of this
    // popup's picture from the start. The hidden box's bubble is left as the helper made it.
    icons->gameObject().SetActive(true);
    popup->rewardIcons = icons;
    object->SetActive(true);
    return object;
}

}  // namespace

// The helpers write to different paths of `resources`, so none of them depends on another having
// run.
void RegisterStageReadyViewTemplates(engine::Resources& resources) {
    RegisterOverlays(resources);
    RegisterTitles(resources);
    RegisterMissionsAndStarts(resources);
    RegisterFiguresAndBoxIcons(resources);
    RegisterEventWorldViews(resources);
    ListBuiltInBundles(resources, "popup\n");
    const std::string folder = PopupManager::BuiltInPopupFolder;
    // These two are registered as functions that take a parent and build the popup below it, not
    // as prototypes to be copied.
    resources.RegisterTemplate(folder + "PopupStarPieceMissionDescription", BuildStarPieceMissionDescription);
    resources.RegisterTemplate(folder + "PopupStarSpecialStage", BuildStarSpecialStage);
}

}  // namespace tavor
