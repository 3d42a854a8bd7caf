#pragma once
// Where a component keeps its services once they are installed.
//
// A services struct that holds its collaborators as references (roles/)
// cannot be built empty, so a component keeps it here: empty until the
// assembly installs one, emptied again when the assembly ends it. A hook
// check of an empty slot reports the services themselves as missing.
//
// Plain values; main thread only.
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/RequiredHooks.h"

namespace tavor {

// What installed services declare, or `name` as missing when none are.
template <class Services>
void DeclareInstalled(RequiredHooks& hooks, const std::optional<Services>& services,
                      std::string_view name = "services") {
    if (services) {
        services->DeclareRequired(hooks);
    } else {
        hooks.NeedIf(name, false);
    }
}

template <class Services>
class ServicesSlot {
public:
    void Install(Services services) { _services.emplace(std::move(services)); }
    void Clear() { _services.reset(); }

    // The installed services, or null.
    const Services* Get() const { return _services ? &*_services : nullptr; }
    // The installed services, or `fallback` (a silent set) when none are.
    const Services& GetOr(const Services& fallback) const { return _services ? *_services : fallback; }
    explicit operator bool() const { return _services.has_value(); }

    // The installed services' own declaration, or `name` as missing.
    void DeclareRequired(RequiredHooks& hooks, std::string_view name) const {
        DeclareInstalled(hooks, _services, name);
    }

private:
    std::optional<Services> _services;
};

}  // namespace tavor
