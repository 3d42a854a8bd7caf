#pragma once
// A whole stage played on the rules engine alone (or, in board mode, through
// the board controller and its piece views, which add the score, the combo,
// what the views do to the rules and the end of play with its GameEndSig,
// and tell which kinds of the start layout the play hit): the stage map read from
// its bytes, the board seeded, pills placed one by one (from a list of moves
// or by a greedy automatic placer) and the engine stepped at the fixed step
// until the board is at rest again, the board printed as text after every
// landing, then the outcome.
//
// The play runs as the single-player board runs it: the rules read the
// stage's play session (the stage, its queue of fixed pills, which come
// first), and the regeneration driver brings in the stage's reserve lines on
// its timers, stepped after every fixed step of the rules and told of every
// launch. Time passes only while pills travel and the board settles (no
// spawn delay, no time for the player's drag).
//
// Deterministic: the same map bytes, seed and moves give the same text,
// byte for byte (no clock, no address, no float formatting in the output).
// Bad input (an unreadable map, an empty board, a malformed move) is an
// error value, never a crash.
//
// Threading: none; a run belongs to its caller. A board-mode run takes the
// process-wide engine over: it starts a fresh one (Engine::ResetForTests).
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "GameBase.pb.h"
#include "PillPlacer.h"
#include "Single.pb.h"
#include "board/field/PuxGestureScript.h"
#include "foundation/containers/Point.h"
#include "rules/logic/PuxGameLogic.h"
#include "skills/characters/PuxSkillAnimationManager.h"

namespace tavor::play {

// Lines of "column row rotation" (rotation 0, 90, 180 or 270); blank lines
// and text after '#' are ignored.

struct MovesParse {
    std::vector<PlayMove> moves;
    std::string error;  // empty when the text parsed
};
MovesParse ParseMoves(std::string_view text);

struct PlayOptions {
    std::int32_t seed = 1;
    // None: the automatic placer.
    std::optional<std::vector<PlayMove>> moves;
    // A gesture script instead of moves: played through the pointer input on
    // the board controller laid out on a screen (PuxPlayFieldLayout).
    std::optional<std::vector<PuxGestureStep>> gestures;
    // Pills at most for the automatic placer, also when the stage allows
    // more (a stage's limit comes from outside data and can be huge).
    std::int32_t maxPills = 300;
    // Steps a placed pill may take to come to rest with the rest of the board.
    std::int32_t maxStepsPerPill = 5000;
    bool printBoards = true;
    // Through the board controller (score, combo, end of play) instead of
    // the rules engine alone.
    bool board = false;
    // The master data the board scores with (its score table); none: every
    // score value is 0.
    std::optional<proto::MasterDataRes> masterData;
    // Board mode: the doctor in the main slot, whose skill (its rows and
    // gauge row in masterData) is pressed whenever the gauge is full.
    std::optional<proto::CharacterCode> doctor;
    // Board mode with a doctor: the assistants in slots 1 and 2.
    std::vector<proto::CharacterCode> assistants;
    // The cell an aimed skill taps.
    std::optional<Point> skillCell;
    // The cut-in timings, doctor code - 1 (none: the actions at once).
    std::vector<SkillAnimationInfo> cutInTimings;
};

// One use of the doctor's skill.
struct SkillUse {
    std::int32_t afterPill = 0;
    std::int32_t cellsBroken = 0;
};

enum class PlayResultType { Cleared, Failed, Unfinished };

struct PlayOutcome {
    PlayResultType result = PlayResultType::Unfinished;
    std::string reason;
    std::int32_t pills = 0;
    std::int64_t steps = 0;
    std::int32_t virusesLeft = 0;
    // Rows of the stage's reserve layout that entered the board.
    std::int32_t newLines = 0;
    // The block kinds and statuses of the start layout's pieces, and those of
    // the pieces that the play hit (a piece counts as hit once a break record
    // names it, whatever it has become by then).
    std::set<proto::BlockType> startKinds;
    std::set<proto::BlockStatus> startStatuses;
    std::set<proto::BlockType> hitStartKinds;
    std::set<proto::BlockStatus> hitStartStatuses;
    // Board mode: the player's score (truncated), the total and the end sent.
    std::int32_t score = 0;
    std::int32_t totalScore = 0;
    std::optional<proto::GameEndSig> gameEnd;
    std::vector<SkillUse> skillUses;

    // At the fixed step of 0.02 s.
    double SimulatedSeconds() const { return static_cast<double>(steps) * 0.02; }
};

struct PlayRun {
    std::string error;   // empty when the stage was played
    std::string output;  // the boards and the outcome as printed
    PlayOutcome outcome;
};

// The main grid as text, the row farthest from the entry first: '.' empty,
// a virus by its colour letter in upper case, a pill half in lower case
// (R B Y G S=sky P=pink U=purple W=white K=black *=rainbow), '#' wall,
// '%' rock, '+' any other block.
std::string BoardToText(const PuxGameLogic& logic);

// Plays the stage in `mapBytes` (a binary stage map).
PlayRun RunStage(std::span<const std::uint8_t> mapBytes, const PlayOptions& options);

}  // namespace tavor::play
