#pragma once
// The versus scene's heads-up display and banners as the field and the board
// drive them: both attack gauges and defence effects, the two 3D characters,
// the board frames that shake, the regen-line arrows, the enemy-condition
// marker, the skill button, the hurry-up, still-cut and end banners, and the
// developer panel. The scene fills this door over its widgets; the base does
// nothing and knows no positions, and the recording form keeps every call
// for tests.
//
// Threading: main thread only. No call calls back into the field or the
// board before it returns.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/play/UserData.h"
#include "engine/animation/Math.h"
#include "engine/render/Sprite.h"
#include "skills/characters/Pux3DModelController.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PuxmGameHud {
public:
    using CharacterState = Pux3DModelController::CharacterState;
    using EffectPosType = Pux3DModelController::EffectPosType;

    virtual ~PuxmGameHud() = default;

    // ---- Top area ----
    // The side's attack points to 0 with the gauge's reset animation.
    virtual void AttackGaugeReset(MULTI_PLAYER_TYPE side) { (void)side; }
    virtual void ShowDefenseEffect(MULTI_PLAYER_TYPE side) { (void)side; }
    // The sprite of the side's attack-line image (the attack shot's look).
    virtual engine::Sprite AttackLineSprite(MULTI_PLAYER_TYPE side) {
        (void)side;
        return {};
    }
    // The 3D characters of the top area (re-created on a continued match).
    virtual void InitCharacterModel() {}
    // A state of the side's 3D character, with its action effect or without.
    virtual void SetCharacterState(MULTI_PLAYER_TYPE side, CharacterState state, bool withEffect) {
        (void)side, (void)state, (void)withEffect;
    }
    virtual bool IsCharacterIdle(MULTI_PLAYER_TYPE side) const {
        (void)side;
        return false;
    }
    virtual std::optional<engine::Vector3> CharacterEffectPos(MULTI_PLAYER_TYPE side, EffectPosType type) const {
        (void)side, (void)type;
        return std::nullopt;
    }

    // ---- Boards ----
    // The side's board frame shakes (mine: the player grid, the opponent's:
    // the mini-map's grid).
    virtual void ShakeBoard(MULTI_PLAYER_TYPE side) { (void)side; }
    // Where a skill shot lands on the side's board.
    virtual std::optional<engine::Vector3> BoardPosition(MULTI_PLAYER_TYPE side) const {
        (void)side;
        return std::nullopt;
    }

    // ---- Regen arrows ----
    virtual void RegenInfoInit() {}
    virtual void RegenArrowMove(std::int32_t column) { (void)column; }
    virtual void RegenArrowRefresh(std::int32_t curLine) { (void)curLine; }
    virtual void HideRegenArrows() {}

    // ---- Enemy-condition marker ----
    virtual void EnemyConditionInit() {}
    virtual void SetEnemyCondition(std::int32_t lineY) { (void)lineY; }

    // ---- Bottom area ----
    // The skill button takes the main character's icon, gauge and slot colour.
    virtual void SetSkillButton(proto::CharacterCode mainCharacter) { (void)mainCharacter; }

    // ---- Banners ----
    virtual void ShowHurryUp() {}
    virtual void ShowSubStillCut(proto::CharacterCode character) { (void)character; }
    virtual void ShowFinish() {}
    virtual void ShowTimesUp() {}
    virtual void ShowOutGame(const std::string& message) { (void)message; }

    // ---- Developer panel ----
    virtual void DebugGains(std::int32_t attackGain, float skillGain) { (void)attackGain, (void)skillGain; }
};

class RecordingPuxmGameHud final : public PuxmGameHud {
public:
    static const char* Side(MULTI_PLAYER_TYPE side) { return side == MULTI_PLAYER_TYPE::PLAYER ? "PLAYER" : "ENEMY"; }

    void AttackGaugeReset(MULTI_PLAYER_TYPE side) override { Call("AttackGaugeReset ", Side(side)); }
    void ShowDefenseEffect(MULTI_PLAYER_TYPE side) override { Call("ShowDefenseEffect ", Side(side)); }
    void InitCharacterModel() override { Call("InitCharacterModel"); }
    void SetCharacterState(MULTI_PLAYER_TYPE side, CharacterState state, bool withEffect) override {
        Call("SetCharacterState ", Side(side), " ", std::to_string(static_cast<int>(state)),
             withEffect ? " effect" : "");
    }
    bool IsCharacterIdle(MULTI_PLAYER_TYPE) const override { return idle; }
    std::optional<engine::Vector3> CharacterEffectPos(MULTI_PLAYER_TYPE side, EffectPosType type) const override {
        return engine::Vector3{side == MULTI_PLAYER_TYPE::PLAYER ? -200.0f : 200.0f,
                               900.0f + 10.0f * static_cast<float>(type), 0.0f};
    }
    void ShakeBoard(MULTI_PLAYER_TYPE side) override { Call("ShakeBoard ", Side(side)); }
    std::optional<engine::Vector3> BoardPosition(MULTI_PLAYER_TYPE side) const override {
        return side == MULTI_PLAYER_TYPE::PLAYER ? engine::Vector3{0.0f, 0.0f, 0.0f}
                                                 : engine::Vector3{250.0f, 500.0f, 0.0f};
    }
    void RegenInfoInit() override { Call("RegenInfoInit"); }
    void RegenArrowMove(std::int32_t column) override { Call("RegenArrowMove ", std::to_string(column)); }
    void RegenArrowRefresh(std::int32_t curLine) override { Call("RegenArrowRefresh ", std::to_string(curLine)); }
    void HideRegenArrows() override { Call("HideRegenArrows"); }
    void EnemyConditionInit() override { Call("EnemyConditionInit"); }
    void SetEnemyCondition(std::int32_t lineY) override { Call("SetEnemyCondition ", std::to_string(lineY)); }
    void SetSkillButton(proto::CharacterCode mainCharacter) override {
        Call("SetSkillButton ", std::to_string(static_cast<int>(mainCharacter)));
    }
    void ShowHurryUp() override { Call("ShowHurryUp"); }
    void ShowSubStillCut(proto::CharacterCode character) override {
        Call("ShowSubStillCut ", std::to_string(static_cast<int>(character)));
    }
    void ShowFinish() override { Call("ShowFinish"); }
    void ShowTimesUp() override { Call("ShowTimesUp"); }
    void ShowOutGame(const std::string& message) override { Call("ShowOutGame ", message); }
    void DebugGains(std::int32_t attackGain, float skillGain) override {
        Call("DebugGains ", std::to_string(attackGain), " ", std::to_string(skillGain));
    }

    std::vector<std::string> calls;
    bool idle = true;

private:
    template <class... Parts>
    void Call(const Parts&... parts) {
        std::string text;
        (text += ... += std::string(parts));
        calls.push_back(std::move(text));
    }
};

}  // namespace tavor
