#pragma once
// The skills of the game in play: the per-game skill rows of the three
// character slots, the main character's action list (one action per skill
// row, built by the dispatch table), the values the board reads, the board
// queries the skills choose their targets with, and the tasks the actions
// start.
//
// A task runs on this component over several frames on game time; nobody
// waits for it. It changes the board only through the rules engine, whose
// result list the board drains on its next fixed step, so skill breaks are
// scored, shown and reported by the board like any other break.
//
// The sources, one per concern:
//   PuxSkillManager.cpp  set-up, use, versus change messages
//   SkillDispatch.cpp    FindSkill: the one table of skill codes
//   SkillQueries.cpp     read-only board queries
//   SkillBreak.cpp       shared break operations and the new-line watcher
//   SkillLine.cpp        line and point breaking tasks
//   SkillBurn.cpp, SkillFillUp.cpp, SkillChange.cpp, SkillPill.cpp,
//   SkillTarget.cpp      the other task families
//   SkillAssistant.cpp   the assistants' passive skills and their doors
//   SkillVersusChange.cpp, SkillVersusAttack.cpp  versus attacks and their shots
//
// Threading: main thread only. An action returns at once; its task has run
// to its first wait by then. The cut-in door may run the actions later.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "Multi.pb.h"
#include "app/master/GlobalTable.h"
#include "app/root/RandomSource.h"
#include "assets/sound/SoundKeys.h"
#include "board/game/PuxBoardServices.h"
#include "board/pieces/pill/PuxGameBlockPillObj.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "foundation/containers/Point.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "rules/PuxRand.h"
#include "rules/PuxSound.h"
#include "rules/logic/PuxGameLogic.h"
#include "skills/manager/PuxVersusSkillWidgets.h"

namespace tavor {

class GlobalMaster;
class GlobalPlayInfo;
class PlayerDataAccess;
class PuxGameBoard;
class GameServerRequests;
class PuxBoardSkillTaps;
class PuxSkillUtil_Aim;
namespace engine {
class Animation;
class Canvas;
}
// The character's targeting data of its skill info (the targeting family).
struct PuxSkillFunctionInfo;

namespace gameproto = com::ostrum::brisa::kvend::common::model::protocol;

// One entry of an action list; an empty function is an empty entry.
using SkillAction = std::function<void()>;
using SkillActionList = std::vector<SkillAction>;
// A slot's actions, shared with the cut-in that runs them: handing them over
// copies no action.
using SharedSkillActions = std::shared_ptr<const SkillActionList>;

// A count from a server float: NaN gives 0, values beyond the int range
// the range's ends, anything else truncated towards zero.
std::int32_t SkillCount(float value);
// Seconds from a server float: NaN and negatives give 0, at most a day.
float SkillSeconds(float value);

// The effect manager as the skills use it: pooled effect objects placed at
// board screen positions. The base shows nothing (every call gives none).
class PuxSkillEffects {
public:
    virtual ~PuxSkillEffects() = default;
    // The telegraph effect of a skill code and variant, with the user's
    // skill sound when playSound is set.
    virtual engine::Transform* ShowSkillEffect(engine::Vector2 position, std::int32_t rewardType,
                                               proto::CharacterCode user, float scale, std::int32_t param,
                                               bool playSound) {
        (void)position, (void)rewardType, (void)user, (void)scale, (void)param, (void)playSound;
        return nullptr;
    }
    // The burning (skill break) effect of a code on a block type.
    virtual engine::Transform* ShowSkillBreakEffect(engine::Vector2 position, std::int32_t rewardType,
                                                    proto::BlockType blockType) {
        (void)position, (void)rewardType, (void)blockType;
        return nullptr;
    }
    // A two-cell pill's burning effect turned about the screen normal, its
    // fire kept upright.
    virtual void TurnBurningEffect(engine::Transform& effect, float degrees) { (void)effect, (void)degrees; }
    // The cell particle of a telegraph effect takes a piece colour.
    virtual void ColorCellParticle(engine::Transform& effect, proto::ColorType color) { (void)effect, (void)color; }
    // The colour-shifting effect's background and particle select an index.
    virtual void SelectShiftColor(std::int32_t index) { (void)index; }
    // Makes room in the pools for `count` telegraph effects of a skill code
    // and user shown at once, so that a use in play takes them from there.
    virtual void PreloadSkillEffect(std::int32_t rewardType, proto::CharacterCode user, std::int32_t count) {
        (void)rewardType, (void)user, (void)count;
    }
    // A pooled particle of an Effect_Particle_Type value, played once.
    virtual engine::Transform* ShowParticleEffect(engine::Vector2 position, std::int32_t particleType) {
        (void)position, (void)particleType;
        return nullptr;
    }

    // ---- Pill, time and score skills ----
    // The play-limit display's capsule counter (timeLimit false) or clock
    // (true) in world space; none when the panel has none.
    virtual std::optional<engine::Vector2> PlayLimitTarget(bool timeLimit) {
        (void)timeLimit;
        return std::nullopt;
    }
    // The pill-or-time icon trail (no icon: a none sprite); onArrive runs
    // once when it lands, here at once since nothing flies.
    virtual void ShowAddPillOrTimeTrail(engine::Vector2 start, engine::Vector2 end, float waitTime, float animTime,
                                        engine::Sprite icon, std::function<void()> onArrive) {
        (void)start, (void)end, (void)waitTime, (void)animTime, (void)icon;
        if (onArrive) onArrive();
    }
    // The play panel's score board: whether there is one, a listener of its
    // gauge's completion (with the gauge's world position; the subscription
    // ends it) and the gauge's canvas (none without one).
    virtual bool HasScoreBoard() { return false; }
    virtual engine::Subscription ListenScoreGaugeFinished(std::function<void(engine::Vector2)> onFinished) {
        (void)onFinished;
        return {};
    }
    virtual engine::Canvas* ScoreGaugeCanvas() { return nullptr; }

