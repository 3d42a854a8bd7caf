#pragma once
// The skills' door to the versus widgets whose mini-map part acts on the
// opponent's mini-map; every other call goes on to `rest` (the versus
// field's own widgets), or keeps the door's default without it.
//
// The attack skills that reach the mini-map through this door (pill lock,
// pill speed, pill spawn) last until their end call, so each counts as a
// timed skill in the mini-map's ListApplySkill. New lines of the regen-line
// attack are pushed in as not automatic, with their arrival effects.
//
// Threading: main thread only. Both widgets are held by handle: calls to a
// destroyed one are dropped.
#include <cstdint>
#include <optional>

#include "engine/Object.h"
#include "skills/manager/PuxVersusSkillWidgets.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"

namespace tavor {

class PuxmMiniMapSkillWidgets final : public PuxVersusSkillWidgets {
public:
    explicit PuxmMiniMapSkillWidgets(PuxmGameBoardMiniMap* miniMap, PuxVersusSkillWidgets* rest = nullptr)
        : _miniMap(miniMap), _rest(rest) {}

    void SetRest(PuxVersusSkillWidgets* rest) { _rest = rest; }

    // ---- The opponent's mini-map ----
    void SkillApplyMiniMap(std::int32_t rewardType, proto::CharacterCode character) override;
    void SkillEndMiniMap(std::int32_t rewardType) override;
    void MiniMapNewLines(const proto::GameNewLineSig& newLines) override;
    void MiniMapSetSkillApply(bool isShow) override;

    // ---- Passed on ----
    void OwnBoardNewLines(const proto::GameNewLineSig& newLines) override {
        if (_rest) _rest->OwnBoardNewLines(newLines);
    }
    void RegenArrowShowSkillEffect(proto::CharacterCode character, bool isShow) override {
        if (_rest) _rest->RegenArrowShowSkillEffect(character, isShow);
    }
    void ShowRainbowCreationEffect() override {
        if (_rest) _rest->ShowRainbowCreationEffect();
    }
    float WarningTime() const override { return _rest ? _rest->WarningTime() : 0.0f; }
    void SetWarningTime(float seconds) override {
        if (_rest) _rest->SetWarningTime(seconds);
    }
    std::optional<engine::Vector2> AttackGaugePosition(MULTI_PLAYER_TYPE player) override {
        return _rest ? _rest->AttackGaugePosition(player) : std::nullopt;
    }
    void AttackGagueLock(MULTI_PLAYER_TYPE player, bool isLock) override {
        if (_rest) _rest->AttackGagueLock(player, isLock);
    }
    void ActiveSubSkillAttackFullGauge() override {
        if (_rest) _rest->ActiveSubSkillAttackFullGauge();
    }
    void ActiveSubSkillAttakGaugeDecrease() override {
        if (_rest) _rest->ActiveSubSkillAttakGaugeDecrease();
    }
    void ActiveSubSkillGauge() override {
        if (_rest) _rest->ActiveSubSkillGauge();
    }
    std::optional<engine::Vector2> LauncherEffectPosition() override {
        return _rest ? _rest->LauncherEffectPosition() : std::nullopt;
    }
    std::optional<engine::Vector2> LauncherCoolTimePosition() override {
        return _rest ? _rest->LauncherCoolTimePosition() : std::nullopt;
    }

private:
    engine::Ref<PuxmGameBoardMiniMap> _miniMap;
    PuxVersusSkillWidgets* _rest = nullptr;
};

}  // namespace tavor
