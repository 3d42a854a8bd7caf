#include "platform/preferences/PreferenceStore.h"

#include "platform/preferences/MemoryPreferenceStore.h"

namespace tavor::platform {

namespace {
std::shared_ptr<IPreferenceStore>& CurrentPreferenceStore() {
    static std::shared_ptr<IPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    return store;
}
}  // namespace

IPreferenceStore& Preferences() { return *CurrentPreferenceStore(); }

// A null store puts a fresh, empty in-memory one in place, so `Preferences()`
// always has something to answer.
void SetPreferences(std::shared_ptr<IPreferenceStore> store) {
    CurrentPreferenceStore() = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
}

}  // namespace tavor::platform
