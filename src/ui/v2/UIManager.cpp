/*
 * Creates overlays on demand, shows and hides them by class, and switches the UI camera by whether
 * any are listed as active. Awake indexes the templates by class and instantiates the root canvas;
 * ShowUI then reuses the instance stored for a class or clones its template. Overlays also report
 * to the manager from their own Show and Hide, so the active list follows calls made directly on
 * them. Input blocking is passed on to the root canvas and does nothing without one.
 */
#include "ui/v2/UIManager.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

// ---- UIObjectBase ----

void UIObjectBase::Show(const UIArgs& args) {
    (void)args;
    gameObject().SetActive(true);
    // When called through ShowUI the object is already listed, and this second report changes
    // nothing.
    if (UIManager* manager = UIManager::GetInstance()) manager->NotifyUIObjectAsShown(*this);
}

void UIObjectBase::Hide() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
    // Reported even if the object was already inactive, so an entry left in the active list is
    // still removed.
    if (UIManager* manager = UIManager::GetInstance()) manager->NotifyUIObjectAsHidden(*this);
}

// ---- UIRootCanvas ----

UIRootCanvas::UIRootCanvas(const UIRootCanvas& other)
    : UIObjectBase(other), _uiCamera(other._uiCamera), _blocker(other._blocker) {}

// The copy constructor takes over the source's camera and blocker references, and here they are
// passed through the copy map. The callback list is not copied, so a clone starts with none.
void UIRootCanvas::OnCopied(const engine::CopyMap& map) {
    _uiCamera = Remap(map, _uiCamera.Get());
    _blocker = Remap(map, _blocker.Get());
}

void UIRootCanvas::Awake() {
    _ClickBlockerActionList.clear();
    AllowInput();
}

void UIRootCanvas::AddUIObject(UIObjectBase& object) {
    object.transform().SetParent(&transform());
    if (_blocker) _blocker->transform().SetAsLastSibling();
}

void UIRootCanvas::BlockInput(std::function<void()> onClickBlocker) {
    MonoBehaviourUI::SetObjectActive(_blocker, true);
    // An empty function is stored and counted too; OnClickBlocker passes over it.
    _ClickBlockerActionList.push_back(std::move(onClickBlocker));
}

void UIRootCanvas::AllowInput() {
    MonoBehaviourUI::SetObjectActive(_blocker, false);
    _ClickBlockerActionList.clear();
}

void UIRootCanvas::OnClickBlocker() {
    // A callback may add or drop callbacks; the click runs those of its start.
    const auto actions = _ClickBlockerActionList;
    // If the first of two callbacks calls AllowInput, the second still runs, because only the
    // member list is emptied.
    for (const auto& action : actions) {
        if (action) action();
    }
}

// ---- UIManager ----

void UIManager::Awake() {
    auto& resources = engine::Engine::Instance().resources();
    engine::GameObject* rootTemplate = nullptr;
    for (const std::string& name : resources.NamesUnder(UIResourcePath)) {
        engine::GameObject* prototype = resources.Load(name);
        if (prototype == nullptr) continue;
        UIObjectBase* object = prototype->GetComponent<UIObjectBase>();
        if (object == nullptr) continue;
        // The key is the component's actual class, so ShowUI must be asked for exactly that class;
        // asking for a base class finds nothing. If two templates share a class, the later one
        // replaces the earlier.
        _templates[std::type_index(typeid(*object))] = object;
        if (dynamic_cast<UIRootCanvas*>(object) != nullptr) rootTemplate = prototype;
    }
    if (rootTemplate == nullptr) return;
    engine::GameObject* root = engine::Engine::Instance().Instantiate(*rootTemplate, &transform());
    if (root == nullptr) return;
    _uiRootCanvasController = root->GetComponent<UIRootCanvas>();
    if (UIRootCanvas* canvas = _uiRootCanvasController.Get()) {
        // Nothing is shown yet; UpdateCamera turns the camera on with the first overlay.
        if (canvas->_uiCamera) canvas->_uiCamera->SetEnabled(false);
        _uiCanvas = root->GetComponent<engine::Canvas>();
    }
}

void UIManager::ShowUI(const std::type_info& type, const UIArgs& args) {
    const std::type_index key(type);
    UIObjectBase* object = GetUI(type);
    // Also the case when an earlier instance has been destroyed: its handle gives null, and the
    // new clone takes over the map entry.
    if (object == nullptr) {
        auto it = _templates.find(key);
        if (it == _templates.end() || !it->second) return;
        // Without a root canvas, overlays are parented to the manager itself.
        engine::Transform* parent = _uiRootCanvasController ? &_uiRootCanvasController->transform() : &transform();
        engine::GameObject* made = engine::Engine::Instance().Instantiate(it->second->gameObject(), parent);
        object = made != nullptr ? made->GetComponent<UIObjectBase>() : nullptr;
        if (object == nullptr) return;
        if (_uiRootCanvasController) _uiRootCanvasController->AddUIObject(*object);
        _uiObjects[key] = object;
        // Puts the fresh clone into its hidden state before the first Show. Hide is virtual, so a
        // subclass's own version runs here, ahead of any Show.
        object->Hide();
    }
    // Listing comes first, so the camera is already on when Show runs, and an override that does
    // not call the base Show is still counted.
    NotifyUIObjectAsShown(*object);
    object->Show(args);
}

void UIManager::HideUI(const std::type_info& type) {
    UIObjectBase* object = GetUI(type);
    if (object == nullptr) return;
    NotifyUIObjectAsHidden(*object);
    object->Hide();
}

UIObjectBase* UIManager::GetUI(const std::type_info& type) const {
    auto it = _uiObjects.find(std::type_index(type));
    return it == _uiObjects.end() ? nullptr : it->second.Get();
}

void UIManager::NotifyUIObjectAsShown(UIObjectBase& object) {
    const bool listed = std::any_of(_activeUIObjects.begin(), _activeUIObjects.end(),
                                    [&object](const auto& o) { return o.RefersTo(&object); });
    if (listed) return;
    _activeUIObjects.emplace_back(&object);
    UpdateCamera();
}

void UIManager::NotifyUIObjectAsHidden(UIObjectBase& object) {
    const auto before = _activeUIObjects.size();
    // Drops entries of destroyed objects as well. With A and a destroyed B listed, hiding A
    // shrinks the list from 2 to 0 and the camera goes off.
    std::erase_if(_activeUIObjects, [&object](const auto& o) { return o.RefersTo(&object) || !o; });
    if (_activeUIObjects.size() != before) UpdateCamera();
}

void UIManager::UpdateCamera() {
    if (!_uiRootCanvasController || !_uiRootCanvasController->_uiCamera) return;
    _uiRootCanvasController->_uiCamera->SetEnabled(!_activeUIObjects.empty());
}

void UIManager::BlockInput(std::function<void()> onClickBlocker) {
    if (_uiRootCanvasController) _uiRootCanvasController->BlockInput(std::move(onClickBlocker));
}

void UIManager::AllowInput() {
    if (_uiRootCanvasController) _uiRootCanvasController->AllowInput();
}

int UIManager::SortingOrder() const { return _uiCanvas ? _uiCanvas->sortingOrder : -1; }

std::string UIManager::SortingLayer() const { return _uiCanvas ? _uiCanvas->sortingLayerName : std::string(); }

}  // namespace tavor
