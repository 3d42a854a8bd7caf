#pragma once
// An allocator for objects made and dropped many times (std::allocate_shared
// of rules blocks): storage of one object that is given back goes on a
// free list of this thread and is handed out again by the next allocation
// of the same type, so a steady stream of new objects reaches the heap only
// while the number alive grows. The list keeps at most kKept entries; the
// rest go back to the heap. Allocations of several objects at once always
// use the heap.
//
//   BlockPtr block = std::allocate_shared<PuxGameBlock>(RecyclingAllocator<PuxGameBlock>());
//
// Storage is reused only once the allocator is given it back (for
// allocate_shared: once the last shared and weak owner has gone), so
// ownership behaves exactly as with make_shared. Under the address
// sanitizer every object comes from the heap, so that a use after the end
// is caught rather than read from the next object.
//
// Threading: each thread has its own list; storage taken on one thread may
// be given back on another (it joins that thread's list).
#include <cstddef>
#include <new>

namespace tavor {

#if defined(__SANITIZE_ADDRESS__)
#define TAVOR_RECYCLE_STORAGE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVOR_RECYCLE_STORAGE 0
#endif
#endif
#ifndef TAVOR_RECYCLE_STORAGE
#define TAVOR_RECYCLE_STORAGE 1
#endif

template <class T>
class RecyclingAllocator {
public:
    using value_type = T;
    static constexpr std::size_t kKept = 1024;

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1 && TAVOR_RECYCLE_STORAGE && !gone) {
            FreeList& list = List();
            if (Node* node = list.head) {
                list.head = node->next;
                --list.count;
                return reinterpret_cast<T*>(node);
            }
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1 && TAVOR_RECYCLE_STORAGE && !gone) {
            FreeList& list = List();
            if (list.count < kKept) {
                auto* node = reinterpret_cast<Node*>(p);
                node->next = list.head;
                list.head = node;
                ++list.count;
                return;
            }
        }
        ::operator delete(p);
    }

    // Entries on this thread's list (for tests).
    static std::size_t Kept() { return gone ? 0 : List().count; }

    friend bool operator==(const RecyclingAllocator&, const RecyclingAllocator&) noexcept { return true; }

private:
    struct Node {
        Node* next;
    };
    static_assert(sizeof(T) >= sizeof(Node) && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    struct FreeList {
        Node* head = nullptr;
        std::size_t count = 0;
        ~FreeList() {
            // Objects dropped after this (at thread exit) go to the heap.
            gone = true;
            while (Node* node = head) {
                head = node->next;
                ::operator delete(node);
            }
        }
    };
    static FreeList& List() {
        thread_local FreeList list;
        return list;
    }
    static inline thread_local bool gone = false;
};

}  // namespace tavor
