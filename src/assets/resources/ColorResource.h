#pragma once
// Colours by key: per main character (codes 1..35; slot 0 is never read),
// per versus skill slot (0..2) and per attack line (1..4). Keys outside a
// table, or beyond the array the template set, answer white.
//
// Threading: main thread only.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/Math.h"

namespace tavor {

// The attack lines of the versus board; values above Line4 draw as Line4.
enum class MultiAttackLine : std::int32_t { Line1 = 1, Line2 = 2, Line3 = 3, Line4 = 4, Max = 5 };

class ColorResource final : public engine::Component {
public:
    std::vector<engine::Color> MainCharacterColor;
    std::vector<engine::Color> SkillSlotStrokeColor;
    std::vector<engine::Color> MultiSkillSlotColor;
    std::vector<engine::Color32> MultiAttackLineColor;

    engine::Color GetCharacterColor(std::int32_t code) const;
    engine::Color GetSkillSlotStrokeColor(std::int32_t code) const;
    engine::Color GetMultiSkillSlotColor(std::int32_t slot) const;
    // MultiAttackLineColor[min(line, 4) - 1].
    engine::Color GetMultiAttackLineColor(MultiAttackLine line) const;
};

}  // namespace tavor
