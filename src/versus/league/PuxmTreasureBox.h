#pragma once
// The league treasure box of the versus lobby: the key gauge, the open
// button, the cool-down time ticking on the server clock, the diamond reset
// of the cool-down with its price groups, and the key trails of the last
// match. The rules and the requests are `LeagueBoxRequests`', which this view
// owns; it shows what they say and sends through them.
//
// - No successful box state yet: "<color=#fff837>0</color>/0", gauge 0,
//   closed, no cool-down shown.
// - The gauge is max(0.2, keys / max) when both are non-zero, else 0.
// - Cooling down, the time "{0:d2}:{1:d2}:{2:d2}" is written at once and then
//   every second of game time; once the end passed it shows 00:00:00 and the
//   display is refreshed one frame later.
// - The state is asked for while the game server is reachable and logged
//   in (checked every 0.2 s), on start, after each re-login and on resume
//   from a pause.
//
// Threading and re-entrancy: main thread only. Server answers arrive inside
// the request API's pump; after the view is gone they do nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/EffectTypes.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "popups/stage/results/PopupGameResultContinue.h"
#include "session/user/LeagueBoxRequests.h"
#include "ui/widgets/Reddot.h"
#include "versus/league/LeagueBox.h"
#include "versus/lobby/PuxmMainScene.h"

namespace tavor {

class GlobalMaster;
class GlobalMyInfo;
class GlobalPlayInfo;
class PuxmTreasureBoxReward;

class PuxmTreasureBox : public MonoBehaviourUI, public HookOwner {
public:
    enum class BOX_STATE : std::int32_t { COOL_TIME = 0, POSSIBLE_OPEN = 1 };

    static constexpr const char* kKeyTextFormat = "<color=#fff837>{0}</color>/{1}";
    static constexpr const char* kCooltimeFormat = "{0:d2}:{1:d2}:{2:d2}";
    static constexpr double kOnlineCheckSeconds = 0.2;
    static constexpr float kTrailGap = 0.1f;
    static constexpr float kTrailFlight = 0.8f;

    using ResetConfirmArgs = PopupConfirmPurchaseArgs;

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // The small spinner while the box's state is asked again.
        BusyIndicator& indicator;
        // The re-login flag; a change to true syncs the box.
        FlagSink& relogin;
        GlobalPlayInfo* play = nullptr;
        GlobalMyInfo* myInfo = nullptr;
        const GlobalMaster* master = nullptr;
        // The game server is connected and the user agent logged in.
        std::function<bool()> isOnline{};
        // The reset confirmation; `onClosed(true)` when closed with OK.
        std::function<void(const ResetConfirmArgs& args, std::function<void(bool ok)> onClosed)> openResetConfirm{};
        // A pooled particle trail; `arrived` when it lands.
        std::function<void(Effect_Particle_Type type, engine::Vector3 from, engine::Vector3 to, float wait,
                           float flight, float slop, std::function<void()> arrived)>
            showTrail{};
        std::function<void(Effect_Particle_Type type, engine::Vector3 at)> showParticle{};
        // Optional: the reward list of a reward group (the info button).
        std::function<void(std::int32_t rewardGroupId)> openRewardList{};
        // Optional with `openRewardList`: an error box of a code.
        std::function<void(ErrorCode code)> showError{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("play", play)
                .Need("myInfo", myInfo)
                .Need("master", master)
                .Need("isOnline", isOnline)
                .Need("openResetConfirm", openResetConfirm)
                .Need("showTrail", showTrail)
                .Need("showParticle", showParticle);
        }
    };

