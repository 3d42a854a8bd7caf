#pragma once
// The heads-up display of the single-player stage. Beside holding its
// widgets it directs what frames a play:
// - the ready preparation (`CoOnGameReady`), which the field's game-ready
//   task runs and awaits: backgrounds, the mission and score widgets, item
//   slots and buttons for the map;
// - the start directing, on MissionCheck: liquid background, mission notice
//   and marks, fail-bonus and random-box items, the ready items, the
//   assistants' start skills, then CountDown;
// - the ready-go and start handshake, on each CountDown: the ready-go
//   animation, then up to 3 `GameReadyMsg` 5 s apart (sent only while the
//   state is CountDown) until the field reports the game start; without it
//   the Timeout box, and the lobby when it closes with an answer;
// - the end directing on the end type Clear: ClearBreak, the clear sweep,
//   then the game end after 0.6 s;
// - the pause and hint buttons and when they can be pressed, the pause
//   menu with `GamePause`, the item slots and `ApplyItem`, the effect of a
//   start-time item on the board and the session.
//
// Widgets the panel does not own are reached through the doors of
// PuxsPanelPlayDoors.h; an optional widget left unset is skipped. Waits are
// scaled game time.
//
// Threading: main thread only. The directing tasks are tasks of this
// component and end with it; a new CountDown stops a running ready-go task
// and starts it again, a new MissionCheck a running start directing.
// Subscriptions end with the component, and a second OnStart replaces the
// ones the first made.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GameServerRequests.h"
#include "board/game/PuxBoardServices.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Analytics.h"
#include "roles/BusyIndicator.h"
#include "roles/Items.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "rules/PuxSound.h"
#include "skills/button/PuxGameCharacterSkill.h"
#include "stage/hud/PuxPanelPlay.h"
#include "stage/hud/PuxsPanelPlayDoors.h"

namespace tavor {

class PuxGameBoard;

// The doors of the panel. playInfo, server, link, boxes, scenes and
// onGameReadyRes are required; the others are optional and keep the
// default named beside them.
struct PuxsPanelPlayServices {
    // The panel's sounds (effects once, the music stopped before the ready-go).
    Sounds& sounds;
    // Hidden after the start directing's first wait when it shows.
    BusyIndicator& indicator;
    // The fail bonus's speech bubble (Popup_Event).
    Texts& texts;
    // One stage item event per ready item (U_GAME_PLAY), then a flush.
    Analytics& analytics;
    // The ready items' icons, held quantities and master rows (`ItemValue`).
    Items& items;
    GlobalPlayInfo* playInfo = nullptr;
    // GameReadyMsg and GamePause, one-way.
    GameServerRequests* server = nullptr;
    // The realtime link and the login the handshake waits for.
    PuxBoardLink* link = nullptr;
    // The handshake's Timeout box, and the lobby after it.
    PuxBoardBoxes* boxes = nullptr;
    PuxBoardScenes* scenes = nullptr;
    // The field: the first GameStartMsg has arrived (`OnGameReadyRes`).
    std::function<bool()> onGameReadyRes{};

