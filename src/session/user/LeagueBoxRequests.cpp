/*
 * Takes the league box through its cycle: the box state arrives by subscription, Open needs a good
 * state with no cool-down running, Pick uses up the opening's picks, and ClosePicks ends the
 * opening and asks for the state again. ResetCooldown is a side path with two waits, the server's
 * reply and then the purchase manager's confirmation. Box data and key live in the shared player
 * data, while _hasState and _picks belong to this object. Failures are shown through
 * ShowErrorThen, which runs its follow-up only while this object lives.
 */
#include "session/user/LeagueBoxRequests.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "proto/messages/MasterRowLookup.h"
#include "proto/messages/ReplyErrors.h"

namespace tavor {

// ---- Picks ----

LeagueBoxOpening::LeagueBoxOpening(const proto::OpenLeagueBoxRes1_2& opening, std::int32_t picksAllowed)
    : _candidates(opening.previewdata().begin(), opening.previewdata().end()),
      _granted(opening.rewarddata().begin(), opening.rewarddata().end()),
      _picksAllowed(picksAllowed) {
    // Rewards already in the reply count against the allowance: with 3 picks allowed and 1 reward
    // granted, 2 are left.
    CountPicksLeft();
}

void LeagueBoxOpening::CountPicksLeft() {
    // The size is cast to a signed type before subtracting, since an unsigned result would wrap
    // instead of going below zero. More grants than allowed, such as 2 against 1, give 0.
    _picksLeft = std::max<std::int32_t>(0, _picksAllowed - static_cast<std::int32_t>(_granted.size()));
}

// Finds the picked candidate by idx and adds it to the granted rewards before recounting, so the
// count includes this pick: 3 allowed and 1 granted becomes 2 granted, 1 left. An idx that matches
// no candidate returns none and grants nothing. Candidates stay in the list after being picked.
std::optional<proto::RewardData> LeagueBoxOpening::TakePick(const proto::SelectOpenLeagueBoxRes1_2& pick) {
    std::optional<proto::RewardData> won;
    const auto it = std::find_if(_candidates.begin(), _candidates.end(),
                                 [&](const proto::RewardData& r) { return r.idx() == pick.itemidx(); });
    if (it != _candidates.end()) {
        won = *it;
        _granted.push_back(*it);
    }
    if (pick.isnextboxopen()) {
        CountPicksLeft();
    } else {
        // The server's word that no further box opens ends the picking, even if the allowance is
        // not used up.
        _picksLeft = 0;
    }
    return won;
}

// ---- State ----

void LeagueBoxRequests::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("resetDiscountOpen", resetDiscountOpen)
        .Need("refreshBox", refreshBox)
        .Need("onOpened", onOpened)
        .Need("onPicksClosed", onPicksClosed)
        .Need("trackResetDiamonds", trackResetDiamonds)
        .Need("trackOpening", trackOpening)
        .Need("trackRewards", trackRewards);
}

LeagueBoxRequests::LeagueBoxRequests(GameServerRequests& server, GlobalMyInfo& myInfo, const GlobalMaster& master,
                                     PurchaseManager& purchases, SessionUi& boxes, Services services)
    : _server(server), _myInfo(myInfo), _master(master), _purchases(purchases), _boxes(boxes),
      _services(std::move(services)) {
    _stateListener = _server.Subscribe<proto::LeagueBoxRewardTimeRes1_2>(
        [this](const proto::LeagueBoxRewardTimeRes1_2& state) {
            // Runs for every arriving state, including one that carries an error, and before the
            // state is applied.
            if (_services.onStateArrived) _services.onStateArrived();
            TakeBoxState(state);
        });
}

LeagueBoxRequests::~LeagueBoxRequests() {
    *_alive = false;
    // The subscription captures `this` without checking the flag, so it must be removed here; the
    // flag covers only replies and error boxes.
    _server.Unsubscribe(_stateListener);
}

// Because the flag is checked before `then` runs, follow-ups passed in may capture `this`
// directly. A null `then` just shows the box.
void LeagueBoxRequests::ShowErrorThen(proto::ErrorCode code, std::function<void(SessionBoxResult)> then) {
    _boxes.ShowErrorBox(Error(code), kPopupDepthDefault,
                        [alive = std::weak_ptr<bool>(_alive), then = std::move(then)](SessionBoxResult closed) {
                            if (!alive.expired() && then) then(closed);
                        });
}

void LeagueBoxRequests::AskBoxState() { SendBoxStateAsk(_server); }

// Sent without a reply callback: the answer comes back through the subscription made in the
// constructor.
void LeagueBoxRequests::SendBoxStateAsk(GameServerRequests& server) { server.Send(proto::LeagueBoxRewardTimeReq()); }

