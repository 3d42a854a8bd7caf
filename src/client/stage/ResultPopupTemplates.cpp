/*
 * Assembles in code the object trees of the stage's continue, clear, bonus clear and fail popups,
 * registers their builders as templates, and gathers the services those popups work with. The
 * builders share ResultRoot for the inactive root, and the clear popups also share FillClear for
 * their common parts. None of the builders sets services: ClientResultPopupServices returns them
 * as a separate struct for the caller to install. That struct holds bare pointers to stores and
 * managers, so it must not be used after they are gone.
 */
#include "client/stage/ResultPopupTemplates.h"

#include <string>
#include <type_traits>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalBonusStage.h"
#include "client/ClientRoles.h"
#include "client/PopupTemplateParts.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "client/events/EventStageWiring.h"
#include "client/events/EventWiring.h"
#include "client/events/EventWorldScene.h"
#include "client/stage/StageSceneItems.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "popups/stage/results/PopupGameResultClear.h"
#include "popups/stage/results/PopupGameResultClear_BonusStage.h"
#include "popups/stage/results/PopupGameResultContinue.h"
#include "popups/stage/results/PopupGameResultFail.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/shop/PurchaseManager.h"
#include "stage/figures/CharacterFigureModels.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

namespace {

// The number of star objects FillClear makes, and so the length of the popup's `stars` list.
constexpr int kClearStars = 3;
// The analytics change reason of a play's gains.
constexpr auto kReasonGamePlay = UlmeterWrapper::PropertyChangeReason::G_GAME_PLAY;


// The root of a popup: inactive until its component and children are set.
engine::GameObject* ResultRoot(const char* name, engine::Transform* parent) {
    // The caller has to activate the root once the last field is set; a builder that forgets this
    // returns a popup that stays hidden.
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    return go;
}

// The event world's offer and clear are the same with their own names (the
// world's id).
template <class T>
engine::GameObject* BuildContinue(engine::Transform* parent, const std::string& name) {
    // `T` is the offer class and `name` the object's name, so the plain and the event world offer
    // share this layout.
    engine::GameObject* go = ResultRoot(name.c_str(), parent);
    auto* offer = go->AddComponent<T>();
    engine::GameObject* blocker = popup_parts::Child(*go, "InputBlocker");
    // As a raycast target the image catches touches meant for the objects behind it, which is why
    // the blocker starts inactive and must be switched on just while input is to be held back.
    blocker->AddComponent<engine::Image>()->raycastTarget = true;
    blocker->SetActive(false);
    offer->inputBlocker = blocker;
    offer->animator = go->AddComponent<engine::Animator>();
    offer->priceButton = popup_parts::ButtonOf(*go, "PriceButton");
    offer->exitButton = popup_parts::ButtonOf(*go, "CloseButton");
    offer->diamondsText = popup_parts::Label(*go, "DiamondsText");
    offer->pillItemGroup = popup_parts::Child(*go, "PillItem");
    offer->timeItemGroup = popup_parts::Child(*go, "TimeItem");
    engine::GameObject* marks = popup_parts::Child(*go, "CountMarks");
    // The marks are stored in the order of their names, so countMarks[0] is Mark1 and
    // countMarks[2] is Mark3.
    for (const char* name : {"Mark1", "Mark2", "Mark3"}) offer->countMarks.push_back(popup_parts::Child(*marks, name));
    offer->diamondIcon = popup_parts::Child(offer->priceButton->gameObject(), "DiamondIcon");
    engine::GameObject* tag = popup_parts::Child(*go, "Tag");
    auto* balloon = tag->AddComponent<ReddotBalloon>();
    // The balloon object has to be set before the next line, which dereferences it as the parent
    // of the tag text.
    balloon->objBalloon = popup_parts::Child(*tag, "Balloon");
    balloon->tagText = popup_parts::Label(*balloon->objBalloon, "TagText", 22);
    balloon->objFree = popup_parts::Child(*tag, "Free");
    tag->SetActive(false);
    offer->tag = balloon;
    // Mind the crossed names in the two price groups. `fixedPriceText` is the "PriceText" of the
    // FixedPrice group; in the SalePrice group, `salePriceText` is "PriceText" while `priceText`
    // is "FixedPriceText". The two objects named "PriceText" are told apart by their parents.
    offer->fixedPriceGroup = popup_parts::Child(*go, "FixedPrice");
    offer->fixedPriceText = popup_parts::Label(*offer->fixedPriceGroup, "PriceText");
    offer->salePriceGroup = popup_parts::Child(*go, "SalePrice");
    offer->salePriceText = popup_parts::Label(*offer->salePriceGroup, "PriceText");
    offer->priceText = popup_parts::Label(*offer->salePriceGroup, "FixedPriceText");
    offer->explanationText = popup_parts::Label(*go, "ExplanationText", 28);
    offer->pillCountText = popup_parts::Label(*offer->pillItemGroup, "CountText");
    offer->timeCountText = popup_parts::Label(*offer->timeItemGroup, "CountText");
    // Keeps the address of the label's transform, which belongs to the popup's own object tree and
    // is valid as long as that label exists.
    offer->continueLabel =
        &popup_parts::Label(offer->priceButton->gameObject(), "ContinueLabel")->gameObject().transform();
    offer->missionView = popup_parts::Child(*go, "Mission")->AddComponent<engine::RectTransform>();
    // The map frames and box pictures are filled for PopupGameResultContinue and types derived
    // from it. For another `T` the block is not compiled, so such a type need not have these
    // fields.
    if constexpr (std::is_base_of_v<PopupGameResultContinue, T>) {
        offer->commonMapFrame = popup_parts::Child(*go, "CommonMapFrame");
        offer->specialMapFrame = popup_parts::Child(*go, "SpecialMapFrame");
        offer->hiddenBoxPicture = popup_parts::Child(*go, "HiddenBox");
        offer->crosswayBoxPicture = popup_parts::Child(*go, "CrosswayBox");
    }
    go->SetActive(true);
    return go;
}

// Adds the component and the parts common to the normal and the bonus clear, and leaves the root
// inactive. The caller adds its own buttons to the returned component and then activates the root.
template <class T>
T* FillClear(engine::GameObject& go) {
    T* clear = go.AddComponent<T>();
    clear->background = popup_parts::Child(go, "Background")->AddComponent<engine::Image>();
    engine::GameObject* stars = popup_parts::Child(go, "Stars");
    // The star objects all carry the name "Star", so their place in the list tells them apart and
    // not a search by name.
    for (int i = 0; i < kClearStars; ++i) {
        PopupGameResultClear::Star star;
        engine::GameObject* object = popup_parts::Child(*stars, "Star");
        star.image = object->AddComponent<engine::Image>();
        star.animationObject = popup_parts::Child(*object, "StarAnimation");
        star.animator = star.animationObject->AddComponent<engine::Animator>();
        // The list stores a copy of the struct, so all its fields must be filled before this line;
        // later changes to `star` would be lost.
        clear->stars.push_back(star);
    }
    clear->starParticle = popup_parts::Child(go, "StarResultParticle");
    // Both star pictures are created for each clear popup, whatever kind of stage it will show, so
    // the popup can pick one when it opens.
    clear->defaultStar = engine::Sprite::Create("Result_Star");
    clear->eventStageStar = engine::Sprite::Create("Result_Star_EventStage");
    clear->defaultStageHud = popup_parts::Child(go, "DefaultStageHud");
    clear->eventStage1RoundHud = popup_parts::Child(go, "EventStage1RoundHud");
    clear->stageText = popup_parts::Label(*clear->defaultStageHud, "StageText");
    clear->scoreText = popup_parts::Label(*clear->defaultStageHud, "ScoreText");
    clear->coinText = popup_parts::Label(go, "CoinText");
    clear->heartGroup = popup_parts::Child(go, "Heart");
    clear->heartText = popup_parts::Label(*clear->heartGroup, "HeartText");
    clear->characterHolder = &popup_parts::Child(go, "CharacterHolder")->transform();
    clear->exitButton = popup_parts::ButtonOf(go, "ExitButton");
    return clear;
}

// Next and retry are added here and not in FillClear because the bonus clear has a start and an OK
// button in their place.
template <class T>
engine::GameObject* BuildClear(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = ResultRoot(name.c_str(), parent);
    auto* clear = FillClear<T>(*go);
    clear->nextButton = popup_parts::ButtonOf(*go, "NextButton");
    clear->retryButton = popup_parts::ButtonOf(*go, "RetryButton");
    go->SetActive(true);
    return go;
}

// Writes into a row struct that already lives inside the popup. Both rows use the same child
// names, which works because they hang under different parents, CoinReward and MedalReward.
void FillRow(engine::GameObject& parent, const char* name, PopupGameResultClear_BonusStage::RewardUI& row) {
    engine::GameObject* object = popup_parts::Child(parent, name);
    row.quantity = popup_parts::Label(*object, "QuantityText");
    row.hightlightEffect = popup_parts::Child(*object, "Highlight");
    row.bonusTag = popup_parts::Child(*object, "BonusTag");
    row.bonusTagText = popup_parts::Label(*row.bonusTag, "BonusTagText", 22);
}

engine::GameObject* BuildBonusClear(engine::Transform* parent) {
    engine::GameObject* go = ResultRoot("PopupGameResultClear_BonusStage", parent);
    // Must run first: the lines below fill fields of the component it adds.
    auto* clear = FillClear<PopupGameResultClear_BonusStage>(*go);
    clear->resultAnimator = go->AddComponent<engine::Animator>();
    clear->missionHolder = &popup_parts::Child(*go, "Mission")->transform();
    FillRow(*go, "CoinReward", clear->_coinUi);
    FillRow(*go, "MedalReward", clear->_medalUi);
    clear->countingEffect = popup_parts::Child(*go, "CountingEffect");
    clear->startButton = popup_parts::ButtonOf(*go, "StartButton");
    clear->okButton = popup_parts::ButtonOf(*go, "OkButton");
    clear->freeCoinObject = popup_parts::Child(*go, "FreeCoin");
    clear->paidCoinObject = popup_parts::Child(*go, "PaidCoin");
    // The field is a list, and this layout gives it a single decoration.
    clear->paidDecorations.push_back(popup_parts::Child(*go, "PaidDecoration"));
    go->SetActive(true);
    return go;
}

// Uses ResultRoot but not FillClear, as this popup has no stars, score or reward parts.
engine::GameObject* BuildFail(engine::Transform* parent) {
    engine::GameObject* go = ResultRoot("PopupGameResultFail", parent);
    auto* fail = go->AddComponent<PopupGameResultFail>();
    fail->stageText = popup_parts::Label(*go, "StageText");
    fail->characterImage = popup_parts::Child(*go, "Character")->AddComponent<engine::RawImage>();
    fail->retryButton = popup_parts::ButtonOf(*go, "RetryButton");
    fail->scoutButton = popup_parts::ButtonOf(*go, "ScoutButton");
    fail->exitButton = popup_parts::ButtonOf(*go, "ExitButton");
    go->SetActive(true);
    return go;
}

// For builders that take just the parent and name their root themselves. The built-in popup folder
// is put in front of the name, so callers pass the bare popup name.
void RegisterResultTemplate(engine::Resources& resources, const char* name,
                            engine::GameObject* (*build)(engine::Transform*)) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + name, build);
}

}  // namespace

