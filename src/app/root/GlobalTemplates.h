#pragma once
// The root's built-in object templates: the global object (with the loading
// indicator's template, a state-only BasicIndicator) and the three shared
// resource objects, empty until the asset layer gives them its components.
// A template already registered under a name is kept.
//
// Main thread only.
#include "engine/Resources.h"

namespace tavor {

inline constexpr const char* GlobalIndicatorTemplatePath = "Prefabs/Common/Indicator";

void RegisterGlobalTemplates(engine::Resources& resources);

}  // namespace tavor
