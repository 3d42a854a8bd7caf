/*
 * Exercises Pool, which clones a template component under a parent transform and hands out the
 * copies. A copy is free while it is not in use and still sits under that parent; GetNext scans
 * for one from its current index and clones another when none is free. Copies live in the engine
 * and can die without the pool being told, so an entry may read as null until a scan drops it.
 * Filling over several frames, resizing and teardown are covered too.
 */
#include "foundation/containers/Pool.h"

#include <gtest/gtest.h>

#include "foundation/FoundationEngineFixture.h"
#include "foundation/containers/PoolableBase.h"

namespace tavor::pool_test {
namespace {

using engine::GameObject;
using engine::Ref;

class Coin : public PoolableBase {};

// Poolable without the base: copies made on demand are not kept.
class Plain : public engine::Component, public Poolable {
public:
    bool IsUsing() const override { return false; }
};

class PoolTest : public testing::FoundationEngineTest {
protected:
    void SetUp() override {
        FoundationEngineTest::SetUp();
        // Template and parent belong to the engine, so they are created after the base has reset
        // it; the fixture only points at them.
        tmpl = GameObject::Create("Coin")->AddComponent<Coin>();
        parent = &GameObject::Create("CoinPool")->transform();
    }
    Coin* tmpl = nullptr;
    engine::Transform* parent = nullptr;
};

TEST_F(PoolTest, FilledAtOnceCopiesCarryTheTemplateNameAndPoolParent) {
    Pool<Coin> pool(tmpl, parent, 3);
    EXPECT_TRUE(pool.Initialized());
    ASSERT_EQ(pool.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        Coin* c = pool.At(i);
        // Copies from the first fill carry the plain template name, while those added later by
        // GetNext or SetSize are named "Coin(Clone)".
        EXPECT_EQ(c->gameObject().name(), "Coin");
        EXPECT_EQ(c->transform().parent(), parent);
        EXPECT_EQ(c->trPool.Get(), parent);
        EXPECT_FALSE(c->gameObject().activeSelf());  // a fresh copy starts inactive
    }
}

TEST_F(PoolTest, AsyncFillMakesOneCopyPerFrameAndIsInitializedOneFrameAfterTheLast) {
    auto pool = Pool<Coin>::CreatePoolAsync(tmpl, parent, 3);
    std::vector<int> counts{pool->Count()};
    std::vector<bool> ready{pool->Initialized()};
    for (int f = 0; f < 4; ++f) {
        engine().Frame(0.01);
        counts.push_back(pool->Count());
        ready.push_back(pool->Initialized());
    }
    // The first copy exists before any frame, and frames 1 and 2 add the other two. Frame 3 adds
    // nothing and only marks the pool as initialized.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 3, 3}));
    EXPECT_EQ(ready, (std::vector<bool>{false, false, false, true, true}));

    // With nothing to fill, the pool is ready without a single frame.
    auto empty = Pool<Coin>::CreatePoolAsync(tmpl, parent, 0);
    EXPECT_TRUE(empty->Initialized());
}

TEST_F(PoolTest, DestroyingAPoolStopsItsFilling) {
    auto pool = Pool<Coin>::CreatePoolAsync(tmpl, parent, 5);
    // The fill task still has four copies to make here; it has to end with the pool it works for.
    pool.reset();
    engine().RunFrames(3);
    EXPECT_EQ(engine().tasks().Count(), 0u);
    // The copy made at creation stays under the parent, and no more have followed.
    EXPECT_EQ(parent->childCount(), 1);
}

TEST_F(PoolTest, GetNextScansCyclicallyForAFreeCopyAndGrowsWhenAllAreInUse) {
    Pool<Coin> pool(tmpl, parent, 3);
    Coin* first = pool.GetNext();
    EXPECT_EQ(first, pool.At(0));
    EXPECT_EQ(pool.GetNext(), first);  // not marked in use: the same again
    // Marking a copy as used also activates its object, and freeing it deactivates it again.
    first->SetIsUsing(true);
    EXPECT_TRUE(first->gameObject().activeSelf());
    Coin* second = pool.GetNext();
    EXPECT_EQ(second, pool.At(1));
    EXPECT_EQ(pool.PoolingIndex(), 1);
    second->SetIsUsing(true);
    pool.At(2)->SetIsUsing(true);

    // All three copies are in use, so a full scan finds nothing and the pool grows to 4.
    Coin* extra = pool.GetNext();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(extra->trPool.Get(), parent);
    EXPECT_EQ(extra->gameObject().name(), "Coin(Clone)");
    extra->SetIsUsing(true);

    // Freed copies come back under the pool parent and are found again.
    first->SetIsUsing(false);
    EXPECT_FALSE(first->gameObject().activeSelf());
    // The other three copies are still in use, so the scan has to come round to slot 0.
    EXPECT_EQ(pool.GetNext(), first);
}

TEST_F(PoolTest, ACopyMovedUnderAnotherParentIsNotFree) {
    Pool<Coin> pool(tmpl, parent, 1);
    Coin* only = pool.At(0);
    GameObject* elsewhere = GameObject::Create("elsewhere");
    only->transform().SetParent(&elsewhere->transform());
    // The copy was never marked as used, so its new parent alone rules it out.
    Coin* next = pool.GetNext();
    EXPECT_NE(next, only);
    EXPECT_EQ(pool.Count(), 2);
}

// A copy destroyed behind the pool's back (its scene went while it was in
// use) is never handed out: the scan drops its entry.
TEST_F(PoolTest, GetNextDropsTheEntriesOfDestroyedCopies) {
    Pool<Coin> pool(tmpl, parent, 3);
    GameObject* scene = GameObject::Create("Scene");
    Coin* gone = pool.At(1);
    gone->SetIsUsing(true);
    gone->transform().SetParent(&scene->transform());
    pool.At(0)->SetIsUsing(true);
    // Destroying the parent takes the second copy with it, and the frame carries this out.
    engine::Destroy(scene);
    engine().Frame(0.01);
    ASSERT_EQ(pool.At(1), nullptr);
    EXPECT_EQ(pool.Count(), 3) << "kept until a scan meets it";

    Coin* next = pool.GetNext();
    // Slot 0 is in use, so the scan meets the null in slot 1 and removes it, which moves the third
    // copy down to index 1.
    EXPECT_EQ(next, pool.At(1)) << "the third copy, now second";
    EXPECT_EQ(pool.Count(), 2);
    next->SetIsUsing(true);
    // Both remaining copies are now in use, so this call clones a new one.
    Coin* grown = pool.GetNext();
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(grown->gameObject().name(), "Coin(Clone)");
    for (int i = 0; i < pool.Count(); ++i) EXPECT_NE(pool.At(i), nullptr);
}

TEST_F(PoolTest, CopiesWithoutPoolableBaseAreReturnedButNotKept) {
    auto* plain = GameObject::Create("Plain")->AddComponent<Plain>();
    Pool<Plain> pool(plain, parent, 0);
    // A size of 0 forces a copy on demand. The pool keeps no entry for it, so only the caller can
    // reach it afterwards.
    EXPECT_NE(pool.GetNext(), nullptr);
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(PoolTest, ShrinkingBringsThePoolingIndexBackToZero) {
    Pool<Coin> pool(tmpl, parent, 4);
    for (int i = 0; i < 3; ++i) pool.At(i)->SetIsUsing(true);
    // Slots 0 to 2 are in use, which drives the index to 3, the last slot.
    EXPECT_EQ(pool.GetNext(), pool.At(3));
    EXPECT_EQ(pool.PoolingIndex(), 3);
    Ref<Coin> last(pool.At(3));
    // Only slots 0 and 1 remain, so an index of 3 would lie past the end.
    pool.SetSize(2);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.PoolingIndex(), 0);
    engine().Frame(0.01);
    EXPECT_FALSE(last);
    pool.SetSize(3);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.At(2)->gameObject().name(), "Coin(Clone)");
}

TEST_F(PoolTest, DestroyObjectDestroysEveryCopyAndAFailedCopyIsLogged) {
    Pool<Coin> pool(tmpl, parent, 2);
    Ref<Coin> a(pool.At(0)), b(pool.At(1));
    engine::DestroyImmediate(&b->gameObject());  // already gone: skipped
    int visited = 0;
    pool.ForEach([&](Coin*) { ++visited; });
    EXPECT_EQ(visited, 1);
    pool.DestroyObject();
    EXPECT_EQ(pool.Count(), 0);
    engine().Frame(0.01);
    EXPECT_FALSE(a);

    // Without its template the pool has nothing to clone, while the empty pool leaves GetNext no
    // other choice; the result is null and a log entry.
    engine::DestroyImmediate(&tmpl->gameObject());
    EXPECT_EQ(pool.GetNext(), nullptr);
    bool logged = false;
    for (const auto& e : engine::Debug::Entries()) {
        // The type name appears in dotted form, and |= keeps a match even when later entries
        // differ.
        logged |= e.text == "Instantiated tavor.pool_test.(anonymous namespace).Coin object is null";
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace tavor::pool_test
