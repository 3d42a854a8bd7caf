#pragma once
// The automatic placer of headless plays: where to let go of the next pill.
//
// Greedy: every placement of the next pill (each column and rotation) is
// scored where its halves would come to rest, without simulating the step:
// runs of three or more that the pill completes score by the viruses in them
// first, then by their length; a placement that completes none scores by the
// same-colour blocks beside its halves (viruses most), loses for resting
// beside a virus of another colour, and gains for resting far from the
// entry. A half left standing in the two entry rows is avoided while
// anything else fits (one that breaks at once does no harm). Ties go to the
// lowest column, then to the rotations in the order 0, 90, 180, 270. Runs are
// judged by colour alone (a rainbow joins any colour); statuses and chain
// edges that stop a real run are not looked at.
//
// Deterministic and read-only: the same board and pill give the same move.
#include <cstdint>
#include <optional>

#include "GameBase.pb.h"
#include "rules/logic/PuxGameLogic.h"

namespace tavor::play {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// Where the player lets go of one pill: the pill's main cell (the left half
// of a flat pill, the upper half of a standing one) and its rotation.
struct PlayMove {
    std::int32_t column = 0;
    std::int32_t row = 0;
    proto::RotationType rotation = proto::ROTATION_TYPE_0;

    friend bool operator==(const PlayMove&, const PlayMove&) = default;
};

// The best placement of the pill on the board now; none when no column
// takes it.
std::optional<PlayMove> ChooseMove(const PuxGameLogic& logic, const PuxGameBlock& pill);

}  // namespace tavor::play
