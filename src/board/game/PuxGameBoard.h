#pragma once
// The board controller of one puzzle board: it owns the rules engine and the
// regeneration driver, steps the engine once per fixed step while the play
// state lets the board move, drains the engine's change records into the
// score, the combo, the virus counters and the skill points, and ends play
// with one end type that it reports to the game server.
//
// All play state lives in the play information store (state, end type,
// stage, the local player's record at User[0]); the board reads and writes
// it there. The single-player and versus boards derive from this class and
// override its hooks.
//
// Piece views: the piece half (PuxGameBoardPieces) places and finds them;
// the drain hands each broken cell to `BreakPiece`, which breaks the cell's
// view, and replaces the view of a block whose kind changed by one of the
// new kind (`ChangeUseBlock`). A record for a block without a view is
// skipped (reported once per game) and the drain goes on.
//
// Feedback: break, status and shell effects go to the effects door as
// particles by kind, sounds to the sound door by key; without a door the
// board shows and plays nothing.
//
// End of play (`SendGameEnd`): freezes the state in GameEnd, fixes the
// totals and starts the send task: wait for the link and the login, send
// `GameEndSig` (built anew each time), wait 5 s, until the stage has the
// server's answer, at most 3 times; then the Timeout error box. A second end
// while one is under way is not sent again; its completion callback runs
// when the running one finishes.
//
// Threading: main thread only. The board step runs in the fixed step, the
// pill-over check and the play-time counter in the frame loop, the send
// task as a task of this component.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "Single.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "board/game/PopupBoardBoxes.h"
#include "board/game/PuxBoardServices.h"
#include "board/game/PuxGameCombo.h"
#include "board/game/PuxGameScore.h"
#include "board/pieces/PuxGameBoardPieces.h"
#include "board/pieces/PuxGameChainObj.h"
#include "board/pieces/pill/PuxGameBlockPillObj.h"
#include "engine/Component.h"
#include "engine/tasks/Observable.h"
#include "foundation/RequiredHooks.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/logic/PuxGameRegen.h"
#include "rules/records/PuxUpdateBreak.h"
#include "rules/records/PuxUpdateChangeBlock.h"

namespace tavor {

class GlobalTable;
class PuxUpdateDestroy;

// The skills' targeting as the cell area's taps reach it: an aim waiting
// for its shot ends at any click on the cell area, and a touch selection
// takes the still piece (or, with no piece, the cell) under a tap. The base
// waits for nothing. Called inside the cell area's click handler.
class PuxBoardSkillTaps {
public:
    virtual ~PuxBoardSkillTaps() = default;
    // True once per click while an aim waits: the click is the shot.
    virtual bool ConsumeAimGesture() { return false; }
    virtual bool IsSelectObjectBySkill() const { return false; }
    // The tapped piece at rest and its main cell, or no piece and the cell.
    virtual void OnSkillTargetPicked(PuxGameBaseObj* piece, Point cell) {
        (void)piece;
        (void)cell;
    }
};

// The doors a board works through, all required but `boxes` (without it the
// board opens its boxes on the popup stack). An absent door would leave the
// board doing without: no server, nothing sent; no stage or tutorial, the
// base answers; no skill values, counters or pill skills, idle ones.
struct PuxGameBoardServices {
    GlobalPlayInfo* playInfo = nullptr;
    const proto::MasterDataRes* master = nullptr;
    GameServerRequests* server = nullptr;
    PuxBoardLink* link = nullptr;
    PuxBoardBoxes* boxes = nullptr;
    PuxBoardScenes* scenes = nullptr;
    PuxBoardStage* stage = nullptr;
    PuxBoardTutorial* tutorial = nullptr;
    const PuxBoardSkillValues* skill = nullptr;
    // The skill manager's counters and the pill views' skill door (the
    // board's own idle ones stand in while absent).
    PuxBoardSkillCounters* counters = nullptr;
    PuxPillSkills* pillSkills = nullptr;
    // The skills' aim and touch selection (optional: no skill waits for a tap).
    PuxBoardSkillTaps* skillTaps = nullptr;
    PuxBoardEffects* effects = nullptr;
    // The assistant skills' check points (optional: none fires).
    PuxBoardAssistants* assistants = nullptr;
    PuxGameCombo* combo = nullptr;
    PuxSound* sound = nullptr;
    // Sounds of the single-player set.
    std::function<void(SOUND_GAME_PUXS)> playStageSound;
    // The client tables: the main character's skill sounds.
    const GlobalTable* table = nullptr;

