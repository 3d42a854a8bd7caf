#pragma once
// The regen-line arrows beside the own board: one arrow per board column
// that steps down one board line for each regenerated wall cell pushed into
// that column, and the regen-line attack's effect objects.
//
// Threading: main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/ui/RectTransform.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class PuxmGameField;

class PuxmGameRegenInfo : public MonoBehaviourUI, public HookOwner {
public:
    PuxmGameRegenInfo() = default;
    PuxmGameRegenInfo(const PuxmGameRegenInfo&) = delete;

    // The own board's rectangle (its height over the map's height is one
    // line); required.
    void SetBoardRect(engine::Ref<engine::RectTransform> boardRect) { _boardRect = std::move(boardRect); }
    std::string HookOwnerName() const override { return "PuxmGameRegenInfo"; }
    void DeclareRequired(RequiredHooks& hooks) const override { hooks.Need("boardRect", _boardRect.Get()); }

    // ---- Scene objects ----
    std::vector<engine::Ref<engine::RectTransform>> rtRegenArrow;  // by board column
    std::vector<engine::Ref<engine::GameObject>> efGorvathSkill;

    void OnInit(PuxmGameField& gameField);
    // Arrow `index` one line down; an index without an arrow is ignored.
    void RegenArrowMove(std::int32_t index);
    // Every arrow where `curLine` of the map's lines are still regen walls.
    void RegenArrowRefresh(std::int32_t curLine);
    void ShowGorvathSkillEffect(bool isShow);

    float MoveValue() const { return _moveValue; }
    // The arrow's authored position (none for an index without an arrow).
    engine::Vector2 OriginArrowPos(std::size_t index) const {
        return index < _originArrowPos.size() ? _originArrowPos[index] : engine::Vector2{};
    }

protected:
    void Start() override;

private:
    void RememberOrigins();
    static void Place(engine::RectTransform& arrow, engine::Vector2 at);
    std::int32_t MapHeight() const;

    engine::Ref<engine::RectTransform> _boardRect;
    engine::Ref<PuxmGameField> _puxmGameField;
    std::vector<engine::Vector2> _originArrowPos;
    float _moveValue = 0.0f;
};

}  // namespace tavor
