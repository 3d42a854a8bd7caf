#pragma once
// Event streams, observable properties and timers on the engine clock.
//
// Threading: main thread only; every callback runs on the main thread, inside
// the call that delivers it (OnNext, SetValue, Subscribe for a property's
// current value, or the runner's task pass for timers).
//
// Re-entrancy contract (Subject and ReactiveProperty alike):
// - A callback may subscribe, dispose (itself or others), emit or set values.
// - A subscriber disposed during a delivery is not called afterwards, not even
//   later in that same delivery.
// - A subscriber added during a delivery gets the next value, not the current.
// - A nested emission on a Subject is delivered in full before the outer one
//   continues (every subscriber sees every event). A nested change of a
//   ReactiveProperty supersedes the outer one: subscribers the outer delivery
//   had not reached yet get only the newer value, so the last value each
//   subscriber sees is the property's value.
// - The source may be destroyed by one of its own callbacks; the delivery in
//   progress stops safely. Subscriptions outliving their source are inert.
// - Exceptions from callbacks propagate to the caller of the delivering call;
//   the source stays consistent.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tasks/Lifetime.h"

namespace tavor::engine {

class TaskRunner;

// The value of events that carry none.
struct Unit {
    friend bool operator==(const Unit&, const Unit&) = default;
};

namespace detail {

template <class T>
struct ObserverList {
    struct Observer {
        std::function<void(const T&)> onNext;
        std::function<void()> onCompleted;
        bool active = true;
    };

    // In subscription order. While a delivery is under way, removed
    // observers are only marked inactive and stay listed (so the list only
    // grows and the delivery walks it by index, with no copy); the outermost
    // delivery drops them when it ends.
    std::vector<std::shared_ptr<Observer>> observers;
    uint64_t deliveries = 0;
    size_t depth = 0;
    bool removedDuringDelivery = false;

    std::shared_ptr<Observer> Add(std::function<void(const T&)> onNext, std::function<void()> onCompleted) {
        auto o = std::make_shared<Observer>();
        o->onNext = std::move(onNext);
        o->onCompleted = std::move(onCompleted);
        observers.push_back(o);
        return o;
    }

    void Remove(const Observer* o) {
        for (auto it = observers.begin(); it != observers.end(); ++it) {
            if (it->get() == o) {
                (*it)->active = false;
                if (depth > 0) {
                    removedDuringDelivery = true;
                } else {
                    observers.erase(it);
                }
                return;
            }
        }
    }

    // Observers still subscribed.
    size_t Count() const {
        if (!removedDuringDelivery) return observers.size();
        size_t n = 0;
        for (const auto& o : observers) n += o->active;
        return n;
    }

    // `supersede`: stop when a nested delivery starts (property semantics).
    // Observers subscribed during the delivery sit past `count` and get the
    // next value.
    void Deliver(const T& value, bool supersede) {
        struct Depth {
            ObserverList& list;
            ~Depth() {
                if (--list.depth > 0 || !list.removedDuringDelivery) return;
                list.removedDuringDelivery = false;
                std::erase_if(list.observers, [](const std::shared_ptr<Observer>& o) { return !o->active; });
            }
        } guard{*this};
        ++depth;
        const size_t count = observers.size();
        const uint64_t mine = ++deliveries;
        for (size_t i = 0; i < count && i < observers.size(); ++i) {
            if (supersede && deliveries != mine) return;
            const std::shared_ptr<Observer> o = observers[i];
            if (o->active && o->onNext) o->onNext(value);
        }
    }

    void Complete() {
        const auto snapshot = std::exchange(observers, {});
        for (const auto& o : snapshot) {
            if (!o->active) continue;
            o->active = false;
            if (o->onCompleted) o->onCompleted();
        }
    }

    // Subscription that deactivates and removes `o` from the list held by
    // `owner` (any shared state that contains this list at `list`).
    template <class Owner>
    static Subscription MakeSubscription(const std::shared_ptr<Owner>& owner, ObserverList Owner::*list,
                                         const std::shared_ptr<Observer>& o) {
        return Subscription([weakOwner = std::weak_ptr<Owner>(owner), list, weakObs = std::weak_ptr<Observer>(o)] {
            auto obs = weakObs.lock();
            if (!obs) return;
            obs->active = false;
            if (auto s = weakOwner.lock()) ((*s).*list).Remove(obs.get());
        });
    }
};

}  // namespace detail

// A stream of events. Not copyable or movable: subscriptions point at it.
template <class T>
class Subject {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    // After OnCompleted, OnNext does nothing.
    void OnNext(const T& value) {
        auto keep = _state;
        if (keep->completed) return;
        keep->list.Deliver(value, false);
    }
    void OnNext() requires std::is_same_v<T, Unit> { OnNext(Unit{}); }

    // Calls every subscriber's onCompleted once and drops them all.
    void OnCompleted() {
        auto keep = _state;
        if (keep->completed) return;
        keep->completed = true;
        keep->list.Complete();
    }

