#pragma once
// A callback that is made and moved without an allocation when it is a flat
// call: a plain function `fn(owner, value)` on a component, handed the
// owner while it lives and null once it is gone (so the function can still
// do its part that needs no owner). Any other callable is held in a
// std::function, as a std::function parameter would hold it.
//
//   FlatCall done(&Board::OnArrived, board, eventId);
//   FlatCall any([&] { ++count; });
//
// Threading: main thread only (the owner's liveness is read when called).
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/Component.h"
#include "engine/Object.h"

namespace tavor::engine {

class FlatCall {
public:
    using Fn = void (*)(Component* owner, std::uint64_t value);

    FlatCall() = default;
    FlatCall(std::nullptr_t) {}
    FlatCall(Fn fn, Component* owner, std::uint64_t value) : _fn(fn), _owner(owner), _value(value) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FlatCall> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                std::is_invocable_r_v<void, F&>>>
    FlatCall(F&& f) : _any(std::forward<F>(f)) {}

    explicit operator bool() const { return _fn != nullptr || static_cast<bool>(_any); }
    void operator()() const {
        if (_fn) {
            _fn(_owner.Get(), _value);
        } else if (_any) {
            _any();
        }
    }

private:
    Fn _fn = nullptr;
    Ref<Component> _owner;
    std::uint64_t _value = 0;
    std::function<void()> _any;
};

}  // namespace tavor::engine
