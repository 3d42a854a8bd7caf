#pragma once
// The popup stack: the one scene singleton (kept across scene changes) that
// loads popups by name, runs their hooks in a fixed order, stacks them with
// canvas orders from their position, shares one dim layer and the
// navigation bar between them, holds the input blocker, answers the back
// key and closes everything when the scene changes.
//
// Orders, with `count` popups in the stack (LastOrder = count * 10):
// - the popup at index i opened with depth d: d + 10 * i (a new popup goes
//   on top at LastOrder + d; while its OnInit runs it carries 20);
// - the dim layer: its popup's order - 1; the bar: the order of the popup
//   that wants it + 8;
// - the blocker, set when a share is taken: LastOrder + (top depth, or 20
//   with an empty stack) + 10.
//
// Opening by name: at most one open by name is accepted per frame; a
// further one (any name) waits in a queue and is accepted in a later frame,
// in call order, one per frame, with its own close callback. The template
// is the built-in resource "Prefabs/Common/<name>", else the asset <name>
// of the bundle the downloadable list names (else of "popup"), once bundle
// templates can be loaded; a listed bundle that is not held locally, or a
// template without a PopupBase, opens nothing. An open of a name whose
// template is loading now waits for that load to end and then loads again
// (or takes the preloaded instance).
//
// The opening sequence (a task of the stack): OnInit runs with the popup
// disabled and the blocker held; then the popup is enabled, OnShow runs,
// OnShowEvent is raised, dim layer, order and bar are set, OnShown runs and
// the popup joins the stack. When it is closed (Close removes it at once,
// moves the popups above it down, calls OnClose and raises OnCloseEvent) the
// sequence sees it at its next per-frame check: the opener's close callback
// runs, dim layer and bar are reset, the popup is destroyed (a preloaded one
// is disabled for reuse) and the new top popup is re-shown.
//
// Back key: false while a tutorial runs; swallowed (true) while the blocker
// shows or less than 1.0 s of unscaled time after a popup began to open;
// else the top popup's answer; false with no popup.
//
// Threading: main thread only. Close callbacks and the events run inside the
// stack's tasks and calls; a callback may open and close popups.
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "Common.pb.h"
#include "app/root/Global.h"
#include "engine/ui/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/Scene.h"
#include "engine/tasks/Task.h"
#include "foundation/MonoSingleton.h"
#include "ui/popup/BlockerShare.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

// What the stack needs of the navigation bar's component.
class IPropertyInfoBar {
public:
    virtual ~IPropertyInfoBar() = default;
    virtual void SetGameMode(proto::GameMode mode) = 0;
};

class PopupManager final : public MonoSingleton<PopupManager> {
public:
    static constexpr const char* DownloadablePopupAssetBundleTableFilename = "DownloadablePopupAssetBundles";
    static constexpr const char* BuiltInPopupFolder = "Prefabs/Common/";
    static constexpr const char* DefaultPopupBundle = "popup";
    static constexpr double BackKeyGuardSeconds = 1.0;
    static constexpr int InitialisingOrder = 20;

    using CloseCallback = std::function<void(PopupHandle& handle)>;

    PopupManager() = default;
    // Copies keep the wiring of the layers (re-pointed into the copy), not
    // the stack.
    PopupManager(const PopupManager& other);

    // ---- Layers, wired on the template (made in Awake when missing) ----
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> _placeholder;
    engine::Ref<engine::GameObject> _dimmedObj;     // may be absent
    engine::Ref<engine::GameObject> _propertyInfoBar;  // may be absent
    engine::Ref<engine::GameObject> _blocker;