    // Subscribing to a completed subject calls onCompleted at once and gives
    // a disposed subscription.
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) {
        if (_state->completed) {
            if (onCompleted) onCompleted();
            return Subscription();
        }
        auto o = _state->list.Add(std::move(onNext), std::move(onCompleted));
        return detail::ObserverList<T>::MakeSubscription(_state, &State::list, o);
    }
    Subscription Subscribe(std::function<void()> onEvent) requires std::is_same_v<T, Unit> {
        return Subscribe([f = std::move(onEvent)](const Unit&) { f(); });
    }

    bool IsCompleted() const { return _state->completed; }
    bool HasObservers() const { return _state->list.Count() > 0; }
    size_t ObserverCount() const { return _state->list.Count(); }

private:
    struct State {
        detail::ObserverList<T> list;
        bool completed = false;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

// Events without a value.
using Signal = Subject<Unit>;

template <class T>
class ReactiveProperty;

// A read-only view of a ReactiveProperty; copyable, and stays valid (with the
// last value, no more changes) after the property is gone.
template <class T>
class ReadOnlyReactiveProperty {
public:
    const T& Value() const { return _state->value; }
    // Delivers the current value at once, then each change.
    Subscription Subscribe(std::function<void(const T&)> onValue) const {
        return ReactiveProperty<T>::SubscribeTo(_state, std::move(onValue), true);
    }
    // Each change only (no current value).
    Subscription SubscribeChanges(std::function<void(const T&)> onValue) const {
        return ReactiveProperty<T>::SubscribeTo(_state, std::move(onValue), false);
    }

private:
    friend class ReactiveProperty<T>;
    using State = typename ReactiveProperty<T>::State;
    explicit ReadOnlyReactiveProperty(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

// A value that notifies its subscribers when it changes (operator==).
// Not copyable or movable: subscriptions and views point at it.
template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() : _state(std::make_shared<State>()) {}
    explicit ReactiveProperty(T initial) : _state(std::make_shared<State>()) { _state->value = std::move(initial); }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return _state->value; }
    // Notifies only when the new value differs from the current one.
    void SetValue(T value) {
        if (value == _state->value) return;
        SetValueAndForceNotify(std::move(value));
    }
    // Stores and notifies even when equal.
    void SetValueAndForceNotify(T value) {
        auto keep = _state;
        keep->value = std::move(value);
        // Subscribers get a copy so a nested change cannot alter the value a
        // callback is looking at.
        const T copy = keep->value;
        keep->list.Deliver(copy, true);
    }

    // Delivers the current value at once, then each change.
    Subscription Subscribe(std::function<void(const T&)> onValue) { return SubscribeTo(_state, std::move(onValue), true); }
    // Each change only (no current value).
    Subscription SubscribeChanges(std::function<void(const T&)> onValue) {
        return SubscribeTo(_state, std::move(onValue), false);
    }
    size_t ObserverCount() const { return _state->list.Count(); }

    ReadOnlyReactiveProperty<T> AsReadOnly() const { return ReadOnlyReactiveProperty<T>(_state); }

private:
    friend class ReadOnlyReactiveProperty<T>;
    struct State {
        T value{};
        detail::ObserverList<T> list;
    };

    static Subscription SubscribeTo(const std::shared_ptr<State>& state, std::function<void(const T&)> onValue,
                                    bool withCurrent) {
        auto o = state->list.Add(std::move(onValue), {});
        auto sub = detail::ObserverList<T>::MakeSubscription(state, &State::list, o);
        if (withCurrent) {
            const T copy = state->value;
            if (o->onNext) o->onNext(copy);
        }
        return sub;
    }

    std::shared_ptr<State> _state;
};

// Timers on the engine clock, run as tasks on `runner` (owned by the host,
// nullptr owner) and delivered in its task pass. Disposing the subscription
// stops the task; it is inert once the runner is gone. Scaled time unless
// `unscaled`. Non-finite or negative times count as 0 (every frame).
//
// Tick k (0, 1, 2, ...) of a periodic timer is due `due + k * period` after
// the call and fires on the first task pass at or after that time, at most
// once per frame; when frames are longer than the period, the missed ticks
// are dropped and the schedule restarts from the frame that fired.
Subscription Interval(TaskRunner& runner, double seconds, std::function<void(int64_t tick)> onTick,
                      bool unscaled = false);
// Fires once, `dueSeconds` after the call.
Subscription Timer(TaskRunner& runner, double dueSeconds, std::function<void()> onDue, bool unscaled = false);
// Fires first `dueSeconds` after the call, then every `periodSeconds`.
Subscription Timer(TaskRunner& runner, double dueSeconds, double periodSeconds,
                   std::function<void(int64_t tick)> onTick, bool unscaled = false);

}  // namespace tavor::engine
