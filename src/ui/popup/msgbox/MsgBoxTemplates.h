/*
 * Builds the message and error boxes in code and registers each builder as a resource template.
 * `BuildBox` makes the object tree and stores the parts in the fields the box class reads when it
 * wakes and shows. Registering files the builder under the built-in popup folder plus the class's
 * popup name, which the built object also carries.
 */
#pragma once
// Built-in templates of the message and error boxes: title area, message,
// cost text, the three buttons with labels under OK and cancel, and for the
// error box its frame and code.
#include <string>
#include <type_traits>

#include "engine/ui/Button.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

inline engine::Text* BoxLabel(engine::GameObject& parent, const std::string& name, int fontSize = 30) {
    auto* text = engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    return text;
}

template <class T>
engine::GameObject* BuildBox(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<T>(), parent);
    // Stays inactive until every part is wired: PopupMsgBox skips unset labels and buttons, so a
    // box that woke half-built would miss its defaults.
    go->SetActive(false);
    T* box = go->template AddComponent<T>();
    auto* title = engine::GameObject::Create("Title", &go->transform());
    box->titleObj = title;
    box->titleText = BoxLabel(*title, "TitleText");
    auto* message = engine::GameObject::Create("Message", &go->transform());
    box->messageObj = message;
    box->messageText = BoxLabel(*message, "MessageText");
    // Remains on screen when a box is opened without a `Message` or an error.
    box->messageText->text = "template text";
    box->messageCostText = BoxLabel(*go, "Cost");
    for (const char* name : {"ok", "cancel", "exit"}) {
        auto* buttonObject = engine::GameObject::Create(name, &go->transform());
        auto* button = buttonObject->AddComponent<engine::Button>();
        // `name` is a char pointer; without the std::string the comparison would be of addresses,
        // not text.
        if (std::string(name) == "ok") {
            box->okButton = button;
            box->okText = BoxLabel(*buttonObject, "Label");
        } else if (std::string(name) == "cancel") {
            box->cancelButton = button;
            box->cancelText = BoxLabel(*buttonObject, "Label");
        } else {
            box->exitButton = button;
        }
    }
    // Discarded at compile time for PopupMsgBox, whose class does not declare `errorCodeText`; the
    // condition holds for the error box itself and for classes derived from it.
    if constexpr (std::is_base_of_v<PopupMsgErrorBox, T>) {
        auto* frame = engine::GameObject::Create("Frame", &go->transform());
        box->parent = frame->AddComponent<engine::RectTransform>();
        box->parent->sizeDelta = {600, 100};
        box->errorCodeText = BoxLabel(*go, "Code");
    }
    go->SetActive(true);
    return go;
}

// Registers the built-in template of box class T.
template <class T>
void RegisterBoxTemplate(engine::Resources& resources) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<T>(),
                               [](engine::Transform* parent) { return BuildBox<T>(parent); });
}

inline void RegisterMessageBoxTemplates(engine::Resources& resources) {
    RegisterBoxTemplate<PopupMsgBox>(resources);
    RegisterBoxTemplate<PopupMsgErrorBox>(resources);
}

}  // namespace tavor