    void DeclareRequired(RequiredHooks& hooks) const;
};

class PuxGameLauncher;

class PuxGameBoard : public PuxGameBoardPieces, public PuxGameRegenBoard, public IPuxPillLaunchBoard, public HookOwner {
public:
    static constexpr float SpawnTimer = 0.3f;
    static constexpr std::int32_t TIME_LASTBONUS_SCORE_COUNT = 1;
    static constexpr double kGameEndResendSeconds = 5.0;
    static constexpr std::int32_t kGameEndTries = 3;
    static constexpr float kPillOverSeconds = 0.5f;
    static constexpr double kRainbowPillDelaySeconds = 0.8;

    PuxGameBoard();
    ~PuxGameBoard() override;

    // The doors; call before the board runs. The pointers must outlive it.
    void SetServices(const PuxGameBoardServices& services);
    // The doors, and the rules engine's services.
    std::string HookOwnerName() const override { return "PuxGameBoard"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // The seed of each game's generator; unset, the whole seconds since start.
    void SetSeedSource(std::function<std::int32_t()> source) { _seedSource = std::move(source); }

    // ---- Life cycle ----
    // Binds the cell area to this board and watches the state: the play-time
    // counter stops at GameEnd.
    virtual void OnStart();
    // Prepares a game on this board; nothing for an absent map.
    virtual void OnGameReady(std::shared_ptr<MapInfo> mapData);
    virtual void InitRule();
    virtual void InitBalance() {}
    void InitInGameInfo();
    void InitVirusCount();
    void InitMap();
    void ApplyItemValue(proto::ItemCode itemCode, std::int32_t value);

    // The next-pill preview: made once, on the first game ready, and kept
    // for every later game.
    void MakePreviewObject(const MapInfo& mapData);

    // ---- The step ----
    // Whether the board may step in the current state.
    bool OnFixedUpdate() const override;
    // The board step (the fixed-step hook calls it).
    virtual void BoardStep();
    // Before each drain: dust that came off leaves its blocks; bubbles and
    // keys follow their blocks' motion.
    void CheckBlockStatus();
    // After CheckBlockStatus: a sliding shell that turned shows its
    // collision, one that stopped after its turn its end (once each).
    void CheckShellStatus();
    // The drain of the engine's change records.
    void UpdatedResultList(float deltaTime) override;
    virtual void AutoSkillCheck() {}
    // The assistant passive that adds pills when play would end for want of
    // them (reward type 10034): true when it fired now, through the
    // assistants' door.
    virtual bool ActiveEndCheckPillAdd() {
        return _services.assistants && _services.assistants->ActiveEndCheckPillAdd();
    }
    // Once per frame after all updates.
    void PillOverCheck(float frameTime);
    // Whether anything on the board is still busy.
    virtual bool AvailableBlockCheck() const;
    std::int32_t FindDisplayVirusCount() const;

    // ---- Score ----
    void CalcScore(std::int32_t pillCount, const std::array<std::int32_t, kBoardColorCount>& virusCount,
                   std::int32_t gimmicCount, std::int32_t helpCount, std::int32_t chainCount);
    void CalcComboCorrection();
    void CalcTotalScore();

    // ---- End of play ----
    void SendGameEnd(proto::GameEndType endType, std::function<void()> onEnd = nullptr);
    void StopCoSendGameEnd();
    bool IsSendingGameEnd() const;
    // How many `GameEndSig`s this board has put on the wire.
    std::int32_t GameEndSigsSent() const { return _gameEndSigsSent; }
    // The message as it would be sent now.
    proto::GameEndSig BuildGameEndSig() const;
    void FinishLineCheck();

    // ---- Hooks ----
    virtual void SendUpdateBreak(const std::vector<proto::BlockInfo>& /*brokeBlockList*/,
                                 const std::vector<proto::EdgeInfo>& /*brokeEdgeList*/,
                                 const std::array<std::int32_t, kBoardColorCount>& /*removeVirusCount*/,
                                 std::int32_t /*comboCount*/, const PuxUpdateBreak& /*result*/) {}
    virtual void SendUpdateAddCell(const PuxUpdateAddCell& /*result*/) {}
    virtual void SendUpdateDropCell(const PuxUpdateBase& /*result*/) {}
    virtual void SendUpdateMoveCell(const PuxUpdateMoveBlock& /*result*/) {}
    virtual void SendUpdateAddEdge(const PuxUpdateAddEdge& /*result*/) {}
    virtual void SendUpdateMoveEdge(const PuxUpdateMoveEdge& /*result*/) {}
    virtual void SendUpdateChangeBlockType(const PuxUpdateChangeBlock& /*result*/,
                                           const std::vector<proto::BlockInfo>& /*prevBlockInfoList*/) {}
    virtual void OnChangeEnd(const PuxUpdateChangeBlock& /*result*/) {}
    // A destroy record took the view of its block out of use.
    virtual void OnDestroyBlock(const PuxUpdateDestroy& /*destroyData*/, PuxGameBaseObj& /*obj*/) {}
    // A block of a change record: the view that shows it from now on (the
    // base: a view of the new kind in place of the old, the virus count
    // lowered when a virus changed). The previous kind, top status, first
    // colour and hp are the view's block's before the drain.
    virtual PuxGameBaseObj* OnChangeBlockTo(PuxGameBaseObj& gameBlockObj, proto::BlockType blockType,
                                            const MapInfo::BlockStatusInfo& topStatus, proto::ColorType color,
                                            std::int32_t hp, proto::BlockType toType);
    // A view of changeType for the old view's block (its status list, hp 1,
    // with the creation effect), listed in use; the old view leaves use and
    // goes back to its pool. None when no view could be made (the old one
    // leaves all the same).
    PuxGameBaseObj* ChangeUseBlock(PuxGameBaseObj& gameBlockObj, proto::BlockType changeType);
    // Per broken cell of a break record.
    virtual void OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult);
    // A piece that really broke (type and colour of the entry).
    virtual void OnBreakPiece(proto::BlockType /*blockType*/, proto::ColorType /*colorType*/) {}
    virtual void OnBreakEnd(const PuxUpdateBreak::Data& /*data*/) {}

