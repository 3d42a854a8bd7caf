/*
 * Keeps each regen arrow's starting position and moves the arrows down from it in steps of one
 * board line. OnInit returns them to their origins and works out the step from the board and the
 * field's map, so it has to run before the moves have any effect. RegenArrowMove steps one arrow
 * relative to where it is, while RegenArrowRefresh sets all of them from their origins.
 */
#include "versus/game/hud/PuxmGameRegenInfo.h"

#include "app/play/GlobalPlayInfo.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {

void PuxmGameRegenInfo::Start() {
    RememberOrigins();
    ShowGorvathSkillEffect(false);
}

void PuxmGameRegenInfo::RememberOrigins() {
    _originArrowPos.clear();
    // An empty slot still gets a zero entry, so both vectors share the same indices.
    for (const engine::Ref<engine::RectTransform>& arrow : rtRegenArrow)
        _originArrowPos.push_back(arrow.Get() ? arrow->anchoredPosition : engine::Vector2{});
}

void PuxmGameRegenInfo::Place(engine::RectTransform& arrow, engine::Vector2 at) {
    // Writes the anchored and the local position together and keeps the arrow's own depth.
    arrow.anchoredPosition = at;
    arrow.transform().localPosition = {at.x, at.y, arrow.transform().localPosition.z};
}

std::int32_t PuxmGameRegenInfo::MapHeight() const {
    const PuxmGameField* field = _puxmGameField.Get();
    const GlobalPlayInfo* info = field ? field->PlayInfo() : nullptr;
    return info && info->PuxMapData ? info->PuxMapData->height : 0;
}

void PuxmGameRegenInfo::OnInit(PuxmGameField& gameField) {
    _puxmGameField = engine::Ref<PuxmGameField>(&gameField);
    gameObject().SetActive(true);
    // Origins are taken here only if Start has not done so for this number of arrows. Taking them
    // on every start would record arrows that have already moved down as the new origins.
    if (_originArrowPos.size() != rtRegenArrow.size()) RememberOrigins();
    for (std::size_t i = 0; i < rtRegenArrow.size(); ++i)
        if (engine::RectTransform* arrow = rtRegenArrow[i].Get()) Place(*arrow, _originArrowPos[i]);
    // MapHeight reads through the field handle, so that handle must be set first.
    const std::int32_t height = MapHeight();
    const engine::RectTransform* board = _boardRect.Get();
    // Without a map there are no lines to step by.
    _moveValue = board && height > 0 ? board->sizeDelta.y / static_cast<float>(height) : 0.0f;
}

void PuxmGameRegenInfo::RegenArrowMove(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= rtRegenArrow.size()) return;
    engine::RectTransform* arrow = rtRegenArrow[static_cast<std::size_t>(index)].Get();
    if (!arrow) return;
    Place(*arrow, {arrow->anchoredPosition.x, arrow->anchoredPosition.y - _moveValue});
}

void PuxmGameRegenInfo::RegenArrowRefresh(std::int32_t curLine) {
    // With a map height of 10, a board 500 high and curLine 7, the step is 50 and the arrows sit 3
    // lines, or 150, below their origins. Repeating the call does not add up.
    const float lines = static_cast<float>(MapHeight() - curLine);
    for (std::size_t i = 0; i < rtRegenArrow.size() && i < _originArrowPos.size(); ++i) {
        engine::RectTransform* arrow = rtRegenArrow[i].Get();
        if (!arrow) continue;
        Place(*arrow, {arrow->anchoredPosition.x, _originArrowPos[i].y - _moveValue * lines});
    }
}

void PuxmGameRegenInfo::ShowGorvathSkillEffect(bool isShow) {
    for (const engine::Ref<engine::GameObject>& effect : efGorvathSkill) SetObjectActive(effect, isShow);
}

}  // namespace tavor
