#pragma once
// Ordinary (non-bus) events: a handler slot that takes the sender and the
// event's arguments, raised null-safely.
//
// Threading: an event is raised on the thread of its owner (the main thread
// for all game code); the handler runs synchronously inside Raise.
#include <functional>

namespace tavor {

// The sender is the raising object, or null for static events.
template <class TArgs>
using EventHandler = std::function<void(const void* sender, const TArgs& args)>;

struct CoreEventExtensions {
    // Invokes the handler when one is set; an empty handler does nothing.
    // Whatever the handler throws reaches the caller.
    template <class TArgs>
    static void Raise(const EventHandler<TArgs>& handler, const void* sender, const TArgs& args) {
        if (handler) handler(sender, args);
    }
};

}  // namespace tavor