ResultPopupServices ClientResultPopupServices(PurchaseManager* purchases) {
    ResultPopupServices s{.sounds = Roles().sounds, .connection = Roles().connection, .analytics = Roles().analytics};
    // Without a root these five fields keep the values the struct starts with, and the rest of the
    // services are still filled in.
    if (Global* root = Global::GetInstance()) {
        s.playInfo = root->PlayInfo();
        s.myInfo = root_parts::MyInfo(*root);
        s.master = &root->Master();
        s.server = &root->Server();
        // The cast gives null if the root's bonus stage store is not a GlobalBonusStage, so users
        // of this field have to test it.
        s.bonusStage = dynamic_cast<GlobalBonusStage*>(root->BonusStage());
    }
    // With null `purchases` the callback stays empty and must be tested before a call. Otherwise
    // the lambda keeps the bare pointer, so the purchase manager has to outlive the services.
    if (purchases) {
        s.completeTransaction = [purchases](const std::vector<std::string>& ids,
                                            std::function<void(const Error&, std::int32_t, std::int32_t)> onDone) {
            purchases->CompleteTransaction(ids, std::move(onDone));
        };
    }
    // The change reason is fixed here, so gains reported through this callback are all booked
    // under the same reason whatever the property type.
    s.trackPropertyEvent = [](proto::PropertyType type, std::int32_t amount, std::int32_t balance) {
        UlmeterWrapper::Inst().TrackPropertyEvent(type, kReasonGamePlay, amount, balance,
                                                  {});
    };
    s.continueDiscountEvent = [] { return OpenContinueDiscountEvent(); };
    s.canFreeContinue = CanFreeContinueNow;
    // A paid continue waits on the service gate, which shows its own notice.
    s.checkServiceAvailable = [] { return Roles().connection.PassServiceGate(); };
    s.trackDiamondsEvent = TrackStageDiamondsEvent;
    s.isEventRoundOne = PlayedEventRoundIsOne;
    // Static so that the pointer stored in the struct stays valid after the return. Calls to this
    // function share the one object.
    static ManagerFigureModels models;
    s.models = &models;
    return s;
}

// The continue and clear builders serve two names each, the plain one and the one ending in "_"
// and the world's id, and so take the name as a parameter. The bonus clear and the fail popup have
// one name each, written into their builders, and go through RegisterResultTemplate.
void RegisterResultPopupTemplates(engine::Resources& resources) {
    const std::string world = std::string("_") + kEventWorldId;
    ui_parts::RegisterNamedPopupTemplate(resources, std::string("PopupGameResultContinue"),
                                         BuildContinue<PopupGameResultContinue>);
    ui_parts::RegisterNamedPopupTemplate(resources, "PopupGameResultContinue" + world,
                                         BuildContinue<PopupGameResultContinue_AstrineEventWorld>);
    ui_parts::RegisterNamedPopupTemplate(resources, std::string("PopupGameResultClear"),
                                         BuildClear<PopupGameResultClear>);
    ui_parts::RegisterNamedPopupTemplate(resources, "PopupGameResultClear" + world,
                                         BuildClear<PopupGameResultClear_AstrineEventWorld>);
    RegisterResultTemplate(resources, "PopupGameResultClear_BonusStage", BuildBonusClear);
    RegisterResultTemplate(resources, "PopupGameResultFail", BuildFail);
}

}  // namespace tavor
