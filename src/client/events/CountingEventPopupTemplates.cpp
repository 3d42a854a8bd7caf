/*
 * Builds the screens of two counting events from code instead of stored prefabs.
 * `RegisterCountingEventTemplates` binds template names to builder functions; each builder makes
 * an inactive object, hangs named children on it and stores them in the component's fields. Both
 * events share the builders through template parameters. The popups then get their services and
 * are switched on, while the lobby icons are returned inactive. A reward claim leaves through the
 * services and goes to whichever event requests the current scene has.
 */
#include "client/events/CountingEventPopupTemplates.h"

#include <string>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "client/events/EventWorldParts.h"
#include "client/root/ClientLooks.h"
#include "engine/Debug.h"
#include "events/counting/PopupEventCounting.h"
#include "events/counting/PopupEventCountingRewardTooltip.h"
#include "events/icons/EventMenuIcons.h"
#include "events/icons/MenuIconCounting.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;

// `Popup` and `Row` change with the event but must have the same field names, because the body
// fills them directly; a field missing from one class stops the build.
template <class Popup, class Row>
engine::GameObject* BuildCountingEventPopup(engine::Transform* parent,
                                            const std::function<CountingEventServices()>& services) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<Popup>(), parent);
    // Stays inactive until the fields and services are set, so code that runs on activation
    // doesn't meet a half-filled popup.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<Popup>();
    popup->exitButton = ButtonOf(*go, "exit");
    popup->_description = Label(*go, "Description", 26);
    popup->_ingObj = Child(*go, "Ing");
    popup->_endObj = Child(*go, "End");
    // Each time label hangs under its phase object, so hiding `Ing` or `End` hides its label too.
    popup->_remainTime = Label(*popup->_ingObj, "RemainTime", 24);
    popup->_rewardRemainTime = Label(*popup->_endObj, "RewardRemainTime", 24);
    popup->_detailText1 = Label(*go, "Detail", 22);
    engine::GameObject* gauge = Child(*go, "Gauge");
    popup->_progressBar = gauge->AddComponent<engine::Slider>();
    // The next line writes through this pointer without a test, so `Child` has to give its object
    // a RectTransform.
    popup->_progressFill = Child(*gauge, "Fill")->GetComponent<engine::RectTransform>();
    popup->_progressFill->sizeDelta.x = 600;
    popup->_progressDesc = Label(*go, "Count", 28);
    popup->_lastRewardEffect = Child(*go, "LastRewardEffect");
    popup->_normalColor = engine::Color::white();
    popup->_completedColor = engine::Color{1.0f, 0.85f, 0.2f, 1.0f};
    engine::GameObject* rows = Child(*go, "Rewards");
    // One pass fills the parallel lists, so `_rewards[u]` and `_rewardSteps[u]` belong to the same
    // step. Object names count from 1: u = 0 makes `Reward1` and `Step1`.
    for (int u = 0; u < kCountingEventSlots; ++u) {
        engine::GameObject* rowObj = Child(*rows, "Reward" + std::to_string(u + 1));
        auto* row = rowObj->AddComponent<Row>();
        row->_rewards.emplace_back(BuildEventRewardItemInfo(*rowObj));
        row->_conditions.emplace_back(Label(*rowObj, "Condition", 22));
        row->_effect = Child(*rowObj, "Effect");
        row->_rewardNormal = Child(*rowObj, "Normal");
        row->_rewardCompleted = Child(*rowObj, "Completed");
        row->_rewardReceived = Child(*rowObj, "Received");
        // The three texts are children of their state objects and so show and hide with them.
        row->_rewardNormalText = Child(*row->_rewardNormal, "Text");
        row->_rewardCompletedText = Child(*row->_rewardCompleted, "Text");
        row->_rewardReceivedText = Child(*row->_rewardReceived, "Text");
        row->_receiveEffect = Child(*rowObj, "ReceiveEffect");
        row->_requestRewardButton = ButtonOf(*rowObj, "Receive");
        row->_tooltipToggleButton = ButtonOf(*rowObj, "Tooltip");
        popup->_rewards.emplace_back(row);
        popup->_rewardSteps.emplace_back(Label(*gauge, "Step" + std::to_string(u + 1), 20));
        // Separators stand between steps, so there is one fewer than slots: with 3 slots, u = 0
        // and u = 1 make numbers 1 and 2, and u = 2 makes none.
        if (u + 1 < kCountingEventSlots) {
            popup->_backSeparators.emplace_back(Child(*gauge, "BackSeparator" + std::to_string(u + 1)));
            popup->_frontSeparators.emplace_back(Child(*gauge, "FrontSeparator" + std::to_string(u + 1)));
        }
    }
    // Runs the function for this one popup. An empty function skips `SetServices` altogether, and
    // the popup is still switched on.
    if (services) popup->SetServices(services());
    go->SetActive(true);
    return go;
}

template <class Tooltip>
engine::GameObject* BuildCountingTooltip(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<Tooltip>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<Tooltip>();
    popup->exitButton = ButtonOf(*go, "exit");
    engine::GameObject* bubble = Child(*go, "Contents");
    popup->_contents = &bubble->transform();
    popup->_message = Label(*bubble, "Message", 22);
    // Tooltips take just sounds and texts, straight from the roles. Services given by a caller at
    // registration don't reach them.
    popup->SetServices({.sounds = Roles().sounds, .texts = Roles().texts});
    go->SetActive(true);
    return go;
}