    // What the piece view of an entry did with the break.
    enum class PieceBreak { NoView, Held, Broke };
    // Finds and breaks the view of the entry's block.
    virtual PieceBreak BreakPiece(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult);

    // ---- Gimmick and helper pieces ----
    bool IsSingleMode() const override;
    void AddMissionCount(proto::BlockType blockType, proto::BlockStatus status, proto::ColorType color) override {
        Stage().AddMissionCount(blockType, status, color);
    }
    void RefreshMissionCount() override { Stage().RefreshMissionCount(); }
    // Single-player play with a pill or time limit: the count flies to the
    // limit (0.3 s wait, 0.5 s travel) and is added on arrival; the stage's
    // rule grows with it.
    bool GiveBonusCount(std::int32_t bonus, proto::BlockType blockType, engine::Vector2 from) override;
    static constexpr float kBonusTrailWait = 0.3f;
    static constexpr float kBonusTrailTravel = 0.5f;

    // ---- Pill spawn and launch ----
    // Fills the launcher and refreshes the preview, or (comboEvent) puts a
    // combo rainbow one-pill into the preview place, parking the preview's
    // pill until the next normal spawn.
    virtual void SetSpawnPill(bool comboEvent);
    void SetAllowedSpawnOfPill() { allowedSpawnOfPill = true; }
    // Waits delay seconds (none when ≤ 0), then SetSpawnPill(true).
    engine::Task SpawnRainbowOnePillByCombo(float delay);
    // The creation particle of a rainbow pill.
    void CheckRainbowEffect(const PuxGameBlock* block, engine::Vector2 position, bool isPreview);
    // The launch of the launcher pill: none for any other object.
    PuxGameBaseObj* EventLaunch(PuxGameBaseObj& blockObj, Point pointPosition) override;
    // At the end of every launch: obstacles that count launches.
    virtual void OnEventLaunch(PuxGameBaseObj& obj);
    // Forced launch of the launcher pill at its entry cell; false when there
    // is none or the rules refuse the entry.
    bool LaunchPill();
    void BeginDrag(PuxGameBaseObj& blockObj) override;
    void DragEnd(PuxGameBaseObj& blockObj, Point position) override;
    // A new one-cell pill beside an existing pill (the pill-splitting skill):
    // the pill's block with the type, colour 1 and cell given, a new uid, 1
    // hit point and no motion, listed in use by the board and the rules; none
    // when the pill has no block or no view could be made.
    PuxGameBaseObj* NewPillOneCreate(PuxGameBaseObj& gamePillObj, proto::BlockType changeType,
                                     proto::ColorType colorType, Point point);
    // Biases a pill's colours toward the first virus of the board.
    void CorrectionPill(PuxGameBlock& block);
    bool IsNoPassMode() const override;
    // The skills' taps (PuxBoardSkillTaps).
    bool IsSelectObjectBySkill() const override {
        return _services.skillTaps && _services.skillTaps->IsSelectObjectBySkill();
    }
    void OnTargetPicked(PuxGameBaseObj* piece, Point cell) override;
    bool ConsumeAimGesture() override { return _services.skillTaps && _services.skillTaps->ConsumeAimGesture(); }
    GameState PlayState() const override { return _services.playInfo ? State() : GameState::None; }
    engine::Transform* LauncherAnchor() const override { return spawnTr.Get(); }
    // Floating, through the pill skill door: a touched board pill is lifted
    // by the skill manager; the end of its drag forgets it.
    void ActivePillStateChange(PuxGameBaseObj& obj) override;
    void ClearPillStateChangeDragObj() override;
    proto::GameMode PlayGameMode() const override {
        return _services.playInfo ? _services.playInfo->gameMode.Value() : proto::GAME_MODE_NONE;
    }
    void ShowParticleEffect(Effect_Particle_Type type, engine::Vector2 worldPos, float scale) override;
    // A host that places pills itself takes the launcher's pill off its view
    // (no launch, nothing sent); none when the launcher is empty.
    BlockPtr TakeSpawnBlock();
    const BlockPtr& HoldBlock() const { return _holdBlock; }
    PuxGameBaseObj* LastSpawnedBlockObj() const { return _lastSpawnedBlockObj.Get(); }
    bool IsRainbowPillPending() const;
    bool IsLastMovingCheck() const { return lastMovingCheck; }
    void SetLastMovingCheck(bool set) {
        lastMovingCheck = set;
        lastMovingCheckTime = 0.0f;
    }
    PuxBoardSkillCounters& Counters() const;
    // The play panel's combo (none without a panel).
    PuxGameCombo* Combo() const { return _services.combo; }
    bool OnTutorialNow() const { return Tutorial().OnTutorial(); }
    // The entry cell of a forced launch (row 0; a standing pill row 1).
    static Point ForcedEntryCell(const PuxGameBlock& block, std::int32_t width);

