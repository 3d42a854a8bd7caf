#pragma once
// The assembly's check of the hooks each component cannot work without
// (foundation/RequiredHooks.h): every missing hook is logged as one error,
// "missing hook: <Component>.<hook>", and kept for the caller. Under the
// `Stop` policy (the default of a debug build) the first incomplete
// component throws `MissingHookError` after its errors are logged.
//
// A hook that a run leaves empty on purpose (a run without the login road)
// is expected to be missing (`Expect`, with the reason): it is kept as
// pending (`Pending`), not logged as an error. An expectation that is never
// met is reported by `UnmetExpectations`.
//
// Main thread only.
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class MissingHookError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class SeamCheck {
public:
    enum class Policy { Log, Stop };
#ifdef TAVOR_DEBUG_BUILD
    static constexpr Policy DefaultPolicy = Policy::Stop;
#else
    static constexpr Policy DefaultPolicy = Policy::Log;
#endif

    explicit SeamCheck(Policy policy = DefaultPolicy) : _policy(policy) {}

    // "<Component>.<hook>" may be missing, for `reason`.
    void Expect(const std::string& hook, std::string reason);

    // The declaration of a services struct, for `component`.
    template <class Services>
    void Check(const std::string& component, const Services& services) {
        Report(CheckRequired(component, services));
    }
    void Check(const HookOwner& owner) { Report(CheckRequired(owner)); }
    // The services installed for `component` (a static slot's content), or
    // "<component>.services" as missing when none are installed.
    template <class Services>
    void CheckInstalled(const std::string& component, const Services* installed) {
        RequiredHooks hooks(component);
        if (installed) {
            installed->DeclareRequired(hooks);
        } else {
            hooks.NeedIf("services", false);
        }
        Report(hooks);
    }
    // A process-wide door of `component` (a static setter's hook).
    void CheckDoor(const std::string& component, const std::string& door, bool installed);
    // Every HookOwner component below the scene's roots, inactive ones too.
    void CheckScene(const engine::Scene& scene);
    void CheckObject(const engine::GameObject& object);

    // "<Component>.<hook>" of every missing hook found so far that was not
    // expected, in order.
    const std::vector<std::string>& Missing() const { return _missing; }
    // The expected hooks found missing so far, and why each may be.
    const std::set<std::string>& Pending() const { return _pending; }
    const std::string& ReasonFor(const std::string& hook) const;
    // Expected hooks that were found set, or never checked.
    std::vector<std::string> UnmetExpectations() const;

private:
    void Report(const RequiredHooks& hooks);

    Policy _policy;
    std::vector<std::string> _missing;
    std::map<std::string, std::string> _expected;  // hook -> reason
    std::set<std::string> _pending;
};

}  // namespace tavor
