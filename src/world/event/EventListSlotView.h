#pragma once
// A row of an event world in the world list: the event's picture (its
// locked look while the row is locked), a play or a purchase button and
// the ticket's price. A tap enters the event world while its admission is
// not closed (or was bought), closing the world list at once; after the
// close, an admission that can be bought (`PaidOnly`, `Both`) is offered
// through `PopupConfirmEventPurchase` at the record's diamond price. A
// confirmed ticket is bought from the server (`BuyRichEventAdmissionReq`,
// with the input blocker): its answer's wallet goes to the player, the
// admission counts as paid and the event world loads; a refusal shows the
// server's code (a ticket owned already counts as bought).
//
// Rows are recycled: `SetData` sets every part.
//
// Threading: main thread only; the purchase's answer is dropped once the
// row is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Event.pb.h"
#include "app/stores/RichEventAdmissionInfoManager.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Boxes.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "ui/popup/PopupTypes.h"
#include "world/event/PopupConfirmEventPurchase.h"
#include "world/lobby/WorldListScrollerData.h"

namespace tavor {

class EventListSlotView : public MonoBehaviourUI, public HookOwner {
public:
    struct Services {
        // The server's now; none before the clock is set.
        Clock& clock;
        // The service gate, and whether the player is logged in.
        Connection& connection;
        // The error box of a refused purchase.
        Boxes& boxes;
        // The admission records; must outlive the row. Required.
        RichEventAdmissionInfoManager* admission = nullptr;
        // Closes the world list without its closing animation (nothing when
        // there is none). Required.
        std::function<void()> closeWorldList{};
        // Opens the ticket's confirmation; `onClosed` with its result when it
        // has closed. Required.
        std::function<void(const PopupConfirmEventPurchase::Args& args, std::function<void(POPUP_RESULT_ID)> onClosed)>
            openConfirmPurchase{};
        // Sends `BuyRichEventAdmissionReq` with the input blocker; none: no
        // answer. Required.
        std::function<void(std::function<void(std::optional<proto::BuyRichEventAdmissionRes>)>)> buyAdmission{};
        // The answer's wallet into the player's data and the top bar.
        // Required.
        std::function<void(const proto::UserPropertyData& wallet)> applyWallet{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("admission", admission)
                .Need("closeWorldList", closeWorldList)
                .Need("openConfirmPurchase", openConfirmPurchase)
                .Need("buyAdmission", buyAdmission)
                .Need("applyWallet", applyWallet);
        }
    };

    EventListSlotView() = default;
    EventListSlotView(const EventListSlotView& other)
        : MonoBehaviourUI(other),
          HookOwner(other),
          back(other.back),
          eventImage(other.eventImage),
          eventImage_Dimmed(other.eventImage_Dimmed),
          btnPlay(other.btnPlay),
          btnPurchase(other.btnPurchase),
          textPrice(other.textPrice),
          worldButton(other.worldButton),
          animator(other.animator),
          _services(other._services) {}
    ~EventListSlotView() override;

    engine::Ref<engine::Image> back;
    engine::Ref<engine::GameObject> eventImage;
    engine::Ref<engine::GameObject> eventImage_Dimmed;
    engine::Ref<engine::GameObject> btnPlay;
    engine::Ref<engine::GameObject> btnPurchase;
    engine::Ref<engine::Text> textPrice;
    engine::Ref<engine::Button> worldButton;
    // Not driven by the row.
    engine::Ref<engine::Animator> animator;
    std::shared_ptr<EventWorldListScrollerData> data;
    // The list's row index this view shows.
    int dataIndex = -1;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "EventListSlotView"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void SetData(std::shared_ptr<EventWorldListScrollerData> row);
    void OnClickWorldButton(const std::shared_ptr<EventWorldListScrollerData>& row);
    // The confirmation, as a task: `afterPurchase` runs when the player
    // confirmed.
    engine::Task OpenConfirmPurchasePopup(std::string eventId, std::function<void()> afterPurchase);
    // Buys the confirmed ticket.
    void OnAfterPurchase(const std::string& eventId);

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void EnterEventWorld(const std::string& eventId);

    std::optional<Services> _services;
    engine::Subscription _click;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