    // The launcher anchor and the launcher view (its particles).
    engine::Ref<engine::Transform> spawnTr;
    engine::Ref<PuxGameLauncher> launcher;
    engine::Ref<engine::GameObject> pillChangeEff;
    bool speedUp = false;
    // New launcher pills show the speed look while set.
    bool IsSpeedUp() const { return speedUp; }
    void IsSpeedUp(bool value) { speedUp = value; }

    // ---- New lines ----
    // The server's new line: rows of blocks and edges that push the board.
    virtual void OnGameNewLineSig(const proto::GameNewLineSig& msg);
    // The blocks of the last new line until the drain has landed it; while
    // they are set the board steps in GameEnd too.
    const BlockList& RegenBlock() const { return _regenBlock; }

    // ---- PuxGameRegenBoard ----
    void OnGameNewLine(const BlockList& listBlock, const std::vector<EdgePtr>& listHEdge,
                       const std::vector<EdgePtr>& listVEdge) override;
    bool IsPlaying() const override;
    std::int32_t DisplayVirusCount() const override;

    // ---- Diagnostic event log (process-wide; nothing in play writes it) ----
    // Appends one entry: a rule, the time since start, the message, and the
    // block's uid, type, top status and its value, colours and cell.
    static void AddEventLog(const std::string& msg, const PuxGameBlock& block);
    // Appends one entry with the rules engine's main grid and the records
    // it has queued.
    static void AddEventLog(PuxGameLogic& gameLogic);
    // Every entry joined into one text, also written to the log.
    static std::string PrintAllEventLog();
    static inline std::vector<std::string> cellDataEventLog;

