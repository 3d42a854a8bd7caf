#pragma once
// The client host's player: follows a tap script (TapScript.h) through the
// running client, block by block, as a player would tap.
//
// Waiting for a block: once a frame the player looks at the blocks from the
// current one up to the next required one. The first whose screen is up
// (a popup on top of the stack, shown, with no input blocker held; a scene
// loaded and no scene load under way) runs, and the optional blocks before
// it are passed over ("taps: PopupMsgBox did not show (optional,
// FILE:LINE)"). A screen line never takes the showing the block before it
// answered: a popup line waits until another popup (or none) has been on
// top, a scene line for another load of the scene. A wait
// ends `within` seconds of game time after the block before it ended: an
// optional block is then passed over, a required one fails the script.
//
// Running a block: its steps in order, as many in a frame as are ready.
// Before a tap, pick or back the screen must still be up and idle (for a
// scene: no popup over it), waiting up to the block's `within` while it is
// busy; a closed popup or a left scene fails the script. A tap or pick names a button of the screen's
// tree (the screen's objects for a scene); a name no button has, or that
// several have, fails the script naming the screen and the button; a
// button still hidden or not interactable is waited for up to `within`.
// Each answer is logged "screen PopupUserAgreement: tap Agree" (the scene's
// name for a scene; "taps: back" before any screen). The back key is
// injected into the engine's input (delivered next frame) once the
// screen has been up for PopupManager::BackKeyGuardSeconds, so the stack
// does not swallow it; the block goes on in the next frame. A wait log
// step takes lines `Hear`d from the frame it began.
//
// Outcome: the first failure ends the script ("FILE:LINE: what", also
// logged as an error "taps: ..."); when every block has run or been passed
// over the player logs "taps: FILE done". Whatever the script, the player
// logs "login: paused (tap to start)" each time the login screen's tap to
// start shows; it never taps it unless a script does.
//
// Threading: main thread only; `Hear` is called between frames.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TapScript.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "foundation/Result.h"

namespace tavor {

class PopupHandle;

class TapPlayer final : public engine::Component {
public:
    // Every screen of the script is a popup template (PopupManager's
    // built-in folder) or a scene of `scenes`; else "FILE:LINE: the client
    // has no popup named X".
    static Result<void> CheckScreens(const TapScript& script, const engine::Resources& resources,
                                     const engine::SceneManager& scenes);

    // Starts following `script` from its first block; fails at once when
    // the script names a screen the client lacks (CheckScreens).
    void Follow(TapScript script);
    // A line of the engine log.
    void Hear(std::string_view line);

    bool Following() const { return _following; }
    bool Failed() const { return !_failure.empty(); }
    const std::string& Failure() const { return _failure; }
    // No script, or every block run or passed over (the optional ones left
    // count as passed).
    bool Finished() const;
    // Whether the login screen's tap to start shows now. Logs "login: paused
    // (tap to start)" when it has appeared since the last look (each Update
    // looks too), so a caller that ends the run on the pause has the line in
    // the log first.
    bool WatchTapToStart();
    // Where the script stands: the step it is at ("login.taps:9 (tap
    // Agree)") or the next required screen it waits for ("login.taps:15
    // (waiting for LobbyScene)").
    std::string Position() const;

protected:
    void Update() override;

private:
    enum class Screen { Ready, Busy, Gone };

    // One move forward; false when the player waits for a later frame.
    bool Advance();
    bool EnterBlock();
    void PassOver(const TapBlock& block) const;
    bool RunStep(const TapBlock& block, const TapStep& step);
    bool RunTap(const TapBlock& block, const TapStep& step);
    bool RunBack(const TapBlock& block, const TapStep& step);
    void NextStep();
    void EndBlock();
    bool Shows(const TapBlock& block) const;
    Screen State(const TapBlock& block) const;
    // True when the step has waited longer than `seconds`.
    bool Late(double seconds) const;
    void Fail(int line, const std::string& what);
    void Answer(const TapBlock& block, const std::string& answer) const;

    TapScript _script;
    bool _following = false;
    std::size_t _block = 0;
    // Set while the block runs: the step it is at.
    std::optional<std::size_t> _step;
    // Game time the block's wait began (the end of the block before it),
    // and the time the current step began.
    double _since = 0;
    double _stepSince = 0;
    // Unscaled time the running block's screen was first seen up.
    double _shownAt = 0;
    std::weak_ptr<PopupHandle> _popup;
    int _scene = -1;
    // The showing the last block answered, until another takes the top.
    std::weak_ptr<PopupHandle> _answeredPopup;
    int _answeredScene = -1;
    bool _heard = false;
    std::string _failure;
    bool _tapToStartShown = false;
};

}  // namespace tavor
