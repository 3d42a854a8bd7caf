#pragma once
// The laid-out pieces of built-in templates: objects with a rect transform,
// labels, buttons and popup roots, and the root hooks that popups share.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupManager.h"

namespace tavor::ui_parts {

inline engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name, &parent.transform());
    child->AddComponent<engine::RectTransform>();
    return child;
}

// A child that starts hidden unless `active`.
inline engine::GameObject* Child(engine::GameObject& parent, const std::string& name, bool active) {
    engine::GameObject* child = Child(parent, name);
    if (!active) child->SetActive(false);
    return child;
}

// A child with the component T.
template <class T>
T* ChildWith(engine::GameObject& parent, const std::string& name) {
    return Child(parent, name)->AddComponent<T>();
}

// A child with a picture and the component T.
template <class T>
T* PictureWith(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* object = Child(parent, name);
    object->AddComponent<engine::Image>();
    return object->AddComponent<T>();
}

inline engine::Text* Label(engine::GameObject& parent, const std::string& name, int fontSize) {
    engine::Text* text = Child(parent, name)->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    return text;
}

// The popup's root (inactive while it is built) with its class component.
template <class T>
T* PopupRoot(engine::Transform* parent, engine::GameObject*& go) {
    go = engine::GameObject::Create(PopupNameOf<T>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<T>();
}

// A button over a picture that takes the taps.
inline engine::Button* ButtonOf(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* object = Child(parent, name);
    object->AddComponent<engine::Image>()->raycastTarget = true;
    return object->AddComponent<engine::Button>();
}

// The object takes the taps: a picture under a button.
inline engine::Button* ButtonOn(engine::GameObject& object) {
    object.AddComponent<engine::Image>()->raycastTarget = true;
    return object.AddComponent<engine::Button>();
}

// A messenger or Facebook link button: its button, the logged-in and
// logged-out looks and the status label.
template <class T>
T* LinkButtonOf(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = Child(parent, name);
    auto* link = go->AddComponent<T>();
    link->button = go->AddComponent<engine::Button>();
    link->objLoggedIn = Child(*go, "LoggedIn");
    link->objLoggedOut = Child(*go, "LoggedOut");
    link->txtStatus = Label(*go, "Status", 24);
    return link;
}

// Registers the template of the built-in popup T.
template <class T, class Builder>
void RegisterPopupTemplate(engine::Resources& resources, Builder builder) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<T>(), std::move(builder));
}

// Registers the template of the built-in popup `name` that one builder makes
// under several names.
inline void RegisterNamedPopupTemplate(engine::Resources& resources, const std::string& name,
                                       engine::GameObject* (*build)(engine::Transform*, const std::string&)) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + name,
                               [build, name](engine::Transform* parent) { return build(parent, name); });
}

inline PopupManager* Stack() { return PopupManager::Inst(); }

}  // namespace tavor::ui_parts