    // ---- Properties ----
    PuxGameRegen& gameRegen() { return *_gameRegen; }
    const PuxGameScore& Score() const { return _score; }
    bool isSkillOn() const { return _isSkillOn; }
    void isSkillOn(bool on) { _isSkillOn = on; }
    float GainTotalSp() const { return _gainTotalSp; }
    void GainTotalSp(float value) { _gainTotalSp = value; }
    std::int32_t GetRemainingBonusScore() const { return _score._remainingBonusScore; }
    std::int32_t GetBuddyBonusScore() const { return _score._buddyBonusScore; }
    std::int32_t GetItemBonusScore() const { return _score._itemBonusScore; }
    std::int32_t GetItemBonusCoin() const { return _score._itemBonusCoin; }
    std::int32_t GetPillOrTimeCount() const { return _score._pillOrTimeCount; }
    float PlayTime() const { return _playTime; }
    // The play-time counter runs from game ready until the game ends or it is stopped.
    bool IsPlayTimeRunning() const { return _playTimeRunning; }
    void StopPlayTime() { _playTimeRunning = false; }
    std::int32_t GainBrickCoin() const { return _gainBrickCoin; }
    const std::array<std::int32_t, kBoardColorCount>& RemoveVirusCount() const { return _removeVirusCount; }
    std::int32_t RemovePillCount() const { return _removePillCount; }
    std::int32_t RemoveGimmickCount() const { return _removeGimmickCount; }
    std::int32_t RemoveHelpCount() const { return _removeHelpCount; }
    const std::vector<proto::BlockInfo>& BrokeBlockList() const { return _brokeBlockList; }
    // Entries skipped for want of a view, this game.
    std::int32_t SkippedPieceCount() const { return _skippedPieceCount; }
    std::int32_t UsePillCount() const { return _usePillCount; }
    void UsePillCount(std::int32_t value) { _usePillCount = value; }

    // The anchors of the next-pill preview, one per play type (index: play
    // type - 1, clamped to 0..2).
    std::array<engine::Ref<engine::Transform>, 3> nextPillTr;
    // The virus-chain label.
    engine::Ref<PuxGameChainObj> gameChain;

