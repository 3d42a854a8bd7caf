#include "app/root/GlobalResources.h"

#include "app/root/Global.h"
#include "app/root/GlobalObject.h"
#include "engine/Engine.h"

namespace tavor {

void GlobalResources::OnAwake(Global* global) {
    GlobalBase::OnAwake(global);
    if (!Global::UseGameObejct) return;
    GlobalObject* object = Global::globalObject.Get();
    engine::Transform* parent = object != nullptr ? &object->transform() : nullptr;
    auto& resources = engine::Engine::Instance().resources();
    // A missing template is logged by the engine and leaves its slot empty.
    sprite = resources.Instantiate(SpriteResourcePath, parent);
    threeDModels = resources.Instantiate(ThreeDModelResourcesPath, parent);
    color = resources.Instantiate(ColorResourcePath, parent);
}

}  // namespace tavor