    PuxmTreasureBox() = default;
    PuxmTreasureBox(const PuxmTreasureBox&) = delete;
    ~PuxmTreasureBox() override;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    // Fills the requests' hooks that show on this view and its pick: the
    // refresh, the opening, the pick's closing, every state push, the retry
    // of a failed state and a failed opening.
    void BindRequestHooks(LeagueBoxRequests::Services& services);
    // The box's rules and requests, owned from here on.
    void SetRequests(std::unique_ptr<LeagueBoxRequests> requests) { _requests = std::move(requests); }
    LeagueBoxRequests* Requests() const { return _requests.get(); }
    std::string HookOwnerName() const override { return "PuxmTreasureBox"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // ---- Called by the lobby ----
    void SetTreasureBox(PuxmMainScene* mainScene);
    void GetBoxKey();
    void SetTreasureBoxProperty();
    void RefreshTreasureBox() { SetTreasureBoxProperty(); }
    // A search starts: every running task stops; the flags stay.
    void StopAllBoxTasks();

    void OnShowRewardDetail();
    bool IsSaleLeagueBoxCooltime() const;
    void UpdateCooltime(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
    void UpdateLeagueBoxCooltime();
    void RequestSyncLeagueBoxRewardTime();

    // From the requests: a successful opening; every state push.
    void OnOpened(const LeagueBoxOpening& opening);
    void OnStateArrived();

    BOX_STATE BoxState() const { return _boxState; }
    bool IsRunningCooltime() const { return bRunningCooltime; }
    bool IsPendingRewardTime() const { return bPendingLeagueBoxRewardTime; }

    // ---- Views ----
    engine::Ref<LeagueBox> imgBox;
    engine::Ref<engine::Image> imgKey;
    engine::Ref<engine::Image> imgBoxGauge;
    engine::Ref<engine::Text> textKeyCount;
    engine::Ref<engine::GameObject> objGuageRoot;
    engine::Ref<engine::GameObject> objOpenState;
    engine::Ref<engine::GameObject> objRunningState;
    engine::Ref<engine::Button> btnOpenBox;
    engine::Ref<PuxmTreasureBoxReward> boxReward;
    engine::Ref<engine::Transform> trEffctTrailStart;
    engine::Ref<engine::GameObject> objNoTouchPanel;
    engine::Ref<engine::Animator> animBox;
    engine::Ref<engine::Button> btnBoxRewradInfo;

    engine::Ref<engine::GameObject> objEventCooltime;
    engine::Ref<engine::Text> txtEventCooltime;
    engine::Ref<engine::GameObject> objNormalCooltime;
    engine::Ref<engine::Text> txtNormalCooltime;

    engine::Ref<engine::Text> txtNormalCost;
    engine::Ref<engine::GameObject> objNormalCost;
    engine::Ref<engine::Button> btnNormalCost;
    engine::Ref<engine::Text> txtUnableCost;
    engine::Ref<engine::GameObject> objUnableCost;

    engine::Ref<engine::Text> txtUnableSaleCost;
    engine::Ref<engine::Text> txtUnableOriginalCost;
    engine::Ref<engine::GameObject> objUnableSaleCost;
    engine::Ref<ReddotBalloon> dotUnableTag;
    engine::Ref<engine::Text> txtSaleSaleCost;
    engine::Ref<engine::Text> txtSaleOriginalCost;
    engine::Ref<engine::GameObject> objSaleCost;
    engine::Ref<ReddotBalloon> dotSaleTag;
    engine::Ref<engine::Button> btnSaleCost;

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowAbnormal();
    void ShowPossibleOpen();
    void ShowCoolTime();
    void ShowRemaining();
    void OnOpenBox();
    void OnResetCost();
    engine::Task CoTimer();
    engine::Task CoSyncRewardTime();
    engine::Task CoHidePanelAfter(double seconds);

    // The session of the installed services, or null.
    GlobalPlayInfo* PlayInfo() const { return _services ? _services->play : nullptr; }

    std::optional<Services> _services;
    std::unique_ptr<LeagueBoxRequests> _requests;
    BOX_STATE _boxState = BOX_STATE::POSSIBLE_OPEN;
    engine::TaskHandle _timerTask;
    engine::TaskHandle _panelTask;
    engine::TaskHandle _syncTask;
    engine::Ref<PuxmMainScene> _mainScene;
    bool bRunningCooltime = false;
    bool bPendingLeagueBoxRewardTime = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
