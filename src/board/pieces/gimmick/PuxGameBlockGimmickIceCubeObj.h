#pragma once
// The shooters: the ice cube and the soap count the hits on themselves and
// fire on every second one, sending ice (cube) or a bubble (soap) to a
// virus or helper elsewhere on the board. The shot lands after the trail's
// flight; only in single-player play does it put the status on. No soap
// aims at a block that another soap's shot is flying to. Neither leaves
// through a break.
//
// Threading: main thread only; shots land from the board's trail task.
#include <cstdint>

#include "board/pieces/PuxGameBlockObj.h"

namespace tavor {

class PuxGameBlockGimmickIceCubeObj : public PuxGameBlockObj {
public:
    PuxGameBlockGimmickIceCubeObj() = default;
    PuxGameBlockGimmickIceCubeObj(const PuxGameBlockGimmickIceCubeObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void RefreshEffect() override;

    std::int32_t ActTiming() const { return actTiming; }

    // Parts from the template.
    engine::Ref<engine::TweenPosition> twpIceCube;
    engine::Ref<engine::GameObject> idleEffect;
    engine::Ref<engine::GameObject> activeEffect;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Fire();

    std::int32_t actTiming = 0;
};

class PuxGameBlockGimmickSoapObj : public PuxGameBlockObj {
public:
    PuxGameBlockGimmickSoapObj() = default;
    PuxGameBlockGimmickSoapObj(const PuxGameBlockGimmickSoapObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void RefreshEffect() override;
    // The board empties the shared list of aimed-at blocks when a game is
    // set up.
    static void ClearUntargetableBlockList();

    // 0 idle, 1 turned, 2 shooting.
    std::int32_t AniState() const { return aniState; }

    // Parts from the template.
    engine::Ref<engine::GameObject> idleEffect;
    engine::Ref<engine::GameObject> turnEffect;
    engine::Ref<engine::GameObject> activeEffect;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Fire();

    std::int32_t aniState = 0;
};

}  // namespace tavor