// Returns whether the state was taken. An error clears _hasState, which makes CanOpen false even
// though leagueBoxData still holds the previous values.
bool LeagueBoxRequests::TakeBoxState(const proto::LeagueBoxRewardTimeRes1_2& state) {
    if (state.error() != proto::NONE) {
        // The display stays as it is until the next refresh.
        _hasState = false;
        ShowErrorThen(state.error(), [this](SessionBoxResult closed) {
            // A box that closes with NONE asks for nothing; with another result, the askAgain
            // hook, if set, replaces the plain request.
            if (closed == SessionBoxResult::NONE) return;
            if (_services.askAgain) {
                _services.askAgain();
            } else {
                AskBoxState();
            }
        });
        return false;
    }
    // Data, key and _hasState are all updated before refreshBox, so a display that reads them from
    // the hook sees the new state.
    _myInfo.leagueBoxData.Update(state);
    _myInfo.multiBoxKey.SetValue(state.currentleaguekey());
    _hasState = true;
    if (_services.refreshBox) _services.refreshBox();
    return true;
}

bool LeagueBoxRequests::IsCooldown() const {
    return _myInfo.leagueBoxData.IsLeagueBoxCooldown(_services.clock.ServerNow());
}

std::int64_t LeagueBoxRequests::CooldownLeftMilliseconds() const {
    if (!IsCooldown()) return 0;
    const auto now = _services.clock.ServerNow();
    return std::chrono::duration_cast<std::chrono::milliseconds>(_myInfo.leagueBoxData.boxCoolTime() - *now).count();
}

bool LeagueBoxRequests::CanOpen() const {
    return _hasState && !IsCooldown() && _myInfo.leagueBoxData.IsOpenLeagueBox();
}

bool LeagueBoxRequests::IsResetSoldOut() const { return _myInfo.leagueBoxData.IsSoldOutResetBoxCooltime(); }

bool LeagueBoxRequests::IsResetOffered() const {
    return IsCooldown() && _master.MasterData().systembasedata().leagueboxcooltimeresetenable() &&
           _myInfo.leagueBoxData.cooltimeData().has_value();
}

std::int32_t LeagueBoxRequests::ResetsLeft() const {
    const auto& offer = _myInfo.leagueBoxData.cooltimeData();
    if (!offer) return 0;
    // With a limit of 3 and 1 reset used, 2 are left; a used count above the limit gives 0, not a
    // negative number.
    return std::max(0, offer->todayinitcout() - offer->currentinitcount());
}

bool LeagueBoxRequests::IsResetSale() const { return _services.resetDiscountOpen && _services.resetDiscountOpen(); }

std::int32_t LeagueBoxRequests::ResetPrice() const {
    const auto& offer = _myInfo.leagueBoxData.cooltimeData();
    // Here 0 means that there is no offer, not a free reset. PriceGroup rules this case out
    // through IsResetOffered before it compares prices.
    if (!offer) return 0;
    return IsResetSale() ? offer->salecost() : offer->originalcost();
}

// Tests run from the broadest case down: no cool-down, no offer, then sale against normal. With 40
// diamonds, a sale cost of 30 and an original cost of 50, the result is SaleBuy during a sale and
// NormalUnable outside it, as long as resets are not sold out. A balance equal to the price is
// enough.
LeagueBoxRequests::ResetPriceGroup LeagueBoxRequests::PriceGroup() const {
    if (!IsCooldown()) return ResetPriceGroup::None;
    if (!IsResetOffered()) return ResetPriceGroup::TimeOnly;
    const bool sale = IsResetSale();
    const bool unable = IsResetSoldOut() || _myInfo.diamonds.Value() < ResetPrice();
    if (sale) return unable ? ResetPriceGroup::SaleUnable : ResetPriceGroup::SaleBuy;
    return unable ? ResetPriceGroup::NormalUnable : ResetPriceGroup::NormalBuy;
}

// ---- Cool-down reset ----

