/*
 * Builds the popups that end a stage (continue offer, clear, bonus clear and fail) as object trees
 * in code, and gathers the services they work with. Each builder starts from an inactive Root,
 * adds the popup component, points its fields at the new children and activates the object last.
 * The templates BuildContinue and BuildClear serve both the ordinary popups and the event world's,
 * which differ in component type and name. RegisterResultPopupTemplates ties names to builders,
 * while ClientResultPopupServices is a separate step that fills a struct for its caller and
 * touches no template.
 */
#include "client/popups/ResultPopupTemplates.h"

#include <string>
#include <type_traits>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalBonusStage.h"
#include "assets/sound/SoundManager.h"
#include "client/popups/PopupTemplateParts.h"
#include "client/scenes/EventWorldScene.h"
#include "client/wiring/EventWiring.h"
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

constexpr int kStarCount = 3;
// The analytics change reason of a play's gains.
constexpr auto kReasonGamePlay = UlmeterWrapper::PropertyChangeReason::G_GAME_PLAY;

using popup_parts::ButtonOf;
using popup_parts::Child;
using popup_parts::Label;

// The root of a popup: inactive until its component and children are set.
engine::GameObject* Root(const char* name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // Every builder in this file has to call SetActive(true) itself once its fields are set; a new
    // builder that forgets this returns a popup that stays hidden.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    return go;
}

// The event world's offer and clear are the same with their own names (the
// world's id).
template <class T>
engine::GameObject* BuildContinue(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = Root(name.c_str(), parent);
    auto* offer = go->AddComponent<T>();
    engine::GameObject* blocker = Child(*go, "InputBlocker");
    // raycastTarget lets the image catch touches while the blocker is on. The blocker starts off,
    // so the offer's buttons can be used until something switches it on.
    blocker->AddComponent<engine::Image>()->raycastTarget = true;
    blocker->SetActive(false);
    offer->inputBlocker = blocker;
    offer->animator = go->AddComponent<engine::Animator>();
    offer->priceButton = ButtonOf(*go, "PriceButton");
    offer->exitButton = ButtonOf(*go, "CloseButton");
    offer->diamondsText = Label(*go, "DiamondsText");
    offer->pillItemGroup = Child(*go, "PillItem");
    offer->timeItemGroup = Child(*go, "TimeItem");
    engine::GameObject* marks = Child(*go, "CountMarks");
    // The marks are reached by index, so the order of the names counts: countMarks[0] is Mark1 and
    // countMarks[2] is Mark3.
    for (const char* name : {"Mark1", "Mark2", "Mark3"}) offer->countMarks.push_back(Child(*marks, name));
    // The icon hangs under the price button, as does ContinueLabel further down, so priceButton
    // must be set before either line runs.
    offer->diamondIcon = Child(offer->priceButton->gameObject(), "DiamondIcon");
    engine::GameObject* tag = Child(*go, "Tag");
    auto* balloon = tag->AddComponent<ReddotBalloon>();
    balloon->objBalloon = Child(*tag, "Balloon");
    // The text is a child of the balloon, so objBalloon has to be made first. Free stands beside
    // the balloon and can therefore be shown without it.
    balloon->tagText = Label(*balloon->objBalloon, "TagText", 22);
    balloon->objFree = Child(*tag, "Free");
    // The whole tag starts hidden, whatever the state of the balloon and Free inside it.
    tag->SetActive(false);
    offer->tag = balloon;
    offer->fixedPriceGroup = Child(*go, "FixedPrice");
    // The name PriceText occurs in both price groups, and the group tells the two apart. The sale
    // group also holds a second label, FixedPriceText, which goes to priceText and not to
    // fixedPriceText.
    offer->fixedPriceText = Label(*offer->fixedPriceGroup, "PriceText");
    offer->salePriceGroup = Child(*go, "SalePrice");
    offer->salePriceText = Label(*offer->salePriceGroup, "PriceText");
    offer->priceText = Label(*offer->salePriceGroup, "FixedPriceText");
    offer->explanationText = Label(*go, "ExplanationText", 28);
    // Each count is a child of its item group, so hiding the group hides its number as well.
    offer->pillCountText = Label(*offer->pillItemGroup, "CountText");
    offer->timeCountText = Label(*offer->timeItemGroup, "CountText");
    offer->continueLabel = &Label(offer->priceButton->gameObject(), "ContinueLabel")->gameObject().transform();
    offer->missionView = Child(*go, "Mission")->AddComponent<engine::RectTransform>();
    // The fields below are touched only when T is PopupGameResultContinue or derives from it. With
    // a plain `if`, a T without these fields would not compile, because both branches would still
    // be checked.
    if constexpr (std::is_base_of_v<PopupGameResultContinue, T>) {
        offer->commonMapFrame = Child(*go, "CommonMapFrame");
        offer->specialMapFrame = Child(*go, "SpecialMapFrame");
        offer->hiddenBoxPicture = Child(*go, "HiddenBox");
        offer->crosswayBoxPicture = Child(*go, "CrosswayBox");
    }
    go->SetActive(true);
    return go;
}