    // The pill-over check is armed by the launcher.
    bool lastMovingCheck = false;
    float lastMovingCheckTime = 0.0f;
    float spawnTimer = SpawnTimer;
    bool allowedSpawnOfPill = false;

protected:
    // Warms the assistants' pictures when their bundle is cached.
    void Start() override;
    void FixedUpdate() override { BoardStep(); }
    void LateUpdate() override;
    // Every pooled view goes back when the board goes.
    void OnDestroy() override;

    // The doors as set (the derived boards send and read through them too).
    const PuxGameBoardServices& Services() const { return _services; }
    GlobalPlayInfo& PlayInfo() const { return *_services.playInfo; }
    UserData& Player() const { return _services.playInfo->User[0]; }
    GameState State() const { return _services.playInfo->gameState.Value(); }
    const PuxScoreTable& ScoreTable() const;
    const PuxBoardSkillValues& Skill() const;
    PuxBoardStage& Stage() const;
    PuxBoardTutorial& Tutorial() const;
    void PlaySound(SOUND_GAME_PUX key) const;

    // ---- Effects (PuxBoardEffectKinds names the particle of each kind) ----
    void BreakStatusEffect(engine::Vector2 worldPos, proto::BlockStatus status, std::int32_t value) override;
    void BombInfluenceEffect(engine::Vector2 worldPos) override;
    void GetBlockEffect(engine::Vector2 worldPos, std::int32_t blockType) override;
    // The break effect of a block that really broke, at its view's place.
    void ShowBlockBreakEffect(proto::BlockType blockType, engine::Vector2 worldPos, const PuxUpdateBreak& record);
    // The main character's skill break sound of the mode, when it has one.
    void PlaySkillBreakSound() const;

private:
    // Drain steps.
    static constexpr int kDrainPasses = 8;
    void DrainRecord(const PuxUpdateBase& record, BlockList& newPills);
    // The step's follow-up of the drained records: combo, score, spawn, end.
    void AfterDrain(float deltaTime, BlockList& newPills);
    void DrainBreak(const PuxUpdateBreak& record);
    void CountBrokenEntry(const PuxUpdateBreak::Data& entry, std::int32_t& virusesOfRecord);
    // The status break effect of an entry that carries a status; a cloud's
    // only while it covers its block.
    void ShowStatusBreak(const PuxUpdateBreak::Data& entry);
    void GainSkillPoints(const PuxUpdateBreak& record, std::int32_t virusesOfRecord);
    void DrainAddCell(const PuxUpdateAddCell& record);
    // A big coin is drawn beneath the other pieces and an asteroid above,
    // each sized to its footprint.
    void PlaceSpecialPiece(PuxGameBaseObj& obj, const proto::BlockInfo& info);
    void DrainChangeBlock(const PuxUpdateChangeBlock& record, BlockList& newPills);
    void DrainDestroy(const PuxUpdateDestroy& record);
    // A record for a block without a view: warned once per game, counted.
    void NoteMissingView(std::int32_t id, const char* what);
    // The move of a new line; while it is pending, the views it moved slide
    // into their new cells.
    void DrainRegenCell(const PuxUpdateMoveBlock& record);
    void DrainAddEdge(const PuxUpdateAddEdge& record);
    void BreakEdge(const PuxUpdateBreak::EdgeData& edgeData, const PuxUpdateBreak& breakResult);
    // Views still in use step; the others are parked and dropped from the list.
    template <class List>
    void RemoveNotUseList(List& list, float deltaTime);
    void FeedCombo(float deltaTime);
    void SpawnStep(float deltaTime);
    void FillLauncher(PuxGameBaseObj& spawn);
    void RefreshPreview(PuxGameBaseObj& spawn, std::int32_t playType);
    void SpawnComboPill(std::int32_t playType);
    void PlaceAtAnchor(PuxGameBaseObj& obj, engine::Transform* anchor, float scale);
    void CopyTwoHalfLook(PuxGameBaseObj& spawn);
    void MakeRainbowTwo(PuxGameBlock& block);
    engine::Transform* PreviewAnchor(std::int32_t playType) const;
    void SendLaunch(const PuxGameBlock& block);

