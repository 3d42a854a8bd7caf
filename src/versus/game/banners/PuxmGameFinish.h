#pragma once
// The end banners of a versus match and the end sequence that follows
// them: "finish" (with its sound), "time's up" (silent), or the out-game
// message of an opponent who left or a lost connection; then the
// mini-map's soon-win effect off, the banner's time (3 s after an
// opponent's leave or a lost connection, else 1 s), the message hidden,
// 1 s, and the outcome: 0.5 s, the outcome poses with the win or lose
// sound, 2.5 s, the outcome hidden and the result screen.
//
// The field sets the end state before a banner shows; the sequence reads
// it. An out-game message with no game state (None) shows without the
// sequence. Starting the sequence again replaces the running one.
//
// Threading: main thread only. The sequence is this widget's task and
// ends with it (or when the widget is hidden).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TweenComponents.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Sounds.h"

namespace tavor {

class PuxmGameField;
class PuxmGameOutcome;

class PuxmGameFinish final : public engine::Component, public HookOwner {
public:
    static constexpr double kBannerSeconds = 1.0;
    static constexpr double kOutGameSeconds = 3.0;
    static constexpr double kBeforeOutcomeSeconds = 1.0;
    static constexpr double kOutcomeLeadSeconds = 0.5;
    static constexpr double kOutcomeSeconds = 2.5;

    struct Doors {
        // Sounds of the versus game's table and of the versus lobby's, once.
        Sounds& sounds;
        // The result screen.
        std::function<void()> showResult{};
    };

    engine::Ref<engine::Animator> finishAnimator;
    engine::Ref<engine::Animator> timesUpAnimator;
    engine::Ref<engine::GameObject> goOutGame;
    engine::Ref<engine::Text> textOutGame;
    engine::Ref<PuxmGameOutcome> gameOutcome;
    // Scene content; not driven.
    std::vector<engine::Ref<engine::TweenScale>> virusCountTweenScale;

    void SetDoors(Doors doors) { _doors.emplace(std::move(doors)); }
    std::string HookOwnerName() const override { return "PuxmGameFinish"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // Keeps the field and hides everything.
    void OnStart(PuxmGameField& gameField);
    void Init();
    void ShowFinish();
    void ShowTimesUp();
    void ShowOutGame(const std::string& message);
    // The end sequence (the top area's end directing runs it).
    void StartEndSequence();
    // The outcome and then the result screen.
    void ShowOutCome();
    bool IsRunningSequence() const;

private:
    void ShowWidget();
    engine::Task EndSequence();
    engine::Task OutCome();

    std::optional<Doors> _doors;
    engine::Ref<PuxmGameField> _gameField;
    engine::TaskHandle _coSequence;
    engine::TaskHandle _coOutCome;
};

}  // namespace tavor
