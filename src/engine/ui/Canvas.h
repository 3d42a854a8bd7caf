#pragma once
// A drawing layer of the interface; higher sorting orders draw on top.
//
// Threading: main thread only.
//
// The topmost canvas of a tree is its root; a nested canvas draws with its
// root unless `overrideSorting` is set, in which case its subtree draws at
// its own sorting layer and order (`renderSortingOrder`). Only root canvases
// use `renderMode`:
// - ScreenSpaceOverlay: laid out in screen pixels, drawn over every camera.
// - ScreenSpaceCamera: laid out over `worldCamera`'s pixel rectangle and
//   drawn by that camera `planeDistance` in front of it (as an overlay while
//   the camera is missing).
// - WorldSpace: a rectangle in the world (its RectTransform at its object's
//   position and scale); `worldCamera` converts pointer positions for it.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"

namespace tavor::engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;

    // The topmost canvas at or above this one.
    Canvas* rootCanvas() const {
        Canvas* root = const_cast<Canvas*>(this);
        for (Transform* t = transform().parent(); t; t = t->parent()) {
            if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
        }
        return root;
    }
    bool isRootCanvas() const { return rootCanvas() == this; }
    // The canvas whose layer and order this one draws at: itself when root
    // or overriding, else the next such canvas above.
    const Canvas* sortingCanvas() const {
        const Canvas* c = this;
        while (!c->overrideSorting) {
            const Canvas* above = nullptr;
            for (Transform* t = c->transform().parent(); t && !above; t = t->parent()) {
                above = t->gameObject().GetComponent<Canvas>();
            }
            if (!above) break;
            c = above;
        }
        return c;
    }
    int renderSortingOrder() const { return sortingCanvas()->sortingOrder; }
    int renderSortingLayerValue() const {
        return SortingLayer::GetLayerValueFromName(sortingCanvas()->sortingLayerName);
    }

protected:
    // A camera inside the copied tree is replaced by its copy.
    void OnCopied(const CopyMap& map) override { worldCamera = Remap(map, worldCamera.Get()); }
};

}  // namespace tavor::engine
