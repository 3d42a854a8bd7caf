/*
 * Ends callbacks and cleanups through handles that empty themselves before calling out. A
 * Subscription carries either a dispose function or a stop function with a liveness token; a
 * Lifetime keeps subscriptions and plain cleanups in one list, which End drains in rounds until
 * nothing is left.
 */
#include "engine/tasks/Lifetime.h"

namespace tavor::engine {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Dispose();
        _dispose = std::exchange(other._dispose, nullptr);
        _stop = std::exchange(other._stop, nullptr);
        _alive = std::move(other._alive);
        _target = other._target;
        _id = other._id;
    }
    return *this;
}

void Subscription::Dispose() {
    // Cleared before the call so a re-entrant Dispose is a no-op.
    if (auto dispose = std::exchange(_dispose, nullptr)) dispose();
    if (StopFn stop = std::exchange(_stop, nullptr)) {
        const std::weak_ptr<const void> alive = std::move(_alive);
        _alive.reset();
        if (!alive.expired()) stop(_target, _id);
    }
}

void Subscription::AddTo(Lifetime& lifetime) { lifetime.Add(std::move(*this)); }

void Lifetime::EndItem(Item& item) {
    if (auto* sub = std::get_if<Subscription>(&item)) {
        sub->Dispose();
    } else if (auto* fn = std::get_if<std::function<void()>>(&item)) {
        if (*fn) (*fn)();
    }
}

void Lifetime::Add(Subscription subscription) {
    // _ended is already true while End runs, so _ending separates the two cases: an item added by
    // a running cleanup is queued for the next round, a later one ends here.
    if (_ended && !_ending) {
        subscription.Dispose();
        return;
    }
    _items.emplace_back(std::move(subscription));
}

void Lifetime::Add(std::function<void()> cleanup) {
    if (_ended && !_ending) {
        if (cleanup) cleanup();
        return;
    }
    _items.emplace_back(std::move(cleanup));
}

void Lifetime::End() {
    if (_ending) return;
    _ending = true;
    _ended = true;
    // Items added by a cleanup land in _items again and are ended next round.
    while (!_items.empty()) {
        // Add may reallocate _items during a cleanup, so each round walks a detached batch. With A
        // and B held and B adding C, the order is B, A, C.
        std::vector<Item> batch = std::move(_items);
        _items.clear();
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) EndItem(*it);
    }
    _ending = false;
}

}  // namespace tavor::engine
