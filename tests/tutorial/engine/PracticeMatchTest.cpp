// The versus replay's own matchmaking answer: the player's card from the
// versus equipment, the practice opponent always the same.
#include "tutorial/engine/PracticeMatch.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavor::test {
namespace {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

proto::CharacterData Character(int code, int rank, int gauge, int costume) {
    proto::CharacterData c;
    c.set_charactercode(static_cast<proto::CharacterCode>(code));
    c.set_rank(rank);
    c.set_rankupgauge(gauge);
    c.set_charactercostumetype(static_cast<proto::CharacterCostumeType>(costume));
    return c;
}

TEST(PracticeMatchTest, ThePlayerAndThePracticeOpponent) {
    PracticePlayer me;
    me.userNo = 4711;
    me.nickname = "Mia";
    me.mmrPoints = 1234;
    // Character code 0 marks the empty slot. The other two keep their order, so code 101 moves up
    // from the third slot to index 1 of the answer.
    me.characters = {Character(2, 3, 40, 1), Character(0, 0, 0, 0), Character(101, 1, 5, 0)};
    const proto::UserMatchingRes match = BuildPracticeMatch(me, "Doctor 07");
    ASSERT_EQ(match.matchingusermap_size(), 2);

    // The map's keys are fixed: 0 holds the player, 1 the practice opponent.
    const proto::MatchingInfo& mine = match.matchingusermap().at(0);
    EXPECT_EQ(mine.userno(), 4711);
    EXPECT_EQ(mine.nickname(), "Mia");
    EXPECT_EQ(mine.mmrpoints(), 1234);
    // PracticePlayer is given no such values here; both cards carry the same 100 for each.
    EXPECT_EQ(mine.maxap(), 100);
    EXPECT_EQ(mine.maxsp(), 100);
    // ASSERT rather than EXPECT, because the indexed reads below need both elements to exist.
    ASSERT_EQ(mine.characterdata_size(), 2);  // the empty slot is left out
    EXPECT_EQ(mine.characterdata(0).charactercode(), 2);
    EXPECT_EQ(mine.characterdata(0).rank(), 3);
    EXPECT_EQ(mine.characterdata(0).rankupgauge(), 40);
    EXPECT_EQ(mine.characterdata(0).charactercostumetype(), 1);
    EXPECT_EQ(mine.characterdata(1).charactercode(), 101);

    const proto::MatchingInfo& opponent = match.matchingusermap().at(1);
    // The opponent's number is the top of the 64-bit range, far from the player's 4711. Only the
    // nickname comes from the caller, as the second argument; the points stay at 100 whatever the
    // player's 1234 says.
    EXPECT_EQ(opponent.userno(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(opponent.nickname(), "Doctor 07");
    EXPECT_EQ(opponent.mmrpoints(), 100);
    EXPECT_EQ(opponent.maxap(), 100);
    EXPECT_EQ(opponent.maxsp(), 100);
    ASSERT_EQ(opponent.characterdata_size(), 1);
    // One character with fixed values. None of the player's three slots has code 7, so this one
    // cannot have been copied from them.
    EXPECT_EQ(opponent.characterdata(0).charactercode(), 7);
    EXPECT_EQ(opponent.characterdata(0).rank(), 1);
    EXPECT_EQ(opponent.characterdata(0).rankupgauge(), 0);
    EXPECT_EQ(opponent.characterdata(0).charactercostumetype(), 0);
}

}  // namespace
}  // namespace tavor::test
