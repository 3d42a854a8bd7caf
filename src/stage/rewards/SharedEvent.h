#pragma once
// An event with many subscribers: each handler takes the sender (null for an
// owner without one) and the arguments.
//
// Threading: `Subscribe` and disposing a subscription may happen on any
// thread: the handler list is an immutable vector replaced as a whole by an
// atomic compare-and-swap, retried until it succeeds. `Raise` runs the
// handlers on the caller's thread, in subscription order, before it returns.
// A handler may subscribe or unsubscribe (itself too) while it runs: a
// handler added during a raise is first called by the next raise, and one
// removed is not called again, even later in the same raise.
//
// Lifetime: a subscription ends when its handle is disposed or destroyed;
// handles may outlive the event (disposing them then does nothing).
// Whatever a handler throws reaches the caller of `Raise`.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/tasks/Lifetime.h"
#include "foundation/values/CoreEventExtensions.h"

namespace tavor {

template <class TArgs>
class SharedEvent {
public:
    using Handler = EventHandler<TArgs>;

    SharedEvent() = default;
    SharedEvent(const SharedEvent&) = delete;
    SharedEvent& operator=(const SharedEvent&) = delete;

    // An empty handler subscribes nothing (an empty handle).
    [[nodiscard]] engine::Subscription Subscribe(Handler handler) {
        if (!handler) return {};
        auto entry = std::make_shared<Entry>(std::move(handler));
        _state->Replace([&](List& list) { list.push_back(entry); });
        return engine::Subscription([weak = std::weak_ptr<State>(_state), entry] {
            entry->live.store(false, std::memory_order_release);
            if (auto state = weak.lock()) {
                state->Replace([&](List& list) { std::erase(list, entry); });
            }
        });
    }

    // Calls every live handler once; with none subscribed nothing runs.
    void Raise(const void* sender, const TArgs& args) const {
        const std::shared_ptr<const List> snapshot = _state->handlers.load(std::memory_order_acquire);
        for (const auto& entry : *snapshot) {
            if (entry->live.load(std::memory_order_acquire)) {
                CoreEventExtensions::Raise(entry->handler, sender, args);
            }
        }
    }

    std::size_t SubscriberCount() const { return _state->handlers.load(std::memory_order_acquire)->size(); }

private:
    struct Entry {
        explicit Entry(Handler h) : handler(std::move(h)) {}
        Handler handler;
        std::atomic<bool> live{true};
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    struct State {
        std::atomic<std::shared_ptr<const List>> handlers{std::make_shared<const List>()};

        template <class Edit>
        void Replace(Edit&& edit) {
            std::shared_ptr<const List> current = handlers.load(std::memory_order_acquire);
            for (;;) {
                auto next = std::make_shared<List>(*current);
                edit(*next);
                if (handlers.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)),
                                                   std::memory_order_acq_rel, std::memory_order_acquire)) {
                    return;
                }
            }
        }
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace tavor
