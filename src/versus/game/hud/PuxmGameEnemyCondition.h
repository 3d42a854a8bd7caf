#pragma once
// The enemy-condition marker beside the own board: it stands at a board
// line (the opponent's lowest occupied line after every mini-map repaint,
// the own board's lowest line at the start and on a continued match) and
// turns into a warning, with the opponent's sad picture, the mini-map's
// pinch and the soon-win sound, once that line is 2 or lower.
//
// Lines above 8 count as 8, where the marker hides when its move ends; a
// negative line keeps the last one. The warning starts once on the way down
// and ends when the line climbs above 2 again.
//
// Threading: main thread only. The move is a tween on scaled game time;
// thumbnails may arrive later and are written through a handle.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/ServicesSlot.h"
#include "versus/game/hud/PuxmHudServices.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PuxmGameBoardMiniMap;
class PuxmGameField;

class PuxmGameEnemyCondition : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr std::int32_t ENABLE_LINE = 8;
    static constexpr std::int32_t WARNING_LINE = 2;
    // The lowest line at which the marker stays shown once its move ends.
    static constexpr std::int32_t kHiddenAbove = 7;
    static constexpr const char* kWarningStart = "AN_EnemyCondition_Red_Start";

    struct Services {
        PuxmHudServices hud;
        // The own board's rectangle (the marker's lines are its rows).
        engine::Ref<engine::RectTransform> boardRect{};
        // The opponent's mini-map (its pinch animator).
        engine::Ref<PuxmGameBoardMiniMap> miniMap{};
        // A character's profile thumbnail, sad or not, delivered later or
        // at once; unset: the pictures stay.
        std::function<void(proto::CharacterCode, bool sad, std::function<void(engine::Sprite)>)> thumbnail{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hud.DeclareRequired(hooks);
            hooks.Need("boardRect", boardRect.Get());
        }
    };

    PuxmGameEnemyCondition() = default;
    PuxmGameEnemyCondition(const PuxmGameEnemyCondition&) = delete;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxmGameEnemyCondition"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
        hooks.Need("tweenPos", tweenPos.Get());
    }

    // ---- Scene objects ----
    engine::Ref<engine::Animator> animEnemyWarning;
    engine::Ref<engine::GameObject> goThumbnail;
    engine::Ref<engine::GameObject> goSadThumbnail;
    engine::Ref<engine::Image> characterThumbnail;
    engine::Ref<engine::Image> characterSadThumbnail;
    engine::Ref<TweenAnchoredPosition> tweenPos;
    engine::Ref<engine::Image> enemyPlayLine;
    engine::Ref<engine::GameObject> enemyArea;
    engine::Ref<engine::GameObject> enemyAreaRed1;
    engine::Ref<engine::GameObject> enemyAreaRed2;
    engine::Ref<engine::GameObject> thumbnailBack;
    engine::Ref<engine::GameObject> efGlow;
    engine::Ref<engine::GameObject> efParticle;

    void Init(PuxmGameField& gameField);
    void SetCondition(std::int32_t lineY);
    void InitAnimObject();

    // ---- State ----
    std::int32_t LineY() const { return _lineY; }
    bool IsWarning() const;
    // Where the marker's move ends for a line, on the board as it is laid out.
    engine::Vector3 LinePosition(std::int32_t line) const;

protected:
    void Start() override;
    void OnDestroy() override { _tweenEnd = {}; }

private:
    void WarningOff();
    void SetPinch(bool shown);

    std::optional<Services> _services;
    engine::Ref<PuxmGameField> _gameField;
    std::int32_t _lineY = ENABLE_LINE;
    engine::Subscription _tweenEnd;
};

}  // namespace tavor
