#pragma once
// The host's tutorial player: while a tutorial runs it answers each step as
// a new player would. A speech line that shows its tap area is read for a
// moment (0.6 s of game time) and then tapped there; a button the pointing
// hand rests on (the nearest active button to the hand, within 2 units) is
// pressed after the same moment; the lesson's own moves, drags and waits are
// left to run. The first-doctor picker is answered with the doctor it
// selects first (yes, after the same moment, again after a refusal); a tip
// popup is read and closed. Each answer is given once per step and line.
//
// A story cut-scene on show is tapped on, one tap per cut after the same
// moment ("tutorial: cut-scene tapped at cut <n>").
//
// Log lines: "tutorial: <id> started", "tutorial: <id> tapped the line
// \"<text>\"", "tutorial: <id> pressed <button object> under the hand",
// "tutorial: <id> picked doctor <code>", "tutorial: <id> closed the tip
// <key>", "tutorial: <id> ended".
//
// Main thread only: a component on a kept object, stepped each frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace tavor {

class TutorialBase;

class TutorialPlayer final : public engine::Component {
public:
    static constexpr double kReadSeconds = 0.6;
    static constexpr float kHandReach = 2.0f;

    // The tutorials seen to start, in order.
    const std::vector<std::int32_t>& Started() const { return _started; }
    std::int32_t LinesTapped() const { return _linesTapped; }
    std::int32_t ButtonsPressed() const { return _buttonsPressed; }
    std::int32_t CutsTapped() const { return _cutsTapped; }

protected:
    void Update() override;

private:
    void AnswerTheLine(TutorialBase& controller, std::int32_t id, int step);
    void PressUnderTheHand(TutorialBase& controller, std::int32_t id, int step);
    void PickTheDoctor(std::int32_t id);
    void CloseTheTip(std::int32_t id);
    void TapTheCutscene();

    std::optional<std::int32_t> _running;
    std::vector<std::int32_t> _started;
    // The line on show (step and text) and since when.
    std::string _line;
    int _lineStep = -1;
    double _lineSince = 0;
    bool _lineTapped = false;
    int _handStep = -1;
    std::optional<double> _handSince;
    bool _handPressed = false;
    // Since when the picker's yes, or a tip, has waited for an answer.
    std::optional<double> _pickSince;
    std::optional<double> _tipSince;
    std::int32_t _linesTapped = 0;
    std::int32_t _buttonsPressed = 0;
    // The cut on show and since when.
    int _cut = -1;
    double _cutSince = 0;
    bool _cutTapped = false;
    std::int32_t _cutsTapped = 0;
};

}  // namespace tavor
