/*
 * Builds the popup stack's object as a template, makes the one living stack from it on demand, and
 * takes it down again. The template has to be registered before MakePopupStack runs, because that
 * call instantiates it by path when it finds no living PopupManager. Making the stack also hands
 * the asset layer its error box, and ending the stack takes that box back before the object is
 * destroyed.
 */
#include "client/root/PopupStack.h"

#include <memory>
#include <string>

#include "assets/bundle/AssetBundleUtils.h"
#include "client/root/ClientLooks.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/popup/msgbox/PopupAssetBundleErrorUi.h"

namespace tavor {

namespace {

// A layer across the whole screen, inactive until the stack shows it.
engine::GameObject* FullScreenLayer(engine::GameObject& stack, const char* name, engine::Color color) {
    engine::GameObject* layer = engine::GameObject::Create(name, &stack.transform());
    layer->SetActive(false);
    auto* rect = layer->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    // Gives the layer its own place in the drawing order instead of the one inherited from the
    // stack's canvas.
    layer->AddComponent<engine::Canvas>()->overrideSorting = true;
    auto* picture = layer->AddComponent<engine::Image>();
    picture->color = color;
    picture->raycastTarget = true;
    return layer;
}

engine::GameObject* BuildPopupStack(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("PopupManager", parent);
    // Kept inactive while it is put together, so the manager's fields and its navigation bar are
    // in place before the object is activated at the end.
    object->SetActive(false);
    auto* canvas = object->AddComponent<engine::Canvas>();
    auto* placeholder = engine::GameObject::Create("Placeholder", &object->transform());
    engine::GameObject* dimmed = FullScreenLayer(*object, "Dimmed", {0.0f, 0.0f, 0.0f, kPopupDimAlpha});
    // Alpha 0 leaves the picture invisible, but it is still a raycast target, so it takes taps
    // unseen.
    engine::GameObject* blocker = FullScreenLayer(*object, "Blocker", {0.0f, 0.0f, 0.0f, 0.0f});
    auto* stack = object->AddComponent<PopupManager>();
    stack->_canvas = canvas;
    stack->_placeholder = placeholder;
    stack->_dimmedObj = dimmed;
    stack->_blocker = blocker;
    BuildNavigationBar(*stack);
    object->SetActive(true);
    return object;
}

}  // namespace

void RegisterPopupStackTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(kPopupStackTemplate, BuildPopupStack);
    RegisterMessageBoxTemplates(resources);
    RegisterBoxTemplate<PopupMsgNetworkErrorBox>(resources);
}

engine::GameObject* MakePopupStack() {
    if (!engine::FindObjectOfType<PopupManager>()) {
        engine::Engine::Instance().resources().Instantiate(kPopupStackTemplate);
    }
    // Stored as the shared instance now, so that GetInstance finds it.
    PopupManager* stack = PopupManager::Inst();
    // Runs on each call, also when the stack was already there.
    AssetBundleUtils::SetErrorUi(std::make_shared<PopupAssetBundleErrorUi>());
    return stack != nullptr ? &stack->gameObject() : nullptr;
}

void EndPopupStack(engine::GameObject* stack) {
    AssetBundleUtils::SetErrorUi(nullptr);
    if (stack != nullptr) engine::Engine::Instance().DestroyImmediate(stack);
}

}  // namespace tavor