template <class T>
T* FillClear(engine::GameObject& go) {
    // Fills the part that the clear popups share and leaves the object inactive, because the
    // caller still has buttons of its own to add before it activates it.
    T* clear = go.AddComponent<T>();
    clear->background = Child(go, "Background")->AddComponent<engine::Image>();
    engine::GameObject* stars = Child(go, "Stars");
    for (int i = 0; i < kStarCount; ++i) {
        PopupGameResultClear::Star star;
        // All three objects bear the same name, so a star is identified by its place in `stars`,
        // from 0 to 2, and not by its name.
        engine::GameObject* object = Child(*stars, "Star");
        star.image = object->AddComponent<engine::Image>();
        star.animationObject = Child(*object, "StarAnimation");
        star.animator = star.animationObject->AddComponent<engine::Animator>();
        clear->stars.push_back(star);
    }
    clear->starParticle = Child(go, "StarResultParticle");
    // Both star sprites are made here whatever the stage, so the popup can choose between them
    // later without loading.
    clear->defaultStar = engine::Sprite::Create("Result_Star");
    clear->eventStageStar = engine::Sprite::Create("Result_Star_EventStage");
    clear->defaultStageHud = Child(go, "DefaultStageHud");
    clear->eventStage1RoundHud = Child(go, "EventStage1RoundHud");
    // The stage and score labels belong to the default HUD and vanish with it. The coin label
    // hangs on the popup itself, so it stays when that HUD is hidden.
    clear->stageText = Label(*clear->defaultStageHud, "StageText");
    clear->scoreText = Label(*clear->defaultStageHud, "ScoreText");
    clear->coinText = Label(go, "CoinText");
    clear->heartGroup = Child(go, "Heart");
    clear->heartText = Label(*clear->heartGroup, "HeartText");
    clear->characterHolder = &Child(go, "CharacterHolder")->transform();
    clear->exitButton = ButtonOf(go, "ExitButton");
    return clear;
}

template <class T>
engine::GameObject* BuildClear(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = Root(name.c_str(), parent);
    auto* clear = FillClear<T>(*go);
    clear->nextButton = ButtonOf(*go, "NextButton");
    clear->retryButton = ButtonOf(*go, "RetryButton");
    go->SetActive(true);
    return go;
}

// Writes straight into the popup's own row through the reference, so one function serves both the
// coin and the medal reward. The tag's text is a child of the tag, which is why bonusTag is set
// first.
void FillRow(engine::GameObject& parent, const char* name, PopupGameResultClear_BonusStage::RewardUI& row) {
    engine::GameObject* object = Child(parent, name);
    row.quantity = Label(*object, "QuantityText");
    row.hightlightEffect = Child(*object, "Highlight");
    row.bonusTag = Child(*object, "BonusTag");
    row.bonusTagText = Label(*row.bonusTag, "BonusTagText", 22);
}

engine::GameObject* BuildBonusClear(engine::Transform* parent) {
    engine::GameObject* go = Root("PopupGameResultClear_BonusStage", parent);
    // Uses the shared clear parts but adds StartButton and OkButton in place of the next and retry
    // buttons that BuildClear adds.
    auto* clear = FillClear<PopupGameResultClear_BonusStage>(*go);
    clear->resultAnimator = go->AddComponent<engine::Animator>();
    clear->missionHolder = &Child(*go, "Mission")->transform();
    FillRow(*go, "CoinReward", clear->_coinUi);
    FillRow(*go, "MedalReward", clear->_medalUi);
    clear->countingEffect = Child(*go, "CountingEffect");
    clear->startButton = ButtonOf(*go, "StartButton");
    clear->okButton = ButtonOf(*go, "OkButton");
    clear->freeCoinObject = Child(*go, "FreeCoin");
    clear->paidCoinObject = Child(*go, "PaidCoin");
    // The popup keeps a list of paid decorations; this template puts a single one in it.
    clear->paidDecorations.push_back(Child(*go, "PaidDecoration"));
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildFail(engine::Transform* parent) {
    engine::GameObject* go = Root("PopupGameResultFail", parent);
    auto* fail = go->AddComponent<PopupGameResultFail>();
    fail->stageText = Label(*go, "StageText");
    fail->characterImage = Child(*go, "Character")->AddComponent<engine::RawImage>();
    fail->retryButton = ButtonOf(*go, "RetryButton");
    fail->scoutButton = ButtonOf(*go, "ScoutButton");
    fail->exitButton = ButtonOf(*go, "ExitButton");
    go->SetActive(true);
    return go;
}

// The builder's signature selects the overload: one that takes only the parent comes here and sets
// its object's name itself, so that name has to be kept equal to the registered one by hand.
void Register(engine::Resources& resources, const char* name, engine::GameObject* (*build)(engine::Transform*)) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + name, build);
}

