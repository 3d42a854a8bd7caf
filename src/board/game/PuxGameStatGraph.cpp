/*
 * Draws two stats through one loop, index 0 for attack and 1 for defence, sizing each bar with
 * BarScale and writing its number with ValueText. Bars and texts that are unset or beyond the end
 * of their list are skipped, so a partly wired graph still draws the rest.
 */
#include "board/game/PuxGameStatGraph.h"

#include <array>
#include <charconv>

namespace tavor {

namespace {

template <class T>
T* GraphPartAt(const std::vector<engine::Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

}  // namespace

PuxGameStatGraph::PuxGameStatGraph(const PuxGameStatGraph& other)
    : MonoBehaviourUI(other),
      sprAtkLine(other.sprAtkLine),
      imgAtkLine(other.imgAtkLine),
      imgGraph(other.imgGraph),
      rtGraph(other.rtGraph),
      textGagueValue(other.textGagueValue) {}

// The copy constructor takes over the source's references, which are remapped here; the sprites
// are held by value and stay as copied.
void PuxGameStatGraph::OnCopied(const engine::CopyMap& map) {
    imgAtkLine = Remap(map, imgAtkLine);
    RemapAll(map, imgGraph);
    RemapAll(map, rtGraph);
    RemapAll(map, textGagueValue);
}

float PuxGameStatGraph::BarScale(float value, float rangeMin) {
    // 0.35 over 50 points is 0.007 per point, so attack 75 gives 0.65 + 25 * 0.007 = 0.825. The
    // slope comes from the attack range and fits defence only while both ranges are equally wide.
    constexpr float kPerPoint = (GRAPH_SCALE_MAX - GRAPH_SCALE_MIN) / (MAX_ATK - MIN_ATK);
    return GRAPH_SCALE_MIN + (value - rangeMin) * kPerPoint;
}

std::string PuxGameStatGraph::ValueText(float value) {
    std::array<char, 32> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    // to_chars writes no terminating null, so the length comes from res.ptr.
    return std::string(buf.data(), res.ptr);
}

void PuxGameStatGraph::SetStatGrahph(std::int32_t atkLine, float atkValue, float defValue) {
    if (engine::Image* badge = imgAtkLine.Get(); badge && atkLine >= 1 &&
                                                 static_cast<std::size_t>(atkLine) <= sprAtkLine.size()) {
        badge->sprite = sprAtkLine[static_cast<std::size_t>(atkLine - 1)];
    }
    const std::array<float, 2> values{atkValue, defValue};
    const std::array<float, 2> mins{MIN_ATK, MIN_DEF};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (engine::RectTransform* bar = GraphPartAt(rtGraph, i)) {
            const float s = BarScale(values[i], mins[i]);
            bar->transform().localScale = engine::Vector3(s, s, 1.0f);
        }
        if (engine::Text* text = GraphPartAt(textGagueValue, i)) text->text = ValueText(values[i]);
    }
}

}  // namespace tavor
