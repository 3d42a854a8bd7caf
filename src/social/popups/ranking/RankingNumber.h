#pragma once
// The small rank display of the ranking rows: a medal picture for ranks 1 to
// 3, the number from 4 on, and "-" for no rank (below 1).
//
// Threading: main thread only.
#include <array>
#include <cstdint>

#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class RankingNumber : public MonoBehaviourUI {
public:
    // Ranks 1, 2 and 3.
    std::array<engine::Sprite, 3> medals;
    engine::Ref<engine::Image> imgMedal;
    engine::Ref<engine::Text> txtRank;

    void SetRank(std::int32_t rank);
    void SetColor(const engine::Color& color);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
