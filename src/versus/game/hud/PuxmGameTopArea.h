#pragma once
// The top area of the versus game: both players' attack gauges, the
// opponent's nickname and league points, the two 3D characters and the
// defence effects of each side.
//
// Each side's gauge follows that player's attack points over their maximum.
// When this player's gauge is full while the match is in play and no
// tutorial runs, the top area sends the one-way attack request through the
// field's server door; the server answers with the attack. A maximum of 0
// or less is never full and shows an empty gauge.
//
// Threading: main thread only. The point subscriptions end with the widget.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/play/UserData.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/ServicesSlot.h"
#include "skills/characters/Pux3DModelController.h"
#include "versus/game/hud/PuxmGameAttackGauge.h"
#include "versus/game/hud/PuxmGameCharacterModel.h"
#include "versus/game/hud/PuxmHudServices.h"

namespace tavor {

class GlobalMaster;
class PuxmGameField;

class PuxmGameTopArea : public MonoBehaviourUI, public HookOwner {
public:
    // Longer opponent nicknames are cut to this many characters and "...".
    static constexpr std::int32_t kNicknameShown = 8;

    struct Services {
        PuxmHudServices hud;
        // The versus stat rows (the gauges' attack lines); unset: the
        // gauges stay uninitialised.
        const GlobalMaster* master = nullptr;
        // The pause screen; unset: the pause button does nothing.
        std::function<void()> pause{};

        void DeclareRequired(RequiredHooks& hooks) const { hud.DeclareRequired(hooks); }
    };

    PuxmGameTopArea() = default;
    PuxmGameTopArea(const PuxmGameTopArea&) = delete;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxmGameTopArea"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // ---- Scene objects ----
    engine::Ref<engine::Button> pauseButton;
    std::array<engine::Ref<PuxmGameAttackGauge>, 2> attackGauge;  // by player index
    engine::Ref<PuxmGameCharacterModel> characterModel;
    std::array<engine::Ref<engine::Animation>, 2> defenseEffect;  // by player index
    engine::Ref<engine::Text> enemyNick;
    engine::Ref<engine::Text> enemyPoint;

    void OnStart(PuxmGameField& gameField);
    // Gauges, defence effects, the opponent's name and points.
    void Init();
    void ShowDefenseEffect(MULTI_PLAYER_TYPE player);
    void SetAllCharacterState(Pux3DModelController::CharacterState state, bool isPlayer);
    void CharacterJump_ExceptSkillUseCharacter(MULTI_PLAYER_TYPE playerType, std::int32_t slot, float delay) {
        (void)playerType, (void)slot, (void)delay;
    }

    PuxmGameAttackGauge* Gauge(MULTI_PLAYER_TYPE player) const;
    PuxmGameField* GameField() const { return _gameField.Get(); }

    // The opponent's nickname as the top area shows it.
    static std::string ShownNickname(const std::string& nickname);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnAttackPoint(int player, std::int32_t value);
    // The session of the installed services, or null.
    GlobalPlayInfo* PlayInfo() const { return _services ? _services->hud.playInfo : nullptr; }

    std::optional<Services> _services;
    engine::Ref<PuxmGameField> _gameField;
    std::array<engine::Subscription, 2> _points;
    std::array<bool, 2> _seen{};
    std::array<std::int32_t, 2> _last{};
    engine::Subscription _pauseClicks;
};

}  // namespace tavor
