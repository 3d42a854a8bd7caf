#pragma once
// The analytics of a versus match's end: the play-end event, the coins and
// league keys won, the league's grade-up rewards and the profile's coins
// and rating, then a flush.
//
// Main thread only (called from the versus field's end handler).
#include "Multi.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalMyInfo;
class GlobalPlayInfo;

// `mine` and `theirs` are the two players' end records; `theirs` may be
// missing when the server sent only mine. `playTime` is the board's.
void TrackVersusEnd(const GlobalPlayInfo& play, const GlobalMyInfo* me, const proto::MatchingEndInfo& mine,
                    const proto::MatchingEndInfo* theirs, float playTime);

}  // namespace tavor