// Returns the icon inactive and without services; whoever makes it has to switch it on. The type
// also names the button: "CollectStars" gives `ButtonCollectStars`.
template <class Icon>
engine::GameObject* BuildCountingIcon(engine::Transform* parent, std::string_view type) {
    engine::GameObject* go = engine::GameObject::Create(EventMenuIconName(type), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* icon = go->AddComponent<Icon>();
    icon->_menuButton = ButtonOf(*go, "Button" + std::string(type));
    icon->_progressBar = Child(*go, "Progress")->AddComponent<engine::Slider>();
    icon->_redDot = Child(*go, "RedDot");
    icon->_clearTag = Child(*go, "ClearTag");
    return go;
}

using ui_parts::RegisterPopupTemplate;

}  // namespace

// Puts one entry in each of the view's three lists, so index 0 is the same item in all of them.
EventRewardItemInfo* BuildEventRewardItemInfo(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = Child(parent, name);
    auto* info = go->AddComponent<EventRewardItemInfo>();
    info->_rewardImages.emplace_back(Child(*go, "Icon")->AddComponent<engine::Image>());
    info->_quantityTexts.emplace_back(Label(*go, "Quantity", 24));
    info->HeartTimeHolders.emplace_back(&Child(*go, "HeartTime")->transform());
    return info;
}


CountingEventServices ClientCountingEventServices() {
    CountingEventServices s{
        .sounds = Roles().sounds, .texts = Roles().texts, .clock = Roles().clock, .analytics = Roles().analytics};
    // Made for each popup, which the root outlives.
    Global* root = Global::GetInstance();
    // Looks the requests up at claim time, so a claim follows the scene loaded then. With none it
    // logs an error and runs neither callback.
    s.requestReward = [](std::int32_t eventId, std::int32_t condition, std::function<void()> onReceived,
                         std::function<void()> onRewardClosed) {
        EventRequests* requests = CurrentEventWorldRequests();
        if (requests == nullptr) {
            engine::Debug::LogError("events: no event requests in this scene");
            return;
        }
        // `onReceived` is wrapped to log the event and step first, and may be empty.
        // `onRewardClosed` is handed on unwrapped.
        requests->RequestEventReward(
            eventId, condition,
            [eventId, condition, onReceived = std::move(onReceived)] {
                engine::Debug::Log("events: reward of event " + std::to_string(eventId) + " step " +
                                   std::to_string(condition) + " received");
                if (onReceived) onReceived();
            },
            std::move(onRewardClosed));
    };

    s.setEventLocation = [root](bool atEvent) {
        GlobalMyInfo* myInfo = root != nullptr ? root_parts::MyInfo(*root) : nullptr;
        if (myInfo == nullptr) return;
        if (atEvent) {
            myInfo->Location().SetValue(proto::EVENT);
        } else {
            // Leaving names no location and relies on the one the player info holds as previous,
            // so it is meant to follow an earlier call with `true`.
            myInfo->PrevLocation();
        }
    };
    s.playCoinAndDiamondGetDrama = [] {
        if (PropertyInfoBar* bar = NavigationBar()) bar->PlayCoinAndDiamondGetDrama();
    };
    return s;
}

// The lambdas keep their own copies of `services`, so the caller's function object may go away.
// What it captures must still be valid whenever a popup is made later.
void RegisterCountingEventTemplates(engine::Resources& resources, std::function<CountingEventServices()> services) {
    RegisterPopupTemplate<PopupEventCollectStars>(resources, [services](engine::Transform* p) {
        return BuildCountingEventPopup<PopupEventCollectStars, EventRewardCollectStars>(p, services);
    });
    RegisterPopupTemplate<PopupEventVirusRemoval>(resources, [services](engine::Transform* p) {
        return BuildCountingEventPopup<PopupEventVirusRemoval, EventRewardVirusRemoval>(p, services);
    });
    RegisterPopupTemplate<PopupEventCollectStarsRewardTooltip>(resources, [](engine::Transform* p) {
        return BuildCountingTooltip<PopupEventCollectStarsRewardTooltip>(p);
    });
    RegisterPopupTemplate<PopupEventVirusRemovalRewardTooltip>(resources, [](engine::Transform* p) {
        return BuildCountingTooltip<PopupEventVirusRemovalRewardTooltip>(p);
    });
    // The type appears twice, in the template's path and in the object's name, and the two have to
    // agree.
    resources.RegisterTemplate(EventMenuIconTemplate("CollectStars"), [](engine::Transform* p) {
        return BuildCountingIcon<MenuIconCollectStars>(p, "CollectStars");
    });
    resources.RegisterTemplate(EventMenuIconTemplate("VirusRemoval"), [](engine::Transform* p) {
        return BuildCountingIcon<MenuIconVirusRemoval>(p, "VirusRemoval");
    });
}

void RegisterCountingEventTemplates(engine::Resources& resources) {
    // Passes the function itself, not its result, so roles and root are read when a popup is made
    // and not at registration.
    RegisterCountingEventTemplates(resources, ClientCountingEventServices);
}

}  // namespace tavor
