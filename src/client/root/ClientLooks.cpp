/*
 * Builds the loading indicator's template and the navigation bar from objects made in code, then
 * connects the bar to the rest of the client through static service tables. Data reaches the bar
 * two ways: `StartClientLooks` gives it functions to call itself, while the hooks of
 * `AddLooksServices` let the root push balances into it. Those hooks look the bar up through the
 * popup stack on each call, so they may be set before a bar exists and do nothing until then.
 * `StopClientLooks` puts empty tables back.
 */
#include "client/root/ClientLooks.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalTemplates.h"
#include "assets/text/NumberExtensions.h"
#include "client/social/MailboxPopupTemplates.h"
#include "client/lobby/LobbyMenuParts.h"
#include "client/events/EventWiring.h"
#include "client/root/ScreenResources.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeName.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "skills/effects/PuxEffectManager.h"
#include "ui/indicator/Indicator.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/Reddot.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

// Above every popup, the popup stack's blocker included.
constexpr int kIndicatorSortingOrder = 1000;

// The child is parented on creation and switched on or off right after, so components the caller
// adds join an object already in its starting state.
engine::GameObject* LooksChild(engine::GameObject& parent, const char* name, bool active = true) {
    engine::GameObject* child = engine::GameObject::Create(name, &parent.transform());
    child->SetActive(active);
    return child;
}

// The loading indicator as its template: the three views start hidden, the
// full one holds the progress bar and the percentage.
void RegisterIndicatorTemplate(engine::Resources& resources) {
    // Makes the call repeatable: once the path has a template, nothing is built.
    if (resources.HasTemplate(GlobalIndicatorTemplatePath)) return;
    engine::GameObject& object = resources.CreatePrototype(GlobalIndicatorTemplatePath);
    auto* canvas = object.AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kIndicatorSortingOrder;
    auto* indicator = object.AddComponent<Indicator>();
    indicator->blocker = LooksChild(object, "Blocker", false);
    indicator->miniLoading = LooksChild(object, "MiniLoading", false);
    engine::GameObject* full = LooksChild(object, "FullLoading", false);
    indicator->fullLoading = full;
    // Slider and text are active themselves and show or hide with their `FullLoading` parent, so
    // only the parent needs switching.
    indicator->fullLoadingSlider = LooksChild(*full, "Slider")->AddComponent<engine::Slider>();
    indicator->fullLoadingValue = LooksChild(*full, "Value")->AddComponent<engine::Text>();
}

engine::Text* LooksLabel(engine::GameObject& parent, const char* name, std::string text = {}) {
    auto* label = LooksChild(parent, name)->AddComponent<engine::Text>();
    label->text = std::move(text);
    return label;
}

engine::Button* BarButton(engine::GameObject& parent, const char* name) {
    engine::GameObject* object = LooksChild(parent, name);
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Button>();
}

// A shop button's sale, bonus or event tag, hidden until a tag is set.
ReddotBalloon* ShopTag(engine::GameObject& button) {
    engine::GameObject* object = LooksChild(button, "Tag", false);
    auto* tag = object->AddComponent<ReddotBalloon>();
    tag->tagText = LooksChild(*object, "Text")->AddComponent<engine::Text>();
    return tag;
}

// A child with nothing but a rect: it marks a place and draws nothing.
engine::RectTransform* Anchor(engine::GameObject& parent, const char* name) {
    return LooksChild(parent, name)->AddComponent<engine::RectTransform>();
}

// Works for component types with a `_propertyText` that takes an `engine::Text` pointer. Counter
// and text share one object, so hiding that object hides both.
template <class Counter>
Counter* CounterOn(engine::GameObject& parent, const char* name) {
    engine::GameObject* object = LooksChild(parent, name);
    auto* counter = object->AddComponent<Counter>();
    counter->_propertyText = object->AddComponent<engine::Text>();
    return counter;
}

}  // namespace

// The bar as its template sets it up, under the popup stack and hidden: the
// stack shows it (and its counters read the wallet when first shown).
PropertyInfoBar* BuildNavigationBar(PopupManager& stack) {
    engine::GameObject* object = engine::GameObject::Create("PropertyInfoBar", &stack.transform());
    // Hidden before any component is added, so that none of them wakes while the bar's fields are
    // still unset.
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>();
    auto* bar = object->AddComponent<PropertyInfoBar>();
    engine::GameObject* heart = LooksChild(*object, "Heart");
    bar->imgHeartIcon = heart->AddComponent<engine::Image>();
    // Looked up once, here: the sprite resources have to exist before the bar is built, or
    // `sprHeart` is left as it was.
    if (SpriteResource* sprites = UiResources::Sprites()) bar->sprHeart = sprites->GetGoodsIcon(proto::ITEM_TYPE_HEART);
    bar->textHeart = LooksLabel(*heart, "Count");
    bar->textHeartInfinity = LooksLabel(*heart, "Infinity", "\xE2\x88\x9E");
    bar->textHeartTimer = LooksLabel(*heart, "Timer");
    bar->textHeartUnlimitedTimer = LooksLabel(*heart, "UnlimitedTimer");
    bar->textHeartFull = LooksLabel(*heart, "Full", "FULL");
    bar->textHeartFree = LooksLabel(*heart, "Free", "FREE");
    bar->gnbNotificationBadge = LooksChild(*object, "Tags")->AddComponent<LobbyGNBNotificationBadge>();
    bar->buttonHeart = BarButton(*object, "ButtonHeart");
    bar->buttonMoney = BarButton(*object, "ButtonMoney");
    bar->buttonRuby = BarButton(*object, "ButtonRuby");
    // The tags hang under their shop buttons, so these two lines must come after both buttons are
    // made.
    bar->gnbNotificationBadge->heartShopTag = ShopTag(bar->buttonHeart->gameObject());
    bar->gnbNotificationBadge->diamondShopTag = ShopTag(bar->buttonRuby->gameObject());
    bar->btnOption = BarButton(*object, "ButtonOption");
    bar->btnMailBox = BarButton(*object, "ButtonMailBox");
    // The mail button's dot: unread mail, or an unread support answer.
    LooksChild(bar->btnMailBox->gameObject(), "Reddot")->AddComponent<ReddotNormal>()->targetNotification =
        proto::NOTIFICATION_TYPE_MAILBOX;
    // The enumerator's value is the array index, so a new counter type needs room in the array as
    // well as an assignment here.
    bar->_propertyControllers[static_cast<std::size_t>(ControllerType::Coin)] =
        CounterOn<GNBCoinDisplayController>(bar->buttonMoney->gameObject(), "Coin");
    bar->_propertyControllers[static_cast<std::size_t>(ControllerType::Diamond)] =
        CounterOn<GNBDiamondDisplayController>(bar->buttonRuby->gameObject(), "Diamond");
    bar->CoinGetRt = Anchor(bar->buttonMoney->gameObject(), "CoinGet");
    bar->diamondRt = Anchor(bar->buttonRuby->gameObject(), "DiamondGet");
    bar->mailBoxRt = Anchor(bar->btnMailBox->gameObject(), "MailBox");
    bar->mailBoxStartRt = Anchor(*object, "MailBoxStart");
    // The stack is handed the object, not the component, which is why `NavigationBar` has to fetch
    // the component from it again.
    stack._propertyInfoBar = object;
    return bar;
}

