#pragma once

// The frame lengths the versus tests run the engine by.

namespace tavor::test {

// Frames of a length a binary fraction holds exactly, so waits end on known frames.
inline constexpr double kFrame = 1.0 / 64.0;
// The 50 frames a second the banner, finish and start tests run by.
inline constexpr double kPlayFrame = 0.02;

}  // namespace tavor::test
