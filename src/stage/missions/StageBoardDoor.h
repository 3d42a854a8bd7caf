#pragma once
// What the mission panel, the single-player launcher and the play limit ask
// of the board: a narrow door, so the stage widgets do not depend on the
// single-player board type. `PuxGameBoardDoor` serves it from the board of a
// field (looked up at every call, so a board replaced on retry is followed);
// `RecordingStageBoardDoor` answers from fields and records the calls.
//
// Threading: main thread only. No call calls back into the caller.
#include <functional>
#include <vector>

#include "rules/RulesProto.h"
#include "engine/Object.h"

namespace tavor {

class PuxGameField;
class PuxGameBoard;

class StageBoardDoor {
public:
    virtual ~StageBoardDoor() = default;
    // The rules engine lists no moving shell.
    virtual bool NoMovingShell() const = 0;
    // A tutorial may hold the clear back.
    virtual bool EnableClearMission() const = 0;
    // Hides the launcher pill and the next pill.
    virtual void HideSpawnBlock() = 0;
    // Anything on the board still moves.
    virtual bool AvailableBlockCheck() const = 0;
    virtual bool IsLastMovingCheck() const = 0;
    virtual void SetLastMovingCheck(bool set) = 0;
    // A new bonus-stage map is being generated.
    virtual bool GeneratingRandomMap() const = 0;
    virtual void SendGameEnd(proto::GameEndType endType) = 0;
    // The rules engine's per-second bonus-count step.
    virtual void OnPlayTimeDown() = 0;
};

// Over the board of `field`. Without a field or board every query answers as
// a board at rest (no shell moves, the clear allowed, nothing moving) and
// every command does nothing. The random-map query is the single-player
// board's; unset it answers false.
class PuxGameBoardDoor final : public StageBoardDoor {
public:
    PuxGameBoardDoor() = default;
    explicit PuxGameBoardDoor(PuxGameField* field, std::function<bool()> generatingRandomMap = {});

    void SetField(PuxGameField* field);
    void SetGeneratingRandomMap(std::function<bool()> query) { _generatingRandomMap = std::move(query); }

    bool NoMovingShell() const override;
    bool EnableClearMission() const override;
    void HideSpawnBlock() override;
    bool AvailableBlockCheck() const override;
    bool IsLastMovingCheck() const override;
    void SetLastMovingCheck(bool set) override;
    bool GeneratingRandomMap() const override { return _generatingRandomMap && _generatingRandomMap(); }
    void SendGameEnd(proto::GameEndType endType) override;
    void OnPlayTimeDown() override;

private:
    PuxGameBoard* Board() const;

    engine::Ref<PuxGameField> _field;
    std::function<bool()> _generatingRandomMap;
};

class RecordingStageBoardDoor final : public StageBoardDoor {
public:
    bool NoMovingShell() const override { return movingShells == 0; }
    bool EnableClearMission() const override { return enableClearMission; }
    void HideSpawnBlock() override { ++spawnHides; }
    bool AvailableBlockCheck() const override { return moving; }
    bool IsLastMovingCheck() const override { return lastMovingCheck; }
    void SetLastMovingCheck(bool set) override { lastMovingCheck = set; }
    bool GeneratingRandomMap() const override { return generatingRandomMap; }
    void SendGameEnd(proto::GameEndType endType) override { gameEnds.push_back(endType); }
    void OnPlayTimeDown() override { ++playTimeDowns; }

    int movingShells = 0;
    bool enableClearMission = true;
    bool moving = false;
    bool lastMovingCheck = false;
    bool generatingRandomMap = false;
    int spawnHides = 0;
    int playTimeDowns = 0;
    std::vector<proto::GameEndType> gameEnds;
};

}  // namespace tavor
