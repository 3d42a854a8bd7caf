#pragma once
// The versus game's heads-up display as the client builds it: the top area
// (both attack gauges, the opponent's name and points, the two 3D
// characters, the defence effects), the enemy-condition marker beside my
// board, the regen-line arrows above it, the skill button in the bottom
// area, the two board frames that shake, the league background, the
// developer panel, and the two doors over them: `VersusSceneHud` for the
// field and the board, `VersusSkillWidgets` for the skill manager.
//
// The banners (hurry-up, still cut, finish, times-up, out-game) belong to
// another screen: the HUD passes them on to `banners` when set.
//
// Main thread only: built inside the versus scene's build; every widget
// ends with the scene, the two doors with the HUD's holder object.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "assets/sound/SoundKeys.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "roles/Sounds.h"
#include "skills/manager/PuxVersusSkillWidgets.h"
#include "versus/game/board/PuxmGameLauncher.h"
#include "versus/game/board/PuxmMiniMapSkillWidgets.h"
#include "versus/game/field/PuxmDebugInfo.h"
#include "versus/game/hud/PuxmBackGround.h"
#include "versus/game/hud/PuxmGameBaseGrid.h"
#include "versus/game/hud/PuxmGameBottomArea.h"
#include "versus/game/hud/PuxmGameEnemyCondition.h"
#include "versus/game/hud/PuxmGameHud.h"
#include "versus/game/hud/PuxmGameRegenInfo.h"
#include "versus/game/hud/PuxmGameTopArea.h"

namespace tavor {

class Global;
class GlobalPlayInfo;
class PuxmGameBoardMiniMap;
class PuxmGameField;
struct BoardRects;

// The widgets the two doors drive.
struct VersusHudWidgets {
    engine::Ref<PuxmGameField> field;
    engine::Ref<PuxmGameBoardMiniMap> miniMap;
    engine::Ref<engine::RectTransform> boardRect;
    engine::Ref<PuxmGameTopArea> topArea;
    engine::Ref<PuxmGameBottomArea> bottomArea;
    engine::Ref<PuxmGameEnemyCondition> enemyCondition;
    engine::Ref<PuxmGameRegenInfo> regenInfo;
    engine::Ref<PuxmGamePlayerGrid> playerGrid;
    engine::Ref<PuxmGameBaseGrid> enemyGrid;
    engine::Ref<PuxmBackGround> background;
    engine::Ref<PuxmDebugInfo> debugInfo;
    engine::Ref<PuxmGameLauncher> launcher;
    engine::Ref<engine::GameObject> rainbowCreationEffect;
};

// The field's and the board's door over the widgets.
class VersusSceneHud : public PuxmGameHud {
public:
    explicit VersusSceneHud(VersusHudWidgets widgets) : _w(std::move(widgets)) {}

    // The banners' door; unset: no banner shows.
    PuxmGameHud* banners = nullptr;

    const VersusHudWidgets& Widgets() const { return _w; }
    // The field's start of the in-game widgets: the top and bottom areas.
    void InitGameWidgets();

    void AttackGaugeReset(MULTI_PLAYER_TYPE side) override;
    void ShowDefenseEffect(MULTI_PLAYER_TYPE side) override;
    engine::Sprite AttackLineSprite(MULTI_PLAYER_TYPE side) override;
    void InitCharacterModel() override;
    void SetCharacterState(MULTI_PLAYER_TYPE side, CharacterState state, bool withEffect) override;
    bool IsCharacterIdle(MULTI_PLAYER_TYPE side) const override;
    std::optional<engine::Vector3> CharacterEffectPos(MULTI_PLAYER_TYPE side, EffectPosType type) const override;
    void ShakeBoard(MULTI_PLAYER_TYPE side) override;
    std::optional<engine::Vector3> BoardPosition(MULTI_PLAYER_TYPE side) const override;
    void RegenInfoInit() override;
    void RegenArrowMove(std::int32_t column) override;
    void RegenArrowRefresh(std::int32_t curLine) override;
    void HideRegenArrows() override;
    void EnemyConditionInit() override;
    void SetEnemyCondition(std::int32_t lineY) override;
    void SetSkillButton(proto::CharacterCode mainCharacter) override;
    void ShowHurryUp() override;
    void ShowSubStillCut(proto::CharacterCode character) override;
    void ShowFinish() override;
    void ShowTimesUp() override;
    void ShowOutGame(const std::string& message) override;
    void DebugGains(std::int32_t attackGain, float skillGain) override;

private:
    Pux3DModelController* Controller(MULTI_PLAYER_TYPE side) const;

