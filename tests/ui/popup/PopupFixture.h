/*
 * Gives popup tests a controlled engine and readable popups. SetUp resets the global state,
 * installs the hooks and then makes the stack. Tests register templates by class, open them and
 * step time in frames of 0.1 s, while the popups write to the fixture's log. TearDown resets the
 * engine before it takes away the hooks and the log that popups may still use.
 */
#pragma once
// A fresh engine with the popup stack made and one frame run, a scripted
// asset source, bundle templates loadable at once, and test popups whose
// hooks write into one log.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/FakeAssetSource.h"
#include "assets/resources/AssetSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/PopupManager.h"

namespace tavor::test {

// A popup that records its hooks as "<name>.<hook>" and can hold its
// OnInit until released.
class RecordingPopup : public PopupBase {
public:
    // Static, so popups built by a template reach the log without being handed it. It points into
    // the running fixture and is null between tests, when Write does nothing.
    static inline std::vector<std::string>* log = nullptr;
    bool holdInit = false;
    bool wantsBar = false;

    engine::Task OnInit(const PopupParam& param) override {
        (void)param;
        Write("OnInit");
        if (holdInit) {
            // The lambda reads the member afresh at each check, so a test releases the popup by
            // setting holdInit to false and running a frame. Until then "OnInit.end" is not logged
            // and the popup stays hidden.
            auto wait = engine::WaitWhile([this] { return holdInit; });
            co_await wait;
        }
        Write("OnInit.end");
    }
    void OnShow(const PopupParam& param) override {
        (void)param;
        if (wantsBar) ShowPropertyInfo();
        Write("OnShow");
    }
    void OnShown(const PopupParam&) override { Write("OnShown"); }
    void OnClose() override { Write("OnClose"); }

protected:
    void OnAwake() override { Write("OnAwake"); }
    void Write(const std::string& hook) {
        if (log) log->push_back(PopupName() + "." + hook);
    }
};

// Empty classes are enough: the class gives each popup its own name, and with it its own template
// path and log prefix.
class PopupA : public RecordingPopup {};
class PopupB : public RecordingPopup {};
class PopupC : public RecordingPopup {};
class PopupTop : public RecordingPopup {};

class PopupFixture : public ::testing::Test {
protected:
    // The order matters: the reset comes first, and the preferences, the asset source and the
    // hooks are in place before Inst() makes the stack, so the stack never runs a frame without
    // them.
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        SetAssets(assets);
        RecordingPopup::log = &log;
        // The hooks read the fixture's flags at each call, so a test can change bundlesReady or
        // tutorialRunning midway. The subscriptions are kept in `hooks`, and clearing that vector
        // takes them out again.
        hooks.push_back(PopupHooks::bundleLoaderReady.Install([this] { return bundlesReady; }));
        hooks.push_back(PopupHooks::tutorialRunning.Install([this] { return tutorialRunning; }));
        stack = PopupManager::Inst();
        ASSERT_NE(stack, nullptr);
        engine().RunFrames(1);
    }
    void TearDown() override {
        // The engine goes first, while the hooks and the log are still there for anything that
        // runs as it shuts down. The static log pointer must be null before the fixture's vector
        // is destroyed.
        engine::Engine::ResetForTests();
        hooks.clear();
        RecordingPopup::log = nullptr;
        SetAssets(nullptr);
        platform::SetPreferences(nullptr);
    }

    static engine::Engine& engine() { return engine::Engine::Instance(); }
    // Ten frames make one second, which the back key tests count on.
    void Frame(int n = 1) { engine().RunFrames(n, 0.1); }

    // Registers the built-in template of popup class T with the buttons
    // named in `buttons` ("ok", "cancel", "exit"); `setUp` runs on the new
    // popup before it is first made active.
    template <class T>
    void RegisterPopup(std::vector<std::string> buttons = {}, std::function<void(T&)> setUp = {}) {
        // The path is the built-in folder plus the class name. The builder runs later, whenever an
        // instance is needed, so it holds its own copies of `buttons` and `setUp`. Registering the
        // same class again makes later opens use the new template.
        engine().resources().RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<T>(),
                                              [buttons, setUp](engine::Transform* parent) {
                                                  return Build<T>(parent, buttons, setUp);
                                              });
    }
    template <class T>
    static engine::GameObject* Build(engine::Transform* parent, const std::vector<std::string>& buttons,
                                     const std::function<void(T&)>& setUp) {
        engine::GameObject* go = engine::GameObject::Create(PopupNameOf<T>(), parent);
        // Kept inactive until the buttons are assigned and `setUp` has run, so the popup does not
        // wake up half built.
        go->SetActive(false);
        T* popup = go->AddComponent<T>();
        for (const std::string& name : buttons) {
            auto* button = engine::GameObject::Create(name, &go->transform())->AddComponent<engine::Button>();
            // A name other than these three still makes a button object, but no field of the popup
            // points to it.
            if (name == "ok") popup->okButton = button;
            if (name == "cancel") popup->cancelButton = button;
            if (name == "exit") popup->exitButton = button;
        }
        if (setUp) setUp(*popup);
        go->SetActive(true);
        return go;
    }

    int OrderOf(const PopupBase* popup) const { return PopupManager::SortingOrderOf(popup->gameObject()); }
    template <class T>
    T* Active() const {
        return stack->GetActivePopup<T>();
    }
    // Opens T by name, runs a frame and returns it (null if it did not open).
    template <class T>
    T* OpenAndShow(PopupManager::CloseCallback onClose = {}, bool dimmed = true,
                   POPUP_DEPTH depth = POPUP_DEPTH::DEFAULT) {
        stack->Open<T>({}, std::move(onClose), dimmed, depth);
        Frame();
        return Active<T>();
    }
    // Must be called before DimOrder or DimShown, which use the layer without a null check. The
    // layer is a child of the current stack, so a test that makes a new stack has to add it again.
    // AddBar follows the same rules for BarOrder and BarShown.
    void AddDimLayer() {
        auto* dim = engine::GameObject::Create("Dimmed", &stack->transform());
        dim->AddComponent<engine::Canvas>();
        dim->SetActive(false);
        stack->_dimmedObj = dim;
    }
    void AddBar() {
        auto* bar = engine::GameObject::Create("Bar", &stack->transform());
        bar->AddComponent<engine::Canvas>();
        bar->SetActive(false);
        stack->_propertyInfoBar = bar;
    }
    int DimOrder() const { return stack->_dimmedObj->GetComponent<engine::Canvas>()->sortingOrder; }
    bool DimShown() const { return stack->_dimmedObj->activeSelf(); }
    int BarOrder() const { return PopupManager::SortingOrderOf(*stack->_propertyInfoBar); }
    bool BarShown() const { return stack->_propertyInfoBar->activeSelf(); }
    int BlockerOrder() const { return stack->_blocker->GetComponent<engine::Canvas>()->sortingOrder; }
    bool BlockerShown() const { return stack->_blocker->activeSelf(); }

    std::shared_ptr<FakeAssetSource> assets = std::make_shared<FakeAssetSource>();
    std::vector<engine::Subscription> hooks;
    std::vector<std::string> log;
    bool bundlesReady = true;
    bool tutorialRunning = false;
    PopupManager* stack = nullptr;
};

}  // namespace tavor::test
