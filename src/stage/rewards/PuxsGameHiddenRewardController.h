#pragma once
// The hand-out after a hidden stage's first clear. Once the play state
// enters `HiddenStageReward` it shows itself and runs one task: the badge
// sound; the hidden-stage badges of the pending list (world badges and the
// two single-play score badges, in list order) in one badge popup, each then
// moved into the player's badges and reported to analytics, and the events
// flushed; the clear rewards' popup, the rewards applied as it opens; then
// the full indicator, the music stopped and the room left, the lobby on
// success. A failed leave hides the indicator and sets `Result`, so the
// result panel's clear popup offers the lobby again. Badges of other kinds
// stay pending for the screens that show them.
//
// Threading and re-entrancy: main thread only. The hand-out is a task of
// this component; hiding or destroying it ends the task. The popup doors
// call back once their popup has opened and closed (at once when it cannot
// be opened, so that the hand-out never waits on a popup that does not
// come). Leave answers after the component is gone do nothing. A second
// `OnInit` replaces the play-state subscription.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/play/SingleGameInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/SceneType.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Analytics.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "rules/PuxSound.h"
#include "stage/field/PuxsStageLink.h"
#include "stage/hud/PuxsPanelPlayDoors.h"
#include "stage/rewards/PuxRewardHelper.h"
#include "ui/widgets/icons/BadgeGainHelper.h"

namespace tavor {

class PuxGameField;

// The hidden-stage clear reward popup's arguments.
struct PopupHiddenStageClearRewardArgs {
    std::vector<proto::RewardData> RewardItems;
    std::int32_t worldNumber = 0;
};

struct PuxsGameHiddenRewardDoors {
    using OnClosed = std::function<void()>;
    // "PopupBadgeGainReward", dimmed at DEFAULT; `onClosed` once it has
    // opened and closed, or at once when it cannot open.
    std::function<void(BadgeGainHelper::GainPopupArgs args, OnClosed onClosed)> openBadgePopup;
    // "PopupHiddenStageClearReward", the same way.
    std::function<void(PopupHiddenStageClearRewardArgs args, OnClosed onClosed)> openClearRewardPopup;
    std::function<void(BadgeGainHelper::BadgeReason reason, std::int32_t badgeType)> trackBadgeEvent;
};

// Everything is required.
struct PuxsGameHiddenRewardServices {
    // The badge sound of the hand-out; the music stopped as the room is left.
    Sounds& sounds;
    // The badge events' flush.
    Analytics& analytics;
    // The lobby once the room is left.
    Scenes& scenes;
    GlobalPlayInfo* playInfo = nullptr;
    // The pending badges and the badge collection.
    GlobalMyInfo* myInfo = nullptr;
    // The clear rewards (`rewardsList`).
    SingleGameInfo* progress = nullptr;
    PuxRewardHelper* rewards = nullptr;
    PuxsStageLink* link = nullptr;
    LoadingIndicator* indicator = nullptr;
    PuxsGameHiddenRewardDoors doors{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class PuxsGameHiddenRewardController final : public engine::Component,
                                              public PuxsPanelHiddenReward,
                                              public HookOwner {
public:
    static constexpr const char* kBadgePopupName = BadgeGainHelper::GainPopupName;
    static constexpr const char* kClearRewardPopupName = "PopupHiddenStageClearReward";

    // World badges (strictly between WorldStart and WorldEnd) and the two
    // single-play score badges.
    static bool IsHiddenStageBadge(std::int32_t badgeType);

    void SetServices(PuxsGameHiddenRewardServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PuxsGameHiddenRewardController"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void OnInit(PuxGameField& gameField) override;

    PuxGameField* puxsGameField() const { return _puxsGameField.Get(); }
    bool HandOutRunning() const { return _handOutRunning; }

protected:
    void OnDestroy() override;

private:
    engine::Task CoHandOut();
    void LeaveRoom();

    // The installed services; until then silent ones with nothing set.
    const PuxsGameHiddenRewardServices& S() const;

    std::optional<PuxsGameHiddenRewardServices> _services;
    engine::Ref<PuxGameField> _puxsGameField;
    engine::Subscription _disposeReward;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _handOutRunning = false;
};

}  // namespace tavor
