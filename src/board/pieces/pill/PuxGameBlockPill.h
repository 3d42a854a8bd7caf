#pragma once
// The two half sets of a pill view: the two-cell set (two half pictures, two
// colours) and the one-cell set (one picture). A pill view shows the set that
// fits its block; each set carries its own ghost (where a launcher pill would
// enter the board), selection frame and obstructed particle.
//
// Picture arrays are indexed by ColorType value; an index the array does not
// hold shows no picture. The two-cell arrays hold the picture of a rainbow
// second half at entry 11.
//
// Threading: main thread only.
#include <cstdint>
#include <vector>

#include "Common.pb.h"
#include "engine/ui/Image.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/animation/TweenComponents.h"
#include "engine/render/Sprite.h"
#include "foundation/MonoBehaviourUI.h"
#include "rules/model/PuxGameBlockState.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

using PillSprites = std::vector<engine::Sprite>;

class PuxGameBlockPill : public MonoBehaviourUI {
public:
    PuxGameBlockPill() = default;
    PuxGameBlockPill(const PuxGameBlockPill& other);

    // Shown when hidden, then put at the world point.
    void ShowGhost(engine::Vector2 pos);
    // Each changes the part only when it is not already in that state.
    void HideGhost();
    void ShowObstructed();
    void HideObstructed();
    bool IsGhostShown() const;
    bool IsObstructedShown() const;

    engine::Ref<engine::Transform> ghostTr;
    engine::Ref<engine::GameObject> particleObstructed;
    engine::Ref<engine::ParticleSystem> paCreationRainbow;
    engine::Ref<engine::ParticleSystem> paRainbowIdle;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    // The idle sparkle of a rainbow half.
    void ShowRainbowIdle(bool show);
    static engine::Sprite Pick(const PillSprites& sprites, std::int32_t index);
    static bool IsTravelling(PuxGameBlockState::MOVE_TYPE moveType);
};

class PuxGameBlockPillOne : public PuxGameBlockPill {
public:
    PuxGameBlockPillOne() = default;
    PuxGameBlockPillOne(const PuxGameBlockPillOne& other);

    void SetColor(proto::ColorType color, bool isPreview);
    void ShowSelect(bool isShow);
    void SetMoveType(PuxGameBlockState::MOVE_TYPE moveType);

    engine::Ref<engine::Image> image;
    PillSprites sprite;
    PillSprites spriteMove;
    PillSprites spriteSelect;
    engine::Ref<engine::Image> iamgeGhost;
    engine::Ref<engine::TweenRotation> twrGhost;
    engine::Ref<engine::TweenRotation> twrRainbow;
    std::vector<engine::Ref<engine::Image>> imageSelect;
    engine::Ref<engine::GameObject> objSelect;
    proto::ColorType curColor = proto::COLOR_TYPE_NONE;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class PuxGameBlockPillTwo : public PuxGameBlockPill {
public:
    static constexpr std::int32_t kRainbowSecondHalf = 11;
    static constexpr engine::Vector2 TWO_HALF_PILL_SELECT_SIZE{124.0f, 124.0f};
    static constexpr engine::Vector2 PILL_SELECT_SIZE{101.0f, 124.0f};

    PuxGameBlockPillTwo() = default;
    PuxGameBlockPillTwo(const PuxGameBlockPillTwo& other);

    // Also ends the two-halves look.
    void SetColor(proto::ColorType color1, proto::ColorType color2, bool isPreview);
    void ShowSelect(bool isShow);
    void SetMoveType(PuxGameBlockState::MOVE_TYPE moveType);
    // Each half takes the look of a one-cell pill (the pictures given).
    void ChangeTwoHalfPill(bool isPreviewPill, const PillSprites& sprIdle, const PillSprites& sprSelect,
                           const PillSprites& sprMove);

    engine::Ref<engine::Image> imageLeft;
    engine::Ref<engine::Image> imageRight;
    PillSprites sprite;
    PillSprites spriteMove;
    PillSprites spriteSelect;
    engine::Ref<engine::Image> iamgeGhostLeft;
    engine::Ref<engine::Image> iamgeGhostRight;
    std::vector<engine::Ref<engine::Image>> imageLeftSelect;
    std::vector<engine::Ref<engine::Image>> imageRightSelect;
    engine::Ref<engine::GameObject> objSelect;
    proto::ColorType curColor1 = proto::COLOR_TYPE_NONE;
    proto::ColorType curColor2 = proto::COLOR_TYPE_NONE;
    PillSprites _sprChangeTwoHalfMove;
    PillSprites _sprChangeTwoHalfIdle;
    std::vector<engine::Ref<engine::GameObject>> changeTwoHalfPillEff;
    bool isChangeTwoHalfPill = false;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void SetSelectImages(const PillSprites& select, engine::Vector2 size);
};

}  // namespace tavor