    VersusHudWidgets _w;
};

// The skill manager's door over the widgets and the mini-map.
class VersusSkillWidgets final : public PuxVersusSkillWidgets {
public:
    explicit VersusSkillWidgets(VersusHudWidgets widgets);

    // My versus board takes new lines; unset: nothing happens.
    std::function<void(const proto::GameNewLineSig&)> ownBoardNewLines;

    void SkillApplyMiniMap(std::int32_t rewardType, proto::CharacterCode character) override {
        _miniMap.SkillApplyMiniMap(rewardType, character);
    }
    void SkillEndMiniMap(std::int32_t rewardType) override { _miniMap.SkillEndMiniMap(rewardType); }
    void MiniMapNewLines(const proto::GameNewLineSig& newLines) override { _miniMap.MiniMapNewLines(newLines); }
    void MiniMapSetSkillApply(bool isShow) override { _miniMap.MiniMapSetSkillApply(isShow); }
    void OwnBoardNewLines(const proto::GameNewLineSig& newLines) override {
        if (ownBoardNewLines) ownBoardNewLines(newLines);
    }
    void RegenArrowShowSkillEffect(proto::CharacterCode character, bool isShow) override;
    void ShowRainbowCreationEffect() override;
    float WarningTime() const override { return _warningTime; }
    void SetWarningTime(float seconds) override { _warningTime = seconds; }
    std::optional<engine::Vector2> AttackGaugePosition(MULTI_PLAYER_TYPE player) override;
    void AttackGagueLock(MULTI_PLAYER_TYPE player, bool isLock) override;
    void ActiveSubSkillAttackFullGauge() override;
    void ActiveSubSkillAttakGaugeDecrease() override;
    void ActiveSubSkillGauge() override;
    std::optional<engine::Vector2> LauncherEffectPosition() override;
    std::optional<engine::Vector2> LauncherCoolTimePosition() override;

private:
    VersusHudWidgets _w;
    PuxmMiniMapSkillWidgets _miniMap;
    float _warningTime = 0.0f;
};

// What the HUD is built over.
struct VersusHudLinks {
    // The versus game's sounds, played once.
    Sounds& sounds;
    engine::GameObject* canvas = nullptr;
    PuxmGameField* field = nullptr;
    PuxmGameBoardMiniMap* miniMap = nullptr;
    // My board as the scene lays it out.
    const BoardRects* board = nullptr;
    PuxmGameLauncher* launcher = nullptr;
    const Global* root = nullptr;
    GlobalPlayInfo* playInfo = nullptr;
    // The costume of one of the player's characters.
    std::function<proto::CharacterCostumeType(proto::CharacterCode)> myCostume{};
    std::function<std::int32_t()> leagueGrade{};
    // The main skill of my versus board; the skill button's press.
    std::function<void()> activeSkill{};
    // The pause button's press; unset: the button does nothing.
    std::function<void()> pause{};
};

struct VersusHud {
    VersusHudWidgets widgets;
    // Owned by the HUD's holder object (they end with the scene).
    VersusSceneHud* hud = nullptr;
    VersusSkillWidgets* skillWidgets = nullptr;
};

// Builds the widgets under the canvas with sample pictures and the two
// doors; the minimap's lowest-line report goes to the marker.
VersusHud BuildVersusHud(const VersusHudLinks& links);

}  // namespace tavor
