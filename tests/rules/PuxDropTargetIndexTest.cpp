/*
 * Compares PuxDropTargetIndex with a plain walk over the block list, on random boards where blocks
 * move between queries. The index is built from a list, told through Refresh of each moved entry,
 * and asked with Near for the entries that meet a box. A second test covers the key that tells
 * whether a built index still applies.
 */
#include "rules/logic/PuxDropTargetIndex.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "RulesTestUtil.h"

namespace tavor {
namespace {

// Every entry whose extent, as the block has it now, meets the box.
std::vector<std::uint32_t> Meeting(const BlockList& list, std::int32_t loX, std::int32_t hiX, std::int32_t loY,
                                   std::int32_t hiY) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PuxGameBlock* b = list[i].get();
        // The sides and the lower edge count when they just touch the box, but a block whose top
        // equals loY is left out. Null entries never match.
        if (b && b->Left() <= hiX && b->Right() >= loX && b->Down() <= hiY && b->Up() > loY) {
            out.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return out;
}

// Gives x from -1000 to 8999 and y from -1000 to 10999. The casts come before the subtraction
// because the generator's values are unsigned and would wrap below zero.
Point RandomPosition(std::mt19937& rng) {
    // Mostly on an 8 x 10 board, a few beside or beyond it.
    return {static_cast<std::int32_t>(rng() % 10000) - 1000, static_cast<std::int32_t>(rng() % 12000) - 1000};
}

TEST(PuxDropTargetIndexTest, AnswersWhatAWalkOverTheWholeListFindsAfterBlocksMoveAndAreRefreshed) {
    // A fixed seed, so a failing round and query can be repeated.
    std::mt19937 rng(7);
    PuxGameLogic logic;
    const proto::BlockType kinds[] = {proto::BLOCK_TYPE_PILL_ONE, proto::BLOCK_TYPE_PILL_TWO, proto::BLOCK_TYPE_VIRUS};
    for (int round = 0; round < 50; ++round) {
        BlockList list;
        for (int i = 0; i < 60; ++i) {
            if (rng() % 10 == 0) {
                // About one entry in ten is null; it still takes up an index, so the numbers
                // answered must count it.
                list.push_back(nullptr);
                continue;
            }
            auto b = test::MakeBlock(logic, kinds[rng() % 3], Point(0, 0), static_cast<proto::RotationType>(rng() % 4));
            b->position = RandomPosition(rng);
            list.push_back(b);
        }
        PuxDropTargetIndex index;
        index.Build(list, 8, 10, {});
        for (int q = 0; q < 40; ++q) {
            // Some blocks step on between queries, as blocks do during a pass.
            if (rng() % 2) {
                const std::size_t i = rng() % list.size();
                if (list[i]) {
                    list[i]->position = rng() % 2 ? RandomPosition(rng) : list[i]->position + Point(0, 40);
                    // Needed after each change of position, as the index is not told of the move
                    // in any other way.
                    index.Refresh(i);
                }
            }
            const Point lo = RandomPosition(rng);
            const std::int32_t loX = lo.x, loY = lo.y;
            const std::int32_t hiX = loX + static_cast<std::int32_t>(rng() % 2500);
            const std::int32_t hiY = loY + static_cast<std::int32_t>(rng() % 3000);
            const auto near = index.Near(loX, hiX, loY, hiY);
            // Compared as sequences, so Near has to answer in ascending list order and without
            // duplicates.
            EXPECT_EQ(std::vector<std::uint32_t>(near.begin(), near.end()), Meeting(list, loX, hiX, loY, hiY))
                << "round " << round << " query " << q;
        }
    }
}

TEST(PuxDropTargetIndexTest, FreshOnlyForTheKeyItWasBuiltForUntilCleared) {
    PuxGameLogic logic;
    BlockList list{test::MakeBlock(logic, proto::BLOCK_TYPE_PILL_ONE, Point(1, 1))};
    PuxDropTargetIndex index;
    const PuxDropTargetIndex::Key key{list.data(), list.size(), 5, 2};
    EXPECT_FALSE(index.Fresh(key));
    index.Build(list, 8, 10, key);
    EXPECT_TRUE(index.Fresh(key));
    // Each key differs from the built one in a single field, so every field is shown to matter by
    // itself.
    for (const auto& other : {PuxDropTargetIndex::Key{list.data(), 2, 5, 2}, PuxDropTargetIndex::Key{list.data(), 1, 6, 2},
                              PuxDropTargetIndex::Key{list.data(), 1, 5, 3}, PuxDropTargetIndex::Key{nullptr, 1, 5, 2}}) {
        EXPECT_FALSE(index.Fresh(other));
    }
    index.Clear();
    EXPECT_FALSE(index.Fresh(key));
}

}  // namespace
}  // namespace tavor
