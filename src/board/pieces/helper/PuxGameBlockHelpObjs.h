#pragma once
// The helper views: blocks that work for the player when a match breaks
// them. The shell is set off (its start-up animation holds it still, then
// the rules slide it), the flower bursts 0.5 s after its hit and breaks the
// cells around it, the mushroom leaves, the question mark stays for the
// rules to turn it into a helper, and the bonus count box shows its count
// (its hp), lowers it as the rules' count-down records ask, and when broken
// hands what is left to the player as pills or seconds.
//
// Threading: main thread only: the drain, the views' tasks on the engine
// clock and the trail arrivals.
#include <cstdint>
#include <vector>

#include "board/pieces/PuxGameBlockObj.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace tavor {

class PuxGameBlockHelpShellObj : public PuxGameBlockObj {
public:
    PuxGameBlockHelpShellObj() = default;
    PuxGameBlockHelpShellObj(const PuxGameBlockHelpShellObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;

    // Set off: from the hit until the view is set up again; the board counts
    // it as moving all that time.
    bool isActive() const { return _isActive; }
    void ActiveShell();

    // Parts from the template; per-colour arrays are indexed colour − 1.
    std::vector<engine::Sprite> sprShell;
    engine::Ref<engine::Image> imgShell;
    engine::Ref<engine::GameObject> shellTrail;
    engine::Ref<engine::Image> imgShellForTrail;
    std::vector<engine::Material> matShell;
    engine::Ref<engine::Renderer> shellTrailRenderer;
    engine::Ref<engine::Animator> shellTrailAnimator;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void StopStartUp();

    bool _isActive = false;
    engine::TaskHandle _coStartUp;
};

class PuxGameBlockHelpFlowerObj : public PuxGameBlockObj {
public:
    static constexpr double kBurstDelaySeconds = 0.5;
    static constexpr std::int32_t kBurstAnimationType = 1003;

    PuxGameBlockHelpFlowerObj() = default;
    PuxGameBlockHelpFlowerObj(const PuxGameBlockHelpFlowerObj& other);

    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void RefreshEffect() override;

    bool IsActive() const { return _isActive; }
    // Starts the burst once.
    void ActiveFlower();
    // The influence mark on every occupied cell of the 3 × 3 square around
    // the flower that is no gimmick breakable now.
    void FlowerInfluenceEffect();

    std::vector<engine::Sprite> sprFlower;
    engine::Ref<engine::Image> imgFlowerIcon;
    engine::Ref<engine::GameObject> idleEffect;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Burst();

    bool _isActive = false;
};

class PuxGameBlockHelpMushroomObj : public PuxGameBlockObj {
public:
    PuxGameBlockHelpMushroomObj() = default;
    PuxGameBlockHelpMushroomObj(const PuxGameBlockHelpMushroomObj& other);

    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;

    std::vector<engine::Sprite> sprMushRoom;
    engine::Ref<engine::Image> imgMushRoom;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

// The question mark of all four random helper types.
class PuxGameBlockHelpRandomObj : public PuxGameBlockObj {
public:
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
};

class PuxGameBlockHelpBonusCntBoxObj : public PuxGameBlockObj {
public:
    PuxGameBlockHelpBonusCntBoxObj() = default;
    PuxGameBlockHelpBonusCntBoxObj(const PuxGameBlockHelpBonusCntBoxObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    // A count-down record (VALUE) lowers the block's hp here: the rules
    // leave that change to this view.
    void UpdateCellData(std::int32_t updateType, std::int32_t value) override;
    void RefreshEffect() override;
    void SetCount(std::int32_t count);

    std::vector<engine::Sprite> bonusCntBoxImg;
    std::vector<engine::Color> cntTextColor;
    engine::Ref<engine::Image> blockImg;
    engine::Ref<engine::Animation> textAni;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Text> prevCountText;
    engine::Ref<engine::Text> signText;
    // Entry 0 for a one-digit count, 1 for two digits or more.
    std::vector<engine::Vector3> cntTextPosByDigit;
    std::vector<engine::Vector3> signTextPosByDigit;
    engine::Ref<engine::GameObject> idleEffect;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
