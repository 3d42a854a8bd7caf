#pragma once
// A least-recently-used cache of a fixed capacity.
//
// Every operation is constant time: one hash lookup and a few link changes.
// The nodes form a doubly linked list from `_head` (most recently used) to
// `_tail` (least recently used); every node of the list is in `_entries` and
// every node of `_entries` is in the list.
//
// Threading: main thread only; no lock.
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

namespace tavor {

// Hash for keys that are pairs of hashable values (the sprite cache keys by
// (character code, tag text)).
struct PairKeyHash {
    template <class A, class B>
    std::size_t operator()(const std::pair<A, B>& key) const {
        std::size_t h = std::hash<A>{}(key.first);
        // Boost-style combine: order matters, so (a, b) and (b, a) differ.
        h ^= std::hash<B>{}(key.second) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};

template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class LRUCache {
public:
    class Node {
    public:
        Node(TKey key, TValue value) : Key(std::move(key)), Value(std::move(value)) {}
        Node* Next = nullptr;  // towards the tail
        Node* Prev = nullptr;  // towards the head
        TKey Key;
        TValue Value;
    };

    // A capacity below 1 is taken as 1: the cache always keeps the last entry set.
    explicit LRUCache(int capacity) : _capacity(capacity < 1 ? 1 : capacity) {}

    LRUCache(const LRUCache&) = delete;
    LRUCache& operator=(const LRUCache&) = delete;
    LRUCache(LRUCache&&) noexcept = default;
    LRUCache& operator=(LRUCache&&) noexcept = default;

    int Count() const { return static_cast<int>(_entries.size()); }
    int Capacity() const { return _capacity; }

    // Inserts or updates; the entry becomes the most recently used.
    void Set(const TKey& key, TValue value) {
        auto found = _entries.find(key);
        Node* node = nullptr;
        if (found != _entries.end()) {
            node = found->second.get();
            node->Value = std::move(value);
        } else {
            if (Count() >= _capacity) {
                EvictTail();
            }
            auto owned = std::make_unique<Node>(key, std::move(value));
            node = owned.get();
            _entries.emplace(key, std::move(owned));
        }
        MoveToHead(node);
        if (_tail == nullptr) {
            _tail = _head;
        }
    }

    // A hit gives the value and makes the entry the most recently used; a
    // miss gives TValue's empty value and false.
    bool TryGetValue(const TKey& key, TValue& value) {
        auto found = _entries.find(key);
        if (found == _entries.end()) {
            value = TValue{};
            return false;
        }
        MoveToHead(found->second.get());
        value = found->second->Value;
        return true;
    }

    // Does not change the order of use.
    bool Contains(const TKey& key) const { return _entries.find(key) != _entries.end(); }

private:
    void EvictTail() {
        Node* old = _tail;
        if (old == nullptr) {
            return;
        }
        _tail = old->Prev;
        if (_tail != nullptr) {
            _tail->Next = nullptr;
        } else {
            _head = nullptr;
        }
        _entries.erase(old->Key);  // frees `old`
    }

    void MoveToHead(Node* node) {
        if (node == nullptr || node == _head) {
            return;
        }
        if (node == _tail) {
            _tail = node->Prev != nullptr ? node->Prev : node;
        }
        if (node->Prev != nullptr) {
            node->Prev->Next = node->Next;
        }
        if (node->Next != nullptr) {
            node->Next->Prev = node->Prev;
        }
        node->Prev = nullptr;
        node->Next = _head;
        if (_head != nullptr) {
            _head->Prev = node;
        }
        _head = node;
    }

    std::unordered_map<TKey, std::unique_ptr<Node>, Hash, KeyEqual> _entries;
    int _capacity;
    Node* _head = nullptr;
    Node* _tail = nullptr;
};

}  // namespace tavor
