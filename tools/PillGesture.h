#pragma once
// How the host's players let go of a launcher pill as a finger would: a tap
// on the launcher per quarter turn, then a press on the launcher, a drag
// below the board to the pill's column, up to its cell, and the release;
// and when the board is at rest enough for the placer to choose.
//
// Plain functions; main thread only like the board they read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PillPlacer.h"
#include "board/field/PuxGestureScript.h"
#include "engine/animation/Math.h"

namespace tavor {

class PuxGameBlock;
class PuxGameLogic;

// The placer reads where the blocks lie: a pill is chosen for only once no
// block travels any more (a pill still on its way is not in its cell yet, so
// its column would look free).
bool BoardAtRest(const PuxGameLogic& logic);
int RotationDegrees(proto::RotationType rotation);

// The board's geometry on the canvas: a cell's centre (column, row may be
// fractions) and where the launcher's pill waits.
struct PillGestureGeometry {
    std::function<engine::Vector2(float column, float row)> cellCentre;
    engine::Vector2 launcher;
};

// The steps that drop `pill` as `move` says, timed from 0.
std::vector<PuxGestureStep> PillGesture(const PuxGameBlock& pill, const play::PlayMove& move,
                                        const PillGestureGeometry& geometry);

class PuxGameBoard;

// A host player's finger on a board's launcher: it takes the launcher's pill
// once the board is at rest, asks the placer where it goes and plays the
// gesture, a step in the frame that reaches its time. A pill still in the
// launcher after its gesture (turned, dropped short) is tried again, a
// second (kRetakeSeconds) after its release at the earliest once turned.
class PillHand {
public:
    // How long a released pill may stay in the launcher before it is taken again.
    static constexpr double kRetakeSeconds = 1.0;

    // One look at the launcher: a pill the placer finds room for gets its
    // gesture, logged "pill <n>: column <c> row <r> rotation <deg>"; one it
    // finds none for is logged "<noRoomPrefix> <n>" once.
    void Play(PuxGameBoard& board, const PillGestureGeometry& geometry, const std::string& noRoomPrefix,
              double now);
    // Injects the steps due at game time `now` into the engine's input.
    void InjectDue(double now);
    bool Busy() const { return _next < _gesture.size(); }

    // Pills taken so far.
    std::int32_t pills = 0;

private:
    std::vector<PuxGestureStep> _gesture;
    std::size_t _next = 0;
    double _start = 0;
    const PuxGameBlock* _lastPill = nullptr;
};

}  // namespace tavor