    engine::Task CoSendGameEnd(proto::GameEndType endType);
    engine::Task WaitForLink();
    void OpenTimeoutBox();
    void FinishSend();

    // The rules read the stage, the speed-up and the fixed pills from the
    // play information store through this.
    class PlayInfoSession final : public PuxPlaySession {
    public:
        GlobalPlayInfo* info = nullptr;
        const MapInfo* PuxMapData() const override { return info ? info->PuxMapData.get() : nullptr; }
        float gameCapsuleSpeedUpValue() const override { return info ? info->gameCapsuleSpeedUpValue : 0.0f; }
        std::optional<MapInfo::FixedPill> TakeFixedPill() override;
    };

    // The rules read the floating skill from the pill skill door and the
    // extra fall speed from the skill counters.
    class PillSkillRules final : public RulesServices {
    public:
        const PuxGameBoard* board = nullptr;
        float PillSpeedDownSkill() const override;
        std::int32_t BonusRegenCountValue() const override;
        bool IsPillStateChangeSkill() const override;
        const PuxGameBlock* PillStateChangeDragBlock() const override;
        float PillSpeedUpValue() const override;
        // Tutorials: through the board's tutorial door.
        bool OnTutorial() const override;
        void SetNeedConditionData(proto::TutorialNeedActionConditionType condition, bool on) override;
        void SetNeedConditionData(proto::TutorialNeedActionConditionType condition, bool on,
                                  std::int32_t count) override;
        void SetNeedConditionData(proto::TutorialNeedActionConditionType condition, bool on, Point cell) override;
    };
    const PuxPillSkills& PillSkills() const {
        return _services.pillSkills ? *_services.pillSkills : _ownPillSkills;
    }

    PuxGameBoardServices _services;
    PlayInfoSession _session;
    PillSkillRules _pillRules;
    std::function<std::int32_t()> _seedSource;
    std::unique_ptr<PuxGameRegen> _gameRegen;
    PuxGameScore _score;
    PopupBoardBoxes _popupBoxes;
    PuxBoardStage _noStage;
    PuxBoardTutorial _noTutorial;

    bool _isSkillOn = false;
    float _gainTotalSp = 0.0f;
    std::int32_t _usePillCount = 0;
    // The single play's launch message, kept so its block entry is made once.
    proto::GamePillSig _launchSig;
    std::int32_t _gainBrickCoin = 0;
    std::array<std::int32_t, kBoardColorCount> _removeVirusCount{};
    std::int32_t _removePillCount = 0;
    std::int32_t _removeGimmickCount = 0;
    std::int32_t _removeHelpCount = 0;
    std::vector<proto::BlockInfo> _brokeBlockList;
    std::vector<proto::EdgeInfo> _brokeEdgeList;
    std::int32_t _skippedPieceCount = 0;

    BlockPtr _holdBlock;
    BlockList _regenBlock;
    // The drain's lists, kept between drains (a nested drain takes new ones).
    BlockList _drainNewPills;
    std::vector<std::shared_ptr<PuxUpdateBase>> _drainBatch;
    // Game ready: room in the piece lists and layers for the map's board.
    void ReservePieceRoom(const MapInfo& map);
    BlockObjRef _lastSpawnedBlockObj;
    mutable PuxBoardSkillCounters _ownCounters;
    PuxPillSkills _ownPillSkills;
    PuxBoardEffects _noEffects;
    engine::TaskHandle spawnRainbowOnePillTask;
    engine::TaskHandle coSendGameEnd;
    std::int32_t _gameEndSigsSent = 0;
    // Completion callbacks of the end under way, in the order they came.
    std::vector<std::function<void()>> onEnd;

    float _playTime = 0.0f;
    bool _playTimeRunning = false;
    engine::Subscription disposeGameState;
};

}  // namespace tavor