namespace {

// Starts from what the root supplies and adds the hooks that need client parts. The assignments
// follow `FromGlobal`, so they win over whatever it put in the same fields.
PropertyInfoBar::Services BarServices() {
    PropertyInfoBar::Services services = PropertyInfoBar::FromGlobal();
    // The lambda keeps its own copy of the hook, not a reference into the root's table. An answer
    // of 12 stays 12 and an empty one becomes 0; if the root has no such hook, the field keeps
    // what `FromGlobal` gave it.
    if (const auto& highest = Global::Services().highestStageMainIndex) {
        services.highestClearedMainIndex = [highest] { return highest().value_or(0); };
    }
    services.heartIntervalEvent = OpenHeartIntervalEvent;
    services.openMailbox = [](PropertyInfoBar::PopupClosed onClose) {
        OpenMailbox({EMailMenu::GameMailBox, EMailMenu::GameMailBox}, std::move(onClose));
    };
    services.recordHeartRegeneration = [](std::int32_t balance) {
        UlmeterWrapper::Inst().TrackPropertyEvent(proto::HEART, UlmeterWrapper::PropertyChangeReason::G_AUTO_REGENERATION, 1,
                                                  balance, "");
        // Each report has its own flush, so several regenerations reported in a row flush several
        // times.
        UlmeterWrapper::Inst().FlushEvents();
    };
    services.showGainEffect = [](ControllerType type, engine::Vector3 at) {
        // Looked up at each gain, since the login makes the manager and may not have done so yet.
        // Counter types other than coin and diamond show nothing.
        PuxEffectManager* effects = PuxEffectManager::Inst();
        if (effects == nullptr) return;
        if (type == ControllerType::Coin) {
            effects->GetCoinEffect(at);
        } else if (type == ControllerType::Diamond) {
            effects->GetDiamondEffect(at);
        }
    };
    return services;
}

}  // namespace

void RegisterLooksTemplates(engine::Resources& resources) {
    RegisterIndicatorTemplate(resources);
    RegisterScreenResourceTemplates(resources);
}

// The lambdas capture nothing, so the table can be filled early and may outlive both the bar and
// the popup stack.
void AddLooksServices(GlobalServices& services) {
    services.setDisplayedValue = [](ControllerType counter, std::int32_t value) {
        if (PropertyInfoBar* bar = NavigationBar()) bar->SetDisplayedValue(counter, value);
    };
    services.addDisplayedValue = [](ControllerType counter, std::int32_t value, bool immediate) {
        if (PropertyInfoBar* bar = NavigationBar()) bar->AddDisplayedValue(counter, value, immediate);
    };
}

// `BarServices` reads `Global::Services()` during this call, so the root's services must be set by
// now: a `highestStageMainIndex` hook added later is not picked up.
void StartClientLooks() {
    // The game language lives in the platform SDK; numbers follow it.
    NumberExtensions::SetPlatformLanguageSource([] { return SocialHalvern::Inst().GetLanguage(); });
    PropertyInfoBar::SetServices(BarServices());
    LobbyGNBNotificationBadge::SetServices(GnbBadgeServices());
}

// Undoes each of the three settings of `StartClientLooks`. A setting added there needs its
// counterpart here, or its functions could still be called after the parts they use have ended.
void StopClientLooks() {
    PropertyInfoBar::SetServices({});
    LobbyGNBNotificationBadge::SetServices({});
    NumberExtensions::SetPlatformLanguageSource(nullptr);
}

// Null in three cases: no popup stack, a stack without a bar object, or an object without the
// component. Test the result at each use instead of storing it.
PropertyInfoBar* NavigationBar() {
    PopupManager* stack = PopupManager::GetInstance();
    engine::GameObject* object = stack != nullptr ? stack->PropertyInfoBar() : nullptr;
    return object != nullptr ? object->GetComponent<PropertyInfoBar>() : nullptr;
}

}  // namespace tavor
