/*
 * Registers in-memory templates for popups that press one of their own buttons.
 * RegisterHostStandIns hands the resources a factory per name; when it runs, it builds an inactive
 * object carrying the popup and its three buttons. Once that popup is shown, OnShown starts the
 * task that waits and then clicks.
 */
#include "HostStandIns.h"

#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupManager.h"

namespace tavor {
namespace stand_in {

constexpr double kAnswerSeconds = 0.5;

class HostStandIn : public PopupBase {
protected:
    void OnShown(const PopupParam& param) override {
        (void)param;
        engine::Debug::Log("stand-in " + PopupName() + ": shown");
        auto task = Answer();
        StartTask(std::move(task));
    }

private:
    engine::Task Answer() {
        co_await engine::WaitForSeconds(kAnswerSeconds);
        // A prefix test: rfind from position 0 can match only at the start of the name.
        const bool confirm = PopupName().rfind("PopupConfirm", 0) == 0;
        engine::Button* button = confirm ? okButton.Get() : exitButton.Get();
        if (button && button->Click()) engine::Debug::Log("stand-in " + PopupName() + (confirm ? ": OK" : ": exit"));
    }
};

// The class name is the popup's name.
class ScoutResult final : public HostStandIn {};

template <class T>
void Register(engine::Resources& resources, const std::string& name) {
    const std::string path = std::string(PopupManager::BuiltInPopupFolder) + name;
    if (resources.HasTemplate(path)) return;
    // The factory outlives this call, so it captures the name by value.
    resources.RegisterTemplate(path, [name](engine::Transform* parent) {
        auto* object = engine::GameObject::Create(name, parent);
        // Switched off before the popup is added, so the popup is not active while its button
        // fields are still unset.
        object->SetActive(false);
        auto* popup = object->AddComponent<T>();
        auto button = [object](const char* label) {
            return engine::GameObject::Create(label, &object->transform())->AddComponent<engine::Button>();
        };
        popup->okButton = button("OK");
        popup->cancelButton = button("Cancel");
        popup->exitButton = button("Exit");
        return object;
    });
}

}  // namespace stand_in

void RegisterHostStandIns(engine::Resources& resources) {
    using namespace stand_in;
    Register<ScoutResult>(resources, "ScoutResult");
}

}  // namespace tavor
