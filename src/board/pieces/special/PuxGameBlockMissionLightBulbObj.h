#pragma once
// The view of a mission light bulb. Its lit state lives in its block's
// `attribute` (1 lit, 0 dark), which the rules read; placement and the
// cell-data records of the rules turn it on and off. A break at 1 hit point
// or less removes it.
//
// Sounds of turning play only while the game runs (countdown, play, last
// bonus, pause), not while the board is built.
//
// Threading: main thread only.
#include <string>

#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/PuxGameBoardPieces.h"

namespace tavor {

class PuxGameBlockMissionLightBulbObj : public PuxGameBlockObj, public IPuxLightBulbView {
public:
    PuxGameBlockMissionLightBulbObj() = default;
    PuxGameBlockMissionLightBulbObj(const PuxGameBlockMissionLightBulbObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    // With the value flag: 1 lights a dark bulb (with the cage effect), 0
    // darkens a lit one.
    void UpdateCellData(std::int32_t updateType, std::int32_t value) override;
    void SetBlockStatus() override;
    void RefreshEffect() override;

    void TurnOff() override;
    void TurnOn(bool unlockEffect) override;
    bool IsOn() const { return _isOn; }

    engine::Ref<engine::GameObject> offLightBulbObj;
    engine::Ref<engine::GameObject> onLightBulbObj;
    engine::Ref<engine::GameObject> unlockCageEffect;
    engine::Ref<engine::GameObject> idleEffectOfUnlocked;
    // The animator trigger of the lit bulb's idle.
    std::string unlockIdleConditionName;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void PlayTurnSound(SOUND_GAME_PUX key) const;

    bool _isOn = false;
    std::int32_t unlockIdleConditionHashKey = 0;
};

}  // namespace tavor
