#pragma once
// The base of scene objects and components, and `Ref`, the handle that reads
// as absent once its object is destroyed.
//
// Threading: main thread only.
//
// Lifetime: the engine owns every object. `Destroy` marks an object; the
// destruction takes effect at the end of the frame (see Engine.h). From then
// on every `Ref` to it reads as absent, although the memory may already be
// gone: a `Ref` shares a small state record with its object, never the object.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace tavor::engine {

namespace detail {

struct ObjectState {
    bool alive = true;            // false once the destruction took effect
    bool pendingDestroy = false;  // Destroy() was asked and is not done yet
};

}  // namespace detail

class Object {
public:
    virtual ~Object() = default;

    // False once the engine has destroyed the object.
    bool IsAlive() const { return _state->alive; }
    // True between `Destroy` and the end of the frame that carries it out.
    bool IsPendingDestroy() const { return _state->pendingDestroy; }
    // Unique for the run; never reused.
    uint64_t GetInstanceID() const { return _instanceId; }

    const std::shared_ptr<const detail::ObjectState>& lifeState() const { return _stateView; }

protected:
    Object();
    // A copy is a new object: fresh id and state.
    Object(const Object&);
    Object& operator=(const Object&) = delete;

private:
    friend class Engine;
    friend class GameObject;
    detail::ObjectState& state() { return *_state; }

    std::shared_ptr<detail::ObjectState> _state;
    std::shared_ptr<const detail::ObjectState> _stateView;
    uint64_t _instanceId;
};

// Weak handle on an engine object. Reads as absent (`operator bool` false,
// `Get()` nullptr) when empty or once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object), _state(object ? object->lifeState() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _ptr(other.Raw()), _state(other.RawState()) {}

    bool IsAlive() const { return _ptr != nullptr && _state && _state->alive; }
    explicit operator bool() const { return IsAlive(); }
    T* Get() const { return IsAlive() ? _ptr : nullptr; }
    // Only on a live handle (check first).
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    void Reset() {
        _ptr = nullptr;
        _state.reset();
    }

    // The address held, live or not: only for identity comparisons.
    T* Raw() const { return _ptr; }
    const std::shared_ptr<const detail::ObjectState>& RawState() const { return _state; }
    bool RefersTo(const void* object) const { return _ptr != nullptr && _ptr == object; }

    // Two handles are equal when both read absent or both name one object.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }

private:
    T* _ptr = nullptr;
    std::shared_ptr<const detail::ObjectState> _state;
};

}  // namespace tavor::engine
