#pragma once
// The mission panel of a single-player stage: it turns the stage's missions
// into mission blocks, counts broken and added pieces on them and, once no
// shown block is left uncleared, ends play as a clear: the play buttons are
// locked, the launcher pills hidden, and a check waits 0.6 s, for the shells
// to rest, for the tutorial to allow it and for the game not to be paused,
// then sets the state Pause and the end type Clear.
//
// `IsMissionAllClear` goes from false to true once per play; only `OnInit`
// sets it back. The clear check runs at most once per play and is stopped by
// the next `OnInit`.
//
// Threading: main thread only. The clear check is a task of this component,
// stepped once per frame; it ends with the component.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/RulesProto.h"
#include "app/play/GlobalPlayInfo.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "stage/missions/PuxGameMissionBlock.h"
#include "stage/missions/StageBoardDoor.h"

namespace tavor {

class PuxGameField;
class PuxGameBaseObj;

// What the panel needs of the stage around it.
struct PuxsGameMissionServices {
    // The play session: the stage, the state, the end type. Required.
    GlobalPlayInfo* playInfo = nullptr;
    // The board (moving shells, the tutorial's clear hold, the launcher
    // pills). Required.
    StageBoardDoor* board = nullptr;
    // The heads-up display's pause, hint and skill buttons stop being
    // interactable. Required.
    std::function<void()> lockPlayButtons;
    // The tutorial manager's current event condition and its setter;
    // unset, no tutorial runs.
    std::function<proto::TutorialEventConditionType()> tutorialEventCondition;
    std::function<void(proto::TutorialEventConditionType)> setTutorialEventCondition;
    // The sprite resource's mission pictures, handed to every block.
    MissionPictures pictures;
    // The round of the last played event-stage context: none without a
    // context, 0 for a context without a current round (laid out as a
    // later round). Unset: no context.
    std::function<std::optional<std::int32_t>()> eventStageRound;

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("playInfo", playInfo).Need("board", board).Need("lockPlayButtons", lockPlayButtons);
    }
};

class PuxsGameMission_Base : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr float kClearCheckDelay = 0.6f;

    PuxsGameMission_Base() = default;
    PuxsGameMission_Base(const PuxsGameMission_Base& other);

    void SetServices(PuxsGameMissionServices services) { _services = std::move(services); }
    const PuxsGameMissionServices& Services() const { return _services; }

    std::string HookOwnerName() const override { return "PuxsGameMission"; }
    // The template's single block too: without it a one-target stage shows
    // nothing and clears at its first break.
    void DeclareRequired(RequiredHooks& hooks) const override {
        _services.DeclareRequired(hooks);
        hooks.Need("missionBlock", missionBlock);
    }

    // Starts a play (also a retry): stops a running clear check, keeps the
    // field, shows the panel, then hides and builds the blocks.
    virtual void OnInit(PuxGameField* field);
    // Copies count and cleared flag of `missions[i]` to block i (the shorter
    // length); missing entries are skipped.
    virtual void SetMissionCount(const std::vector<PuxGameMissionBlock*>& missions);
    // A piece broke: counts it on the first matching block (a cleared one
    // included), then runs ClearAllMission when no shown block is left
    // uncleared. Returns the matching block, or none.
    virtual PuxGameMissionBlock* CheckMissionCount(proto::BlockType blockType, proto::BlockStatus statusType,
                                                   proto::ColorType colorType, const PuxGameBaseObj* gameBlockObj,
                                                   std::int32_t hp);
    virtual std::int32_t GetCurAllMissionCount();
    // A piece was added to the board: every shown block counts it up when it
    // matches.
    virtual void AddMissionCount(proto::BlockType blockType, proto::BlockStatus statusType,
                                 proto::ColorType colorType);
    // Refreshes every shown block; once all is clear, starts the clear check
    // (once per play).
    virtual void RefreshMissionCount();
    virtual void HideMissionBlock();
    // The blocks in use (missing widgets left out).
    std::vector<PuxGameMissionBlock*> CurMissionBlocks();
    // The same into `out` (cleared first), which keeps its storage.
    virtual void CurMissionBlocks(std::vector<PuxGameMissionBlock*>& out);
    virtual void InitMissionBlock();
    virtual void ForceToClearAllMission();
    virtual void ClearAllMission();
    virtual engine::Task CoLogicCheck();

    // The first block in use that the piece counts for, or none.
    PuxGameMissionBlock* GetMissionBlock(proto::BlockType blockType, proto::BlockStatus statusType,
                                         proto::ColorType colorType, const PuxGameBaseObj* gameBlockObj,
                                         std::int32_t hp);

    bool IsMissionAllClear() const { return _isMissionAllClear; }
    // The clear check was started in this play (it may have ended since).
    bool ClearCheckStarted() const { return coLogicCheck.valid(); }
    PuxGameField* GameField() const { return gameField.Get(); }

    engine::Ref<PuxGameMissionBlock> missionBlock;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    const MapInfo* Map() const;
    void StartClearCheck();

    engine::Ref<PuxGameField> gameField;
    engine::TaskHandle coLogicCheck;

private:
    // The blocks in use into a kept list, taken for the caller's scope and
    // put back after it (a nested call fills a list of its own).
    class KeptBlocks {
    public:
        explicit KeptBlocks(PuxsGameMission_Base& mission);
        ~KeptBlocks();
        KeptBlocks(const KeptBlocks&) = delete;
        KeptBlocks& operator=(const KeptBlocks&) = delete;
        const std::vector<PuxGameMissionBlock*>& Blocks() const { return _blocks; }

    private:
        PuxsGameMission_Base& _mission;
        std::vector<PuxGameMissionBlock*> _blocks;
    };
    std::vector<PuxGameMissionBlock*> _keptBlocks;

protected:

private:
    bool _isMissionAllClear = false;
    PuxsGameMissionServices _services;
};

}  // namespace tavor