    // ---- Versus skills ----
    // The skill shot between world points (with or without its hit effect):
    // onArrive is taken and runs once when it lands. False when nothing can
    // fly (onArrive left), as the base answers: the manager then lands the
    // shot on game time.
    virtual bool ShowSkillShotTrail(engine::Vector2 start, engine::Vector2 end, float waitTime, float animTime,
                                    bool showHitEff, std::function<void()>& onArrive) {
        (void)start, (void)end, (void)waitTime, (void)animTime, (void)showHitEff, (void)onArrive;
        return false;
    }
};

// The doors of the manager. playInfo, master, player and random are
// required; the others keep their defaults (no cut-in: the actions run at
// once and onEnd follows; no effects shown; nothing sent).
struct PuxSkillManagerServices {
    // The characters' skill sounds and the versus attacks' own, each played
    // once.
    Sounds& sounds;
    // The game-server link the versus sends need up.
    Connection& connection;
    GlobalPlayInfo* playInfo = nullptr;
    const GlobalMaster* master = nullptr;
    const PlayerDataAccess* player = nullptr;
    // Every draw of the skills: uniform in [min, max).
    RandomSource random{};
    PuxSkillEffects* effects = nullptr;
    // The skill cut-in: runs the actions in order after the cut-in's delay,
    // skipping empty entries, and calls onEnd at its end.
    std::function<void(proto::GameMode, proto::CharacterCode, SharedSkillActions, SkillAction onEnd)> playCutIn{};
    // One-way sends to the game server.
    GameServerRequests* server = nullptr;
    // The single panel's skill button shows its full-gain effect (assistant
    // 10027); unset, nothing is shown.
    std::function<void()> showSkillButtonFullGain{};
    // The versus screen's widgets (versus play only; none: nothing shown).
    PuxVersusSkillWidgets* versusWidgets = nullptr;
    // The client tables (the characters' skill sounds); unset, no character
    // skill sound plays.
    std::function<const GlobalTable*()> table{};
};

class PuxSkillManager : public engine::Component, public HookOwner {
public:
    // Variants of the burning skills' effects.
    enum class EFFECT_PARAM_BIGLLINE : std::int32_t { FIRE_AFTER_IMAGE = 0, FIRE_VERTICAL = 1, FIRE_HORIZONTAL = 2 };
    enum class EFFECT_PARAM_BURN_RANDOM_AREA : std::int32_t { FIRE_BALL = 0, FIRE_SMOKE = 1 };

    PuxSkillManager() = default;
    PuxSkillManager(const PuxSkillManager&) = delete;

