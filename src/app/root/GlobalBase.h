#pragma once
// The base of every store of the application root. The root builds its
// stores, calls `OnAwake` on each with itself during its own construction and
// `OnStart` one frame later. A store keeps a back reference to the root and
// never owns it.
//
// Main thread only. An override of `OnAwake` calls the base first.

namespace tavor {

class Global;  // the application root

class GlobalBase {
public:
    virtual ~GlobalBase() = default;

    // Stores the back reference.
    virtual void OnAwake(Global* global);
    // Nothing in the base.
    virtual void OnStart();

    // The root given to `OnAwake`, or null before it.
    Global* global() const { return _global; }

private:
    Global* _global = nullptr;
};

}  // namespace tavor
