/*
 * Shows one event world in the list and handles a tap on it. An open or already paid world is
 * entered directly; a closed one goes through a confirmation popup, then a purchase request, and
 * is entered once the server's answer is accepted. The popup wait is a task of the row, while the
 * purchase answer comes through a callback that may arrive after the row is gone.
 */
#include "world/event/EventListSlotView.h"

#include "engine/tasks/TaskRunner.h"

namespace tavor {

EventListSlotView::~EventListSlotView() { *_alive = false; }

void EventListSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    back = Remap(map, back);
    eventImage = Remap(map, eventImage);
    eventImage_Dimmed = Remap(map, eventImage_Dimmed);
    btnPlay = Remap(map, btnPlay);
    btnPurchase = Remap(map, btnPurchase);
    textPrice = Remap(map, textPrice);
    worldButton = Remap(map, worldButton);
    animator = Remap(map, animator);
}

void EventListSlotView::Start() {
    // The row shown at the tap, whichever it is by then.
    if (engine::Button* button = worldButton.Get()) _click = button->onClick.Subscribe([this] { OnClickWorldButton(data); });
}

void EventListSlotView::SetData(std::shared_ptr<EventWorldListScrollerData> row) {
    // A null row is ignored, so the slot keeps the data and look it had.
    if (!row) return;
    data = std::move(row);
    SetObjectActive(eventImage, data->unlock);
    SetObjectActive(eventImage_Dimmed, !data->unlock);
    SetObjectActive(btnPlay, data->unlock);
    SetObjectActive(btnPurchase, !data->unlock);
    if (engine::Text* price = textPrice.Get()) price->text = std::to_string(data->price);
}

void EventListSlotView::OnClickWorldButton(const std::shared_ptr<EventWorldListScrollerData>& row) {
    if (!row || !_services || !_services->admission) return;
    const RichEventAdmissionInfoManager::Record record = _services->admission->GetAdmissionInfo(row->eventId);
    const std::optional<ServerTime> now = _services->clock.ServerNow();
    // No record counts as open: the row tries to enter.
    if (!IsClosed(record.get(), now) || _services->admission->IsPaid(row->eventId)) {
        EnterEventWorld(row->eventId);
        return;
    }
    if (!OffersAdmissionPurchase(record->admissiontype())) return;
    const std::string eventId = row->eventId;
    // The id is copied into both the task and its callback, since the slot may be given another
    // row while the popup is open.
    StartTask(OpenConfirmPurchasePopup(eventId, [this, eventId] { OnAfterPurchase(eventId); }));
}

void EventListSlotView::EnterEventWorld(const std::string& eventId) {
    if (!_services) return;
    if (_services->closeWorldList) _services->closeWorldList();
    if (_services->admission) _services->admission->LoadEventWorld(eventId);
}

engine::Task EventListSlotView::OpenConfirmPurchasePopup(std::string eventId, std::function<void()> afterPurchase) {
    // A null record also covers missing services or a missing admission manager, so the checks
    // below can use _services directly.
    const RichEventAdmissionInfoManager::Record record =
        _services && _services->admission ? _services->admission->GetAdmissionInfo(eventId) : nullptr;
    if (!record) co_return;
    struct Marks {
        bool confirm = false;
        bool payment = false;
    };
    // Shared with the popup's callback, which may still run after this task has been stopped and
    // its frame freed.
    auto marks = std::make_shared<Marks>();
    if (!_services->connection.PassServiceGate()) co_return;
    if (!_services->connection.IsConnectedAndLoggedIn()) co_return;
    if (!_services->openConfirmPurchase) co_return;
    PopupConfirmEventPurchase::Args args;
    args.itemData.price = record->ticketdiamondprice();
    _services->openConfirmPurchase(args, [marks](POPUP_RESULT_ID result) {
        // The choice is stored before confirm, the flag the wait watches, so it is final when the
        // task resumes.
        marks->payment = result == POPUP_RESULT_ID::OK;
        marks->confirm = true;
    });
    auto confirmed = engine::WaitUntil([marks] { return marks->confirm; });
    co_await confirmed;
    // Any result other than OK ends here without a purchase.
    if (marks->payment && afterPurchase) afterPurchase();
}

void EventListSlotView::OnAfterPurchase(const std::string& eventId) {
    if (!_services || !_services->buyAdmission) return;
    const std::weak_ptr<bool> alive = _alive;
    _services->buyAdmission([this, alive, eventId](std::optional<proto::BuyRichEventAdmissionRes> answer) {
        // The alive test has to come first: once the row is destroyed, even reading _services
        // would touch freed memory.
        if (alive.expired() || !_services) return;
        if (!answer) {
            _services->boxes.OpenErrorBox(Error(proto::INVALID_RESPONSE));
            return;
        }
        // A ticket bought before counts as bought: the server keeps it.
        if (answer->error() != proto::NONE && answer->error() != proto::ALREADY_OWNED_ITEM) {
            _services->boxes.OpenErrorBox(Error(answer->error()));
            return;
        }
        // Wallet and paid mark are updated before entering, because EnterEventWorld closes the
        // list and starts loading the world.
        if (answer->has_propertydata() && _services->applyWallet) _services->applyWallet(answer->propertydata());
        if (_services->admission) _services->admission->SetPaid(eventId);
        EnterEventWorld(eventId);
    });
}

}  // namespace tavor
