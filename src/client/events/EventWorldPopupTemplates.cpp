/*
 * Builds the event reward and bonus reward popups from plain objects and registers a builder for
 * each as a popup template. A builder has PopupRoot make the object and its popup component, fills
 * the component's references, sets its services and activates the object last. The service
 * factories are stored at registration and run on each build, so the roles are read when a popup
 * is made. A bonus claim travels through the requests of the loaded scene.
 */
#include "client/events/EventWorldPopupTemplates.h"

#include <string>
#include <utility>

#include "client/UiTemplateParts.h"
#include "client/ClientRoles.h"
#include "client/events/CountingEventPopupTemplates.h"
#include "client/events/EventWorldParts.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "session/events/EventRequests.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;
using ui_parts::PopupRoot;
using ui_parts::RegisterPopupTemplate;

engine::GameObject* BuildReward(engine::Transform* parent, const std::function<PopupEventReward::Services()>& services) {
    engine::GameObject* go = nullptr;
    // PopupRoot fills `go` as well as returning the component; everything below hangs on that
    // object.
    auto* popup = PopupRoot<PopupEventReward>(parent, go);
    popup->okButton = ButtonOf(*go, "ok");
    engine::GameObject* slots = Child(*go, "Slots");
    for (int i = 0; i < kEventRewardSlots; ++i) {
        // Names count from 1 while the list counts from 0: Slot1 is `rewardSlots[0]` and Slot4 is
        // `rewardSlots[3]`.
        engine::GameObject* slot = Child(*slots, "Slot" + std::to_string(i + 1));
        PopupEventReward::Slot s;
        s.root = slot;
        s.icon = Child(*slot, "Icon")->AddComponent<engine::Image>();
        s.amount = Label(*slot, "Amount", 28);
        popup->rewardSlots.push_back(s);
    }
    // An empty factory is allowed and leaves the popup without services.
    if (services) popup->SetServices(services());
    // Kept last so that anything run on activation finds the button, the slots and the services in
    // place.
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildBonus(engine::Transform* parent,
                               const std::function<PopupEventWorldBonusReward::Services()>& services) {
    engine::GameObject* go = nullptr;
    auto* popup = PopupRoot<PopupEventWorldBonusReward>(parent, go);
    popup->exitButton = ButtonOf(*go, "exit");
    popup->_progressBar = Child(*go, "Progress")->AddComponent<engine::Slider>();
    popup->_progressText = Label(*go, "ProgressText", 28);
    // The current and the next reward use the same item layout, so both come from the shared
    // builder and differ by name only.
    popup->_currentRewardInfo = BuildEventRewardItemInfo(*go, "CurrentReward");
    popup->_nextRewardInfo = BuildEventRewardItemInfo(*go, "NextReward");
    popup->_normalState = Child(*go, "Normal");
    popup->_completedState = Child(*go, "Completed");
    popup->_receiveButton = ButtonOf(*go, "Receive");
    if (services) popup->SetServices(services());
    go->SetActive(true);
    return go;
}

PopupEventReward::Services RootRewardServices() { return {.sounds = Roles().sounds}; }

PopupEventWorldBonusReward::Services RootBonusServices() {
    PopupEventWorldBonusReward::Services s{.sounds = Roles().sounds};
    s.receiveBonusReward = [](const proto::StarPieceReward& reward,
                              std::function<void(const proto::StarPieceReward&)> onReceived,
                              std::function<void()> onRewardClosed) {
        EventRequests* requests = CurrentEventWorldRequests();
        // False tells the popup that no claim went out and that neither callback will come. True
        // means only that the claim was handed over, not that the server accepted it.
        if (requests == nullptr) return false;
        requests->ReceiveBonusStarPieceReward(reward, std::move(onReceived), std::move(onRewardClosed));
        return true;
    };
    return s;
}

}  // namespace

void RegisterEventWorldPopupTemplates(engine::Resources& resources,
                                      std::function<PopupEventReward::Services()> rewardServices,
                                      std::function<PopupEventWorldBonusReward::Services()> bonusServices) {
    // The lambda holds its own copy of the factory, since it runs long after this function has
    // returned.
    RegisterPopupTemplate<PopupEventReward>(
        resources, [rewardServices](engine::Transform* p) { return BuildReward(p, rewardServices); });
    RegisterPopupTemplate<PopupEventWorldBonusReward>(
        resources, [bonusServices](engine::Transform* p) { return BuildBonus(p, bonusServices); });
}

void RegisterEventWorldPopupTemplates(engine::Resources& resources) {
    RegisterEventWorldPopupTemplates(resources, RootRewardServices, RootBonusServices);
}

}  // namespace tavor
