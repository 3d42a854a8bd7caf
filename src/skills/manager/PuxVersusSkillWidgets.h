#pragma once
// The versus screen's widgets as the skills use them: the opponent's
// mini-map, the two attack gauges, the launcher, the regen arrow, the own
// versus board's new lines and the field's warning time. The versus screens
// fill this door; the base does nothing and has no positions, and the
// recording form keeps every call for tests and headless hosts.
//
// Threading: main thread only. No call calls back into the skill manager
// before it returns.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "Single.pb.h"
#include "app/play/UserData.h"
#include "engine/animation/Math.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PuxVersusSkillWidgets {
public:
    virtual ~PuxVersusSkillWidgets() = default;

    // ---- The opponent's mini-map ----
    // Warning effect and the skill's icon, remembered while the skill lasts.
    virtual void SkillApplyMiniMap(std::int32_t rewardType, proto::CharacterCode character) {
        (void)rewardType, (void)character;
    }
    // Icon off, skill forgotten.
    virtual void SkillEndMiniMap(std::int32_t rewardType) { (void)rewardType; }
    // The opponent's board takes new lines (not as automatic regeneration).
    virtual void MiniMapNewLines(const proto::GameNewLineSig& newLines) { (void)newLines; }
    // The mini-map's 3025 effect shown or hidden.
    virtual void MiniMapSetSkillApply(bool isShow) { (void)isShow; }

    // ---- The own versus board ----
    virtual void OwnBoardNewLines(const proto::GameNewLineSig& newLines) { (void)newLines; }
    // The regen arrow's effect objects of a character's skill.
    virtual void RegenArrowShowSkillEffect(proto::CharacterCode character, bool isShow) {
        (void)character, (void)isShow;
    }
    // The board's rainbow-creation effect object.
    virtual void ShowRainbowCreationEffect() {}
    // The field's warning time before new lines (seconds).
    virtual float WarningTime() const { return 0.0f; }
    virtual void SetWarningTime(float seconds) { (void)seconds; }

    // ---- Attack gauges and the skill button ----
    virtual std::optional<engine::Vector2> AttackGaugePosition(MULTI_PLAYER_TYPE player) {
        (void)player;
        return std::nullopt;
    }
    // The gauge's lock: true restarts the lock animator at its start state,
    // false plays its end state.
    virtual void AttackGagueLock(MULTI_PLAYER_TYPE player, bool isLock) { (void)player, (void)isLock; }
    // The own attack gauge fills itself (animation, then the points).
    virtual void ActiveSubSkillAttackFullGauge() {}
    // The own attack gauge shows its decrease animation object.
    virtual void ActiveSubSkillAttakGaugeDecrease() {}
    // The versus skill button fills its gauge (animation, then the SP).
    virtual void ActiveSubSkillGauge() {}

    // ---- The launcher ----
    virtual std::optional<engine::Vector2> LauncherEffectPosition() { return std::nullopt; }
    virtual std::optional<engine::Vector2> LauncherCoolTimePosition() { return std::nullopt; }
};

class RecordingVersusSkillWidgets final : public PuxVersusSkillWidgets {
public:
    void SkillApplyMiniMap(std::int32_t rewardType, proto::CharacterCode character) override {
        calls.push_back("SkillApplyMiniMap " + std::to_string(rewardType) + " " + std::to_string(character));
    }
    void SkillEndMiniMap(std::int32_t rewardType) override {
        calls.push_back("SkillEndMiniMap " + std::to_string(rewardType));
    }
    void MiniMapNewLines(const proto::GameNewLineSig& newLines) override {
        calls.push_back("MiniMapNewLines " + std::to_string(newLines.newlines_size()));
    }
    void MiniMapSetSkillApply(bool isShow) override {
        calls.push_back(std::string("MiniMapSetSkillApply ") + (isShow ? "on" : "off"));
    }
    void OwnBoardNewLines(const proto::GameNewLineSig& newLines) override {
        calls.push_back("OwnBoardNewLines " + std::to_string(newLines.newlines_size()));
    }
    void RegenArrowShowSkillEffect(proto::CharacterCode character, bool isShow) override {
        calls.push_back("RegenArrowShowSkillEffect " + std::to_string(character) + (isShow ? " on" : " off"));
    }
    void ShowRainbowCreationEffect() override { calls.push_back("ShowRainbowCreationEffect"); }
    float WarningTime() const override { return warningTime; }
    void SetWarningTime(float seconds) override { warningTime = seconds; }
    std::optional<engine::Vector2> AttackGaugePosition(MULTI_PLAYER_TYPE player) override {
        return player == MULTI_PLAYER_TYPE::PLAYER ? engine::Vector2{-300.0f, 600.0f} : engine::Vector2{300.0f, 600.0f};
    }
    void AttackGagueLock(MULTI_PLAYER_TYPE player, bool isLock) override {
        calls.push_back(std::string("AttackGagueLock ") + (player == MULTI_PLAYER_TYPE::PLAYER ? "PLAYER" : "ENEMY") +
                        (isLock ? " on" : " off"));
    }
    void ActiveSubSkillAttackFullGauge() override { calls.push_back("ActiveSubSkillAttackFullGauge"); }
    void ActiveSubSkillAttakGaugeDecrease() override { calls.push_back("ActiveSubSkillAttakGaugeDecrease"); }
    void ActiveSubSkillGauge() override { calls.push_back("ActiveSubSkillGauge"); }
    std::optional<engine::Vector2> LauncherEffectPosition() override { return engine::Vector2{0.0f, 700.0f}; }
    std::optional<engine::Vector2> LauncherCoolTimePosition() override { return engine::Vector2{80.0f, 700.0f}; }

    std::vector<std::string> calls;
    float warningTime = 10.0f;
};

}  // namespace tavor
