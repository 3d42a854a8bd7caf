#pragma once
// The event world's progress panel, an overlay of the UI manager (made once,
// kept across scenes, shown while the event world's scene object is
// active): the time left until the event finishes, the main and bonus
// star-piece bars, one icon per main reward, a hint button and the bonus
// reward button.
//
// Each showing starts from empty bars and hidden icons, asks the scene's
// event world for the player's event state, then the admission record of
// that state's event id, and fills the panel from both. A lookup that ends
// without a record (another event id) fills the panel without the
// remaining time instead of waiting for ever. The remaining time is counted
// on the server clock, once a second, from one second after the panel was
// filled; hiding the panel stops it.
//
// Threading: main thread only. The set-up runs as a task of the panel;
// service callbacks may arrive after a hide, and a callback of an earlier
// showing is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Event.pb.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Clock.h"
#include "roles/Sounds.h"
#include "ui/v2/UIManager.h"
#include "world/event/astrine/MainStarPieceRewardIconController.h"

namespace tavor {

class AstrineEventProgressInfo : public UIObjectBase, public HookOwner {
public:
    static constexpr float PROGRESS_BAR_MODIFIER = 0.97f;

    using AdmissionRecord = std::shared_ptr<const proto::RichEventAdmissionInfo>;
    using EventInfoCallback = std::function<void(const proto::RichEventInfoRes& info)>;

    // What the bonus reward popup opens with.
    struct BonusRewardArgs {
        std::int32_t CurrentBonusPieceCount = 0;
        proto::StarPieceReward CurrentReward;
        proto::StarPieceReward NextReward;
    };

    // All required.
    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // The server clock: the time left of the event.
        Clock& clock;
        // Asks the scene's event world for the player's event state (its
        // callback runs on a successful answer only); false while the scene
        // has no event world.
        std::function<bool(EventInfoCallback onInfo)> getEventInfo{};
        // The admission record of an event id: at once when held, else after
        // the next answer that holds it.
        std::function<void(const std::string& eventId, std::function<void(const AdmissionRecord&)> onRecord)>
            getAdmissionInfo{};
        // An admission lookup still waits for the server's answer.
        std::function<bool()> isAdmissionRequesting{};
        // Collects a main reward (the request, the reward popup, the items);
        // `onReceived` once the reward popup has closed and the items are
        // the player's.
        std::function<void(const proto::StarPieceReward& reward, std::function<void()> onReceived)>
            receiveMainReward{};
        // The id of the 3D world being visited ("" for none).
        std::function<std::string()> worldId{};
        // The hint tutorial popup for a tutorial id.
        std::function<void(const std::string& tutorialId)> openHint{};
        // The bonus reward popup; `onClosed` with the bonus state it returns
        // after paying at least one reward, else null.
        std::function<void(const BonusRewardArgs& args,
                           std::function<void(const proto::RichEventInfoRes* returned)> onClosed)>
            openBonusReward{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("getEventInfo", getEventInfo)
                .Need("getAdmissionInfo", getAdmissionInfo)
                .Need("isAdmissionRequesting", isAdmissionRequesting)
                .Need("receiveMainReward", receiveMainReward)
                .Need("worldId", worldId)
                .Need("openHint", openHint)
                .Need("openBonusReward", openBonusReward);
        }
    };

    AstrineEventProgressInfo() = default;
    // A copy keeps the wiring and the services, not the state.
    AstrineEventProgressInfo(const AstrineEventProgressInfo& other);

    engine::Ref<engine::Text> _eventRemainings;
    engine::Ref<engine::Image> _progressMainStarPiece;
    engine::Ref<engine::Image> _progressBonusStarPiece;
    engine::Ref<engine::RectTransform> _progressEffectBar;
    engine::Ref<engine::RectTransform> _progressEffect;
    engine::Ref<MainStarPieceRewardIconController> _rewardIconOrigin;
    engine::Ref<engine::Transform> _rewardIconContainer;
    engine::Ref<engine::Button> _informationButton;
    engine::Ref<engine::Button> _bonusRewardButton;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "AstrineEventProgressInfo"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void Show(const UIArgs& args) override;
    void Hide() override;

    void SetEventInfo(const proto::RichEventInfoRes* eventInfo, const AdmissionRecord& admissionInfo);
    void SetRewardIcon(int index, const proto::StarPieceReward& reward);
    void DisableRewardIcons();
    void SetMainStarPieceProgress(std::int32_t current, std::int32_t max);
    void SetBonusStarPieceProgress(std::int32_t current, std::int32_t max);
    void SetBonusStarPieceReward(const proto::RichEventInfoRes& eventInfo);
    void OnClickInformation();
    void OnClickReceiveBonusStarPieceReward();

    std::int32_t CurrentMainStarPieceCount() const;
    const std::optional<proto::RichEventInfoRes>& EventInfo() const { return _eventInfo; }
    const AdmissionRecord& AdmissionInfo() const { return _admissionInfo; }
    const std::vector<engine::Ref<MainStarPieceRewardIconController>>& RewardIcons() const { return _rewardIconList; }
    // The set-up of the current showing is still running.
    bool IsInitializing() const;

    // "Time remaining HH:MM:SS" while `finishAtMs` (epoch milliseconds) lies
    // after `now`; empty otherwise and without a clock.
    static std::string RemainingTimeText(std::optional<ServerTime> now, std::int64_t finishAtMs);

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task CoInitialize(std::uint64_t showing);
    void UpdateRemainingTime();

    std::optional<Services> _services;
    engine::Subscription _timeObserver;
    std::optional<proto::RichEventInfoRes> _eventInfo;
    AdmissionRecord _admissionInfo;
    std::vector<engine::Ref<MainStarPieceRewardIconController>> _rewardIconList;
    engine::TaskHandle _initializing;
    // Raised by every Show: answers of an earlier showing are dropped.
    std::uint64_t _showing = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
