/*
 * Answers colour lookups from the component's arrays, with white for a bad key or a short array.
 */
#include "assets/resources/ColorResource.h"

#include <algorithm>

#include "assets/resources/CharacterAssetNames.h"

namespace tavor {

namespace {

// A template because the line colours are Color32 and convert to Color on return.
template <class T>
engine::Color ColorAt(const std::vector<T>& colors, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(colors.size())) return engine::Color::white();
    return colors[static_cast<std::size_t>(index)];
}

}  // namespace

engine::Color ColorResource::GetCharacterColor(std::int32_t code) const {
    return IsMainCharacterCode(code) ? ColorAt(MainCharacterColor, code) : engine::Color::white();
}

engine::Color ColorResource::GetSkillSlotStrokeColor(std::int32_t code) const {
    return IsMainCharacterCode(code) ? ColorAt(SkillSlotStrokeColor, code) : engine::Color::white();
}

engine::Color ColorResource::GetMultiSkillSlotColor(std::int32_t slot) const {
    // A negative slot passes this test and is caught by ColorAt.
    return slot <= 2 ? ColorAt(MultiSkillSlotColor, slot) : engine::Color::white();
}

engine::Color ColorResource::GetMultiAttackLineColor(MultiAttackLine line) const {
    // Max (5) is cut to 4 and reads index 3; a value of 0 gives index -1, hence white.
    const std::int64_t clamped = std::min<std::int64_t>(static_cast<std::int64_t>(line), 4);
    return ColorAt(MultiAttackLineColor, clamped - 1);
}

}  // namespace tavor
