#pragma once
// The base of every dialog: a component on the root object of a popup's
// template that the popup stack (PopupManager.h) drives through the hooks
// below, in this order at every opening: OnInit (a task the stack waits
// for), OnShow, OnShown; then OnClose when it is closed. OnAwake runs once,
// when the object is first made active, after the standard buttons are
// wired to their overridable click handlers.
//
// A popup is known by its class name (`PopupName`, the class's name without
// namespaces), which is also the name of its template.
//
// Standard buttons (any may be missing): exit closes with EXIT, OK with OK,
// cancel with CANCEL, each then playing the button sound. The back key
// presses the first of cancel, exit, OK that counts (present, its own object
// active, interactable), else closes with BACK; it is always handled.
//
// Blocker: ShowBlocker / HideBlocker hold and release this popup's one share
// of the stack's input blocker; the share also goes when the popup closes or
// is destroyed.
//
// Threading: main thread only. Button handlers run inside the button's click.
#include <any>
#include <string>

#include "engine/ui/Button.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "foundation/MonoBehaviourUI.h"
#include "ui/popup/BlockerShare.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

class PopupBase : public MonoBehaviourUI {
public:
    PopupBase() = default;
    // Copies keep the button wiring (re-pointed into the copy), not the
    // blocker share or the flag.
    PopupBase(const PopupBase& other);

    engine::Ref<engine::Button> exitButton;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Button> cancelButton;

    // The class name without namespaces ("PopupMsgBox").
    std::string PopupName() const;
    engine::Transform& Transform() { return transform(); }

    bool IsShowPropertyBar() const { return _isShowPropertyBar; }
    // Asks for the navigation bar above this popup while it is the top one;
    // call it in OnShow.
    void ShowPropertyInfo() { _isShowPropertyBar = true; }

    // Closes this popup with `returnValue` (PopupManager::Close by instance).
    void Close(std::any returnValue);

    void ShowBlocker();
    void HideBlocker();
    bool HoldsBlocker() const { return _blocker.IsHeld(); }

    // ---- Hooks ----
    virtual engine::Task OnInit(const PopupParam& param);
    virtual void OnShow(const PopupParam& param) { (void)param; }
    virtual void OnShown(const PopupParam& param) { (void)param; }
    virtual void OnClose() {}
    virtual void OnBlindClicked() {}
    virtual void OnExitButtonClicked();
    virtual void OnOkButtonClicked();
    virtual void OnCancelButtonClicked();
    // True: handled. False hands the key to the current scene.
    virtual bool OnBackButtonClicked();

protected:
    void Awake() final;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;
    virtual void OnAwake() {}

    // The common button sound (SFX_Button_Out01, once, as an effect).
    static void PlayButtonSound();
    // Present, its own object active and interactable.
    static bool Counts(const engine::Ref<engine::Button>& button);

private:
    friend class PopupManager;
    void CloseWith(POPUP_RESULT_ID result);

    bool _isShowPropertyBar = false;
    BlockerShare _blocker;
};

// The popup name of class T, as PopupBase::PopupName gives it.
std::string PopupClassName(const std::type_info& type);
template <class T>
std::string PopupNameOf() {
    return PopupClassName(typeid(T));
}

}  // namespace tavor
