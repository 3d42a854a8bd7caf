#pragma once
// The stage player's skill press (the host's single-player stage): in Play,
// when the skill button takes a tap (the gauge is full) and the board has
// settled (every piece at rest for 0.3 s, no pill meanwhile), the player taps it
// and then watches the skill play out as a player would, from what the
// board and the display show: the cut-in starting (the game held in its
// skill state, or the doctor's skill background shown) and ending (the game
// back in play), then the skill's actions having run and the board at rest
// again. A skill that waits for a touch gets a tap half a second into the
// wait ("stage: tapped the skill's target"): the touch range (1016) on the
// lowest cell a skill can break, the aim (1023) once its moving mark stands
// within a cell of such a block. Then it logs, in this order:
//   "stage: skill cut-in started", "stage: skill cut-in ended" and
//   "skill <code> <name> after pill <n>: <m> cells broken"
// (rows joined by " + "; "cell broken" for one), the cells counted as the
// board's own blocks before the tap that are gone (or lost a half) after.
// A skill that has not played out within 10 s of game time logs
// "stage: the skill did not end in time" instead of the count. A play that
// ends after the cut-in (the skill broke its last viruses) is counted at
// its end; one that ends during the cut-in logs "stage: the play ended
// during the skill".
//
// Main thread only: stepped by the stage player each frame of play.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/containers/Point.h"

namespace tavor {

class PuxsGameBoard;

class StageSkillPress {
public:
    struct Use {
        std::string skill;  // "1001 ARemoveLineWidth"
        std::int32_t afterPill = 0;
        // Cells that held a block before the tap (x, y), those of them at
        // rest that a skill can break (PuxSkillManager::IsSkillBreakable,
        // not locked), and those broken.
        std::set<std::pair<std::int32_t, std::int32_t>> before;
        std::set<std::pair<std::int32_t, std::int32_t>> breakable;
        // An aimed skill: the cells at rest a skill can break when the
        // player touched.
        std::set<std::pair<std::int32_t, std::int32_t>> breakableAtTarget;
        std::set<std::pair<std::int32_t, std::int32_t>> broken;
        // An aimed skill (the aim mark, or a touch selection): whether its
        // mark showed, the tap that fired it and the cell under the mark.
        bool aimMarkShown = false;
        bool targetTapped = false;
        std::optional<std::pair<std::int32_t, std::int32_t>> markCell;
        bool cutInStarted = false;
        bool cutInEnded = false;
        bool done = false;
    };

    // One frame of play; `pills` the pills launched so far. True while a
    // skill is under way (the player plays no pill meanwhile).
    bool Step(PuxsGameBoard& board, double now, std::int32_t pills);
    const std::vector<Use>& Uses() const { return _uses; }

private:
    // An aimed skill waiting for its touch: the tap (see above), the
    // finger lifted on the next frame.
    void TapTheTarget(double now);
    bool TapWhenFull(PuxsGameBoard& board, double now, std::int32_t pills);
    void Watch(PuxsGameBoard& board, double now);
    void Report(PuxsGameBoard& board);

    std::vector<Use> _uses;
    bool _busy = false;
    double _since = 0.0;
    std::optional<double> _quietSince;
    std::optional<double> _waitingSince;
    std::optional<double> _settledSince;
    // The tap's finger is down: lifted on the next frame.
    std::optional<std::pair<float, float>> _fingerDown;
    std::int32_t _endedUses = 0;
    // The board's blocks before the tap: each with the cells it covered.
    std::vector<std::pair<const void*, std::pair<std::int32_t, std::int32_t>>> _blocks;
};

}  // namespace tavor
