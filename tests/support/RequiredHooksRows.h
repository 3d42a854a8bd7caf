#pragma once
// Rows of a table over the hooks that services structs declare required:
// each row names a struct's hooks in declaration order, each with the step
// that sets it. `ExpectDeclaresExactly` checks that an empty struct reports
// all of them, a struct with all of them set reports none (so nothing else
// is declared), and one with all but one set reports exactly that one.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/RequiredHooks.h"

namespace tavor::test {

// Sets a hook to one that answers the default value.
template <class R, class... A>
void Fill(std::function<R(A...)>& hook) {
    hook = [](A...) -> R {
        if constexpr (!std::is_void_v<R>) return R{};
    };
}

template <class Services>
using HookSetter = std::pair<std::string, std::function<void(Services&)>>;

// A function hook, named as the member is written ("rooms.socialLinks").
#define TAVOR_HOOK(Services, member) \
    ::tavor::test::HookSetter<Services> { #member, [](Services& s) { ::tavor::test::Fill(s.member); } }

struct RequiredHooksRow {
    std::string component;
    std::vector<std::string> hooks;
    // What the struct reports when the hooks flagged in `set` are set.
    std::function<std::vector<std::string>(const std::vector<bool>& set)> missing;
};

// For services that hold roles: `make` builds them with the roles and no hooks.
template <class Services>
RequiredHooksRow MakeRequiredHooksRow(std::string component, std::function<Services()> make,
                                      std::vector<HookSetter<Services>> setters) {
    RequiredHooksRow row;
    row.component = component;
    for (const auto& setter : setters) row.hooks.push_back(setter.first);
    row.missing = [component, make, setters](const std::vector<bool>& set) {
        Services services = make();
        for (std::size_t i = 0; i < setters.size(); ++i) {
            if (set[i]) setters[i].second(services);
        }
        return CheckRequired(component, services).Missing();
    };
    return row;
}

template <class Services>
RequiredHooksRow MakeRequiredHooksRow(std::string component, std::vector<HookSetter<Services>> setters) {
    return MakeRequiredHooksRow<Services>(component, [] { return Services{}; }, std::move(setters));
}

inline void ExpectDeclaresExactly(const RequiredHooksRow& row) {
    SCOPED_TRACE(row.component);
    const std::size_t count = row.hooks.size();
    EXPECT_EQ(row.missing(std::vector<bool>(count, false)), row.hooks);
    EXPECT_TRUE(row.missing(std::vector<bool>(count, true)).empty());
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<bool> set(count, true);
        set[i] = false;
        EXPECT_EQ(row.missing(set), std::vector<std::string>{row.hooks[i]}) << "with all but " << row.hooks[i];
    }
}

}  // namespace tavor::test
