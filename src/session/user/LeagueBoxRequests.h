#pragma once
// The versus league box: its state, the paid end of its cool-down, its
// opening and the picks of the opened box.
//
// - The state comes as the push `LeagueBoxRewardTimeRes1_2`, asked for one
//   way with `LeagueBoxRewardTimeReq`; this object listens for it while it
//   exists. A state without error becomes the player data's box state and
//   the league-key count; an error keeps the state, shows its box and asks
//   again once the box is closed with a result.
// - Cooling down: the end is at least 1 and the server time is before it.
//   Openable: a reward is pending, or the keys needed are at least 1 and
//   the keys held reach them. The open button wants both "not cooling" and
//   "openable".
// - A reset is offered while the box cools down, the master data enables it
//   and today's offer is held; it is sold out without an offer or when no
//   reset is left today. Its price is the sale price while the reset
//   discount is open, else the original price. `PriceGroup` is the one table
//   of what the box view shows for it.
// - A reset's diamonds are confirmed with `CompleteTransactionReq`; only a
//   confirmed reset changes the wallet and the box.
// - An opening lays out the candidates; the picks allowed are the box type's
//   reward count for the player's league (3 when the league or its box type
//   is unknown); rewards already granted use up picks. Item 11000 is a miss.
//
// Threading and re-entrancy: main thread only. Replies and pushes arrive
// from the request API's pump; after this object is gone they are dropped.
// The request API, the player data, the master data, the purchase manager
// and the boxes must outlive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "User.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Clock.h"
#include "session/SessionUi.h"
#include "session/shop/PurchaseManager.h"

namespace tavor {

// One opened box on the pick screen.
class LeagueBoxOpening {
public:
    static constexpr std::int32_t MissItemId = proto::ITEM_CODE_LOSING;  // 11000

    LeagueBoxOpening(const proto::OpenLeagueBoxRes1_2& opening, std::int32_t picksAllowed);

    static bool IsMiss(const proto::RewardData& reward) { return reward.itemid() == MissItemId; }

    const std::vector<proto::RewardData>& Candidates() const { return _candidates; }
    const std::vector<proto::RewardData>& Granted() const { return _granted; }
    std::int32_t PicksAllowed() const { return _picksAllowed; }
    std::int32_t PicksLeft() const { return _picksLeft; }
    // A pick answered without error: the candidate of `itemIdx` joins the
    // granted rewards (none matches: nothing joins) and the picks left are
    // counted again; no next box ends the picking. The candidate won, if any.
    std::optional<proto::RewardData> TakePick(const proto::SelectOpenLeagueBoxRes1_2& pick);

private:
    void CountPicksLeft();

    std::vector<proto::RewardData> _candidates;
    std::vector<proto::RewardData> _granted;
    std::int32_t _picksAllowed = 0;
    std::int32_t _picksLeft = 0;
};

class LeagueBoxRequests final : public HookOwner {
public:
    // What the cool-down shows: nothing (not cooling), the time only (no
    // reset offered), or the price of the current kind, buyable or not
    // (sold out or short of diamonds).
    enum class ResetPriceGroup { None, TimeOnly, NormalBuy, NormalUnable, SaleBuy, SaleUnable };

    // All hooks required but the optional ones.
    struct Services {
        // The server's clock; none before it is set.
        Clock& clock;
        // The cool-down reset discount event is open now.
        std::function<bool()> resetDiscountOpen{};
        // The box view shows the state again.
        std::function<void()> refreshBox{};
        // An opening with candidates: the pick screen opens.
        std::function<void(const LeagueBoxOpening&)> onOpened{};
        // The pick screen closed (rule: after every granted reward is reported).
        std::function<void()> onPicksClosed{};
        // Analytics: a confirmed reset's diamonds, an opening's key count,
        // and the rewards gained from the box.
        std::function<void(std::int32_t totalDiamonds, std::int32_t freeDiamonds)> trackResetDiamonds{};
        std::function<void(std::int32_t leagueKeys)> trackOpening{};
        std::function<void(const std::vector<proto::RewardData>&)> trackRewards{};

        // Optional. Every state push, before it is taken.
        std::function<void()> onStateArrived{};
        // Optional. After a state with an error, once its box is closed with
        // a result: the state is asked for again (default `AskBoxState`).
        std::function<void()> askAgain{};
        // Optional. An opening failed (its error box is shown).
        std::function<void()> onOpenFailed{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    LeagueBoxRequests(GameServerRequests& server, GlobalMyInfo& myInfo, const GlobalMaster& master,
                      PurchaseManager& purchases, SessionUi& boxes, Services services);
    ~LeagueBoxRequests();
    LeagueBoxRequests(const LeagueBoxRequests&) = delete;
    LeagueBoxRequests& operator=(const LeagueBoxRequests&) = delete;

    std::string HookOwnerName() const override { return "LeagueBoxRequests"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // One way; the answer is the state push.
    void AskBoxState();
    static void SendBoxStateAsk(GameServerRequests& server);
    // False (and the box state kept) for a state with an error.
    bool TakeBoxState(const proto::LeagueBoxRewardTimeRes1_2& state);
    // Set once a state without error arrived; cleared by one with an error.
    bool HasBoxState() const { return _hasState; }

    bool IsCooldown() const;
    // Milliseconds to the cool-down's end; 0 when not cooling down.
    std::int64_t CooldownLeftMilliseconds() const;
    bool CanOpen() const;
    bool IsResetOffered() const;
    bool IsResetSoldOut() const;
    std::int32_t ResetsLeft() const;
    // The price of one reset now; 0 without an offer.
    std::int32_t ResetPrice() const;
    // The reset discount is open now.
    bool IsResetSale() const;
    // By the cool-down, the offer, the discount, the resets left and the
    // diamonds held now.
    ResetPriceGroup PriceGroup() const;

    // Ends the cool-down for diamonds (blocking). `onDone` gets true only
    // when the server reset it and the spending was confirmed.
    void ResetCooldown(std::function<void(bool reset)> onDone);

    // Opens the box (blocking); the location becomes MULTI_BOX_OPEN first.
    // False when the box cannot be opened now (nothing sent).
    bool Open();
    // The box on the pick screen; none before an opening and after closing.
    const std::optional<LeagueBoxOpening>& Picks() const { return _picks; }
    // Opens one more box (blocking). False without picks left. `onPicked`
    // gets the candidate won (none for an idx that matches none) after an
    // answer without error; a failed answer shows its box and closes the
    // picks on OK.
    bool Pick(std::function<void(const std::optional<proto::RewardData>& won)> onPicked = {});
    // Reports every granted reward, asks for the state again and closes.
    void ClosePicks();

    // Picks allowed for the player's league.
    std::int32_t PicksAllowed() const;

private:
    void ShowErrorThen(proto::ErrorCode code, std::function<void(SessionBoxResult)> then);

    GameServerRequests& _server;
    GlobalMyInfo& _myInfo;
    const GlobalMaster& _master;
    PurchaseManager& _purchases;
    SessionUi& _boxes;
    Services _services;
    GameServerRequests::SubscriptionId _stateListener = 0;
    bool _hasState = false;
    std::optional<LeagueBoxOpening> _picks;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
