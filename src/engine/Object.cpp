/*
 * Gives each constructed object, copies included, its own life record and the next instance id,
 * starting at 1.
 */
#include "engine/Object.h"

namespace tavor::engine {

namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

// _stateView copies _state, so _state must stay declared before it.
Object::Object()
    : _state(std::make_shared<detail::ObjectState>()), _stateView(_state), _instanceId(NextInstanceId()) {}

Object::Object(const Object&) : Object() {}

}  // namespace tavor::engine
