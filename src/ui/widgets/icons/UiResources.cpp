/*
 * Finds the shared sprite and colour components, asking a set source first and otherwise reading
 * the root's resource object. Nothing is cached, so each call sees the current root.
 */
#include "ui/widgets/icons/UiResources.h"

#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalResources.h"
#include "engine/GameObject.h"

namespace tavor {

namespace {

struct Sources {
    std::function<SpriteResource*()> sprites;
    std::function<ColorResource*()> colors;
};

Sources& TheSources() {
    static Sources sources;
    return sources;
}

template <class T>
T* OnRootObject(engine::Ref<engine::GameObject> GlobalResources::*object) {
    Global* root = Global::GetInstance();
    if (!root) return nullptr;
    const auto& go = root->Resources().*object;
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

SpriteResource* UiResources::Sprites() {
    // A set source is final: if it returns null, the root is not tried.
    if (TheSources().sprites) return TheSources().sprites();
    return OnRootObject<SpriteResource>(&GlobalResources::sprite);
}

ColorResource* UiResources::Colors() {
    if (TheSources().colors) return TheSources().colors();
    return OnRootObject<ColorResource>(&GlobalResources::color);
}

void UiResources::SetSources(std::function<SpriteResource*()> sprites, std::function<ColorResource*()> colors) {
    // Both entries are replaced together, so passing nullptr for one returns just that lookup to
    // the root.
    TheSources() = {std::move(sprites), std::move(colors)};
}

}  // namespace tavor
