#pragma once
// The tutorial controller of tutorials that run over a live board (the
// single-player stage, the versus game): a scenario runner that also opens
// and closes the gate of the board logic's switches, moves, turns and lets
// go of pills itself as a finger would, marks runs of cells, and offers a
// skip button and a fast-forward toggle (time scale 2.5 while on; every end
// of an in-game tutorial sets 1 again).
//
// Step builders append one step each and return its index. The wait of a
// step is checked right after its before-action and then once a frame.
//
// Main thread only, stepped by the runner once a frame.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "foundation/containers/Point.h"
#include "rules/RulesProto.h"
#include "tutorial/controllers/TutorialBoardDrive.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/runner/TutorialBase.h"

namespace tavor {

class PuxGameBoard;
class PuxGameBaseObj;
class PuxGameField;
class PuxGameLogic;

class GameLogicTutorialController : public TutorialBase {
public:
    static constexpr double kFastTimeScale = 2.5;
    static constexpr float kDragHandDelay = 0.45f;
    static constexpr float kTapHandDelay = 0.55f;
    static constexpr float kArrivedDistance = 0.1f;

    // The seven guide effects: templates laid out with the controller's view,
    // and the on-screen copies made from them on first use.
    enum class GuideEffect : std::size_t {
        PillOnePosGuide,
        PillOneClear,
        PillTwoPosGuide,
        PillTwoClear,
        SkillButton,
        X,
        GuidePos,
    };
    static constexpr std::size_t kGuideEffects = 7;
    std::array<engine::Ref<engine::GameObject>, kGuideEffects> effectTemplates;

    engine::Ref<PuxGameField> gameField;
    engine::Ref<engine::Button> skipButton;
    engine::Ref<engine::Toggle> fastToggle;
    // Set by the derived controller's Init.
    engine::Ref<engine::Button> skillButton;

    // Opens the tip popup of a tutorial id (dimmed, at the default depth);
    // onClosed runs once it has closed. Unset: a tip tutorial shows nothing.
    std::function<void(const std::string& tutorialId, std::function<void()> onClosed)> openTutorialTip;

    // The toggle's picture: see-through while fast forward is on.
    engine::Ref<engine::Image> fastToggleGraphic;

    // The copy of a template, made under the controller (first among its
    // children) on first read; none without a template.
    engine::GameObject* Effect(GuideEffect which);
    engine::GameObject* PillOnePosGuideEffect() { return Effect(GuideEffect::PillOnePosGuide); }
    engine::GameObject* SkillButtonEffect() { return Effect(GuideEffect::SkillButton); }
    engine::GameObject* GuidePosEffect() { return Effect(GuideEffect::GuidePos); }

    void Init(engine::GameObject* gameHandler) override;
    engine::Task BeginTutorial(TutorialInfo& tutorialInfo) override;
    engine::Task EndTutorial(TutorialInfo& tutorialInfo) override;
    void LoadTutorialScenarios(TutorialInfo& tutorialInfo) override;
    void ClearEffect() override;
    virtual void ShowEffectByNeedConditionType(proto::TutorialNeedActionConditionType needCondition);

    // ---- Step builders ----
    int BeginScenario(bool clearData);
    int EndScenario(bool logicEnable);
    // Waits `time` seconds over a frozen board, then puts back the eight
    // enable switches as they were. Hides the base's plain wait, which
    // subclasses name as TutorialBase::WaitFor.
    int WaitFor(float time);
    int UpdateCellArea(float delay);
    int SpawnPill();
    int RotatePill(std::vector<proto::RotationType> rotations, float delay, bool handImage);
    int DragPillTo(std::vector<Point> destCells, float delay, float speed, bool handImage, bool enableAddCellData,
                   bool enableOnLogicFixedUpdate, float endDelayTime);
    int WaitPillToMove(Point destCell, bool enableBlockDrop);
    // For an AutoPlay tutorial the fast toggle is off and hidden while the
    // line shows, then given back its state.
    int ShowSpeechBubbleGuide(const TutorialInfo& tutorialInfo, int& nextIdx, std::function<void()> before, std::function<void()> after);
    using TutorialBase::ShowSpeechBubbleGuide;

    // ---- The gate ----
    void SetGameLogicEnableFlags(bool on);
    void SetGameLogicEventFlags(bool on);
    void AllSwitchesOff();

    // Shows the guide rectangle over the cells from `from` to `to` and hides
    // it `time` seconds later. Not a step.
    void SetActiveGuidePosEffect(Point from, Point to, float time, float scaleX, float scaleY);
    // The mark's size and centre as last shown (tests and the host read it).
    const std::optional<CellRunMark>& LastGuideMark() const { return _lastMark; }

    PuxGameBoard* Board() const;
    PuxGameLogic* Logic() const;
    // The pill a step drives: the launcher's, else the last spawned one.
    PuxGameBaseObj* DrivenPill() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Builds the default scenario of the tutorial's type.
    void LoadDefaultScenario(TutorialInfo& tutorialInfo);

private:
    struct DragState {
        std::size_t target = 0;
        float timer = 0;
        float dragDelay = 0;
        bool dragging = false;
        bool arrived = false;
        engine::Vector2 start;
        engine::Vector2 current;
    };
    struct TapState {
        float timer = 0;
        float tapDelay = 0;
    };
    bool DragCheck(DragState& state, const std::vector<Point>& cells, float speed, bool handImage,
                   bool enableAddCellData, float endDelayTime, bool& success);
    void OnFastToggle(bool on);

    std::array<engine::Ref<engine::GameObject>, kGuideEffects> _effects;
    BoardEnableSwitches _kept;
    std::optional<CellRunMark> _lastMark;
    double _markHideAt = -1;
    // A copy of the controller starts with none.
    struct Subscriptions {
        Subscriptions() = default;
        Subscriptions(const Subscriptions&) {}
        Subscriptions& operator=(const Subscriptions&) { return *this; }
        std::vector<engine::Subscription> items;
    };
    Subscriptions _subscriptions;
};

}  // namespace tavor
