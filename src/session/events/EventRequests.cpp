// Sections: helpers; counting events; event world; login bonus; event scout.
#include "session/events/EventRequests.h"

#include <utility>

#include "engine/tasks/Observable.h"
#include "proto/messages/ReplyErrors.h"

namespace tavor {

namespace {

// Copies the items out of the protobuf message, so that a reply handler can own the list after the
// caller's `StarPieceReward` is gone. Order and duplicates are kept, and an empty field gives an
// empty list.
std::vector<PuxEventRewardItem> RewardItemsOf(const google::protobuf::RepeatedPtrField<proto::ItemData>& items) {
    std::vector<PuxEventRewardItem> rewards;
    for (const proto::ItemData& item : items) {
        rewards.push_back({static_cast<proto::ItemCode>(item.itemid()), item.itemtype(), item.quantity()});
    }
    return rewards;
}

}  // namespace

// The condition is reached at equality: with a condition of 30, 30 pieces are enough and 29 are
// not.
bool IsMainStarPieceRewardTakeable(const proto::RichEventInfoRes& info, const proto::StarPieceReward& step) {
    return step.rewardcondition() <= info.currentusermainstarpiece() && !step.received();
}

// Prices are matched by payment type and not by position in the list. A currency without an entry
// stays unset, which callers can tell from a price of 0.
ScoutDiscount ReadScoutDiscount(const proto::EventScoutDiscountInfoRes1_3_5& reply) {
    ScoutDiscount prices;
    prices.scoutGroup = reply.scoutbasedata();
    for (const proto::PaymentInfo& price : reply.discountinfo()) {
        switch (price.paymenttype()) {
            case proto::ITEM_TYPE_COIN: prices.coin = price.paymentcount(); break;
            case proto::ITEM_TYPE_DIAMOND: prices.diamond = price.paymentcount(); break;
            case proto::ITEM_TYPE_DOCTOR_MEDAL: prices.doctorMedal = price.paymentcount(); break;
            default: break;
        }
    }
    return prices;
}

EventRequests::EventRequests(GameServerRequests& server, PuxEventManager& events, GlobalMyInfo& myInfo,
                             SessionUi& boxes, engine::TaskRunner& tasks, Services services)
    : _server(server), _events(events), _myInfo(myInfo), _boxes(boxes), _tasks(tasks), _services(std::move(services)) {}

// Clears the flag before the members are released. A running `Ask` handler holds a lock that keeps
// the bool alive beyond this object, so the lock alone does not prove that the object still
// exists; the value does.
EventRequests::~EventRequests() { *_alive = false; }

// ---- Helpers ----

template <class Res>
void EventRequests::Ask(const google::protobuf::Message& request, bool blocking,
                        std::function<void(std::optional<Res>)> onReply) {
    // The handler given to the request API holds the flag weakly and runs `onReply` only while
    // this object lives. That is why the reply lambdas of the methods below may capture a plain
    // `this`; a request sent around `Ask` would lose that protection.
    _server.Request<Res>(
        request,
        [alive = std::weak_ptr<bool>(_alive), onReply = std::move(onReply)](std::optional<Res> reply) {
            const auto live = alive.lock();
            if (live && *live && onReply) onReply(std::move(reply));
        },
        blocking);
}

void EventRequests::ShowError(ErrorCode code) { _boxes.ShowErrorBox(Error(code), kPopupDepthDefault, nullptr); }

void EventRequests::SetWaiting(bool on) {
    _services.indicator.Mini(on);
}

std::optional<ServerTime> EventRequests::Now() const {
    return _services.clock.ServerNow();
}

// Builds one `apply` step that gives the items and then runs `then`, and hands it to the popup as
// its close handler. Nothing reaches the player data before that handler runs.
void EventRequests::OpenRewardPopup(std::vector<PuxEventRewardItem> items, std::function<void()> then,
                                    bool refreshWallet) {
    // `items` is copied into the lambda because the popup call below needs the same list to show.
    auto apply = [this, alive = std::weak_ptr<bool>(_alive), items, then = std::move(then), refreshWallet] {
        if (alive.expired()) return;
        for (const PuxEventRewardItem& item : items) {
            // Fullness is asked at closing time, separately before each item. A skipped item has
            // still been shown in the popup, and the items after it are still applied.
            if (_myInfo.GetIsFullItemInventory(item.ItemType, item.ItemId, item.Amount)) continue;
            _myInfo.ApplyRewardItem(item, false, refreshWallet);
        }
        if (then) then();
    };
    if (_services.openRewardPopup) {
        _services.openRewardPopup(items, std::move(apply));
    } else {
        // Without a popup hook the items are applied at once, so `then` has already run when this
        // method returns.
        apply();
    }
}

// ---- Counting events ----

EventRequests::RewardAsk EventRequests::RequestEventReward(std::int32_t eventId, std::int32_t rewardCondition,
                                                          std::function<void()> onReceived,
                                                          std::function<void()> onRewardClosed) {
    // Two lookups with one id: the event holds the steps and the open time, the context holds the
    // player's progress. An id of another event kind fails the casts and is treated like an
    // unknown id.
    const auto* event = dynamic_cast<const PuxEventCounting*>(_events.GetEvent(eventId));
    const auto* progress = dynamic_cast<const PuxEventCountingContext*>(_events.GetContext(eventId));
    // Refusals are answered here as the server would, through the reply's
    // own handling.
    const auto refuse = [&](ErrorCode code) {
        proto::ReceiveEventRewardRes reply;
        reply.set_eventid(eventId);
        reply.set_rewardcondition(rewardCondition);
        reply.set_error(code);
        // The callbacks are not passed on, so a refusal shows its box but runs neither
        // `onReceived` nor `onRewardClosed`.
        OnReceiveReward(reply);
        return RewardAsk::Refused;
    };
    if (event == nullptr || progress == nullptr) return refuse(proto::EVENT_INVALID_EVENT_ID);
    if (!event->IsOpen(Now())) return refuse(proto::EVENT_INVALID_OPEN_TIME);
    // Checked after the refusals: a step not reached or already taken gives no box and sends
    // nothing, and the caller learns of it only from the return value.
    if (!progress->CanReceive(rewardCondition)) return RewardAsk::NotReceivable;
    proto::ReceiveEventRewardReq request;
    request.set_eventid(eventId);
    request.set_rewardcondition(rewardCondition);
    Ask<proto::ReceiveEventRewardRes>(
        request, true,
        [this, onReceived = std::move(onReceived),
         onRewardClosed = std::move(onRewardClosed)](std::optional<proto::ReceiveEventRewardRes> reply) mutable {
            OnReceiveReward(reply, std::move(onReceived), std::move(onRewardClosed));
        });
    return RewardAsk::Sent;
}

void EventRequests::OnReceiveReward(const std::optional<proto::ReceiveEventRewardRes>& reply,
                                    std::function<void()> onReceived, std::function<void()> onRewardClosed) {
    if (const ErrorCode code = ReplyError(reply); code != proto::NONE) {
        ShowError(code);
        return;
    }
    // Event and context are looked up again by the reply's id instead of being kept from the time
    // of asking, since the registry may have changed while the request waited.
    const std::int32_t eventId = reply->eventid();
    const std::int32_t condition = reply->rewardcondition();
    if (auto* progress = dynamic_cast<PuxEventCountingContext*>(_events.GetContext(eventId))) {
        // Marked before `onReceived` runs, so that a view redrawn from that callback already reads
        // the step as taken.
        progress->MarkReceived(condition);
    }
    if (onReceived) onReceived();
    std::vector<PuxEventRewardItem> items;
    if (const auto* event = dynamic_cast<const PuxEventCounting*>(_events.GetEvent(eventId))) {
        for (const auto& step : event->RewardInfos()) {
            if (step.Condition == condition) items = step.ItemData;
        }
    }
    // Copied because `reply` is only a reference, while the popup may close long after this method
    // has returned.
    std::optional<proto::UserPropertyData> wallet;
    if (reply->has_propertydata()) wallet = reply->propertydata();
    OpenRewardPopup(std::move(items), [this, wallet = std::move(wallet), onRewardClosed = std::move(onRewardClosed)] {
        if (onRewardClosed) onRewardClosed();
        if (!wallet) return;
        // Started from the popup's close handler, after the items and `onRewardClosed`, so the
        // wallet from the reply is written last. Assigning the member drops a timer still waiting
        // from an earlier reward.
        _walletTimer = engine::Timer(
            _tasks, WalletDelaySeconds, [this, wallet] { _myInfo.UpdatePropertyInfo(*wallet); }, true);
    });
}

// ---- Event world ----

void EventRequests::RequestRichEventInfo(std::function<void(const proto::RichEventInfoRes&)> onInfo) {
    // The event world's id comes with the reply.
    Ask<proto::RichEventInfoRes>(proto::RichEventInfoReq(), false,
                                 [onInfo = std::move(onInfo)](std::optional<proto::RichEventInfoRes> reply) {
                                     if (ReplyError(reply) != proto::NONE) return;
                                     // The callback gets a reference into the reply held by this
                                     // handler; it must copy what it wants to keep after the call.
                                     if (onInfo) onInfo(*reply);
                                 });
}

void EventRequests::ReceiveMainStarPieceReward(const proto::StarPieceReward& step, std::function<void()> onReceived) {
    proto::ReceiveStarPieceRewardReq request;
    request.set_richeventid(kRichEventId);
    // The star-piece type is 0 for a main step; the bonus request below sends 1 with the same
    // message and the same event id.
    request.set_starpiecetype(0);
    request.set_rewardcondition(step.rewardcondition());
    Ask<proto::ReceiveStarPieceRewardRes>(
        request, true,
        [this, items = RewardItemsOf(step.itemdatalist()),
         onReceived = std::move(onReceived)](std::optional<proto::ReceiveStarPieceRewardRes> reply) mutable {
            // A main step's failure of any kind shows the invalid-response code.
            if (ReplyError(reply) != proto::NONE) {
                ShowError(proto::INVALID_RESPONSE);
                return;
            }
            OpenRewardPopup(std::move(items), std::move(onReceived));
        });
}

void EventRequests::ReceiveBonusStarPieceReward(const proto::StarPieceReward& reward,
                                                std::function<void(const proto::StarPieceReward& next)> onReceived,
                                                std::function<void()> onRewardClosed) {
    // The items come from `reward`, captured when the request is sent. The reply supplies the
    // error code and the reward that follows this one.
    proto::ReceiveStarPieceRewardReq request;
    request.set_richeventid(kRichEventId);
    request.set_starpiecetype(1);
    request.set_rewardcondition(reward.rewardcondition());
    Ask<proto::ReceiveStarPieceRewardRes>(
        request, true,
        [this, items = RewardItemsOf(reward.itemdatalist()), onReceived = std::move(onReceived),
         onRewardClosed = std::move(onRewardClosed)](std::optional<proto::ReceiveStarPieceRewardRes> reply) mutable {
            if (const ErrorCode code = ReplyError(reply); code != proto::NONE) {
                ShowError(code);
                return;
            }
            OpenRewardPopup(std::move(items), std::move(onRewardClosed), true);
            if (onReceived) onReceived(reply->nextreward());
        });
}

// ---- Login bonus ----

bool EventRequests::ReceiveDailyLoginBonus(std::function<void(bool received)> onDone) {
    // An unset hook counts as not logged in. On false `onDone` does not run; true only says that
    // the request was sent, and its outcome arrives through `onDone`.
    if (!_services.isLoggedIn || !_services.isLoggedIn()) return false;
    SetWaiting(true);
    Ask<proto::ReceiveDailyLoginBonusEventRes>(
        proto::ReceiveDailyLoginBonusEventReq(), true,
        [this, onDone = std::move(onDone)](std::optional<proto::ReceiveDailyLoginBonusEventRes> reply) {
            // Placed before the error check, so that the failure path and the success path both
            // switch the indicator off.
            SetWaiting(false);
            if (const ErrorCode code = ReplyError(reply); code != proto::NONE) {
                ShowError(code);
                if (onDone) onDone(false);
                return;
            }
            // The event is found by its class, as the request carries no event id. Without the
            // event or its context the claim still counts as received: the badge is refreshed and
            // `onDone` gets true.
            if (const auto* event = _events.GetEvent<PuxEventLoginBonus>()) {
                if (auto* progress = dynamic_cast<PuxEventLoginBonusContext*>(_events.ContextOf(event->EventId))) {
                    progress->Progress = reply->receivedstampindex();
                    progress->SetRemainTimeToNextInSec(reply->remaintimetonextinsec(), Now());
                }
            }
            _services.badges.Refresh(proto::NOTIFICATION_TYPE_MAILBOX);
            if (onDone) onDone(true);
        });
    return true;
}

// ---- Event scout ----

void EventRequests::RequestScoutDiscount(std::function<void(const ScoutDiscount&)> onPrices) {
    SetWaiting(true);
    Ask<proto::EventScoutDiscountInfoRes1_3_5>(
        proto::EventScoutDiscountInfoReq(), true,
        [this, onPrices = std::move(onPrices)](std::optional<proto::EventScoutDiscountInfoRes1_3_5> reply) {
            SetWaiting(false);
            if (!reply) {
                ShowError(proto::INVALID_RESPONSE);
                return;
            }
            // `onPrices` receives a reference to a temporary that lives only for this call, so the
            // prices must be copied to be kept.
            if (onPrices) onPrices(ReadScoutDiscount(*reply));
        });
}

}  // namespace tavor
