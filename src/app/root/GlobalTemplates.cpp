/*
 * Registers the root's built-in templates, each only if its path is still free, so a second call
 * changes nothing.
 */
#include "app/root/GlobalTemplates.h"

#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/GlobalObject.h"
#include "app/root/GlobalResources.h"

namespace tavor {

void RegisterGlobalTemplates(engine::Resources& resources) {
    // The indicator template comes first because the global object's template loads it below; if a
    // global object template already exists, its own `indicator` is left as it is.
    if (!resources.HasTemplate(GlobalIndicatorTemplatePath)) {
        resources.CreatePrototype(GlobalIndicatorTemplatePath).AddComponent<BasicIndicator>();
    }
    if (!resources.HasTemplate(Global::GlobalObjectPath)) {
        auto* object = resources.CreatePrototype(Global::GlobalObjectPath).AddComponent<GlobalObject>();
        object->indicator = resources.Load(GlobalIndicatorTemplatePath);
    }
    for (std::string_view path : {GlobalResources::SpriteResourcePath, GlobalResources::ThreeDModelResourcesPath,
                                  GlobalResources::ColorResourcePath}) {
        if (!resources.HasTemplate(path)) resources.CreatePrototype(std::string(path));
    }
}

}  // namespace tavor
