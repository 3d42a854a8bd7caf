// Sections: creation and layers; opening; loading; the opening sequence;
// closing; queries and waits; layers and input; downloadable popups.
#include "ui/popup/PopupManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/scene/GlobalScene.h"
#include "assets/resources/AssetSource.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "foundation/logging/CLog.h"
#include "ui/popup/PopupHooks.h"
#include "ui/widgets/render/RenderingOrderHelper.h"

namespace tavor {

namespace {

// Runs the popup stack: requests by name are queued, loaded and turned into instances, and one
// task per popup carries it through its hooks, its time in the stack and its cleanup. The handle
// joins the two halves: closing takes it out of `_handles` and clears Visible, and the waiting
// task then runs the callback and re-shows the new top. A popup's place in `_handles` gives its
// canvas order, so code that removes an entry has to bring the orders above it into line. Hooks,
// events and callbacks can call back into the stack, which is why references are tested again
// after such calls and loops recheck their index.
engine::Engine& Eng() { return engine::Engine::Instance(); }

// The handle of the popup whose OnClose runs (main thread only).
std::shared_ptr<PopupHandle>& ClosingHandle() {
    static std::shared_ptr<PopupHandle> closing;
    return closing;
}

// Has a side effect: an object without a canvas gets one. Where a mere reading is wanted,
// SortingOrderOf leaves the object as it is.
engine::Canvas& CanvasOf(engine::GameObject& object) {
    if (auto* canvas = object.GetComponent<engine::Canvas>()) return *canvas;
    return *object.AddComponent<engine::Canvas>();
}

SCENE_TYPE CurrentMainScene() {
    const Global* root = Global::GetInstance();
    return root != nullptr ? root->Scene().CurrentMainScene() : SCENE_TYPE::NONE;
}

}  // namespace

// ---- Creation and layers ----

PopupManager::PopupManager(const PopupManager& other)
    : MonoSingleton<PopupManager>(other),
      _canvas(other._canvas),
      _placeholder(other._placeholder),
      _dimmedObj(other._dimmedObj),
      _propertyInfoBar(other._propertyInfoBar),
      _blocker(other._blocker) {}

// The copy constructor leaves the layer references on the source's objects; this moves them to
// their counterparts in the copy. The blocker count is not copied, so shares held on the source do
// not block the copy.
void PopupManager::OnCopied(const engine::CopyMap& map) {
    _canvas = Remap(map, _canvas.Get());
    _placeholder = Remap(map, _placeholder.Get());
    _dimmedObj = Remap(map, _dimmedObj.Get());
    _propertyInfoBar = Remap(map, _propertyInfoBar.Get());
    _blocker = Remap(map, _blocker.Get());
}

void PopupManager::MakeMissingLayers() {
    engine::GameObject& self = gameObject();
    if (!_canvas) _canvas = &CanvasOf(self);
    if (!_placeholder) _placeholder = engine::GameObject::Create("Placeholder", &self.transform());
    // No share is held yet, so the new blocker starts disabled. It sorts by its own order, which
    // AcquireBlocker sets anew for each share.
    if (!_blocker) {
        _blocker = engine::GameObject::Create("Blocker", &self.transform());
        CanvasOf(*_blocker).overrideSorting = true;
        _blocker->SetActive(false);
    }
}

void PopupManager::Awake() {
    // Persistence applies to root objects; below a parent, this object shares the parent's fate.
    if (transform().parent() == nullptr) engine::DontDestroyOnLoad(this);
    MakeMissingLayers();
    engine::Ref<PopupManager> self(this);
    // Hides the blocker when the last share is given back. The weak reference matters because the
    // count is shared with the BlockerShare objects, which may outlive this manager.
    _blockerCount->onEmpty = [self] {
        if (self) MonoBehaviourUI::SetObjectActive(self->_blocker, false);
    };
    ReadDownloadableList();
    Eng().scenes()
        .sceneLoaded()
        .Subscribe([self](const engine::SceneLoadedEvent& event) {
            // Additive loads leave the popups alone; a Single load replaces the scene and so
            // empties the stack.
            if (self && event.scene != nullptr && event.mode == engine::LoadSceneMode::Single) {
                self->OnSceneChanged(*event.scene);
            }
        })
        .AddTo(lifetime());
    if (const auto& camera = PopupHooks::uiCamera.Get()) ApplyUICamera(camera());
    StartTask(PreloadAfterLogin());
    // Counts the current frame as used, so an open by name made later in this frame is queued for
    // Update.
    _lastFrameCount = Eng().time().frame();
}

void PopupManager::OnDestroy() {
    // Shares still held elsewhere keep the count alive; without its callback, their later release
    // no longer reaches into this object.
    _blockerCount->onEmpty = nullptr;
    MonoSingleton<PopupManager>::OnDestroy();
}

void PopupManager::Update() {
    if (const auto& camera = PopupHooks::uiCamera.Get()) {
        engine::Camera* now = camera();
        // The flag tells "never applied" from "applied with no camera", since `_appliedCamera` is
        // null in both cases.
        if (!_cameraApplied || now != _appliedCamera) ApplyUICamera(now);
    }
    // Takes one entry per frame. Three opens by name in frame 100 are accepted in frames 100, 101
    // and 102, provided that nothing was accepted or queued before them.
    if (!_queuedOpens.empty() && _lastFrameCount != Eng().time().frame()) {
        QueuedOpen open = std::move(_queuedOpens.front());
        _queuedOpens.pop_front();
        AcceptOpen(std::move(open));
    }
}

// Without a camera the placeholder is disabled, and with it the popups loaded beneath it, while
// the canvas keeps its former worldCamera. The two fields are set before the canvas test, so
// Update does not come back for the same camera.
void PopupManager::ApplyUICamera(engine::Camera* camera) {
    _cameraApplied = true;
    _appliedCamera = camera;
    if (!_canvas) return;
    auto* bar = _propertyInfoBar ? _propertyInfoBar->GetComponent<engine::Canvas>() : nullptr;
    if (camera != nullptr) {
        MonoBehaviourUI::SetObjectActive(_placeholder, true);
        if (bar) bar->SetEnabled(true);
        _canvas->worldCamera = camera;
    } else {
        MonoBehaviourUI::SetObjectActive(_placeholder, false);
        if (bar) bar->SetEnabled(false);
    }
}

// ---- Opening ----

void PopupManager::Open(std::string_view popupName, PopupParam param, CloseCallback onClose, bool dimmed,
                        POPUP_DEPTH sortingOrder) {
    QueuedOpen open{std::string(popupName), std::move(param), std::move(onClose), dimmed, sortingOrder};
    // One open by name per frame; the others wait their turn in call order.
    if (_lastFrameCount == Eng().time().frame() || !_queuedOpens.empty()) {
        _queuedOpens.push_back(std::move(open));
        return;
    }
    AcceptOpen(std::move(open));
}

// The frame is recorded before the task starts, so an open by name made from within that task
// already goes to the queue.
void PopupManager::AcceptOpen(QueuedOpen open) {
    _lastFrameCount = Eng().time().frame();
    StartTask(OpenByName(std::move(open)));
}

engine::Task PopupManager::OpenByName(QueuedOpen open) {
    // Input stays blocked while the template loads. The share is given back before the popup is
    // handed on, because OpenInternal takes one of its own around OnInit.
    BlockerShare loading = AcquireBlocker();
    engine::Ref<PopupBase> popup;
    co_await LoadPopup(open.name, popup);
    loading.Release();
    if (!popup) co_return;
    Open(popup.Get(), std::move(open.param), std::move(open.onClose), open.dimmed, open.depth);
}

void PopupManager::Open(PopupBase* popup, PopupParam param, CloseCallback onClose, bool dimmed,
                        POPUP_DEPTH sortingOrder) {
    if (popup == nullptr || !popup->IsAlive()) return;
    // Covers the whole span from the start of OpenInternal to the end of its cleanup, so one
    // instance cannot run two sequences or hold two handles.
    if (InSequence(popup)) {
        CLog::WRN("popup ", popup->PopupName(), " is already open; the second opening is ignored");
        return;
    }
    StartTask(OpenInternal(engine::Ref<PopupBase>(popup), std::move(param), std::move(onClose), dimmed, sortingOrder));
}

void PopupManager::Open(engine::GameObject* popupObj, PopupParam param, CloseCallback onClose, bool dimmed,
                        POPUP_DEPTH sortingOrder) {
    if (popupObj == nullptr || !popupObj->IsAlive()) return;
    // An object without a PopupBase gives nullptr here, which the overload above ignores.
    Open(popupObj->GetComponent<PopupBase>(), std::move(param), std::move(onClose), dimmed, sortingOrder);
}

void PopupManager::Preload(const std::string& popupName) {
    // Disabled children are searched too, since a preloaded popup waits in that state.
    for (const PopupBase* p : gameObject().GetComponentsInChildren<PopupBase>(true)) {
        if (p->PopupName() == popupName) return;
    }
    if (_preloadPopups.contains(popupName) || _isLoading.contains(popupName)) return;
    StartTask(PreloadTask(popupName));
}

// The name is taken by value because the task can outlive the caller's string.
engine::Task PopupManager::PreloadTask(std::string name) {
    engine::Ref<PopupBase> popup;
    co_await LoadPopup(name, popup);
    // A load that gives nothing keeps no entry, so a later preload tries again.
    if (!popup) co_return;
    _preloadPopups[name] = popup;
    popup->gameObject().SetActive(false);
}

// Started once from Awake and idle until login. The three preloads run as separate tasks, so one
// that finds nothing does not hold up the others.
engine::Task PopupManager::PreloadAfterLogin() {
    auto wait = engine::WaitUntil([] { return PopupHooks::IsLoggedIn(); });
    co_await wait;
    Preload("PopupStageReady");
    Preload("PopupCharInfo");
    Preload("ScoutPopup");
}

// ---- Loading ----

engine::Task PopupManager::LoadPopup(std::string name, engine::Ref<PopupBase>& out) {
    // A load of this name under way: wait for it rather than drop this one.
    if (_isLoading.contains(name)) {
        auto wait = engine::WaitUntil([this, &name] { return !_isLoading.contains(name); });
        co_await wait;
    }
    // A preloaded instance is handed out only while it is alive and not in use. Otherwise a second
    // instance is loaded; it is not the one in `_preloadPopups`, so it is destroyed after closing
    // instead of kept.
    if (auto it = _preloadPopups.find(name); it != _preloadPopups.end() && it->second && !InSequence(it->second.Get())) {
        out = it->second;
        co_return;
    }
    // From here on, each way out has to erase the name again: a leftover entry would make later
    // loads of this name wait forever and Preload skip it.
    _isLoading.insert(name);
    engine::Resources& resources = Eng().resources();
    const std::string builtIn = BuiltInPopupFolder + name;
    engine::Transform* parent = _placeholder ? &_placeholder->transform() : &transform();
    engine::GameObject* instance = nullptr;
    if (resources.HasTemplate(builtIn)) {
        instance = resources.Instantiate(builtIn, parent);
    } else {
        auto wait = engine::WaitUntil([] { return PopupHooks::IsBundleLoaderReady(); });
        co_await wait;
        std::string bundle = DefaultPopupBundle;
        // An unlisted name keeps the default bundle "popup". A listed one uses its own bundle, and
        // if that is not cached the load ends with `out` empty, which callers take as "nothing to
        // open".
        if (auto listed = GetBundleNameOfDownloadablePopupAsset(name)) {
            if (!CheckIfDownloadablePopupAssetCached(name)) {
                _isLoading.erase(name);
                co_return;
            }
            bundle = *listed;
        }
        std::unique_ptr<AssetRequest> request = Assets().LoadAssetAsync(AssetKind::Template, name, bundle);
        co_await WaitForAsset(*request);
        if (TemplateAsset templ = request->AssetAs<TemplateAsset>()) {
            instance = Eng().Instantiate(*templ, parent);
        } else {
            CLog::ERR("popup ", name, " is not in bundle ", bundle, ": ", request->Error());
        }
    }
    _isLoading.erase(name);
    if (instance == nullptr) co_return;
    PopupBase* popup = instance->GetComponent<PopupBase>();
    // The instance already exists in the scene at this point, so it has to be destroyed or it
    // would stay under the placeholder.
    if (popup == nullptr) {
        CLog::ERR("the template of popup ", name, " carries no popup; it is dropped");
        Eng().Destroy(instance);
        co_return;
    }
    out = popup;
}

// ---- The opening sequence ----

bool PopupManager::IsPendingOrOpen(std::string_view prefix) const {
    // The prefix "Popup" matches "PopupCharInfo" but not "ScoutPopup". A name shorter than the
    // prefix does not match, and an empty prefix matches any name.
    const auto named = [prefix](std::string_view name) { return name.substr(0, prefix.size()) == prefix; };
    for (const QueuedOpen& open : _queuedOpens)
        if (named(open.name)) return true;
    // Preloads under way are in this set as well, so they also count as pending.
    for (const std::string& name : _isLoading)
        if (named(name)) return true;
    // Live popups only: a popup in its sequence may be gone by now.
    for (const PopupBase* popup : gameObject().GetComponentsInChildren<PopupBase>(true))
        if (InSequence(popup) && named(popup->PopupName())) return true;
    // A popup opened by pointer may live outside this object's children, so the stack is searched
    // too.
    for (const auto& handle : _handles) {
        const PopupBase* popup = handle ? handle->Popup.Get() : nullptr;
        if (popup && named(popup->PopupName())) return true;
    }
    return false;
}

bool PopupManager::InSequence(const PopupBase* popup) const {
    // Compares addresses without following them, so an entry whose popup has been destroyed does
    // no harm here.
    return std::find(_inSequence.begin(), _inSequence.end(), popup) != _inSequence.end();
}

engine::Task PopupManager::OpenInternal(engine::Ref<PopupBase> popup, PopupParam param, CloseCallback onClose,
                                        bool dimmed, POPUP_DEPTH depth) {
    // The destructor clears the mark on each early co_return as well as at the normal end. The raw
    // pointer serves only as a key, since the popup may be gone by then.
    struct Mark {  // the popup is in its opening sequence while this lives
        std::vector<const PopupBase*>& list;
        const PopupBase* popup;
        ~Mark() { std::erase(list, popup); }
    } mark{_inSequence, popup.Get()};
    _inSequence.push_back(popup.Get());

    // Stamped before OnInit, so a long initialisation uses up part or all of the back-key guard.
    _lastPopupShownTime = Eng().time().unscaledTime();
    auto handle = std::make_shared<PopupHandle>();
    handle->Popup = popup;
    handle->Visible = true;
    handle->SortingOrder = depth;
    handle->Dimmed = dimmed;
    engine::GameObject& object = popup->gameObject();
    object.SetActive(true);
    // Enabling an object can run code that destroys the popup, so the reference is tested before
    // `object` is used again.
    if (!popup) co_return;
    SetSortingOrder(object, InitialisingOrder);
    object.SetActive(false);
    {
        // The braces end the share before OnShow, and also when the popup was destroyed during
        // OnInit.
        BlockerShare initialising = AcquireBlocker();
        co_await popup->OnInit(param);
    }
    if (!popup) co_return;

    object.SetActive(true);
    popup->OnShow(param);
    _onShowEvent.OnNext(popup.Get());
    if (!popup) co_return;
    // Worked out after the wait for OnInit, because the stack may have changed meanwhile. This
    // popup is not counted yet: with two popups open, the base is 20 + depth, which fits the index
    // 2 it gets below.
    const int base = LastOrder() + static_cast<int>(depth);
    SetDimmed(dimmed, base);
    SetSortingOrder(object, base);
    SetPropertyInfo(popup->IsShowPropertyBar(), base);
    popup->OnShown(param);
    // Until this line Close, GetPopupHandle and the WaitFor tasks do not find the popup, so a
    // Close made from OnInit, OnShow or OnShown has no effect on it.
    _handles.push_back(handle);
    // A popup destroyed behind the stack's back counts as closed.
    auto wait = engine::WaitUntil([handle] { return !handle->Visible || !handle->Popup; });
    co_await wait;
    // Still visible means the popup was destroyed without Close. The handle then has to be removed
    // here; after a normal close CloseInternal has already done so.
    if (handle->Visible) {
        handle->Visible = false;
        std::erase(_handles, handle);
    }

    if (onClose) onClose(*handle);
    // The reset has to come before ShowNextPopup, which sets dim layer and bar again for the new
    // top popup. With an empty stack the reset stands.
    SetDimmed(false, 0);
    SetPropertyInfo(false, 0);
    DestroyOrDeactivate(popup);
    ShowNextPopup();
}

// Runs twice in a normal close, from CloseInternal and at the end of the sequence; the
// pending-destroy tests end the second run early. The popup's own blocker share is released first,
// so a closed popup does not keep input blocked.
void PopupManager::DestroyOrDeactivate(const engine::Ref<PopupBase>& popup) {
    if (!popup || popup->IsPendingDestroy() || popup->gameObject().IsPendingDestroy()) return;
    popup->_blocker.Release();
    auto it = _preloadPopups.find(popup->PopupName());
    if (it != _preloadPopups.end() && it->second == popup) {
        popup->gameObject().SetActive(false);
    } else {
        Eng().Destroy(&popup->gameObject());
    }
}

void PopupManager::ShowNextPopup() {
    if (_handles.empty()) return;
    const std::shared_ptr<PopupHandle> top = _handles.back();
    if (!top->Popup) return;
    engine::GameObject& object = top->Popup->gameObject();
    // The top popup is already counted in LastOrder, hence the - 10: with three popups this gives
    // 30 + depth - 10 = 20 + depth, the order of index 2.
    const int wanted = LastOrder() + static_cast<int>(top->SortingOrder) - 10;
    if (SortingOrderOf(object) != wanted) SetSortingOrder(object, wanted);
    SetDimmed(top->Dimmed, wanted);
    if (!top->Popup) return;
    SetPropertyInfo(top->Popup->IsShowPropertyBar(), wanted);
    if (top->Popup && !object.activeSelf()) object.SetActive(true);
}

// ---- Closing ----

void PopupManager::Close(std::string_view popupName, std::any returnValue) {
    for (std::size_t i = 0; i < _handles.size(); ++i) {
        const auto& popup = _handles[i]->Popup;
        if (popup && popup->PopupName() == popupName) {
            CloseInternal(i, std::move(returnValue));
            return;
        }
    }
}

void PopupManager::Close(PopupBase* popup, std::any returnValue) {
    if (popup == nullptr || !popup->IsAlive()) return;
    for (std::size_t i = 0; i < _handles.size(); ++i) {
        if (_handles[i]->Popup.RefersTo(popup)) {
            CloseInternal(i, std::move(returnValue));
            return;
        }
    }
}

void PopupManager::CloseInternal(std::size_t index, std::any returnValue) {
    // A copy of the pointer, not a reference into the vector, as the erase below would invalidate
    // that. Erasing before OnClose also means that a Close of the same popup from inside OnClose
    // finds no entry and does not recurse.
    const std::shared_ptr<PopupHandle> handle = _handles[index];
    _handles.erase(_handles.begin() + static_cast<std::ptrdiff_t>(index));
    handle->Visible = false;
    handle->ReturnValue = std::move(returnValue);
    const engine::Ref<PopupBase> popup = handle->Popup;
    if (popup) {
        // While its OnClose runs the popup finds its handle and may replace
        // the return value.
        const std::shared_ptr<PopupHandle> outer = std::exchange(ClosingHandle(), handle);
        popup->OnClose();
        ClosingHandle() = outer;
    }
    // OnClose may have destroyed the popup, so it is tested again before subscribers get the
    // pointer.
    if (popup) _onCloseEvent.OnNext(popup.Get());
    // Entries from `index` on have moved down one place. After closing index 0 of three popups
    // with equal depth d, the others go from d + 10 and d + 20 to d and d + 10.
    for (std::size_t j = index; j < _handles.size(); ++j) {
        const auto& above = _handles[j];
        if (above->Popup) {
            SetSortingOrder(above->Popup->gameObject(),
                            static_cast<int>(above->SortingOrder) + 10 * static_cast<int>(j));
        }
    }
    DestroyOrDeactivate(popup);
}

void PopupManager::ForceClose(const std::type_info& type) {
    for (std::size_t i = _handles.size(); i-- > 0;) {
        // Closing one popup may close others through its hooks, so the index can lie past the end
        // by the next turn.
        if (i >= _handles.size()) continue;
        const engine::Ref<PopupBase> popup = _handles[i]->Popup;
        if (!popup) continue;
        const PopupBase& held = *popup.Get();
        // Exact class only; a popup of a derived class is not closed. The reference makes typeid
        // give the class of the object rather than PopupBase.
        if (typeid(held) == type) popup->Close(POPUP_RESULT_ID::FORCE);
    }
    ShowNextPopup();
}

void PopupManager::ForceClose(std::string_view popupName) {
    // The popups are gathered first, since closing changes `_handles` during the loop. A weak
    // reference turns empty if closing one popup destroys another.
    std::vector<engine::Ref<PopupBase>> open;
    for (const auto& handle : _handles) {
        if (handle->Popup && handle->Popup->PopupName() == popupName) open.push_back(handle->Popup);
    }
    for (const auto& popup : open) {
        if (popup) popup->Close(POPUP_RESULT_ID::FORCE);
    }
}

void PopupManager::CloseAllButThis(const std::type_info& type) {
    for (std::size_t i = _handles.size(); i-- > 0;) {
        if (i >= _handles.size()) continue;
        const engine::Ref<PopupBase> popup = _handles[i]->Popup;
        if (!popup) continue;
        const PopupBase& held = *popup.Get();
        // Popups of exactly this class stay, however many there are; a derived class counts as
        // another and is closed.
        if (typeid(held) != type) popup->Close(POPUP_RESULT_ID::FORCE);
    }
    ShowNextPopup();
}

void PopupManager::CloseAllPopups() {
    for (std::size_t i = _handles.size(); i-- > 0;) {
        if (i >= _handles.size()) continue;
        const engine::Ref<PopupBase> popup = _handles[i]->Popup;
        if (popup) {
            popup->Close(POPUP_RESULT_ID::FORCE);
        } else {
            // Entries without a popup are dropped here. Their sequence ends by itself, because its
            // wait also watches for a missing popup.
            _handles.erase(_handles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void PopupManager::OnSceneChanged(engine::Scene& scene) {
    SetDimmed(false, 0);
    SetPropertyInfo(false, 0);
    // The canvas list is renewed before the popups close, so code set off by closing already meets
    // the new scene's canvases.
    CollectCanvasesOnScene(scene);
    CloseAllPopups();
}

// ---- Queries and waits ----

PopupBase* PopupManager::GetActivePopup(std::string_view popupName) const {
    // Searches from the top, while Close by name starts at the bottom: with two open popups of one
    // name, the two calls pick different ones.
    for (auto it = _handles.rbegin(); it != _handles.rend(); ++it) {
        if ((*it)->Popup && (*it)->Popup->PopupName() == popupName) return (*it)->Popup.Get();
    }
    return nullptr;
}

std::shared_ptr<PopupHandle> PopupManager::GetCurrentPopupHandle() const {
    return _handles.empty() ? nullptr : _handles.back();
}

std::shared_ptr<PopupHandle> PopupManager::GetPopupHandle(const PopupBase* popup) const {
    for (const auto& handle : _handles) {
        if (handle->Popup.RefersTo(popup)) return handle;
    }
    // During OnClose the handle has already left the stack; this lets the popup still reach it.
    if (const auto& closing = ClosingHandle(); closing && closing->Popup.RefersTo(popup)) return closing;
    return nullptr;
}

engine::Task PopupManager::WaitForCloseAllPopups() {
    engine::Ref<PopupManager> self(this);
    // Looks at the stack alone: opens that are queued, loading or initialising do not keep this
    // waiting.
    if (!self->_handles.empty()) {
        auto wait = engine::WaitUntil([self] { return !self || self->_handles.empty(); });
        co_await wait;
    }
}

engine::Task PopupManager::WaitForOpenPopup(const std::type_info& type) {
    engine::Ref<PopupManager> self(this);
    // Holding `type` by reference across frames is fine, as type_info objects live until the
    // program ends. The wait also ends when the manager is destroyed.
    auto holds = [self, &type] {
        if (!self) return true;
        return std::any_of(self->_handles.begin(), self->_handles.end(), [&type](const auto& h) {
            const PopupBase* popup = h->Popup ? h->Popup.Get() : nullptr;
            return popup != nullptr && typeid(*popup) == type;
        });
    };
    if (!holds()) co_await engine::WaitUntil(holds);
}

engine::Task PopupManager::WaitForOpenAndClosePopup(const std::type_info& type) {
    engine::Ref<PopupManager> self(this);
    const std::string name = PopupClassName(type);
    co_await WaitForOpenPopup(type);
    // Opening is matched by exact class but closing by name, so this waits until no popup of that
    // name is left in the stack.
    auto gone = [self, name] { return !self || self->GetActivePopup(name) == nullptr; };
    if (!gone()) co_await engine::WaitUntil(gone);
}

engine::Task PopupManager::WaitForClosedPopupOverTheTutorial() {
    engine::Ref<PopupManager> self(this);
    auto none = [self] {
        if (!self) return true;
        return std::none_of(self->_handles.begin(), self->_handles.end(), [](const auto& h) {
            return static_cast<int>(h->SortingOrder) >= static_cast<int>(POPUP_DEPTH::OVER_THE_TUTORIAL);
        });
    };
    if (!none()) co_await engine::WaitUntil(none);
}

// ---- Layers and input ----

BlockerShare PopupManager::AcquireBlocker() {
    // The count goes up even without a blocker object, so IsBlocking and the back key do not
    // depend on the layer.
    ++_blockerCount->held;
    if (_blocker) {
        // With an empty stack the order is 0 + 20 + 10 = 30, above the 20 that a popup carries
        // during OnInit. It is not adjusted when the stack changes later, only when another share
        // is taken.
        const int top = _handles.empty() ? 20 : static_cast<int>(_handles.back()->SortingOrder);
        CanvasOf(*_blocker).sortingOrder = LastOrder() + top + 10;
        MonoBehaviourUI::SetObjectActive(_blocker, true);
    }
    return BlockerShare(_blockerCount);
}

void PopupManager::ShowBlocker() { _anonymousShares.push_back(AcquireBlocker()); }

void PopupManager::HideBlocker() {
    if (_anonymousShares.empty()) {
        CLog::WRN("HideBlocker without a matching ShowBlocker is ignored");
        return;
    }
    // Moved out before the pop, so the share ends after the vector has settled.
    BlockerShare last = std::move(_anonymousShares.back());
    _anonymousShares.pop_back();
}

void PopupManager::SetDimmed(bool isShow, int order) {
    if (!_dimmedObj) return;
    MonoBehaviourUI::SetObjectActive(_dimmedObj, isShow);
    // One below its popup: at order d + 10 the layer gets d + 9, which still covers a popup of
    // equal depth at d.
    if (isShow) CanvasOf(*_dimmedObj).sortingOrder = order - 1;
}

void PopupManager::SetPropertyInfo(bool isShow, int order) {
    if (!_propertyInfoBar) return;
    MonoBehaviourUI::SetObjectActive(_propertyInfoBar, isShow);
    if (isShow) {
        // With equal depths, a popup at d + 10 puts the bar at d + 18, under the next popup at d +
        // 20.
        SetSortingOrder(*_propertyInfoBar, order + 8);
        return;
    }
    // In these two main scenes the bar belongs to the scene itself, so "hide" only ends the
    // popup's claim: AdjustPropertyInfoOrder enables the bar again. Elsewhere it stays hidden.
    const SCENE_TYPE scene = CurrentMainScene();
    if (scene != SCENE_TYPE::LobbyScene && scene != SCENE_TYPE::PuxmMainScene) return;
    for (engine::Component* c : _propertyInfoBar->components()) {
        if (auto* bar = dynamic_cast<IPropertyInfoBar*>(c)) {
            bar->SetGameMode(scene == SCENE_TYPE::PuxmMainScene ? proto::GAME_MODE_MULTI : proto::GAME_MODE_SINGLE);
            break;
        }
    }
    AdjustPropertyInfoOrder();
}

void PopupManager::AdjustPropertyInfoOrder() {
    if (!_propertyInfoBar) return;
    // Stays 0 when no open popup wants the bar, which places it at 8.
    int order = 0;
    for (auto it = _handles.rbegin(); it != _handles.rend(); ++it) {
        if ((*it)->Popup && (*it)->Popup->IsShowPropertyBar()) {
            order = SortingOrderOf((*it)->Popup->gameObject());
            break;
        }
    }
    MonoBehaviourUI::SetObjectActive(_propertyInfoBar, true);
    SetSortingOrder(*_propertyInfoBar, order + 8);
}

bool PopupManager::OnBackButtonClicked() {
    if (PopupHooks::IsTutorialRunning()) return false;
    if (IsBlocking()) return true;
    // A popup that began to open at 12.0 s swallows the key at 12.6 s; at 13.0 s the key gets
    // through.
    if (_lastPopupShownTime && Eng().time().unscaledTime() - *_lastPopupShownTime < BackKeyGuardSeconds) return true;
    if (!_handles.empty() && _handles.back()->Popup) return _handles.back()->Popup->OnBackButtonClicked();
    return false;
}

void PopupManager::CollectCanvasesOnScene(engine::Scene& currentScene) {
    _canvasesOnCurrentScene.clear();
    for (engine::GameObject* root : currentScene.GetRootGameObjects()) {
        // Takes canvases that sit on the root objects themselves; those deeper in the scene are
        // not collected and so not switched by SetEnableCanvasesOnScene.
        if (auto* canvas = root->GetComponent<engine::Canvas>()) _canvasesOnCurrentScene.emplace_back(canvas);
    }
}

void PopupManager::SetEnableCanvasesOnScene(bool enable) {
    for (const auto& canvas : _canvasesOnCurrentScene) {
        if (canvas) canvas->SetEnabled(enable);
    }
}

void PopupManager::SetSortingOrder(engine::GameObject& object, int order) {
    CanvasOf(object);  // a popup without a canvas of its own gets one
    RenderingOrderHelper::SetSortingOrder(&object, order);
}

int PopupManager::SortingOrderOf(const engine::GameObject& object) {
    const auto* canvas = object.GetComponent<engine::Canvas>();
    return canvas != nullptr ? canvas->sortingOrder : 0;
}

// ---- Downloadable popups ----

void PopupManager::ReadDownloadableList() {
    _downloadablePopupAssetBundles.clear();
    const auto text = Eng().resources().LoadText(DownloadablePopupAssetBundleTableFilename);
    if (!text) return;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the error branch below.
    const nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    if (!list.is_object()) {
        CLog::ERR("the downloadable-popup list is not a JSON object; no popup is downloadable");
        return;
    }
    for (const auto& [name, bundle] : list.items()) {
        // An entry without a string is skipped and the rest is kept: {"A": "b1", "B": 5} lists A
        // alone.
        if (bundle.is_string()) {
            _downloadablePopupAssetBundles[name] = bundle.get<std::string>();
        } else {
            CLog::WRN("the downloadable-popup list names no bundle for ", name);
        }
    }
}

bool PopupManager::IsDownloadablePopupAsset(std::string_view assetName) const {
    return _downloadablePopupAssetBundles.contains(assetName);
}

std::optional<std::string> PopupManager::GetBundleNameOfDownloadablePopupAsset(std::string_view assetName) const {
    auto it = _downloadablePopupAssetBundles.find(assetName);
    if (it == _downloadablePopupAssetBundles.end()) return std::nullopt;
    return it->second;
}

bool PopupManager::CheckIfDownloadablePopupAssetCached(std::string_view assetName) const {
    const auto bundle = GetBundleNameOfDownloadablePopupAsset(assetName);
    // False for an unlisted name as well, so a caller that must tell the two cases apart has to
    // look up the bundle first, as LoadPopup does.
    return bundle && Assets().IsCached(*bundle);
}

}  // namespace tavor