void Register(engine::Resources& resources, const std::string& name,
              engine::GameObject* (*build)(engine::Transform*, const std::string&)) {
    // The name is captured as a copy, because the string passed in may be a temporary that is gone
    // by the time a popup is built. The builder then gives the object that same name, without the
    // folder.
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + name,
                               [build, name](engine::Transform* parent) { return build(parent, name); });
}

}  // namespace

ResultPopupServices ClientResultPopupServices(PurchaseManager* purchases, std::function<bool()> isConnected) {
    ResultPopupServices s;
    // The stores are read once, at this call, so the root must outlive the services. With no root
    // these fields keep their defaults. The two casts give null when the store is of another type.
    if (Global* root = Global::GetInstance()) {
        s.playInfo = root->PlayInfo();
        s.myInfo = dynamic_cast<GlobalMyInfo*>(root->MyInfo());
        s.master = &root->Master();
        s.server = &root->Server();
        s.bonusStage = dynamic_cast<GlobalBonusStage*>(root->BonusStage());
    }
    s.isConnected = std::move(isConnected);
    // Without a purchase manager completeTransaction stays empty, so a user of the services has to
    // test it before calling. With one, the lambda keeps the bare pointer, and the manager must
    // outlive the services.
    if (purchases) {
        s.completeTransaction = [purchases](const std::vector<std::string>& ids,
                                            std::function<void(const Error&, std::int32_t, std::int32_t)> onDone) {
            purchases->CompleteTransaction(ids, std::move(onDone));
        };
    }
    s.playSound = [](const std::string& key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) {
        // The sound manager is looked up at each call, so these hooks work with one created later
        // and do nothing while there is none.
        if (SoundManager* sound = SoundManager::Inst()) sound->PlaySound(key, type, play);
    };
    s.stopBgm = [] {
        if (SoundManager* sound = SoundManager::Inst()) sound->Stop(SOUND_DATA_TYPE::BGM);
    };
    s.stopLoopEffects = [] {
        if (SoundManager* sound = SoundManager::Inst()) sound->Stop(SOUND_DATA_TYPE::EffectLoop);
    };
    s.trackPropertyEvent = [](proto::PropertyType type, std::int32_t amount, std::int32_t balance) {
        // The reason is fixed, so every property event sent through this hook counts as a gain
        // from play; the caller supplies only the type, the amount and the balance.
        UlmeterWrapper::Inst().TrackPropertyEvent(type, kReasonGamePlay, amount, balance,
                                                  {});
    };
    s.flushAnalytics = [] { UlmeterWrapper::Inst().FlushEvents(); };
    s.continueDiscountEvent = [] { return OpenContinueDiscountEvent(); };
    s.canFreeContinue = CanFreeContinueNow;
    // One object serves all calls of this function. Being static, it outlives every returned
    // struct, so the pointer in `models` stays valid, and anything it holds is shared between the
    // popups.
    static ManagerFigureModels models;
    s.models = &models;
    return s;
}

void RegisterResultPopupTemplates(engine::Resources& resources) {
    // The suffix is an underscore and the world's id, put after the ordinary name, so each event
    // popup is registered beside its ordinary twin and does not replace it.
    const std::string world = std::string("_") + kEventWorldId;
    Register(resources, std::string("PopupGameResultContinue"), BuildContinue<PopupGameResultContinue>);
    Register(resources, "PopupGameResultContinue" + world, BuildContinue<PopupGameResultContinue_AstrineEventWorld>);
    Register(resources, std::string("PopupGameResultClear"), BuildClear<PopupGameResultClear>);
    Register(resources, "PopupGameResultClear" + world, BuildClear<PopupGameResultClear_AstrineEventWorld>);
    Register(resources, "PopupGameResultClear_BonusStage", BuildBonusClear);
    Register(resources, "PopupGameResultFail", BuildFail);
}

}  // namespace tavor
