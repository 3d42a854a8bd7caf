#pragma once
// The hooks a component cannot work without.
//
// A `Services` struct whose empty hook would make its component do nothing,
// silently, says so in `DeclareRequired`:
//
//     void DeclareRequired(RequiredHooks& hooks) const {
//         hooks.Need("loadServiceState", loadServiceState).Need("reconnect", reconnect);
//     }
//
// The client assembly checks each component's declaration when it builds a
// scene (or the root) and reports every missing hook by component and name.
// A hook that may stay empty (the component has a default for it) is not
// declared. A component that holds its services after they are set derives
// from `HookOwner`, so that a walk over a built scene finds it.
//
// Plain values, no threads of their own; used on the main thread.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavor {

class RequiredHooks {
public:
    explicit RequiredHooks(std::string component) : _component(std::move(component)) {}

    // Records `name` as missing when `hook` is empty: anything that tests as a
    // bool (a std::function, a pointer, a handle).
    template <class Hook>
    RequiredHooks& Need(std::string_view name, const Hook& hook) {
        if (!static_cast<bool>(hook)) _missing.emplace_back(name);
        return *this;
    }
    // Records `name` as missing unless `present` (a hook whose emptiness is
    // not a bool test, such as an empty text).
    RequiredHooks& NeedIf(std::string_view name, bool present) {
        if (!present) _missing.emplace_back(name);
        return *this;
    }
    // The hooks of a nested services struct, named "<prefix>.<hook>".
    template <class Nested>
    RequiredHooks& NeedAll(std::string_view prefix, const Nested& nested) {
        RequiredHooks inner(_component);
        nested.DeclareRequired(inner);
        for (const std::string& hook : inner._missing) _missing.push_back(std::string(prefix) + "." + hook);
        return *this;
    }

    const std::string& Component() const { return _component; }
    const std::vector<std::string>& Missing() const { return _missing; }
    bool Complete() const { return _missing.empty(); }

private:
    std::string _component;
    std::vector<std::string> _missing;
};

// A component that can tell, after its services were set, which of its
// required hooks are missing.
class HookOwner {
public:
    virtual ~HookOwner() = default;
    // The component's name in the report ("NetworkRecovery").
    virtual std::string HookOwnerName() const = 0;
    virtual void DeclareRequired(RequiredHooks& hooks) const = 0;
};

// What a services struct declares, for the component `component`.
template <class Services>
RequiredHooks CheckRequired(std::string component, const Services& services) {
    RequiredHooks hooks(std::move(component));
    services.DeclareRequired(hooks);
    return hooks;
}

inline RequiredHooks CheckRequired(const HookOwner& owner) {
    RequiredHooks hooks(owner.HookOwnerName());
    owner.DeclareRequired(hooks);
    return hooks;
}

}  // namespace tavor
