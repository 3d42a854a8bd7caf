#pragma once
// The flask gimmick: a block of one or more cells whose fill level is its
// hp. The rules raise the level; the view shows level 1 to 5 (the animator
// trigger "level_N"), plays the full sound once per loop of the full
// animation, and when the level passes 5 bursts: w or w + 1 random blocks
// (w from its width) fly out hidden, show on arrival, and the flask starts
// again at level 1. A flask never leaves through a break.
//
// Threading: main thread only: the drain, the full-sound task and the trail
// arrivals (which act only on blocks that still exist).
#include <cstdint>
#include <vector>

#include "board/pieces/PuxGameBlockObj.h"
#include "engine/ui/Canvas.h"
#include "rules/logic/PuxGameLogic.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

class PuxGameBlockGimmickFlaskObj : public PuxGameBlockObj {
public:
    static constexpr std::int32_t kLevelMax = 5;
    static constexpr double kFullSoundPeriod = 0.1;
    static constexpr float kSpawnAutoBreakCheckTime = 1.3f;
    static constexpr float kTrailSeconds = 0.8f;

    struct FlaskData {
        engine::Ref<engine::GameObject> flaskObj;
        engine::Ref<engine::GameObject> upEffect;
        engine::Ref<engine::GameObject> spreadEffect;
        // Index 0 for level 1.
        std::vector<engine::Ref<engine::GameObject>> objByLevel;

        void Init(std::int32_t hp);
        // Only the level's object shows; none below 1 or past the array.
        void SetLevel(std::int32_t level);
    };

    PuxGameBlockGimmickFlaskObj() = default;
    PuxGameBlockGimmickFlaskObj(const PuxGameBlockGimmickFlaskObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void RegenCell() override { UpdateOverrideSortingOfCanvas(); }
    void UpdateCellData(std::int32_t updateType, std::int32_t value) override;
    void SetBlockStatus() override;
    void StopAni() override;

    void SetSize(Point size);
    void SetLevel(std::int32_t level);
    void UpdateOverrideSortingOfCanvas();
    // The burst; nothing while one runs.
    void SpawnRandomBlocks();
    engine::Vector2 GetCenterPos() const;
    engine::Vector2 GetBreakEffectPos() const;

    bool IsFullSoundRunning() const;
    std::int32_t SpawnBlockNum() const { return _spawnBlockNum; }
    bool OnSpawnEvt() const { return _onSpawnEvt; }

    // Parts from the template.
    engine::Ref<engine::RectTransform> flaskTransform;
    FlaskData _flaskData;
    engine::Ref<engine::Transform> _statusParent;
    std::vector<engine::Ref<engine::Canvas>> canvasList;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void StopFullSound();
    // The candidate types and statuses of one draw of the burst.
    void DrawCandidates(std::vector<proto::BlockType>& types, std::vector<proto::BlockStatus>& statuses);
    void FlyOut(const std::vector<BlockPtr>& kept);

    std::int32_t _prevHp = 0;
    std::int32_t _levelMax = 0;
    std::int32_t _spawnBlockNum = 0;
    bool _onSpawnEvt = false;
    bool _onPlaySoundFlaskFull = false;
    engine::TaskHandle _coPlaySoundFlaskFull;
};

}  // namespace tavor
