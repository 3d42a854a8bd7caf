#pragma once
// What the board reads of the subsystems built above or beside it: the
// values the active skills set, the server link's state, the error box and
// the scene flow. Each is a small door the owner of that subsystem fills;
// the recording forms serve tests and headless hosts.
//
// Threading: main thread only. No call here calls back before it returns,
// except RecordingBoardBoxes::Close, which runs the box's close callback.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Common.pb.h"
#include "Result.pb.h"
#include "app/scene/SceneType.h"
#include "foundation/containers/Point.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

inline constexpr int kBoardColorCount = 12;  // ColorType values 0..11

// The values the skill manager holds for the board; all 0 while no skill acts.
struct PuxBoardSkillValues {
    // Indexed by ColorType value.
    std::array<float, kBoardColorCount> bonusScoreValueOfVirus{};
    std::array<float, kBoardColorCount> bonusSkillGaugePercentOfVirus{};
    float bonusScorePercentUp = 0.0f;
    float rainbowScorePercentUp = 0.0f;
    float gainScoreAddPercent_Skill = 0.0f;
    std::int32_t gainScoreAddValue_Skill = 0;
    std::int32_t gainLastBonusScoreAddValue_Skill = 0;
    std::int32_t gainScoreAddValue_Stat = 0;
    float spPercentUp = 0.0f;
    float spBonusValue = 0.0f;
    // Falling pieces: the time per line becomes T + T × value.
    float pillSpeedDown_Skill = 0.0f;
    // Added to the stage's pill count between regeneration lines.
    std::int32_t bonusRegenCountValue = 0;
    // Seconds taken off the single field's SP regeneration interval.
    float spRecoverTimeValue = 0.0f;
};

// The skill manager's counters that the launcher reads and counts down.
struct PuxBoardSkillCounters {
    // Combo rainbow pills still owed.
    std::int32_t rainbowSpawnCount = 0;
    // Pills still to be marked same-colour.
    std::int32_t samePillColorCount = 0;
    // −1 while idle; N ≥ 0 while an active skill turns preview pills rainbow
    // (the run ends when 0 is counted down to −1).
    std::int32_t spawnRainbowCount_By_ActiveSkill = -1;
    float pillCoolTimeSpeedUpValue = 0.0f;
    float skillIncreasedCoolTimeValue = 0.0f;
    // Extra fall speed of pills (a versus attack); the fall step multiplies
    // the speed by 1 + this + the session's capsule speed-up.
    float pillSpeedUpVale = 0.0f;
    // Wall rows and rows that arrived with the server's new lines.
    std::int32_t RegenLineGimmickWall = 0;
    std::int32_t MultiRegenLine = 0;
};

// What the launcher shows beside the pills: creation particles at a world
// point, the tutorial's need-action report and the assistant skills fired by
// a launch or a combo pill. The base shows and fires nothing.
class PuxBoardEffects {
public:
    virtual ~PuxBoardEffects() = default;
    virtual void PlayParticle(std::int32_t particleType, float worldX, float worldY) {
        (void)particleType;
        (void)worldX;
        (void)worldY;
    }
    // A particle drawn at a scale (piece break effects); the base draws it
    // as PlayParticle does.
    virtual void PlayScaledParticle(std::int32_t particleType, float worldX, float worldY, float scale) {
        (void)scale;
        PlayParticle(particleType, worldX, worldY);
    }
    virtual void NeedActionMet(std::int32_t condition, float worldX, float worldY) {
        (void)condition;
        (void)worldX;
        (void)worldY;
    }
    virtual void FireAssistantSkills(std::int32_t rewardType) { (void)rewardType; }
};

class RecordingBoardEffects final : public PuxBoardEffects {
public:
    struct Particle {
        std::int32_t type = 0;
        float x = 0.0f;
        float y = 0.0f;
        float scale = 1.0f;
    };
    void PlayParticle(std::int32_t particleType, float worldX, float worldY) override {
        particles.push_back({particleType, worldX, worldY});
    }
    void PlayScaledParticle(std::int32_t particleType, float worldX, float worldY, float scale) override {
        particles.push_back({particleType, worldX, worldY, scale});
    }
    void NeedActionMet(std::int32_t condition, float worldX, float worldY) override {
        (void)worldX;
        (void)worldY;
        needActions.push_back(condition);
    }
    void FireAssistantSkills(std::int32_t rewardType) override { fired.push_back(rewardType); }
    std::vector<Particle> particles;
    std::vector<std::int32_t> needActions;
    std::vector<std::int32_t> fired;
};

// The assistant skills' doors on the board: the pill-over check point and
// the versus new lines that run the queued made blocks. The base fires
// nothing and queues nothing.
class PuxBoardAssistants {
public:
    virtual ~PuxBoardAssistants() = default;
    // At pill-over with missions left (reward type 10034): true when a skill
    // fired now, and play goes on.
    virtual bool ActiveEndCheckPillAdd() { return false; }
    // The rules engine has just taken versus new lines; `wallRows` wall rows
    // now stand at the top of the board.
    virtual void OnNewLinesTaken(std::int32_t wallRows) { (void)wallRows; }
};

// The realtime link and the game login, as the end-of-play send waits for them.
class PuxBoardLink {
public:
    virtual ~PuxBoardLink() = default;
    virtual bool IsConnected() const = 0;
    virtual bool IsLoggedIn() const = 0;
};

// A link whose state the test or host sets.
class FixedBoardLink final : public PuxBoardLink {
public:
    bool IsConnected() const override { return connected; }
    bool IsLoggedIn() const override { return loggedIn; }
    bool connected = true;
    bool loggedIn = true;
};