    // ---- Opening ----
    template <class T>
    void Open(PopupParam param = {}, CloseCallback onClose = {}, bool dimmed = true,
              POPUP_DEPTH sortingOrder = POPUP_DEPTH::DEFAULT) {
        Open(PopupNameOf<T>(), std::move(param), std::move(onClose), dimmed, sortingOrder);
    }
    void Open(std::string_view popupName, PopupParam param = {}, CloseCallback onClose = {}, bool dimmed = true,
              POPUP_DEPTH sortingOrder = POPUP_DEPTH::DEFAULT);
    // Nothing for nullptr, a destroyed popup or one that is opening or open.
    void Open(PopupBase* popup, PopupParam param = {}, CloseCallback onClose = {}, bool dimmed = true,
              POPUP_DEPTH sortingOrder = POPUP_DEPTH::DEFAULT);
    void Open(engine::GameObject* popupObj, PopupParam param = {}, CloseCallback onClose = {}, bool dimmed = true,
              POPUP_DEPTH sortingOrder = POPUP_DEPTH::DEFAULT);
    // Sends `req` (blocking) and opens TPopup with the response (empty when
    // none came) as its argument, at DEFAULT.
    template <class TReq, class TRes, class TPopup>
    void RequestAndOpen(const TReq& req, CloseCallback onClose = {}, bool dimmed = true);

    template <class T>
    void Preload() {
        Preload(PopupNameOf<T>());
    }
    void Preload(const std::string& popupName);
    // The quit confirmation (a PopupMsgBox): OK quits the application.
    static void OpenExitPopup();

    // ---- Closing ----
    // By name or class: the bottom-most open popup of that class name.
    void Close(std::string_view popupName, std::any returnValue = {});
    void Close(const std::type_info& type, std::any returnValue = {}) { Close(PopupClassName(type), std::move(returnValue)); }
    template <class T>
    void Close(std::any returnValue = {}) {
        Close(PopupNameOf<T>(), std::move(returnValue));
    }
    // This very popup, wherever it stands (a popup's own buttons and the
    // back key answer the popup they belong to, not another one of its
    // class); nothing when it is not in the stack.
    void Close(PopupBase* popup, std::any returnValue = {});
    template <class T>
    void ForceClose() {
        ForceClose(typeid(T));
    }
    void ForceClose(const std::type_info& type);
    // Every open popup of that name closes with FORCE.
    void ForceClose(std::string_view popupName);
    template <class T>
    void CloseAllButThis() {
        CloseAllButThis(typeid(T));
    }
    void CloseAllButThis(const std::type_info& type);
    void CloseAllPopups();

    // ---- Queries ----
    template <class T>
    T* GetActivePopup() const {
        return dynamic_cast<T*>(GetActivePopup(PopupNameOf<T>()));
    }
    PopupBase* GetActivePopup(std::string_view popupName) const;
    std::shared_ptr<PopupHandle> GetCurrentPopupHandle() const;
    std::shared_ptr<PopupHandle> GetPopupHandle(const PopupBase* popup) const;
    template <class T>
    bool IsLoading() const {
        return IsLoading(PopupNameOf<T>());
    }
    bool IsLoading(std::string_view popupName) const { return _isLoading.contains(popupName); }
    int LastOrder() const { return static_cast<int>(_handles.size()) * 10; }
    bool IsBlocking() const { return _blockerCount->held > 0; }
    engine::GameObject* PropertyInfoBar() const { return _propertyInfoBar.Get(); }
    const std::vector<std::shared_ptr<PopupHandle>>& Handles() const { return _handles; }
    // Opens by name waiting for a later frame.
    std::size_t QueuedOpenCount() const { return _queuedOpens.size(); }
    // A popup whose name starts with `prefix` is asked for, loading, in its
    // opening sequence or open.
    bool IsPendingOrOpen(std::string_view prefix) const;

    // ---- Waits (tasks the caller runs; each checks once a frame) ----
    engine::Task WaitForCloseAllPopups();
    template <class T>
    engine::Task WaitForOpenPopup() {
        return WaitForOpenPopup(typeid(T));
    }
    engine::Task WaitForOpenPopup(const std::type_info& type);
    template <class T>
    engine::Task WaitForOpenAndClosePopup() {
        return WaitForOpenAndClosePopup(typeid(T));
    }
    engine::Task WaitForOpenAndClosePopup(const std::type_info& type);
    engine::Task WaitForClosedPopupOverTheTutorial();

