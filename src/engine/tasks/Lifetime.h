#pragma once
// Subscriptions and the lifetimes that end them.
//
// Threading: main thread only.
//
// `Subscription` is a move-only handle on something that delivers callbacks
// (a subject, a property, a timer task). `Dispose()` (or destruction) ends it:
// no callback of it runs afterwards, even one already scheduled in the current
// delivery. Disposing is idempotent and safe after the source is gone.
//
// A subscription made with a stop function (the timers') allocates nothing:
// it calls `stop(target, id)` once, unless its `alive` token has expired.
//
// `Lifetime` collects subscriptions and cleanup callbacks and ends them all,
// most recent first, on `End()` or destruction. Components own one and end it
// when destroyed, so their subscriptions end with them. Items added while it
// is ending are ended in the same `End()`; items added after `End()` are
// ended at once (a dead owner never keeps a live subscription).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace tavor::engine {

class Lifetime;

class Subscription {
public:
    Subscription() = default;
    // `dispose` runs once, on the first Dispose() or at destruction.
    explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
    // `stop(target, id)` runs once, on the first Dispose() or at destruction,
    // unless `alive` has expired by then.
    using StopFn = void (*)(void* target, std::uint64_t id);
    Subscription(std::weak_ptr<const void> alive, StopFn stop, void* target, std::uint64_t id)
        : _stop(stop), _alive(std::move(alive)), _target(target), _id(id) {}
    Subscription(Subscription&& other) noexcept
        : _dispose(std::exchange(other._dispose, nullptr)),
          _stop(std::exchange(other._stop, nullptr)),
          _alive(std::move(other._alive)),
          _target(other._target),
          _id(other._id) {}
    // Disposes what this handle held before taking the other's.
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose();
    // True once disposed, for an empty handle, and after AddTo (the lifetime
    // now holds it).
    bool IsDisposed() const { return !_dispose && !_stop; }
    // Moves this subscription into `lifetime`; this handle becomes empty.
    void AddTo(Lifetime& lifetime);

private:
    std::function<void()> _dispose;
    StopFn _stop = nullptr;
    std::weak_ptr<const void> _alive;
    void* _target = nullptr;
    std::uint64_t _id = 0;
};

class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { End(); }

    void Add(Subscription subscription);
    void Add(std::function<void()> cleanup);
    // Ends everything held, most recent first. Re-entrant calls return at once.
    void End();
    bool IsEnded() const { return _ended; }
    // Items held and not yet ended.
    size_t Count() const { return _items.size(); }

private:
    using Item = std::variant<Subscription, std::function<void()>>;
    static void EndItem(Item& item);

    std::vector<Item> _items;
    bool _ended = false;
    bool _ending = false;
};

}  // namespace tavor::engine
