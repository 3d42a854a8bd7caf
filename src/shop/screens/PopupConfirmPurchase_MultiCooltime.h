#pragma once
// The confirmation of a league-box cool-time reset for diamonds. Each show
// asks the game server one way for the box state (`LeagueBoxRewardTimeReq`)
// with the small indicator up; every `LeagueBoxRewardTimeRes1_2` while the
// popup lives fills the price (`OriginalCost`, or `SaleCost` while the reset
// discount is open) and the resets left (`todayInitCout` − 
// `currentInitCount`). A push with an error, or the network-retry prompt
// while the state is awaited, force-closes the popup. The cool time left is
// written each second in total hours (25 h 3 min reads "25"), minutes and
// seconds. OK closes with OK past the service gate; the opener resets.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "User.pb.h"
#include "app/root/GameServerRequests.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Clock.h"
#include "shop/screens/PopupConfirmPurchase.h"

namespace tavor {

class PopupConfirmPurchase_MultiCooltime : public PopupConfirmPurchase, public HookOwner {
public:
    struct Services {
        // The server's now the cool time counts down to.
        Clock& clock;
        // ---- Required ----
        GameServerRequests* server = nullptr;
        // The player's box data: the cool time's end (ms since the epoch)
        // and today's allowed and used resets (none without an offer).
        std::function<std::int64_t()> boxCoolTimeEndTime{};
        std::function<std::optional<proto::BoxInitCoolTimeData1_2>()> cooltimeData{};
        // The reset discount event is open at the server clock.
        std::function<bool()> isSale{};
        // Changes of the network-retry prompt (never its value at once).
        std::function<engine::Subscription(std::function<void(bool shown)> onChange)> watchNetworkRetry{};
        std::function<void(std::string_view popupName)> forceClose{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("server", server)
                .Need("boxCoolTimeEndTime", boxCoolTimeEndTime)
                .Need("cooltimeData", cooltimeData)
                .Need("isSale", isSale)
                .Need("watchNetworkRetry", watchNetworkRetry)
                .Need("forceClose", forceClose);
        }
    };

    PopupConfirmPurchase_MultiCooltime() = default;
    PopupConfirmPurchase_MultiCooltime(const PopupConfirmPurchase_MultiCooltime& other);
    ~PopupConfirmPurchase_MultiCooltime() override;

    engine::Ref<engine::Text> txtCooltime;
    engine::Ref<engine::Text> txtRemainingResetCount;
    engine::Ref<engine::GameObject> objTimer;
    engine::Ref<engine::GameObject> objTimerText;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PopupConfirmPurchase_MultiCooltime"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void OnShow(const PopupParam& param) override;
    void UpdateTimer();
    bool IsPending() const { return bPendingLeagueBoxRewardTime; }
    Ticks CooltimeLeft() const { return cooltimeBoxTimeSpan; }

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void RequestPrice();
    void OnBoxState(const proto::LeagueBoxRewardTimeRes1_2& state);
    void SetResetCount(std::int32_t allowed, std::int32_t used);
    void RestartTimerObjects();
    void ForceCloseSelf();

    std::optional<Services> _services;
    bool bPendingLeagueBoxRewardTime = false;
    bool _firstEnable = true;
    Ticks cooltimeBoxTimeSpan{0};
    GameServerRequests::SubscriptionId _listener = 0;
    engine::Subscription _retry;
    engine::Subscription _ticker;
};

}  // namespace tavor