    // ---- Layers and input ----
    // A counted share of the blocker (BlockerShare.h).
    BlockerShare AcquireBlocker();
    // One anonymous share each: every ShowBlocker needs one HideBlocker
    // (the request API pairs them per blocking request). A HideBlocker
    // without a share is ignored with a warning.
    void ShowBlocker();
    void HideBlocker();
    void SetDimmed(bool isShow, int order);
    void SetPropertyInfo(bool isShow, int order);
    bool OnBackButtonClicked();
    void CollectCanvasesOnScene(engine::Scene& currentScene);
    void SetEnableCanvasesOnScene(bool enable);
    engine::Subject<PopupBase*>& OnShowEvent() { return _onShowEvent; }
    engine::Subject<PopupBase*>& OnCloseEvent() { return _onCloseEvent; }

    // ---- Downloadable popups ----
    bool IsDownloadablePopupAsset(std::string_view assetName) const;
    std::optional<std::string> GetBundleNameOfDownloadablePopupAsset(std::string_view assetName) const;
    // Only for listed names: whether the listed bundle is held locally.
    bool CheckIfDownloadablePopupAssetCached(std::string_view assetName) const;

    // RenderingOrderHelper::SetSortingOrder on `object`, which gets a canvas
    // of its own first if it has none.
    static void SetSortingOrder(engine::GameObject& object, int order);
    static int SortingOrderOf(const engine::GameObject& object);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    struct QueuedOpen {
        std::string name;
        PopupParam param;
        CloseCallback onClose;
        bool dimmed = true;
        POPUP_DEPTH depth = POPUP_DEPTH::DEFAULT;
    };

    void MakeMissingLayers();
    void ReadDownloadableList();
    void AcceptOpen(QueuedOpen open);
    engine::Task OpenByName(QueuedOpen open);
    engine::Task LoadPopup(std::string name, engine::Ref<PopupBase>& out);
    engine::Task OpenInternal(engine::Ref<PopupBase> popup, PopupParam param, CloseCallback onClose, bool dimmed,
                              POPUP_DEPTH depth);
    engine::Task PreloadTask(std::string name);
    engine::Task PreloadAfterLogin();
    void CloseInternal(std::size_t index, std::any returnValue);
    void DestroyOrDeactivate(const engine::Ref<PopupBase>& popup);
    void ShowNextPopup();
    void AdjustPropertyInfoOrder();
    void OnSceneChanged(engine::Scene& scene);
    void ApplyUICamera(engine::Camera* camera);
    bool InSequence(const PopupBase* popup) const;

    std::map<std::string, std::string, std::less<>> _downloadablePopupAssetBundles;
    engine::Subject<PopupBase*> _onShowEvent;
    engine::Subject<PopupBase*> _onCloseEvent;
    std::vector<std::shared_ptr<PopupHandle>> _handles;
    std::set<std::string, std::less<>> _isLoading;
    std::map<std::string, engine::Ref<PopupBase>, std::less<>> _preloadPopups;
    std::int64_t _lastFrameCount = -1;
    std::optional<double> _lastPopupShownTime;  // none: no popup opened yet
    std::vector<engine::Ref<engine::Canvas>> _canvasesOnCurrentScene;
    std::deque<QueuedOpen> _queuedOpens;
    std::vector<const PopupBase*> _inSequence;  // popups between their opening and its end
    std::shared_ptr<detail::BlockerCount> _blockerCount = std::make_shared<detail::BlockerCount>();
    std::vector<BlockerShare> _anonymousShares;
    engine::Camera* _appliedCamera = nullptr;
    bool _cameraApplied = false;
};

template <class TReq, class TRes, class TPopup>
void PopupManager::RequestAndOpen(const TReq& req, CloseCallback onClose, bool dimmed) {
    auto share = std::make_shared<BlockerShare>(AcquireBlocker());
    engine::Ref<PopupManager> self(this);
    Global::Inst().Server().template Request<TRes>(
        req,
        [self, share, onClose = std::move(onClose), dimmed](std::optional<TRes> response) mutable {
            share->Release();
            if (!self) return;
            PopupParam param;
            if (response) param = std::move(*response);
            self->template Open<TPopup>(std::move(param), std::move(onClose), dimmed, POPUP_DEPTH::DEFAULT);
        },
        true);
}

}  // namespace tavor
