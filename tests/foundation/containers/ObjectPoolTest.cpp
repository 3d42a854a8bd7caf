/*
 * Tests an object pool that keeps idle and handed-out objects apart for each enum key. GetObject
 * takes the object that has been idle longest, or runs the creation callback for a whole batch
 * when none is idle; ReturnObject queues an object at the end, Preload fills up to a total, and
 * Clear destroys both groups. The fixture counts callback runs, from which the tests read the
 * batch sizes.
 */
#include "foundation/containers/ObjectPool.h"

#include <gtest/gtest.h>

#include "foundation/FoundationEngineFixture.h"

namespace tavor::pool_test {
// Declared out of numeric order, so that the sorting done by EnumValues is visible.
enum class Piece { Blue = 2, Red = 0, Green = 1 };
}  // namespace tavor::pool_test

// C++ cannot list an enum's values by itself, so this specialization supplies them. It has to come
// before the first use with Piece and outside pool_test, because a specialization must sit in a
// namespace that encloses its template.
template <>
struct tavor::EnumValueList<tavor::pool_test::Piece> {
    static std::vector<tavor::pool_test::Piece> Values() {
        using tavor::pool_test::Piece;
        return {Piece::Blue, Piece::Red, Piece::Green};
    }
};

namespace tavor::pool_test {
namespace {

using engine::GameObject;
using engine::Ref;

class Block : public engine::Component {
public:
    Piece kind = Piece::Red;
};

class ObjectPoolTest : public testing::FoundationEngineTest {
protected:
    // The callback captures this, so the pool must not outlive the fixture. As a local of the test
    // body it is destroyed first.
    ObjectPool<Piece, Block> MakePool() {
        return ObjectPool<Piece, Block>([this](Piece p) {
            ++created;
            auto* b = GameObject::Create("block")->AddComponent<Block>();
            b->kind = p;
            return b;
        });
    }
    int created = 0;
};

TEST(EnumValuesTest, AscendingByValue) {
    EXPECT_EQ(EnumValues<Piece>(), (std::vector<Piece>{Piece::Red, Piece::Green, Piece::Blue}));
}

TEST_F(ObjectPoolTest, BatchesGrowOneTwoFourFourAndNewObjectsStartInactive) {
    auto pool = MakePool();
    std::vector<int> batches;
    for (int i = 0; i < 11; ++i) {
        const int before = created;
        Block* b = pool.GetObject(Piece::Red);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kind, Piece::Red);
        EXPECT_FALSE(b->gameObject().activeSelf());  // the caller activates
        if (created != before) batches.push_back(created - before);
    }
    // Calls 1, 2, 4 and 8 find nothing idle and create 1, 2, 4 and 4 objects. That makes 11, so
    // the last call uses up the final one.
    EXPECT_EQ(batches, (std::vector<int>{1, 2, 4, 4}));
    EXPECT_EQ(pool.ActiveCount(Piece::Red), 11u);
    EXPECT_EQ(pool.IdleCount(Piece::Red), 0u);
    // Each key grows on its own.
    pool.GetObject(Piece::Blue);
    // Eleven red ones plus a first blue batch of one.
    EXPECT_EQ(created, 12);
}

TEST_F(ObjectPoolTest, IdleLongestIsHandedOutFirstAndReturnsGoToTheEnd) {
    auto pool = MakePool();
    Block* a = pool.GetObject(Piece::Green);  // batch of 1
    Block* b = pool.GetObject(Piece::Green);  // batch of 2: b, c
    Block* c = pool.GetObject(Piece::Green);
    // The return order c, a, b differs from the creation order a, b, c, so the gets below show
    // which of the two counts.
    pool.ReturnObject(c);
    pool.ReturnObject(a);
    pool.ReturnObject(b);
    EXPECT_EQ(pool.GetObject(Piece::Green), c);
    EXPECT_EQ(pool.GetObject(Piece::Green), a);
    EXPECT_EQ(pool.GetObject(Piece::Green), b);
    EXPECT_EQ(created, 3);
}

TEST_F(ObjectPoolTest, ReturningWhatThePoolDidNotHandOutChangesNothing) {
    auto pool = MakePool();
    Block* a = pool.GetObject(Piece::Red);
    auto* stranger = GameObject::Create("x")->AddComponent<Block>();
    pool.ReturnObject(stranger);
    pool.ReturnObject(a);
    pool.ReturnObject(a);  // already back
    // Queuing the same object twice would let two later callers share it.
    EXPECT_EQ(pool.IdleCount(Piece::Red), 1u);
    EXPECT_EQ(pool.ActiveCount(Piece::Red), 0u);
}

TEST_F(ObjectPoolTest, ClearDestroysEverythingButKeepsTheBatchSizes) {
    auto pool = MakePool();
    std::vector<Ref<Block>> taken;
    // Seven are made and four taken. After one return, four are idle and three are out, so Clear
    // meets both groups.
    for (int i = 0; i < 4; ++i) taken.emplace_back(pool.GetObject(Piece::Red));  // batches 1, 2, 4
    pool.ReturnObject(taken[0].Get());
    pool.Clear();
    engine().Frame(0.01);
    for (const auto& r : taken) EXPECT_FALSE(r);
    EXPECT_EQ(pool.IdleCount(Piece::Red), 0u);
    EXPECT_EQ(pool.ActiveCount(Piece::Red), 0u);
    const int before = created;
    pool.GetObject(Piece::Red);
    // The batch size stays at 4 instead of starting again at 1.
    EXPECT_EQ(created - before, 4);
}

TEST_F(ObjectPoolTest, FailedCreationIsHandedOutAsNothing) {
    ObjectPool<Piece, Block> pool([](Piece) -> Block* { return nullptr; });
    EXPECT_EQ(pool.GetObject(Piece::Red), nullptr);
    ObjectPool<Piece, Block> noCallback;
    EXPECT_EQ(noCallback.GetObject(Piece::Red), nullptr);
    // Even an empty result is counted as handed out.
    EXPECT_EQ(noCallback.ActiveCount(Piece::Red), 1u);
}

TEST_F(ObjectPoolTest, PreloadMakesUpToTheCountOnceAndTakingThatManyMakesNoMore) {
    auto pool = MakePool();
    Block* first = pool.GetObject(Piece::Red);  // one handed out counts
    // The target of 5 includes the object already taken, so four more are made and stay idle.
    pool.Preload(Piece::Red, 5);
    EXPECT_EQ(created, 5);
    EXPECT_EQ(pool.IdleCount(Piece::Red), 4u);
    pool.Preload(Piece::Red, 3);  // already held
    EXPECT_EQ(created, 5);
    for (int i = 0; i < 4; ++i) {
        Block* b = pool.GetObject(Piece::Red);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->gameObject().activeSelf());
    }
    pool.ReturnObject(first);
    EXPECT_EQ(pool.GetObject(Piece::Red), first);
    EXPECT_EQ(created, 5);
    // Only the sixth grows the pool again.
    pool.GetObject(Piece::Red);
    // Only growth is asserted; the size of a batch after a preload is left open.
    EXPECT_GT(created, 5);
}

TEST_F(ObjectPoolTest, PreloadStopsAtAFailedCreation) {
    int calls = 0;
    ObjectPool<Piece, Block> pool([&](Piece) -> Block* {
        ++calls;
        return nullptr;
    });
    pool.Preload(Piece::Green, 10);
    // Ten were asked for, but the first null ends the filling, and it is not kept as an idle
    // entry.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pool.IdleCount(Piece::Green), 0u);
}

}  // namespace
}  // namespace tavor::pool_test
