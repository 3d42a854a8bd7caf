#pragma once
// The tutorial controller of the versus game: its scripted tutorial plays a
// whole demonstration match against the practice opponent without the
// versus server. It moves the player's pills itself and builds the
// server's signals (breaks, attack lines, the opponent's board, skill
// activations) locally, handing them to the versus field as if they had
// come from the server; it sends no versus message itself. At its end it
// reports the lobby's and its own tutorial complete together.
//
// Main thread only, stepped by the runner once a frame.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "foundation/containers/Point.h"
#include "tutorial/controllers/GameLogicTutorialController.h"

namespace tavor {

class GlobalMaster;
class UserData;
class PuxmGameField;

class MultiTutorialController final : public GameLogicTutorialController {
public:
    static constexpr std::int32_t kAutoMultiPlay = 40010;
    static constexpr std::int32_t kAutoMultiPlay2 = 40011;
    // The opponent-line highlight's offset from the opponent's panel.
    static constexpr engine::Vector3 kOpponentLineOffset{87.0f, -3.2f, 0.0f};

    enum class MultiEffect : std::size_t {
        FinishLine,
        DownwardHand,
        AttackGuage,
        AttackPower,  // has a child image named "Icon"
        MiniMap,
        OpponentLine,
    };
    static constexpr std::size_t kMultiEffects = 6;
    std::array<engine::Ref<engine::GameObject>, kMultiEffects> multiEffectTemplates;
    // Icons of the attack power, by attack lines - 1.
    std::vector<engine::Sprite> attackPowerSprites;
    engine::Ref<engine::GameObject> autoPlayingBG;
    // The skill rows of the skill activation (set by Init from the root).
    const GlobalMaster* master = nullptr;

    MultiTutorialController() = default;
    MultiTutorialController(const MultiTutorialController& other) : GameLogicTutorialController(other) {}

    // The copy of a template, made under the controller on first read.
    engine::GameObject* MultiEffectOf(MultiEffect which);
    engine::GameObject* FinishLineEffect() { return MultiEffectOf(MultiEffect::FinishLine); }
    engine::GameObject* DownwardHandEffect() { return MultiEffectOf(MultiEffect::DownwardHand); }
    engine::GameObject* AttackGuageEffect() { return MultiEffectOf(MultiEffect::AttackGuage); }
    engine::GameObject* AttackPowerEffect() { return MultiEffectOf(MultiEffect::AttackPower); }
    engine::GameObject* MiniMapEffect() { return MultiEffectOf(MultiEffect::MiniMap); }
    engine::GameObject* OpponentLineEffect() { return MultiEffectOf(MultiEffect::OpponentLine); }

    void Init(engine::GameObject* gameHandler) override;
    void LoadTutorialScenarios(TutorialInfo& tutorialInfo) override;
    void ClearEffect() override;

    // ---- Signal steps: each returns the index of its (first) step ----
    // A break of `side` (0 the player, 1 the opponent) with its cells and
    // gauges, handed to the field `delay` seconds after the step starts.
    int OnBreakBlockSig(int side, proto::BlockType blockType, std::vector<Point> cells, std::int32_t attackGauge,
                        std::int32_t skillGauge, std::int32_t remainingVirusCount, float delay,
                        std::function<void()> beforeEvent = {}, std::function<void()> afterEvent = {});
    // The other side's attack lines into `target`'s board (none when
    // defended); on the opponent a second step moves its mini-map down and
    // sends it the lines' cells a second later.
    int OnAttack(int target, bool defense, float delay, std::function<void()> beforeEvent = {},
                 std::function<void()> afterEvent = {});
    // A skill activation of `side` with the player's main character's row.
    int OnSkillActiveSig(int side, float delay, std::function<void()> beforeEvent = {},
                         std::function<void()> afterEvent = {});

protected:
    void OnDestroy() override;

private:
    void TutorialBasicRule(TutorialInfo& tutorialInfo);
    int Step(std::function<void()> before);
    int Pill(bool spawn, std::vector<proto::RotationType> rotations, std::optional<Point> dest);
    void ShowAttackPower();
    const UserData* User(int side) const;
    UserData* MutableUser(int side) const;

    std::array<engine::Ref<engine::GameObject>, kMultiEffects> _multiEffects;
    engine::Ref<PuxmGameField> _gameField;
};

}  // namespace tavor