void LeagueBoxRequests::ResetCooldown(std::function<void(bool reset)> onDone) {
    _server.Request<proto::LeagueBoxInitCoolTimeRes1_2>(
        proto::LeagueBoxInitCoolTimeReq1_2(),
        [this, alive = std::weak_ptr<bool>(_alive),
         onDone = std::move(onDone)](std::optional<proto::LeagueBoxInitCoolTimeRes1_2> res) {
            if (alive.expired()) return;
            if (const ErrorCode code = ReplyError(res); code != proto::NONE) {
                ShowErrorThen(code, nullptr);
                if (onDone) onDone(false);
                return;
            }
            // The reset holds only once its diamonds are confirmed.
            const bool sent = _purchases.CompleteTransaction(
                TransactionsToConfirm(*res),
                [this, alive, reply = *res, onDone](const Error& error, std::int32_t total, std::int32_t free) {
                    // The object may have gone during this second wait, so the flag is checked
                    // again. The reply was copied into the closure because `res` ends with the
                    // outer callback.
                    if (alive.expired()) return;
                    if (error.Code() != proto::NONE) {
                        ShowErrorThen(static_cast<proto::ErrorCode>(error.Code()), nullptr);
                        if (onDone) onDone(false);
                        return;
                    }
                    // The player data changes only here, so a failed confirmation leaves the
                    // cool-down data and the key as they were.
                    _myInfo.leagueBoxData.Update(reply);
                    _myInfo.multiBoxKey.SetValue(reply.currentleaguekey());
                    if (_services.refreshBox) _services.refreshBox();
                    if (_services.trackResetDiamonds) _services.trackResetDiamonds(total, free);
                    if (onDone) onDone(true);
                });
            // `onDone` was copied into the confirmation closure, not moved, so it can still report
            // false here when the transaction was not sent.
            if (!sent && onDone) onDone(false);
        },
        true);
}

// ---- Opening and picks ----

std::int32_t LeagueBoxRequests::PicksAllowed() const {
    // A grade without a league row passes a null box row on to LeagueBoxPicks, and the missing
    // league is not dereferenced.
    const auto* league = _master.GetLeagueInfoFromGrade(_myInfo.leagueGrade.Value());
    return LeagueBoxPicks(league != nullptr ? _master.GetLeagueBoxData(league->leagueboxtypeid()) : nullptr);
}

// True means that the request was made, not that the box opened; the outcome comes through
// onOpened or onOpenFailed.
bool LeagueBoxRequests::Open() {
    if (!CanOpen()) return false;
    _myInfo.Location().SetValue(proto::MULTI_BOX_OPEN);
    _server.Request<proto::OpenLeagueBoxRes1_2>(
        proto::OpenLeagueBoxReq1_2(),
        [this, alive = std::weak_ptr<bool>(_alive)](std::optional<proto::OpenLeagueBoxRes1_2> res) {
            if (alive.expired()) return;
            ErrorCode code = ReplyError(res);
            // An opening without candidates has nothing to pick from.
            if (code == proto::NONE && res->previewdata().empty()) code = proto::INVALID_RESPONSE;
            if (code != proto::NONE) {
                if (_services.onOpenFailed) _services.onOpenFailed();
                ShowErrorThen(code, [this](SessionBoxResult closed) {
                    if (closed != SessionBoxResult::NONE) AskBoxState();
                });
                return;
            }
            if (_services.trackOpening) _services.trackOpening(_myInfo.multiBoxKey.Value());
            // Replaces any earlier opening. onOpened gets a reference to the object inside _picks,
            // which is valid only until ClosePicks or the next successful opening.
            _picks.emplace(*res, PicksAllowed());
            if (_services.onOpened) _services.onOpened(*_picks);
        },
        true);
    return true;
}

bool LeagueBoxRequests::Pick(std::function<void(const std::optional<proto::RewardData>& won)> onPicked) {
    if (!_picks || _picks->PicksLeft() <= 0) return false;
    _server.Request<proto::SelectOpenLeagueBoxRes1_2>(
        proto::SelectOpenLeagueBoxReq1_2(),
        [this, alive = std::weak_ptr<bool>(_alive),
         onPicked = std::move(onPicked)](std::optional<proto::SelectOpenLeagueBoxRes1_2> res) {
            // The opening may have been closed while the reply was on its way; without the _picks
            // check, TakePick would be called on an empty optional.
            if (alive.expired() || !_picks) return;
            if (const ErrorCode code = ReplyError(res); code != proto::NONE) {
                ShowErrorThen(code, [this](SessionBoxResult closed) {
                    // Only OK gives up the opening; any other result keeps it and the picks it has
                    // left.
                    if (closed == SessionBoxResult::OK) ClosePicks();
                });
                return;
            }
            // Reaching 0 picks does not close the opening here. ClosePicks is a separate call, so
            // the granted rewards can still be read after the last pick.
            const std::optional<proto::RewardData> won = _picks->TakePick(*res);
            if (onPicked) onPicked(won);
        },
        true);
    return true;
}

// The order matters: rewards are tracked while _picks still holds them, and _picks is emptied
// before onPicksClosed, so a ClosePicks call from that hook returns at once. A repeated call
// therefore neither tracks the rewards twice nor asks for the state again.
void LeagueBoxRequests::ClosePicks() {
    if (!_picks) return;
    if (_services.trackRewards) _services.trackRewards(_picks->Granted());
    _picks.reset();
    if (_services.onPicksClosed) _services.onPicksClosed();
    AskBoxState();
}

}  // namespace tavor
