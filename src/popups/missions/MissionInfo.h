#pragma once
// The missions popup's row model and the interface its rows call it back
// through; `PopupMission` names them as its own members.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Mission.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

enum class EMissionCategory : std::int32_t { Normal = 0, Special = 1 };
enum class EMissionType : std::int32_t { Common = 0, Stage = 1, Multi = 2, Scout = 3, Character = 4, Friends = 5, Max = 6 };
enum class EMissionShortcut : std::int32_t {
    Tooltip = 0,
    WorldMap = 1,
    Multi = 2,
    Scount = 3,
    Character = 4,
    Shop = 5,
    Settings = 6,
    Friends = 7,
};

// The label of "Popup_Mission" named like the type ("Stage"); "Common" for a
// value out of range.
const char* MissionTypeLabel(EMissionType type);

// One row's data, from a `MissionData`.
struct MissionInfo {
    std::int32_t MissionId = 0;
    EMissionShortcut ShortcutType = EMissionShortcut::Tooltip;
    EMissionCategory Category = EMissionCategory::Normal;
    EMissionType MissionType = EMissionType::Common;
    // Labels of "Popup_Mission"; the description shows the condition as {0}.
    std::string Description;
    std::int32_t Progress = 0;
    std::int32_t Condition = 0;
    // From `rewardData` (the `reward` field is not read); none when absent.
    std::optional<proto::RewardData> RewardItem;
    std::string TooltipMessage;
    // Empty, or the date-time from which the mission is open.
    std::string EnabledAt;

    MissionInfo() = default;
    explicit MissionInfo(const proto::MissionData& data) { Update(data); }
    void Update(const proto::MissionData& data);
    bool IsComplete() const { return Progress >= Condition; }
};

// A per-second callback of the popup's ticker; removed by identity.
using TimerCallback = std::shared_ptr<std::function<void()>>;

class IMissionListener {
public:
    virtual ~IMissionListener() = default;
    virtual void OnMissionShortcut(int dataIndex, std::int32_t missionId, EMissionShortcut shortcut) = 0;
    virtual void OnChangeMission(int dataIndex, const proto::MissionData& mission) = 0;
    virtual void OnAddTimerInterval(const TimerCallback& callback) = 0;
    virtual void OnRemoveTimerInterval(const TimerCallback& callback) = 0;
};

}  // namespace tavor
