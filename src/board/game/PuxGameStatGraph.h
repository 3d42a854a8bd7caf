#pragma once
// A character's attack and defence drawn as two scaled bars with their
// numbers, and the badge of its attack line. A bar's scale grows linearly
// from GRAPH_SCALE_MIN at the low end of its range to GRAPH_SCALE_MAX at the
// high end (both ranges are 50 wide); values outside are not clamped.
//
// Threading: main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/Sprite.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxGameStatGraph : public MonoBehaviourUI {
public:
    static constexpr float GRAPH_SCALE_MIN = 0.65f;
    static constexpr float GRAPH_SCALE_MAX = 1.0f;
    static constexpr float MIN_ATK = 50.0f;
    static constexpr float MAX_ATK = 100.0f;
    static constexpr float MIN_DEF = 20.0f;
    static constexpr float MAX_DEF = 70.0f;

    PuxGameStatGraph() = default;
    PuxGameStatGraph(const PuxGameStatGraph& other);

    // The badge of attack line atkLine (1-based; a line without a sprite
    // leaves the badge as it is), the two bars and their numbers.
    void SetStatGrahph(std::int32_t atkLine, float atkValue, float defValue);

    // The scale of a bar for a value of the range starting at `rangeMin`.
    static float BarScale(float value, float rangeMin);
    // A float as its shortest decimal text ("72.5", "100").
    static std::string ValueText(float value);

    // One sprite per attack line.
    std::vector<engine::Sprite> sprAtkLine;
    engine::Ref<engine::Image> imgAtkLine;
    std::vector<engine::Ref<engine::Image>> imgGraph;
    // Entry 0 the attack bar, entry 1 the defence bar; the texts likewise.
    std::vector<engine::Ref<engine::RectTransform>> rtGraph;
    std::vector<engine::Ref<engine::Text>> textGagueValue;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
