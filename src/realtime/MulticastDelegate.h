#pragma once
// Registrations as handles, and the multicast callback built on them.
//
// `Registration`: a handle to one registration (a delegate handler, a packet
// manager in the communicator's list, a listener on a dispatcher, a set of
// those). Destroying or resetting it ends the registration; moving it hands
// it on. When the object registered with has gone first, ending it does
// nothing. Whoever registers a callback that reaches it keeps the handle as a
// member, so destroying either side ends the registration.
//
// `MulticastDelegate`: handlers run in the order added; invoking an empty
// delegate does nothing. `Subscribe` adds a handler until its handle ends;
// `+=` adds one for the delegate's whole life, for handlers that reach only
// what outlives the delegate (its owner's own members).
//
// Threading: pump thread only, like everything they register with. A handler
// added while the delegate is being invoked runs from the next invocation on;
// one removed meanwhile is not called any more.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Skarn {

class [[nodiscard]] Registration {
public:
    Registration() = default;
    // `end` runs at most once, when the handle ends, unless `owner` (the
    // object registered with, or a token it owns) has expired by then.
    Registration(std::weak_ptr<const void> owner, std::function<void()> end)
        : owner(std::move(owner)), onEnd(std::move(end)) {}
    // One handle for several registrations; ending it ends each.
    static Registration All(std::vector<Registration> parts) {
        Registration all;
        all.parts = std::move(parts);
        return all;
    }

    ~Registration() { Reset(); }
    Registration(Registration&& other) noexcept { Take(other); }
    Registration& operator=(Registration&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    // Ends the registration now (nothing once ended).
    void Reset() {
        auto end = std::exchange(onEnd, nullptr);
        if (end && !owner.expired()) end();
        owner.reset();
        std::vector<Registration> ended = std::move(parts);
        parts.clear();
    }
    // Registered, and the object registered with is still there (for several:
    // any of them).
    bool Active() const {
        for (const auto& part : parts) {
            if (part.Active()) return true;
        }
        return onEnd != nullptr && !owner.expired();
    }

private:
    void Take(Registration& other) {
        owner = std::move(other.owner);
        onEnd = std::exchange(other.onEnd, nullptr);
        parts = std::move(other.parts);
        other.parts.clear();
    }

    std::weak_ptr<const void> owner;
    std::function<void()> onEnd;
    std::vector<Registration> parts;
};

template <typename... Args>
class MulticastDelegate {
public:
    using Handler = std::function<void(Args...)>;

    MulticastDelegate() = default;
    MulticastDelegate(const MulticastDelegate&) = delete;
    MulticastDelegate& operator=(const MulticastDelegate&) = delete;

    // For the delegate's whole life. A null handler is ignored.
    MulticastDelegate& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    void Add(Handler handler) {
        if (handler) Insert(std::move(handler));
    }
    // Until the returned handle ends. A null handler gives an empty handle.
    Registration Subscribe(Handler handler) {
        if (!handler) return {};
        const std::uint64_t id = Insert(std::move(handler));
        std::weak_ptr<State> weak = state;
        return Registration(state, [weak, id] {
            if (auto live = weak.lock()) live->Remove(id);
        });
    }

    void Invoke(Args... args) const {
        const auto snapshot = state->entries;
        for (const auto& entry : snapshot) {
            if (!entry->removed) entry->handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    std::size_t Count() const { return state->entries.size(); }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        void Remove(std::uint64_t id) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->id == id) {
                    (*it)->removed = true;
                    entries.erase(it);
                    return;
                }
            }
        }
    };

    std::uint64_t Insert(Handler handler) {
        const std::uint64_t id = state->nextId++;
        state->entries.push_back(std::make_shared<Entry>(Entry{id, std::move(handler)}));
        return id;
    }

    // Shared with the handles, which hold it weakly.
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Skarn
