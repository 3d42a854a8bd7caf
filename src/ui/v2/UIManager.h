#pragma once
// The later screens' overlays: one instance per overlay class, made on first
// show from its built-in template below "UI.V2", under one root canvas whose
// overlay camera is on exactly while at least one overlay is shown; plus a
// click-catching input blocker on that canvas.
//
// Threading: main thread only. Blocker callbacks run inside OnClickBlocker.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"
#include "foundation/MonoSingleton.h"

namespace tavor {

using UIArgs = std::vector<std::any>;

// The base of an overlay's root component. Show enables the object and
// reports it shown; Hide disables it (when enabled) and reports it hidden.
class UIObjectBase : public engine::Component {
public:
    virtual void Show(const UIArgs& args);
    virtual void Hide();
};

class UIRootCanvas final : public UIObjectBase {
public:
    UIRootCanvas() = default;
    UIRootCanvas(const UIRootCanvas& other);

    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::GameObject> _blocker;

    engine::Camera* Camera() const { return _uiCamera.Get(); }
    // Parents the overlay here and keeps the blocker the last child, above
    // every overlay.
    void AddUIObject(UIObjectBase& object);
    // Shows the blocker and adds a callback (each call adds one).
    void BlockInput(std::function<void()> onClickBlocker);
    // Hides the blocker and drops every callback.
    void AllowInput();
    // A click on the blocker: every callback in the order added; the blocker stays.
    void OnClickBlocker();
    std::size_t BlockerActionCount() const { return _ClickBlockerActionList.size(); }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::vector<std::function<void()>> _ClickBlockerActionList;
};

class UIManager final : public MonoSingleton<UIManager> {
public:
    static constexpr const char* UIResourcePath = "UI.V2";

    template <class T>
    void ShowUI(const UIArgs& args = {}) {
        ShowUI(typeid(T), args);
    }
    template <class T>
    void HideUI() {
        HideUI(typeid(T));
    }
    template <class T>
    T* GetUI() const {
        return dynamic_cast<T*>(GetUI(typeid(T)));
    }
    void ShowUI(const std::type_info& type, const UIArgs& args);
    void HideUI(const std::type_info& type);
    UIObjectBase* GetUI(const std::type_info& type) const;

    void NotifyUIObjectAsShown(UIObjectBase& object);
    void NotifyUIObjectAsHidden(UIObjectBase& object);
    const std::vector<engine::Ref<UIObjectBase>>& ActiveUIObjects() const { return _activeUIObjects; }

    void BlockInput(std::function<void()> onClickBlocker);
    void AllowInput();
    // The root canvas's order, or -1 without a root canvas.
    int SortingOrder() const;
    // The root canvas's sorting layer, or empty without one.
    std::string SortingLayer() const;
    UIRootCanvas* RootCanvas() const { return _uiRootCanvasController.Get(); }

protected:
    void Awake() override;

private:
    void UpdateCamera();

    std::map<std::type_index, engine::Ref<UIObjectBase>> _templates;
    std::map<std::type_index, engine::Ref<UIObjectBase>> _uiObjects;
    std::vector<engine::Ref<UIObjectBase>> _activeUIObjects;
    engine::Ref<UIRootCanvas> _uiRootCanvasController;
    engine::Ref<engine::Canvas> _uiCanvas;
};

}  // namespace tavor
