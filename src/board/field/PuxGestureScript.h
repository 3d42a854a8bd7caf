#pragma once
// A scripted gesture: pointer events with screen positions and times, as a
// finger would give them, and its text form, shared by the tests and the
// play tool.
//
// Text: one event a line, "TIME PHASE X Y": TIME in seconds from the
// script's start (not decreasing), PHASE one of down, drag, up, X and Y in
// screen pixels (origin at the lower left). Blank lines and text after '#'
// are ignored. Bad text is an error naming the line and the field.
//
// Threading: none (plain values).
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "foundation/Result.h"

namespace tavor {

struct PuxGestureStep {
    engine::PointerPhase phase = engine::PointerPhase::Down;
    float x = 0.0f;
    float y = 0.0f;
    double t = 0.0;

    friend bool operator==(const PuxGestureStep&, const PuxGestureStep&) = default;
};

// Seconds and pixels above these are refused: a script is a few gestures.
inline constexpr double kGestureMaxSeconds = 3600.0;
inline constexpr float kGestureMaxPixels = 100000.0f;

Result<std::vector<PuxGestureStep>> ParsePuxGestureScript(std::string_view text);
// Whether text is meant as a gesture script: its first line that is not
// blank or a comment has four fields.
bool IsPuxGestureScript(std::string_view text);

// Plays the steps on the engine, pointer 1: frames of frameSeconds until
// each step's time (counted from the call), the event, one more frame. At
// most maxFrames frames in all; false when they ran out.
bool PlayPuxGestureScript(engine::Engine& engine, const std::vector<PuxGestureStep>& steps, double frameSeconds,
                          int maxFrames);

}  // namespace tavor
