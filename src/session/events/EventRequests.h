#pragma once
// The timed events' requests and the handling of their replies:
// - a counting event's reward step (`ReceiveEventRewardReq`): refused on
//   the spot without the event or its progress (5007) or outside its open
//   time (5008); a success marks the step taken, opens the reward popup,
//   applies the step's items from the event's own table when it closes and
//   0.35 s later replaces the wallet with the reply's;
// - the event world's state (`RichEventInfoReq`), a failure dropped
//   silently;
// - a main or bonus star-piece reward (`ReceiveStarPieceRewardReq`); a bonus
//   success gives the server's next bonus reward;
// - the daily login-bonus stamp (`ReceiveDailyLoginBonusEventReq`), which
//   becomes the login-bonus event's progress;
// - the discounted prices of an event scout (`EventScoutDiscountInfoReq`,
//   answered by `EventScoutDiscountInfoRes1_3_5`).
// Error boxes show the reply's code, INVALID_RESPONSE when there was none.
//
// Threading and re-entrancy: main thread only. Replies arrive from the
// request API's pump, the wallet's delay on the task runner; both are
// dropped once this object is gone. The request API, the registry, the
// player data, the boxes and the task runner must outlive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Event.pb.h"
#include "GameBase.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/GameServerRequests.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/PuxEvent.h"
#include "roles/NotificationBadges.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "session/SessionUi.h"
#include "session/events/PuxEventManager.h"

namespace tavor {

// The event world's id of its star-piece rewards.
inline constexpr const char* kRichEventId = "AstrineEvent";

// A main step can be taken: the main pieces reach it and it is not taken.
bool IsMainStarPieceRewardTakeable(const proto::RichEventInfoRes& info, const proto::StarPieceReward& step);

// The event scout's prices: the scout group to show and the discounted price
// per currency (none: that currency has no discount entry).
struct ScoutDiscount {
    proto::ScoutGroup scoutGroup;
    std::optional<std::int32_t> coin;
    std::optional<std::int32_t> diamond;
    std::optional<std::int32_t> doctorMedal;
};
// Reads the reply: other currencies are left out; a currency listed twice
// takes its last entry.
ScoutDiscount ReadScoutDiscount(const proto::EventScoutDiscountInfoRes1_3_5& reply);

class EventRequests final : public HookOwner {
public:
    static constexpr double WalletDelaySeconds = 0.35;

    // All required.
    struct Services {
        // The small spinner while a request waits. Roles first; the hooks
        // start empty, so a designated initializer names only the roles.
        BusyIndicator& indicator;
        // The server clock: the events' open times.
        Clock& clock;
        // The mailbox's badge once a login-bonus claim is granted.
        NotificationBadges& badges;
        // The connection is up and the user logged in.
        std::function<bool()> isLoggedIn{};
        // The event reward popup with its items; `onClosed` when the player
        // closes it.
        std::function<void(const std::vector<PuxEventRewardItem>& items, std::function<void()> onClosed)>
            openRewardPopup{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("isLoggedIn", isLoggedIn)
                .Need("openRewardPopup", openRewardPopup);
        }
    };

    EventRequests(GameServerRequests& server, PuxEventManager& events, GlobalMyInfo& myInfo, SessionUi& boxes,
                  engine::TaskRunner& tasks, Services services);
    ~EventRequests();
    EventRequests(const EventRequests&) = delete;
    EventRequests& operator=(const EventRequests&) = delete;

    std::string HookOwnerName() const override { return "EventRequests"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // ---- Counting events ----
    enum class RewardAsk { Sent, Refused, NotReceivable };
    // The player takes a step's reward: refused with its box without the
    // event or its progress, or when the event is not open; nothing for a
    // step not reached or taken already; else sent with the input blocker.
    // On success `onReceived` runs once the step is marked taken, and
    // `onRewardClosed` once its reward popup has closed and the items are
    // applied (before the wallet's delay).
    RewardAsk RequestEventReward(std::int32_t eventId, std::int32_t rewardCondition,
                                 std::function<void()> onReceived = {}, std::function<void()> onRewardClosed = {});
    // The reward step's reply (none: no reply).
    void OnReceiveReward(const std::optional<proto::ReceiveEventRewardRes>& reply,
                         std::function<void()> onReceived = {}, std::function<void()> onRewardClosed = {});

    // ---- Event world ----
    // The player's state in the event world, without the input blocker; a
    // reply with an error, or none, is dropped.
    void RequestRichEventInfo(std::function<void(const proto::RichEventInfoRes&)> onInfo);
    // A main step's reward, with the input blocker; a failure shows the
    // reply's code (INVALID_RESPONSE without a reply). A success opens the
    // reward popup (the items go to the player when it closes), then
    // `onReceived`.
    void ReceiveMainStarPieceReward(const proto::StarPieceReward& step, std::function<void()> onReceived);
    // A bonus reward (type 1), with the input blocker. A
    // failure shows the reply's code. A success opens the reward popup, then
    // gives the reply's next reward to `onReceived` at once; when the popup
    // closes its items go to the player (the top bar refreshed), except those
    // whose inventory is full, then `onRewardClosed`.
    void ReceiveBonusStarPieceReward(const proto::StarPieceReward& reward,
                                     std::function<void(const proto::StarPieceReward& next)> onReceived,
                                     std::function<void()> onRewardClosed);

    // ---- Login bonus ----
    // Takes today's stamp, with the input blocker and the small indicator,
    // only while logged in (false, nothing sent, otherwise). A success makes
    // the stamp the login-bonus event's progress and its time to the next
    // stamp, refreshes the mailbox badge and gives true; a failure shows its
    // box and gives false (the popup can be closed again).
    bool ReceiveDailyLoginBonus(std::function<void(bool received)> onDone);

    // ---- Event scout ----
    // The discounted scout prices, with the input blocker and the small
    // indicator; no reply shows INVALID_RESPONSE.
    void RequestScoutDiscount(std::function<void(const ScoutDiscount&)> onPrices);

private:
    template <class Res>
    void Ask(const google::protobuf::Message& request, bool blocking, std::function<void(std::optional<Res>)> onReply);
    void ShowError(ErrorCode code);
    void SetWaiting(bool on);
    std::optional<ServerTime> Now() const;
    // The reward popup with `items`; they are applied to the player data
    // (full inventories skipped) when it closes, then `then` runs.
    // The items go to the player when it closes, except those whose
    // inventory is full; `refreshWallet` refreshes the top bar's coins and
    // diamonds with them.
    void OpenRewardPopup(std::vector<PuxEventRewardItem> items, std::function<void()> then, bool refreshWallet = false);

    GameServerRequests& _server;
    PuxEventManager& _events;
    GlobalMyInfo& _myInfo;
    SessionUi& _boxes;
    engine::TaskRunner& _tasks;
    Services _services;
    // A newer reward's wallet replaces an older one still waiting.
    engine::Subscription _walletTimer;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
