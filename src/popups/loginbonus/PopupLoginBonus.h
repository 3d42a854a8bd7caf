#pragma once
// The login bonus: the card of the running login-bonus event in its skin,
// the day's stamp claimed from the server (`ReceiveDailyLoginBonusEventReq`)
// and animated, and the count-down to the next stamp, which the popup claims
// by itself when it falls due while it stays open. The stamp's reward comes
// as mail; the popup only refreshes the mailbox's red dot.
//
// Opened without argument, dimmed, over the tutorials; the opener reads
// `RewardSucceeded` after it closed. Every failure shows an error box over
// the tutorials whose OK force-closes the popup, and leaves the close button
// free: no context or no event, a skin that does not load (3), no connection
// (9), the server's refusal or no answer (its code, else 3).
//
// Threading: main thread only. The answer, the ticker and the delays run on
// the main thread; an answer that comes after the popup is gone is dropped.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "Event.pb.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/TweenComponents.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "popups/loginbonus/LoginBonusResult.h"
#include "popups/loginbonus/LoginBonusSkinPack.h"
#include "roles/NotificationBadges.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "proto/rules/PuxEvent.h"
#include "session/events/PuxEventContext.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class GameServerRequests;
class PopupManager;

class PopupLoginBonus : public PopupBase, public HookOwner, public ILoginBonusResult {
public:
    static constexpr const char* defaultSkin = "login_bonus_normal";
    static constexpr const char* kSkinBundle = "login.bonus";
    static constexpr double kStampDelaySeconds = 1.0;
    static constexpr double kRewardDelaySeconds = 1.0;
    static constexpr double kTickSeconds = 1.0;

    struct Services {
        // The small loading indicator, on while the claim is out.
        BusyIndicator& indicator;
        // The claim goes out only on a connection with the player logged in.
        Connection& connection;
        // The mailbox's badge once a claim is granted (the reward is mail).
        NotificationBadges& badges;
        // The skin's services; the popup reads the server clock of the skin's.
        LoginBonusSkinPack::Services skin;
        // The player's login-bonus progress in the event registry and the
        // registered event of an id (none: no such event).
        std::function<PuxEventLoginBonusContext*()> loginBonusContext{};
        std::function<const PuxEvent*(std::int32_t eventId)> eventOf{};
        // The claim's request API.
        GameServerRequests* server = nullptr;
        // Optional: the popup stack (the scene's singleton when unset).
        PopupManager* stack = nullptr;

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    // ---- Set in the template ----
    // Where the skin is placed; the popup's own object when unset.
    engine::Ref<engine::Transform> viewTrans;
    // The close button is `exitButton`; its press effect is turned off with it.
    engine::Ref<engine::TweenScale> closeButtonScale;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PopupLoginBonus"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override;

    void ShowInvalidResponsePopup();
    bool IsDownloadablePopupAsset(const std::string& name) const;
    engine::Task CoGetLoginBonusSkinPack(std::string bundleName, std::string assetName,
                                         std::function<void(LoginBonusSkinPack*)> callback);
    void UpdateTimer();
    void ReqeustDailyLoginBonus();
    void OnRewardBonus();

    bool bRewardBonus() const { return _bRewardBonus; }
    bool bRewardSuccessed() const { return _bRewardSuccessed; }
    bool RewardSucceeded() const override { return _bRewardSuccessed; }

    // ---- State (tests and the opener) ----
    bool bPendingNextReward() const { return _bPendingNextReward; }
    bool bRunningTimer() const { return _bRunningTimer; }
    LoginBonusSkinPack* loadedPack() const { return _loadedPack.Get(); }
    PuxEventLoginBonusContext* cachedContext() const { return _cachedContext; }
    const PuxEventLoginBonus* cachedData() const { return _cachedData; }
    bool CloseEnabled() const;

protected:
    void OnDestroy() override;

private:
    PopupManager* Stack() const;
    std::optional<ServerTime> Now() const;
    // Reads the context and its event again from the registry.
    void RefreshRecords();
    void SetCloseEnabled(bool enabled);
    void OpenErrorBox(ErrorCode code);
    void OnSkinLoaded(LoginBonusSkinPack* skin);
    void OnAnswer(const std::optional<proto::ReceiveDailyLoginBonusEventRes>& reply);
    void SetMiniIndicator(bool on);
    engine::Task Ticker();
    engine::Task AfterClaim();

    std::optional<Services> _services;
    engine::Ref<LoginBonusSkinPack> _loadedPack;
    PuxEventLoginBonusContext* _cachedContext = nullptr;
    const PuxEventLoginBonus* _cachedData = nullptr;
    bool _bPendingNextReward = false;
    bool _bRunningTimer = false;
    bool _bRewardBonus = false;
    bool _bRewardSuccessed = false;
    bool _indicatorShown = false;
    // Error boxes of this popup still open.
    int _errorBoxes = 0;
    engine::TaskHandle _ticker;
    engine::TaskHandle _delay;
    engine::TaskHandle _skinLoading;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
