#pragma once
// One row of the missions popup: an open panel (progress, reward, type and
// mission texts, go / receive / give-up buttons) or, for a mission locked
// until its `EnabledAt`, a closed panel with a count-down that the popup's
// one-second ticker drives; the row opens by itself once the time has
// passed. The receive and give-up buttons send their requests from the row;
// the answer's mission takes the row's place through the listener.
//
// A row is a recycled view: `SetData` rebinds all of its state. An answer
// that arrives after the row was rebound to another mission still updates
// the popup's entry of the mission it was asked for, not the row.
//
// Threading: main thread only; answers, ticks and taps arrive there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mission.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "popups/missions/MissionInfo.h"
#include "popups/missions/MissionServices.h"
#include "proto/rules/ServerClockText.h"
#include "ui/widgets/icons/GameItemIcon.h"

namespace tavor {

class NormalMissionSlotView : public MonoBehaviourUI {
public:
    NormalMissionSlotView() = default;
    NormalMissionSlotView(const NormalMissionSlotView& other);

    // ---- Set in the template ----
    engine::Ref<engine::GameObject> openPanel;
    engine::Ref<engine::GameObject> closedPanel;
    engine::Ref<engine::Animation> openPanelAnim;
    engine::Ref<engine::Animation> closedPanelAnim;
    std::string animIn = "Mission_In";
    std::string animOut = "Mission_Out";
    engine::Ref<engine::Text> remainTimeText;
    engine::Ref<engine::Button> btnDelete;
    engine::Ref<engine::Button> btnReceive;
    engine::Ref<engine::Button> btnGo;
    // The bar's fill amount is the progress.
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> progressText;
    engine::Ref<GameItemIcon> rewardIcon;
    engine::Ref<engine::Text> missionTypeText;
    engine::Ref<engine::Text> missionText;
    engine::Ref<engine::GameObject> tooltip;
    engine::Ref<engine::Text> tooltipText;
    engine::Color colStageMode = engine::Color::white();
    engine::Color colMulti = engine::Color::white();
    engine::Color colCommon = engine::Color::white();

    // The popup's services and its indicator (shown while a request runs),
    // and the row's place in the list; set by the popup before `SetData`.
    void SetHost(const MissionServices* services, std::function<void(bool on)> indicator, int dataIndex);
    int DataIndex() const { return _dataIndex; }

    void SetData(IMissionListener* listener, const MissionInfo& info);
    void RefreshUI(const MissionInfo& info);
    void CheckEnableTime(const std::string& enabledAt);
    bool IsOpenMission(const std::string& enabledAt);
    void SetOpenState(bool open);
    void SetRemainingTimer();
    void RefreshTimer();
    void PlayAnimOpen();
    void PlayAnimClose();
    void ShowTooltip(const std::string& text);
    void HideTooltip();
    void OnClickGo();
    void OnClickReceive();
    void OnResponseReceiveMissionReward(const std::optional<proto::ReceiveMissionRewardRes>& res);
    void ShowPopupMissionReceiveReward(std::function<void()> onClosed);
    void OnClickDeleteMission();
    void RequestChangeMission();
    void OnResponseChangeMission(const std::optional<proto::ChangeMissionRes>& res);
    void SendUlmeter(const std::string& missionName);

    // ---- State (tests) ----
    bool isRunning() const { return _isRunning; }
    std::int32_t targetMissionId() const { return _targetMissionId; }
    EMissionShortcut missionShortcut() const { return _missionShortcut; }
    EMissionType missionType() const { return _missionType; }
    const std::optional<proto::RewardData>& cachedItem() const { return _cachedItem; }
    const MissionInfo& targetInfo() const { return _targetInfo; }
    std::optional<ServerTime> enableAt() const { return _enableAt; }
    // The icon's frame of the last `SetItem`; none once emptied.
    std::optional<GameItemIcon::EBackgroundType> rewardFrame() const { return _rewardFrame; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    // A label of "Popup_Mission" in the player's language or in English.
    std::string MissionLabel(const std::string& label, bool english) const;
    // The English description with {0} = condition: the analytics name.
    std::string MissionName(const proto::MissionData& mission) const;
    void PlaySound(const std::string& key) const;
    void Track(const std::string& missionName, std::int32_t result) const;
    void Flush() const;
    void SetIndicator(bool on);
    void OpenErrorBox(proto::ErrorCode code);
    void StopTimer();
    // The answer's mission into the popup's entry `dataIndex`, and into
    // this row when it still shows mission `missionId` there.
    void ReplaceMission(int dataIndex, std::int32_t missionId, const proto::MissionData& mission);
    void HandleReceive(const std::optional<proto::ReceiveMissionRewardRes>& res, int dataIndex,
                       const MissionInfo& asked);
    void HandleChange(const std::optional<proto::ChangeMissionRes>& res, int dataIndex, std::int32_t missionId);
    void SendUlmeterOf(const std::optional<proto::RewardData>& reward, const std::string& missionName) const;
    bool HasHighestStage() const;
    // Shows or hides an object, a null reference doing nothing.
    static void Show(engine::GameObject* object, bool show);

    const MissionServices* _services = nullptr;
    std::function<void(bool on)> _indicator;
    int _dataIndex = 0;
    IMissionListener* _onMissionListener = nullptr;
    bool _isRunning = false;
    std::int32_t _targetMissionId = 0;
    EMissionShortcut _missionShortcut = EMissionShortcut::Tooltip;
    std::string _tooltipMessageKey;
    EMissionType _missionType = EMissionType::Common;
    std::optional<proto::RewardData> _cachedItem;
    MissionInfo _targetInfo;
    std::optional<ServerTime> _enableAt;
    // What the last `CheckEnableTime` found (a count-down that opened the
    // row meanwhile has set it again).
    bool _isOpen = true;
    std::optional<GameItemIcon::EBackgroundType> _rewardFrame;
    // The row's `RefreshTimer` as the popup's ticker holds it; null while
    // not counting down.
    TimerCallback _timer;
    engine::Subscription _touches;
    std::vector<engine::Subscription> _clicks;
    // Requests of this row still unanswered.
    int _pending = 0;
};

}  // namespace tavor