// How a box was closed (the popup stack's result ids); NONE is a close
// without an answer.
using PopupResult = POPUP_RESULT_ID;

// Popup depth above the tutorial overlays.
inline constexpr std::int32_t OVER_THE_TUTORIAL = 55;

// The error boxes the board opens: on the popup stack (PopupBoardBoxes)
// unless a test or host gives the recording form.
class PuxBoardBoxes {
public:
    virtual ~PuxBoardBoxes() = default;
    // Opens the error message box of `code`; onClose runs once when it closes.
    virtual void OpenErrorBox(proto::ErrorCode code, std::int32_t depth, bool dimmed,
                              std::function<void(PopupResult)> onClose) = 0;
};

class RecordingBoardBoxes final : public PuxBoardBoxes {
public:
    struct Box {
        proto::ErrorCode code = proto::NONE;
        std::int32_t depth = 0;
        bool dimmed = false;
        bool open = true;
        std::function<void(PopupResult)> onClose;
    };
    void OpenErrorBox(proto::ErrorCode code, std::int32_t depth, bool dimmed,
                      std::function<void(PopupResult)> onClose) override {
        boxes.push_back(Box{code, depth, dimmed, true, std::move(onClose)});
    }
    // Closes the box at `index` (the latest when absent); false when there is
    // no such open box.
    bool Close(PopupResult result, std::optional<std::size_t> index = std::nullopt) {
        const std::size_t i = index ? *index : boxes.size() - 1;
        if (boxes.empty() || i >= boxes.size() || !boxes[i].open) return false;
        boxes[i].open = false;
        auto onClose = std::move(boxes[i].onClose);
        if (onClose) onClose(result);
        return true;
    }
    std::vector<Box> boxes;
};

// The scene flow as the end of play uses it.
class PuxBoardScenes {
public:
    virtual ~PuxBoardScenes() = default;
    virtual SCENE_TYPE CurrentMainScene() const = 0;
    virtual void GoToScene(SCENE_TYPE type) = 0;
};

class RecordingBoardScenes final : public PuxBoardScenes {
public:
    SCENE_TYPE CurrentMainScene() const override { return current; }
    void GoToScene(SCENE_TYPE type) override {
        requested.push_back(type);
        current = type;
    }
    SCENE_TYPE current = SCENE_TYPE::PuxsGameScene;
    std::vector<SCENE_TYPE> requested;
};

// What the board asks of the stage around it (the single-player field and
// panel, the skill cut-in). The base answers as a stage without missions or
// result panel does.
class PuxBoardStage {
public:
    virtual ~PuxBoardStage() = default;
    // The server's answer to the game end has arrived.
    virtual bool HasGameEndResult() const { return false; }
    virtual bool IsMissionAllClear() const { return false; }
    virtual void ShowResultPanel(bool /*show*/) {}
    virtual void ForceToClearAllMission() {}
    virtual void ForceStopSkillAnimation() {}
    virtual void ShowFinishLine(bool /*show*/) {}
    virtual void HideWarning() {}
    // The mission panel counts a block that a piece made (a flask's virus, a
    // shooter's status), then shows the counts again.
    virtual void AddMissionCount(proto::BlockType /*blockType*/, proto::BlockStatus /*status*/,
                                 proto::ColorType /*color*/) {}
    virtual void RefreshMissionCount() {}
};

class RecordingBoardStage final : public PuxBoardStage {
public:
    bool HasGameEndResult() const override { return gameEndResult; }
    bool IsMissionAllClear() const override { return missionAllClear; }
    void ShowResultPanel(bool show) override { resultPanel.push_back(show); }
    void ForceToClearAllMission() override { ++forcedMissionClears; }
    void ForceStopSkillAnimation() override { ++skillAnimationStops; }
    void ShowFinishLine(bool show) override { finishLine = show; }
    void HideWarning() override { ++warningHides; }
    void AddMissionCount(proto::BlockType blockType, proto::BlockStatus status, proto::ColorType color) override {
        missionCounts.push_back({blockType, status, color});
    }
    void RefreshMissionCount() override { ++missionRefreshes; }

    bool gameEndResult = false;
    bool missionAllClear = false;
    std::vector<bool> resultPanel;
    int forcedMissionClears = 0;
    int skillAnimationStops = 0;
    std::optional<bool> finishLine;
    int warningHides = 0;
    struct MissionCount {
        proto::BlockType blockType = proto::BLOCK_TYPE_NONE;
        proto::BlockStatus status = proto::BLOCK_STATUS_NONE;
        proto::ColorType color = proto::COLOR_TYPE_NONE;
    };
    std::vector<MissionCount> missionCounts;
    int missionRefreshes = 0;
};

// The tutorial engine as the board uses it.
class PuxBoardTutorial {
public:
    virtual ~PuxBoardTutorial() = default;
    virtual bool OnTutorial() const { return false; }
    virtual void ResetOnValueOfNeedConditionData() {}
    // The current event condition becomes None.
    virtual void ClearEventCondition() {}
    // The rules' reports of what happened in play (need actions).
    virtual void SetNeedConditionData(std::int32_t kind, bool on) {
        (void)kind;
        (void)on;
    }
    virtual void SetNeedConditionData(std::int32_t kind, bool on, std::int32_t count) {
        (void)kind;
        (void)on;
        (void)count;
    }
    virtual void SetNeedConditionData(std::int32_t kind, bool on, Point cell) {
        (void)kind;
        (void)on;
        (void)cell;
    }
};

}  // namespace tavor
