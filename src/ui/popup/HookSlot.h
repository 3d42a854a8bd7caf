#pragma once
// A process-wide slot for one function that a layer above fills in later
// (the tutorial engine, the game-server session, the system manager).
//
//   inline HookSlot<bool()> tutorialRunning;
//   auto handle = tutorialRunning.Install([] { return tutorial.IsRunning(); });
//
// Installing returns a handle; disposing it (or its destruction) empties the
// slot again, unless a later installation replaced it meanwhile (then the
// later one stays). An empty slot answers with its caller's default.
//
// Threading: main thread only; nothing is locked.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/tasks/Lifetime.h"

namespace tavor {

template <class Signature>
class HookSlot {
public:
    using Function = std::function<Signature>;

    [[nodiscard]] engine::Subscription Install(Function function) {
        const std::uint64_t id = ++_state->nextId;
        _state->function = std::move(function);
        _state->installed = id;
        return engine::Subscription([weak = std::weak_ptr<State>(_state), id] {
            if (auto state = weak.lock(); state && state->installed == id) {
                state->function = nullptr;
                state->installed = 0;
            }
        });
    }
    bool IsInstalled() const { return static_cast<bool>(_state->function); }
    // Empties the slot for good: handles of earlier installations no longer
    // touch it.
    void Reset() { _state = std::make_shared<State>(); }
    // The installed function, or an empty one.
    const Function& Get() const { return _state->function; }

private:
    struct State {
        Function function;
        std::uint64_t installed = 0;
        std::uint64_t nextId = 0;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace tavor
