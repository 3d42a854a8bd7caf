/*
 * Brings the menu's icons in line with the event registry. One pass collects the event types that
 * have an icon template and notes which are open, a second creates, shows or hides one icon per
 * type, and a third hides leftover icons of types the registry no longer lists. Icons are found
 * again by object name alone, so the name must keep the form EventMenuIconName gives.
 */
#include "events/icons/EventMenuIcons.h"

#include <set>

#include "engine/GameObject.h"
#include "session/events/PuxEventManager.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

std::string EventMenuIconName(std::string_view eventType) { return "MenuIcon_" + std::string(eventType); }

std::string EventMenuIconTemplate(std::string_view eventType) {
    return std::string(PopupManager::BuiltInPopupFolder) + EventMenuIconName(eventType);
}

namespace {

engine::GameObject* ChildNamed(engine::Transform& parent, std::string_view name) {
    for (engine::Transform* child : parent.children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
    }
    return nullptr;
}

}  // namespace

void RefreshEventMenuIcons(engine::Transform& placeHolder, engine::Resources& resources,
                           std::optional<ServerTime> now) {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    if (registry == nullptr) return;
    std::set<std::string> open;
    std::set<std::string> known;
    for (const auto& event : registry->Events()) {
        if (!resources.HasTemplate(EventMenuIconTemplate(event->EventType))) continue;
        known.insert(event->EventType);
        // Events may share a type; one open event is enough to show the type's icon.
        if (event->IsOpen(now)) open.insert(event->EventType);
    }
    for (const std::string& type : known) {
        const std::string name = EventMenuIconName(type);
        engine::GameObject* icon = ChildNamed(placeHolder, name);
        const bool show = open.count(type) > 0;
        // An icon is created only once it has to be shown. The name set here is what ChildNamed
        // looks for on the next refresh; without it a second icon could be added.
        if (icon == nullptr && show) {
            icon = resources.Instantiate(EventMenuIconTemplate(type), &placeHolder);
            if (icon != nullptr) icon->SetName(name);
        }
        if (icon != nullptr) icon->SetActive(show);
    }
    // Icons of events no longer listed.
    for (engine::Transform* child : placeHolder.children()) {
        const std::string& name = child->gameObject().name();
        // rfind from position 0 tests the prefix only; it is 9 characters long, so
        // "MenuIcon_CollectStars" gives "CollectStars" below.
        if (name.rfind("MenuIcon_", 0) != 0) continue;
        // Icons placed otherwise (the event stage's) are not ours to hide.
        const std::string type = name.substr(9);
        if (!resources.HasTemplate(EventMenuIconTemplate(type))) continue;
        if (known.count(type) == 0) child->gameObject().SetActive(false);
    }
}

}  // namespace tavor