    // Unset: no tutorial runs and none is cleared.
    PuxsPanelTutorial* tutorial = nullptr;
    // Unset: no mission notice or pause menu opens.
    PuxsPanelPopups* popups = nullptr;
    // The assistants' start skills (state SubCharacterSkill, GameStart rows
    // 0.5 s apart, CountDown 0.1 s later); the argument shows the limit's
    // extra effect. Unset: 0.1 s, then CountDown.
    std::function<engine::Task(std::function<void()> showLimitEffect)> subCharacterSkillDirecting{};
    // The stage's in-game item codes (none: the stage has no list).
    std::function<std::optional<std::vector<proto::ItemCode>>(const std::string& mapId)> activeItems{};
    // Pulsed when the player's items change (`GlobalMyInfo.updateGameItem`).
    engine::ReactiveProperty<bool>* updateGameItem = nullptr;
    // The block effect of a type at a world position.
    std::function<void(std::int32_t type, engine::Vector3 position)> playBlockEffect{};
    // The skill manager's lowest line (FindLowerMostLine(false, false)).
    // Unset: none (-1), so the map's last row.
    std::function<std::int32_t()> findLowerMostLine{};
    // Assets. A sprite of a bundle, reported once, none when it is missing;
    // false when the request cannot be made. Unset: no request can be made.
    std::function<bool(const std::string& bundle, const std::string& asset,
                       std::function<void(std::optional<engine::Sprite>)> done)>
        loadSprite{};
    // An effect object of a bundle made under a parent, reported once (none
    // when it is missing).
    std::function<void(const std::string& bundle, const std::string& asset, engine::Transform* parent,
                       std::function<void(engine::GameObject*)> done)>
        loadEffect{};
    // The mission widget template of a name from "ui.game.adventure", made
    // under a parent; reported once (none when it did not load).
    std::function<void(const std::string& name, engine::Transform* parent,
                       std::function<void(PuxsPanelMission*)> done)>
        loadMissionWidget{};
    // The map's score panel made under a parent; reported once.
    std::function<void(const MapInfo&, engine::Transform* parent, std::function<void(PuxsPanelScore*)> done)>
        loadScorePanel{};
    // The bonus stage's stage-ready overlay under the background.
    std::function<engine::Task(const MapInfo&, engine::Transform* parent)> loadBonusStageOverlay{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class PuxsPanelPlay : public PuxPanelPlay, public HookOwner {
public:
    static constexpr double kTimeoutSeconds = 5.0;
    static constexpr std::int32_t kReadyTries = 3;
    // How often the event- and bonus-stage backgrounds are asked for before
    // the stage goes on without them (each try is followed by 0.5 s).
    static constexpr std::int32_t kBackgroundTries = 10;
    static constexpr double kBackgroundRetrySeconds = 0.5;
    static constexpr std::int32_t kScoreGaugeLength = 350;
    static constexpr float kItemIconSize = 120.0f;
    static constexpr const char* kLiquidCreation = "AN_Liquid_BG_Creation";
    static constexpr const char* kLiquidDestroy = "AN_Liquid_BG_Destroy";

    // ---- Scene data (any may be absent) ----
    engine::Ref<engine::Animator> animReadyGo;
    engine::Sprite sprEventStageBackground;
    engine::Ref<engine::Transform> bgParent;
    engine::Ref<engine::Image> imgBackground;
    engine::Ref<engine::Animation> animBackground;
    engine::Ref<engine::GameObject> hiddenStageBG;
    std::array<engine::Sprite, 2> launchPadRightBGSprites;
    engine::Ref<engine::Transform> scoreHolder;
    engine::Ref<PuxGameCharacterSkill> characterSkill;
    engine::Ref<engine::Transform> mission;
    engine::Ref<engine::Button> btnPause;
    std::vector<engine::Ref<engine::Image>> launchPads;
    // The liquid arrows; their position and alpha tweens restart on show.
    engine::Ref<engine::GameObject> liquidArrowBG;
    engine::Ref<engine::GameObject> itemArea;
    engine::Ref<engine::GameObject> randomItemAnimation;
    engine::Ref<engine::Image> selectedRandomItem;
    engine::Ref<engine::Text> selectedRandomItemText;
    engine::Ref<engine::GameObject> FailureBonusItemAnimation;
    engine::Ref<engine::Image> failureBonusItem;
    engine::Ref<engine::Text> failureBonusItemText;
    engine::Ref<engine::GameObject> delBlockItemEffectTemplate;
    engine::Ref<engine::Button> hintButton;
    engine::Ref<engine::GameObject> debugScoreViewer;
    engine::Ref<engine::GameObject> goDebugInfo;
    engine::Ref<engine::Text> debugNumOfBrokenVirusText;

    // ---- Widgets of other parts of the stage (not owned; may be absent) ----
    PuxsPanelMission* gameMission = nullptr;
    PuxsPanelScore* gameScore = nullptr;
    PuxsPanelPlayLimit* playLimit = nullptr;
    PuxsPanelLiquidBG* liquidEffectBG = nullptr;
    PuxsPanelCharacters* gameCharacter = nullptr;
    PuxsPanelRegenInfo* regenInfo = nullptr;
    PuxsPanelHiddenReward* hiddenStageReward = nullptr;
    std::vector<PuxsPanelItemSlot*> activeItemSlots;

    void SetServices(PuxsPanelPlayServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PuxsPanelPlay"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // ---- Start and end directing ----
    void OnStart() override;
    engine::Task CoOnGameReady(PuxGameField& gameField) override;
    void LoadBG(std::function<void()> onComplete);
    void ShowLiquidArrow(bool show);
    void ShowGameEndDirecting();

    std::int32_t DebugNumOfBrokenVirus() const { return _debugNumOfBrokenVirus; }
    void DebugNumOfBrokenVirus(std::int32_t value);

    // ---- Pause menu, buttons and items ----
    void ShowPauseMenu();
    bool GetPauseInteractable() const;
    void HideActiveItemScreen(bool force);
    void InitActiveItemSlots();
    void RefreshActiveItemSlots();
    void CheckApplyItem();
    static std::string ItemValueToString(proto::ItemCode itemCode, float value);
    engine::Task ApplyItem(proto::ItemCode itemCode, float value);

    // ---- State (for tests and the host) ----
    bool IsApplyItem() const { return _isApplyItem; }
    PuxGameField* GameField() const { return _puxsGameField.Get(); }
    bool IsReadyGoRunning() const;
    bool IsStartDirectingRunning() const;
    const std::string& CurBackgroundName() const { return curBackgroundName; }
    engine::GameObject* DelBlockItemEffect() const { return _delBlockItemEffect.Get(); }
    engine::GameObject* CurBgObject() const { return _curBgObject.Get(); }

protected:
    void OnDestroy() override;
    // A copy's references point into the copy; its doors and widgets of
    // other parts are set by whoever made it.
    void OnCopied(const engine::CopyMap& map) override;

private:
    // Start directing steps.
    void OnMissionCheck();
    engine::Task CoStartDirecting();
    engine::Task CoMissionMarks();
    engine::Task CoStartItems();
    engine::Task CoShowGrantedItem(proto::StageItemData item, bool failBonus);
    // Ready-go and handshake.
    void OnGameStateChanged(GameState state);
    engine::Task CoAnimEndCheck();
    void OnHandshakeTimeout();
    // End directing.
    engine::Task CoEndDirecting();
    // Ready preparation steps.
    engine::Task CoEventStageBackground();
    engine::Task CoBonusStageBackground();
    engine::Task CoLoadMissionWidget(std::shared_ptr<const MapInfo> map);
    engine::Task CoLoadScoreWidget(std::shared_ptr<const MapInfo> map);
    void SetUpButtonsAndPads(const MapInfo& map);
    // Buttons.
    void SetButtonsInteractable(bool interactable);
    void OnButtonGameState(GameState state);
    void OnTutorialChanged(bool onTutorial);
    void OnGameEndType(proto::GameEndType endType);
    void OnClickHint();
    // Items.
    engine::Task ApplyHelpBlocks(proto::BlockType targetType, proto::ItemCode itemCode, float value);
    engine::Task ApplyOneBlockDel(float value);
    void SetFirstFixedPill(proto::ColorType left, proto::ColorType right);

    // The installed services; until then silent ones with nothing set.
    const PuxsPanelPlayServices& S() const;
    GameState State() const { return S().playInfo->gameState.Value(); }
    const MapInfo* Map() const { return S().playInfo ? S().playInfo->PuxMapData.get() : nullptr; }
    bool IsTutorialMap() const;
    bool MissionOpen() const { return gameMission && !gameMission->IsMissionAllClear(); }
    PuxGameBoard* Board() const;
    void PlaySound(const std::string& keyText, SOUND_DATA_TYPE type = SOUND_DATA_TYPE::Effect) const;
    void SetTutorialCondition(PanelTutorialEvent type);
    std::optional<std::vector<proto::ItemCode>> ActiveItems() const;
    void ShowItemIcon(engine::Image* image, proto::ItemCode code) const;
    double ReadyGoClipSeconds() const;

    std::optional<PuxsPanelPlayServices> _services;
    std::int32_t _debugNumOfBrokenVirus = 0;
    engine::Ref<PuxGameField> _puxsGameField;
    engine::Ref<engine::GameObject> _curBgObject;
    engine::Ref<engine::GameObject> _curBgOverlayObject;
    engine::Ref<engine::GameObject> _delBlockItemEffect;
    int _animHash_LiquidCreation = 0;
    int _animHash_LiquidDestroy = 0;
    bool _isApplyItem = false;
    std::string _scriptWhenGetFailureItem;
    engine::Sprite sprBackground;
    std::string curBackgroundName;
    engine::Sprite _bonusStageBackground;
    engine::TaskHandle coAnimEndCheck;
    engine::TaskHandle _coStartDirecting;
    engine::TaskHandle _coEndDirecting;
    // Every subscription OnStart makes; a second start replaces them. A copy
    // of the panel starts with none.
    struct Subscriptions {
        Subscriptions() = default;
        Subscriptions(const Subscriptions&) {}
        Subscriptions& operator=(const Subscriptions&) { return *this; }
        std::vector<engine::Subscription> items;
    };
    Subscriptions _startSubscriptions;
};

}  // namespace tavor