    void SetServices(PuxSkillManagerServices services);
    std::string HookOwnerName() const override { return "PuxSkillManager"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // ---- The board's doors (give these to the board's services) ----
    const PuxBoardSkillValues& SkillValues() const { return _values; }
    PuxBoardSkillValues& SkillValues() { return _values; }
    PuxBoardSkillCounters& Counters() { return _counters; }
    PuxPillSkills& PillSkills() { return _pillSkills; }

    // ---- Per-game set-up ----
    // Keeps the board, loads the slots' rows, builds the skills and clears
    // the per-game stat additions.
    void InitSkillManager(PuxGameBoard& gameBoard);
    void InitData();
    void InitSkill();
    void InitStat();
    void InitCharacterStat() { InitStat(); }
    // The assistant modifiers the board reads back to idle.
    void InitSubCharacterSkillData();

    // The slot's action list: FindSkill for every row, an empty entry where
    // the table has none. Nothing is stored for no rows.
    void SetActiveSkill(std::int32_t characterSlot, const std::vector<gameproto::SkillBaseData>& listSkillData);
    // The dispatch: the action of the row's code, or none. The action reads
    // the row when it is invoked and starts the code's task.
    SkillAction FindSkill(proto::CharacterCode useCharacter, const gameproto::SkillBaseData& skillData);
    // Single play: hands the slot's action list to the cut-in; nothing for a
    // slot without a list.
    void UseCharacterSkill(std::int32_t slot, SkillAction onEnd);

    // One changed cell of a versus skill-change message.
    static void ConvertServerData(Point point, const PuxGameBlock* beforeBlock, const PuxGameBlock* afterBlock,
                                  proto::MultiGameSkillSigC1_3_5& applySkill);
    // Sends the message one-way; only while connected and in versus play.
    bool SendSkillChange(const proto::MultiGameSkillSigC1_3_5& applySkill);

    // ---- Accessors ----
    const std::map<std::int32_t, std::optional<std::vector<gameproto::SkillBaseData>>>& Skills() const {
        return _skills;
    }
    const std::map<std::int32_t, SharedSkillActions>& OnActiveSkill() const { return _onActiveSkill; }
    std::int32_t MaxSp(std::size_t slot) const { return slot < _maxSp.size() ? _maxSp[slot] : 0; }
    std::int32_t MultiRegenLine() const { return _counters.MultiRegenLine; }
    void MultiRegenLine(std::int32_t value) { _counters.MultiRegenLine = value; }
    std::int32_t RegenLineGimmickWall() const { return _counters.RegenLineGimmickWall; }
    PuxGameBoard* GameBoard() const { return _gameBoard.Get(); }

    // The task last started by an action, with its name (for the host's log
    // and for tests): each start is reported here before the task runs.
    struct TaskStart {
        std::string task;
        proto::CharacterCode character = proto::CHARACTER_CODE_NONE;
        std::int32_t rewardType = 0;
        std::int32_t num = 0;
        float waitTime = 0.0f;
        bool removeOnce = false;
        bool includEmptyCells = false;
        // The skill row's own code (rewardType is the code the task is given).
        std::int32_t skillCode = 0;
    };
    // Runs before each task that starts; a task without a board does not.
    std::function<void(const TaskStart&)> onTaskStart;

    // ---- Board queries ----
    std::int32_t FindDeployPillCount() const;
    std::int32_t FindLowermostLine(const std::vector<proto::BlockType>& findBlockType,
                                   const std::vector<proto::BlockStatus>& findStatusType) const;
    std::int32_t FindLowerMostLine(bool isOnlyVirus, bool isColumn) const;
    static bool IsBreachableVirus(const PuxGameBlock* block);
    static bool IsSkillBreakable(const PuxGameBlock* block);
    void FindBreakHorizontalLine();
    void FindBreakVerticalLine(bool isOnlyVirus);
    BlockList FindBreachableBlockPoint_SkillException(bool isFindGimmick);
    void FindBreachableBlockPoint(bool includBlankCells);
    BlockList FindBreachableBlocks(bool includBlankCells) const;
    std::vector<std::vector<Point>> FindBreachbleBlockField(std::int32_t width, std::int32_t height) const;
    void FindGimmickBlock(const std::vector<proto::BlockStatus>* gimmickType, std::int32_t count, bool isPriority);
    BlockList FindBlocks(const std::vector<proto::BlockType>* findBlockTypes,
                         const std::vector<proto::BlockStatus>& findBlockStatuses) const;
    BlockList FindBreakableBlocks(const std::vector<proto::BlockType>* findBlockTypes,
                                  const std::vector<proto::BlockStatus>& findBlockStatuses) const;
    proto::ColorType FindMostVirusBlock();

    const std::vector<std::int32_t>& ListHorizontalLine() const { return _listHorizontalLine; }
    const std::vector<std::int32_t>& ListVerticalLine() const { return _listVerticalLine; }
    const std::vector<Point>& ListBreachablePoint() const { return _listBreachablePoint; }

    // ---- Shared break operations ----
    void OnBreakBlocks(const BlockList& breakBlocks, const std::vector<Point>& breakPoints, std::int32_t rewardType,
                       bool removeOnce, bool isPlayEffectOfSkill);
    void OnBurningEffect(const BlockList& breakBlocks, const std::vector<Point>& breakPoints, bool removeOnce,
                         std::int32_t rewardType, std::vector<engine::Ref<engine::Transform>>& effects);
    // Installs the one new-line watcher (any running one is disposed).
    void SkillEffectPosCheck(std::function<void(std::int32_t)> callBack);
    void DisposeEffectMove() { _disposeEffectMove.Dispose(); }
    // The watcher callbacks' rule: every line pushed in since prevLine moves
    // each effect down a row, never below row 0; prevLine becomes value.
    void FollowNewLines(const std::vector<engine::Ref<engine::Transform>>& effects, std::int32_t& prevLine,
                        std::int32_t value) const;
    bool IsEffectWatcherRunning() const { return !_disposeEffectMove.IsDisposed(); }
    // The rows of the adjacent-rows band (top row first) for num rows, drawn
    // from FindBreakHorizontalLine's candidates.
    std::vector<std::int32_t> ChooseAdjacentHLines(std::int32_t num);

    // ---- Line and point breaking tasks ----
    engine::Task BreakLowermostHLine(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                     float waitTime);
    engine::Task BreakRandomVLine(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                  float waitTime);
    engine::Task BreakRandomLLine(proto::CharacterCode character, std::int32_t rewardType, float waitTime);
    engine::Task BreakRandomTLine(proto::CharacterCode useCharacter, std::int32_t width, std::int32_t height,
                                  float waitTime);
    engine::Task BreakRandomPoint(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                  bool includEmptyCells, float waitTime);
    engine::Task BreakRandomBlock(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                  bool includEmptyCells, float waitTime);
    engine::Task BreakMostVirus(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                float waitTime);
    engine::Task BreakAllPill(std::int32_t rewardType, float waitTime);
    // The cells of the L at corner p, in break order.
    static std::vector<Point> LLineCells(Point p);

    // ---- Burning tasks (SkillBurn.cpp) ----
    engine::Task BreakRandomAdjacentHLine(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                          bool removeOnce, float waitTime);
    engine::Task BreakBurnLowerHLine(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                     bool removeOnce, float waitTime);
    engine::Task BreakBurnRandomVLines(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                       bool removeOnce, float waitTime);
    engine::Task BreakBurnBigLLine(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                   bool removeOnce, float waitTime);
    engine::Task BreakBurnRandomArea(std::shared_ptr<const PuxSkillFunctionInfo> functionInfo,
                                     std::int32_t rewardType, std::int32_t num, bool removeOnce, float waitTime);

    // ---- Fill-up and targeted breaks (SkillFillUp.cpp) ----
    engine::Task BreakBlockFromField(proto::CharacterCode character, std::int32_t rewardType, std::int32_t width,
                                     std::int32_t height, float waitTime);
    engine::Task BreakBlockStatus(proto::CharacterCode character, std::vector<proto::BlockStatus> statuses,
                                  std::int32_t num, float waitTime);
    engine::Task BreakBlock(proto::CharacterCode character, std::int32_t rewardType,
                            std::vector<proto::BlockType> types, std::vector<proto::BlockStatus> statuses,
                            std::int32_t num, bool removeOnce, float waitTime);
    engine::Task BlockMoveToTop(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                float waitTime);

    // ---- Changing skills (SkillChange.cpp) ----
    engine::Task ChangeBlockTo(proto::CharacterCode character, std::int32_t rewardType,
                               std::vector<proto::BlockType> fromTypes, proto::BlockType toType, std::int32_t num,
                               float waitTime);
    engine::Task ChangeBlockToRainbow(proto::CharacterCode character, std::int32_t rewardType,
                                      std::vector<proto::BlockType> fromTypes, std::int32_t num, float waitTime);
    engine::Task ChangeBlockToRandom(proto::CharacterCode character, std::int32_t rewardType,
                                     std::vector<proto::BlockType> fromTypes, std::int32_t num, float waitTime);

    // ---- Pill changing skills (SkillPill.cpp) ----
    engine::Task ChangeRainbowPill(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                   float waitTime);
    engine::Task ChangeSamePill(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                float waitTime);
    engine::Task ChangePillStateMove(proto::CharacterCode character, std::int32_t rewardType, float seconds,
                                     float waitTime);
    engine::Task ChangeTwoHalfPill(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                   float waitTime);
    // Pill, time and score skills.
    engine::Task AddPillOrTime(proto::CharacterCode character, gameproto::SkillBaseData skillData, float waitTime);
    engine::Task AddScore(proto::CharacterCode character, std::int32_t rewardType, std::int32_t score,
                          float waitTime);

    // ---- Targeting (SkillTarget.cpp) ----
    engine::Task SelectObject(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                              float waitTime);
    engine::Task AimObject(proto::CharacterCode character, std::int32_t rewardType, std::int32_t width,
                           std::int32_t height, float waitTime);
    bool IsSelectTaskRunning() const;
    engine::TaskHandle SelectTask() const { return _coSelectObjectSkill; }
    // The user's skill info from its bundle; none when it has none.
    std::shared_ptr<const PuxSkillFunctionInfo> GetFunctionInfo(proto::CharacterCode character);

    // 1015: the skill icon is loaded anew for the coming game.
    bool _preloadSkillIcon = false;
    bool _sprSkillIconLoaded = false;

    // Board effect constants of the breaking skills.
    engine::Vector2 POSITION_START{-800.0f, 480.0f};
    engine::Vector3 SCALE_AREA_1X1{0.5f, 0.5f, 1.0f};
    std::int32_t gainScoreAddValue_Stat = 0;
    std::int32_t gainCoinAddValue_Stat = 0;
    std::int32_t gainTimeAddValue_Stat = 0;

protected:
    void OnDestroy() override { _disposeEffectMove.Dispose(); }

private:
    // The installed services; until then silent ones with nothing set.
    const PuxSkillManagerServices& S() const;
    GlobalPlayInfo* PlayInfo() const { return S().playInfo; }
    bool IsMulti() const;
    PuxGameLogic* Logic() const;
    // A draw in [0, n).
    std::int32_t Draw(std::int32_t n) const;
    // Up to num entries drawn without repetition, in draw order.
    template <class T>
    std::vector<T> DrawWithoutRepetition(std::vector<T> candidates, std::int32_t num) const {
        std::vector<T> drawn;
        while (static_cast<std::int32_t>(drawn.size()) < num && !candidates.empty()) {
            const auto i = static_cast<std::size_t>(Draw(static_cast<std::int32_t>(candidates.size())));
            drawn.push_back(candidates[i]);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return drawn;
    }
    // Up to num of the breakable columns (virus columns), drawn without
    // repetition; a drawn "none" entry (−1) ends the draw.
    std::vector<std::int32_t> DrawBreakColumns(std::int32_t num);
    // The board screen centre of a cell (origin without a board).
    engine::Vector2 CellCenter(Point cell) const;
    engine::Transform* ShowSkillEffect(Point cell, std::int32_t rewardType, proto::CharacterCode user);
    void PlaceEffect(engine::Transform& effect, Point cell) const;
    // A new Skill break record; Finish appends it when something broke.
    std::shared_ptr<PuxUpdateBreak> NewSkillBreak();
    void BreakCell(Point cell, PuxUpdateBreak& record);
    void FinishSkillBreak(const std::shared_ptr<PuxUpdateBreak>& record, std::int32_t rewardType,
                          bool isPlayEffectOfSkill);
    // Strips a top status: one break per unit of its value (once for 0).
    void StripTopStatus(const PuxGameBlock& block, Point cell, PuxUpdateBreak& record);
    // Starts a task of an action, reporting it first.
    engine::TaskHandle StartSkillTask(const TaskStart& start, engine::Task task);
    // Waits the seconds when above 0.
    static engine::Task WaitTime(float seconds);

    std::optional<PuxSkillManagerServices> _services;
    engine::Ref<PuxGameBoard> _gameBoard;
    PuxBoardSkillValues _values;
    PuxBoardSkillCounters _counters;
    PuxPillSkills _pillSkills;

    std::map<std::int32_t, std::optional<std::vector<gameproto::SkillBaseData>>> _skills;
    std::array<std::int32_t, 3> _maxSp{};
    std::map<std::int32_t, SharedSkillActions> _onActiveSkill;

    std::vector<std::int32_t> _listHorizontalLine;
    std::vector<std::int32_t> _listVerticalLine;
    std::vector<Point> _listBreachablePoint;

    engine::Subscription _disposeEffectMove;
    // The watcher's callback and the new-line count it last saw (one watcher
    // at a time: a new one replaces both).
    std::function<void(std::int32_t)> _effectPosCallBack;
    std::optional<std::int32_t> _effectPosPrevious;
    void OnEffectPosTick();
    // The lowermost-line skill's effects, the first on row _lineEffectsFirstRow
    // and one row up each; the latest use's, as only its watcher runs.
    std::vector<engine::Ref<engine::Transform>> _lineEffects;
    std::int32_t _lineEffectsFirstRow = 0;
    void FollowLineEffects(std::int32_t value);
    engine::TaskHandle _coSelectObjectSkill;
    // Filled for each task start and its log line, their buffers kept.
    TaskStart _taskStart;
    std::string _taskLogLine;

public:
    // ---- Headless play (tools/play) ----
    // Whether a task started by an action is still running.
    bool IsSkillTaskRunning() const;

private:
    // The running tasks started by actions (ended ones dropped at each start).
    std::vector<engine::TaskHandle> _startedSkillTasks;

public:
    // Scratch state of the other families, reset by InitSkill.
    bool isSelectObject_By_Skill = false;
    std::int32_t changeTwoHalfPillCount() const { return _pillSkills.changeTwoHalfPillCount; }

    // ---- Block and pill changing skills (SkillChange.cpp) ----
    // The changing task with a list of new types: one entry is taken as it
    // stands, more are drawn per block.
    engine::Task ChangeBlockTo(proto::CharacterCode character, std::int32_t rewardType,
                               std::vector<proto::BlockType> fromTypes, std::vector<proto::BlockType> newTypes,
                               std::int32_t num, float waitTime);
    // Changes the block at one main-grid cell into blockType (keeping its
    // id, colour 1 and attribute), queues the change record and, in versus
    // play, adds the cell to applySkill. Nothing for an empty or outside cell.
    void BlockTypeChageByBlockType(proto::CharacterCode character, std::int32_t rewardType,
                                   proto::BlockType blockType, Point point,
                                   proto::MultiGameSkillSigC1_3_5& applySkill);
    // Floating: true while at least one floating skill lasts. Uses overlap;
    // the flag clears when the last of them ends.
    bool IsPillStateChangeSkill() const { return _pillStateChangeCount > 0; }
    std::int32_t PillStateChangeCount() const { return _pillStateChangeCount; }
    // A board pill touched while floating leaves the grid (drop-cell
    // records) and becomes the piece being moved.
    void ActivePillStateChange(PuxGameBaseObj& obj);
    // Splits a two-half pill put down on the board into two single pills.
    void DevideTwoHalfPill(PuxGameBlockPillObj& pill);
    // None once the board has ended the drag.
    PuxGameBaseObj* DragBlock() const { return _pillSkills.dragBlock.expired() ? nullptr : _dragBlock.Get(); }
    // Gives the pill door its calls into this manager (set-up does it).
    void BindPillSkillDoors();

private:
    // Two-pass choice of the blocks to change: status-free blocks first,
    // then blocks of secondStatuses. With breachableFirst a drawn block of
    // the first pass that is no breachable virus stays and costs two draws.
    BlockList ChooseChangeBlocks(const std::vector<proto::BlockType>& types, std::int32_t num,
                                 const std::vector<proto::BlockStatus>& secondStatuses, bool breachableFirst,
                                 const std::function<void(const BlockPtr&)>& onFirstPass);
    // The launcher or preview pill made rainbow (PillTwo, both colours).
    void MakeRainbowPiece(PuxGameBaseObj& piece, bool isPreview);
    void PlaySkillSound();
    engine::Vector2 SpawnPoint() const;
    // The board pills floating acts on: pills not spawning, dragged or
    // waiting to pass.
    std::vector<PuxGameBaseObj*> FloatingPieces() const;
    void SetPillStateChange(bool on);

    std::int32_t _pillStateChangeCount = 0;
    engine::Ref<PuxGameBaseObj> _dragBlock;

    // ---- Burning skills, fill-up and targeted breaks (SkillBurn.cpp, SkillFillUp.cpp) ----
private:
    using EffectList = std::vector<engine::Ref<engine::Transform>>;
    // The watcher that keeps a burning task's effects on their rows.
    void WatchBurnEffects(std::shared_ptr<EffectList> effects);
    // Burn, wait, break, and the watcher disposed.
    engine::Task BurnAndBreak(std::shared_ptr<const BlockList> breakBlocks,
                              std::shared_ptr<const std::vector<Point>> breakPoints,
                              std::shared_ptr<EffectList> effects, std::int32_t rewardType, bool removeOnce,
                              float waitTime);
    // The same over cells in order and the blocks on them now (a pill across
    // two listed cells is met in both).
    engine::Task BurnCellsAndBreak(std::vector<Point> cells, std::shared_ptr<EffectList> effects,
                                   std::int32_t rewardType, bool removeOnce, float waitTime);
    engine::Transform* ShowFillUpParticle(Point cell, std::int32_t particleType);
    // Lifts one chosen piece of the fill-up into its stop row.
    void LiftToTop(const BlockPtr& block, PuxUpdateMoveBlock& record);

    BlockList _listMoveToTopVirus;

public:
    // What the random-area burn reads of a character's skill info: the
    // character and the first two tiers of its target priority (empty lists
    // without a priority).
    struct BurnAreaTargets {
        proto::CharacterCode character = proto::CHARACTER_CODE_NONE;
        std::vector<proto::BlockType> firstTypes;
        std::vector<proto::BlockStatus> firstStatuses;
        std::vector<proto::BlockType> secondTypes;
        std::vector<proto::BlockStatus> secondStatuses;
    };
    // Reads those of a skill info; defined beside PuxSkillFunctionInfo.
    static BurnAreaTargets BurnAreaTargetsOf(const PuxSkillFunctionInfo& info);
    // The random-area burn over targets already read.
    engine::Task BreakBurnRandomArea(BurnAreaTargets targets, std::int32_t rewardType, std::int32_t num,
                                     bool removeOnce, float waitTime);
    // The pieces the last fill-up chose, in lift order.
    const BlockList& ListMoveToTopVirus() const { return _listMoveToTopVirus; }

    // ---- Targeting: the aim, the touch selection and the skill info (SkillTarget.cpp) ----
public:
    // The board's door to the two (give it to the board's services).
    PuxBoardSkillTaps& SkillTaps();
    void SelectAimBreak(proto::CharacterCode character, Point cell, std::int32_t width, std::int32_t height,
                        std::int32_t rewardType);
    void SelectFieldBreak(proto::CharacterCode character, Point cell, std::int32_t rewardValue,
                          std::int32_t rewardType);
    // The square of a touch selection of n at the cell on a board of the
    // width: first column and first row (the square runs right and up).
    static Point TouchSquareOrigin(Point cell, std::int32_t n, std::int32_t mapWidth);
    static float TouchSquareScale(std::int32_t n) { return n >= 2 ? 0.2f * static_cast<float>(n) + 0.4f : 0.4f; }

    // True while the aim waits for its shot.
    bool isAimObjectSkill = false;
    // The touch selection's pick: an empty cell, or a piece and its main cell.
    Point selectPoint{-1, -1};
    engine::Ref<PuxGameBaseObj> targetBlock;

private:
    class TargetTaps;
    // The aim's end step and the select's clean-up; both tell whether they
    // still own the state (a newer run may have taken it).
    void EndAim(bool paused, bool& resumed);
    void ClearSelect();
    void EndSkillCutIn() const;
    void SendGamePause(bool isPause) const;

    std::shared_ptr<PuxBoardSkillTaps> _skillTaps;
    Point _targetCell{-1, -1};
    std::uint64_t _selectRun = 0;
    engine::Subscription _diposePointerDown;
    engine::Ref<engine::Animation> _aimAnimation;
    engine::Ref<PuxSkillUtil_Aim> _aim;

    // ---- Pill, time and score skills (SkillPill.cpp) ----
public:
    // Loads the 1015 icon once per game; nothing without a map or with an
    // icon already loaded.
    void PreloadSkillIcon(proto::CharacterCode character);
    // Up to three attempts, a frame apart, to start the sprite's load from
    // the character's bundle; the callback gets the sprite or none.
    engine::Task OnLoadSkillSprite(proto::CharacterCode code, std::string tag,
                                   std::function<void(engine::Sprite)> callBack);
    // The score gauge's completion: the 1034 effect at the gauge.
    void OnGaugeComplete(engine::Vector2 gaugePos);
    // Ends the score gauge listener (a new game adds its own).
    void EndScoreGaugeListener() { _scoreGaugeListener.Dispose(); }
    bool IsScoreGaugeListened() const { return !_scoreGaugeListener.IsDisposed(); }

    engine::Sprite _sprSkillIcon;
    proto::CharacterCode characterCodeUsingAddScoreSkill = proto::CHARACTER_CODE_NONE;

private:
    engine::Subscription _scoreGaugeListener;

    // ---- Assistant skills (SkillAssistant.cpp) ----
public:
    // One applied assistant skill.
    struct SkillInfo {
        proto::CharacterCode characterCode = proto::CHARACTER_CODE_NONE;
        gameproto::SkillBaseData skillData;
    };
    // A made-block order that waits for the next versus new lines.
    struct ChangePosData {
        proto::BlockType blockType = proto::BLOCK_TYPE_NONE;
        proto::CharacterCode character = proto::CHARACTER_CODE_NONE;
        std::vector<proto::Position> listPos;
    };
    // One assistant row that was applied (for the host's log and tests).
    std::function<void(proto::CharacterCode, const gameproto::SkillBaseData&)> onSubSkillApplied;

    // Single-play start of a slot's rows: each row rolls its chance; rows
    // that are neither GameStart nor GameIng apply at once; passed rows are
    // listed for the start directing.
    void ActiveSubCharacterSkill(proto::CharacterCode characterCode,
                                 const std::vector<gameproto::SkillBaseData>& listSkillData);
    void ActiveSubCharacterSkill(proto::CharacterCode characterCode, const gameproto::SkillBaseData& skillData);
    // Applies rows now (the effect table); listPos carries the server's
    // cells of the versus made blocks and may be none.
    void SetSubCharacterSkill(proto::CharacterCode characterCode, const gameproto::SkillBaseData& skillData,
                              const std::vector<proto::Position>* listPos = nullptr);
    void SetSubCharacterSkill(proto::CharacterCode characterCode,
                              const std::vector<gameproto::SkillBaseData>& listSkillData,
                              const std::vector<proto::Position>* listPos = nullptr);
    // A single-play check point: true when at least one assistant fired.
    // Each assistant fires at most one in-play skill per game.
    bool ActiveSubCharacterSkill_InGamePlay(std::int32_t checkRewardType);
    // The chance rule: no row false; value type 3 reseeds _rand and rolls
    // Range(0, 100) < ConditionValue; other value types true.
    bool CalcConditionValue(const gameproto::SkillBaseData* skillData);
    // Reseeds _rand as the chance rolls and the versus random status do:
    // the seconds of a clock plus an engine draw in [0, 2147483647), both as
    // floats, truncated (saturated to int32). Returns the seed.
    std::int32_t ReseedRand(float seconds);
    const PuxRand& ConditionRand() const { return _rand; }
    // Versus made blocks at the positions, in one change message (sent only
    // while connected).
    void SubCharacterSkill_MadeBlock(proto::CharacterCode useCharacter, std::int32_t rewardType,
                                     proto::BlockType blockType, const std::vector<proto::Position>& listPos);
    // Queues made blocks for the next new lines; nothing for no positions.
    void SubCharacterSkill_RegenMadeBlock(proto::CharacterCode useCharacter, proto::BlockType blockType,
                                          const std::vector<proto::Position>& listPos);
    // The versus new-line handler's step: every queued row moves down by
    // the wall rows at the top of the board, the made blocks run (reward
    // code 0), the queue clears.
    void RunRegenMadeBlocks(std::int32_t wallRows);
    // Versus start: the own user's MultiSkillInfo entries, each applied with
    // its character, row and positions.
    void ApplyMultiGameStartSubSkill(const std::vector<proto::MultiSkillInfo>& entries);
    // The same with the own user's entries of the play state.
    void ApplyMultiGameStartSubSkill();
    // The server's assistant-skill signal: for the own user only, the
    // character in the signalled slot applies every row with the positions
    // and MultiGameSkillUsedSigC (first row's code) goes out. False for the
    // opponent's signal or an empty slot. The still-cut is the field's.
    bool ApplySkillSubSig(const proto::SkillSubSigS& signal);
    // The start directing of single play: state SubCharacterSkill, the
    // listed GameStart rows 0.5 s apart, CountDown 0.1 s after the last.
    // Skipped (CountDown after 0.1 s) on tutorial maps or with no rows.
    // onLimitEffect runs for 10015 on a time stage and 10006 on a pill
    // stage (the limit display's extra-count effect).
    engine::Task SubCharacterSkillDirecting(std::function<void(const SkillInfo&)> onLimitEffect = nullptr);
    static constexpr float kDirectingRowWait = 0.5f;
    static constexpr float kDirectingEndWait = 0.1f;

    const std::vector<SkillInfo>& ListSubSkillApplyData() const { return _listSubSkillApplyData; }
    const std::vector<proto::CharacterCode>& ListTriggeredSubCharacter() const { return _listTriggeredSubCharacter; }
    // The board's doors to the check points: FireAssistantSkills (give it
    // to the board's effects door as its `others`) and the pill-over and
    // new-line door (the board's `assistants`).
    PuxBoardEffects& AssistantEffects();
    PuxBoardAssistants& Assistants();

    // Versus new lines show the line-colour effect once while set (30017).
    bool isLineColorChange = false;
    std::vector<ChangePosData> listRegenChangeBlockPos;

private:
    class AssistantDoor;
    // The character in equip slot k of the current mode (none without one).
    proto::CharacterCode EquippedCharacter(std::size_t slot) const;
    // The effect of one row (the effect table).
    void ApplySubSkillEffect(proto::CharacterCode characterCode, const gameproto::SkillBaseData& skillData,
                             const std::vector<proto::Position>* listPos);
    // The modifier and gauge rows of the table (effect: the table's kind);
    // false for a row of another kind.
    bool ApplySubSkillValue(std::int32_t effect, std::int32_t arg, float v, std::int32_t n);
    bool ApplySubSkillGauge(std::int32_t effect, std::int32_t n);
    void AddCapsules(std::int32_t rewardType, std::int32_t n);
    void AddGameTimeOf(const gameproto::SkillBaseData& skillData);
    void MadeRainbowNextPill();

    std::vector<SkillInfo> _listSubSkillApplyData;
    std::vector<proto::CharacterCode> _listTriggeredSubCharacter;
    std::shared_ptr<AssistantDoor> _assistantDoor;

    // ---- Versus block changes by value (SkillVersusChange.cpp) ----
public:
    // A shot of a versus skill between world points, with or without its
    // hit effect; onArrive runs once when it lands. The door answers false
    // when nothing can fly (onArrive not taken). Unset, the effects door
    // flies it; refused by both, the shot lands after its flight on this
    // component's game time.
    using SkillShotTrail = std::function<bool(engine::Vector2 start, engine::Vector2 end, float waitTime,
                                              float animTime, bool showHitEff, std::function<void()>& onArrive)>;
    void SetSkillShotTrail(SkillShotTrail shot) { _skillShotTrail = std::move(shot); }
    static constexpr float SKILL_SHOT_TIME = 0.35f;
    // Gives up to value status-free viruses the status, each when its shot
    // lands; one change message once all have landed.
    void BlockStatusChangeByValue(proto::CharacterCode character, std::int32_t rewardType, std::int32_t value,
                                  proto::BlockStatus status);
    // Turns up to value blocks of the target types into blockType.
    void BlockTypeChangeByValue(proto::CharacterCode character, std::int32_t rewardType, std::int32_t value,
                                proto::BlockType blockType, std::vector<proto::BlockType> targetBlockTypes);
    // Fills up to value empty cells (top row first) with blockType when the
    // one shot lands; nothing for a value of 0 or less.
    engine::Task CreateBlockTypeInEmptySpace(proto::CharacterCode character, std::int32_t rewardType,
                                             std::int32_t value, proto::BlockType blockType);

private:
    struct VersusChangeUse;
    void FireSkillShot(engine::Vector2 end, std::function<void()> onArrive, bool showHitEff = false);
    static engine::Task LandSkillShot(float seconds, std::function<void()> onArrive);
    engine::Vector2 BoardPosition() const;
    // A float draw in [min, max] (min when max <= min).
    float DrawRange(float min, float max) const;
    void ApplyStatusChange(VersusChangeUse& use, const engine::Ref<PuxGameBaseObj>& piece, std::int32_t blockId);
    void FinishVersusChange(VersusChangeUse& use, bool isAdd);
    void FillEmptyCells(VersusChangeUse& use);

    SkillShotTrail _skillShotTrail;

    // ---- Versus attack skills (SkillVersusAttack.cpp) ----
public:
    // A row aimed at the own board: its action at once (no cut-in), then
    // the activation effect hidden.
    void UseCharacterSkill(std::int32_t userIndex, proto::CharacterCode characterCode,
                           const gameproto::SkillBaseData& skillData);
    // The attacker's side, when its shot reaches the opponent's mini-board.
    // newLineData: the activation signal's new lines (none: no lines).
    void AttackSkill(std::int32_t userIndex, proto::CharacterCode useCharacter,
                     const gameproto::SkillBaseData& skillData, const proto::GameNewLineSig* newLineData);
    // The attacked side, when the shot reaches the own board.
    void AttackedSkill(std::int32_t userIndex, proto::CharacterCode useCharacter,
                       const gameproto::SkillBaseData& skillData, const proto::GameNewLineSig* newLineData);
    // The server's end of a lasting attack; skillEndPlayer is the player
    // whose effect ends.
    void EndSkillAttack(proto::CharacterCode useCharacter, MULTI_PLAYER_TYPE skillEndPlayer,
                        const gameproto::SkillBaseData& skillData);
    // The 3025 effect of doctor 20 between its activation and its landing.
    void ShowActiveSkillEffect_Immediately(std::int32_t userIndex, bool isShow, proto::CharacterCode characterCode,
                                           const gameproto::SkillBaseData& skillData);
    void SetAttackGaugeLock(proto::CharacterCode character, MULTI_PLAYER_TYPE attackedPlayer, bool isLock);
    void SetLockRotation(bool isLock);
    void SetPillSpeedAcc(bool isAcc, float value, std::int32_t valueType);
    void SetPillCreateCoolTimeAcc(bool isAcc, float value, std::int32_t valueType);

    // Reward types of lasting attacks received and not yet ended, each once.
    const std::vector<std::int32_t>& ListAttackedSkill() const { return _listAttackedSkill; }
    // The extra fall speed the rules engine reads through the board.
    float pillSpeedUpVale() const { return _counters.pillSpeedUpVale; }
    float pillCoolTimeSpeedUpValue() const { return _counters.pillCoolTimeSpeedUpValue; }
    // The status 3023 drew last (none before a draw).
    proto::BlockStatus LastRandomStatus() const { return _lastRandomStatus; }

    // The skill manager's seeded generator, reseeded per use: the
    // assistants' chance rolls and the versus random status share it.
    PuxRand _rand;

private:
    // The lasting effects whose landing shot an end signal can overtake.
    enum class AttackEffect : std::size_t { LockRotation, PillSpeed, PillCoolTime, GaugeLock, Count };
    // Per effect, the number of end signals so far: a shot fired before the
    // latest end signal switches nothing on when it lands.
    std::uint64_t& EndCount(AttackEffect effect) { return _attackEndCount[static_cast<std::size_t>(effect)]; }
    void FireAttackShot(AttackEffect effect, engine::Vector2 end, bool showHitEff, std::function<void()> onArrive);
    void ClearVersusAttack();
    void PlayCharacterSkillSound(proto::CharacterCode character, SKILL_SOUND_TYPE type) const;
    void PlayVersusSound(SOUND_GAME_PUXM key) const;
    engine::Vector2 LauncherPosition() const;
    // The launcher pill and the in-use pill pieces a lasting effect's look
    // acts on (newOnly: only touchable pieces not yet landed), once each.
    std::vector<PuxGameBlockPillObj*> LookPieces(bool newOnly, bool twoOnly) const;
    // The stage value scaled by a probability value: base × value − base.
    static float ScaledByValue(float base, float value) { return base * value - base; }
    proto::BlockStatus DrawRandomStatus();

    std::vector<std::int32_t> _listAttackedSkill;
    std::array<std::uint64_t, static_cast<std::size_t>(AttackEffect::Count)> _attackEndCount{};
    proto::BlockStatus _lastRandomStatus = proto::BLOCK_STATUS_NONE;
};

}  // namespace tavor
