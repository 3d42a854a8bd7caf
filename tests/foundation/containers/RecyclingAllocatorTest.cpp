// Storage of one object given back is handed out again to the next object
// of its type, only once every shared and weak owner has gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/containers/RecyclingAllocator.h"

namespace tavor::testing {
namespace {

struct Piece {
    explicit Piece(int v) : value(v) {}
    int value;
    double pad[4] = {};
};

using Alloc = RecyclingAllocator<Piece>;

// allocate_shared places the object and its control block in one allocation, so a weak_ptr that
// outlives the object still holds the storage of both.
std::shared_ptr<Piece> Make(int value) { return std::allocate_shared<Piece>(Alloc(), value); }

TEST(RecyclingAllocatorTest, AGivenBackObjectsStorageIsTheNextOnesOnceNoWeakOwnerIsLeft) {
    if (!TAVOR_RECYCLE_STORAGE) GTEST_SKIP() << "every object comes from the heap under the address sanitizer";
    std::shared_ptr<Piece> first = Make(1);
    const void* place = first.get();
    std::weak_ptr<Piece> watch = first;
    first.reset();
    std::shared_ptr<Piece> second = Make(2);
    EXPECT_NE(second.get(), place) << "a weak owner still holds the first one's storage";
    EXPECT_TRUE(watch.expired());
    watch.reset();
    std::shared_ptr<Piece> third = Make(3);
    // Resetting watch let go of the first block, and the next object of the type takes it at the
    // same address.
    EXPECT_EQ(third.get(), place);
    EXPECT_EQ(third->value, 3) << "constructed afresh";
    EXPECT_EQ(second->value, 2);
}

TEST(RecyclingAllocatorTest, TheListKeepsAtMostItsCapAndArraysUseTheHeap) {
    if (!TAVOR_RECYCLE_STORAGE) GTEST_SKIP() << "every object comes from the heap under the address sanitizer";
    Alloc alloc;
    std::vector<Piece*> taken;
    // All are held at once and then given back, five more than the list may hold, so the surplus
    // must not join it.
    for (std::size_t i = 0; i < Alloc::kKept + 5; ++i) taken.push_back(alloc.allocate(1));
    for (Piece* p : taken) alloc.deallocate(p, 1);
    EXPECT_EQ(Alloc::Kept(), Alloc::kKept);
    Piece* many = alloc.allocate(3);
    alloc.deallocate(many, 3);
    EXPECT_EQ(Alloc::Kept(), Alloc::kKept) << "arrays neither take from nor join the list";
    Piece* one = alloc.allocate(1);
    // The count falls by one, which shows that a single object is served from the list and not
    // from the heap.
    EXPECT_EQ(Alloc::Kept(), Alloc::kKept - 1);
    alloc.deallocate(one, 1);
}

}  // namespace
}  // namespace tavor::testing
