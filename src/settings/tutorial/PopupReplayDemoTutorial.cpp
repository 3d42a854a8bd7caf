/*
 * Loads a demo view on demand and pages through its texts. OnShow either reuses the view it
 * already holds or starts CoLoad, which instantiates the view, resolves the detail texts into
 * _scriptData and subscribes the tap button to OnClickRight. From then on each tap goes through
 * SetIndex, which writes into the view that DemoView finds. _viewIndex counts from zero, and
 * _totalCount stays 0 after a new request until its load succeeds.
 */
#include "settings/tutorial/PopupReplayDemoTutorial.h"

#include <memory>
#include <utility>

#include "Common.pb.h"
#include "assets/resources/AssetSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "proto/messages/EnumNames.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

void PopupReplayDemoTutorial::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    demoHolder = Remap(map, demoHolder);
}

DemoTutorialView* PopupReplayDemoTutorial::DemoView() const {
    engine::GameObject* view = _demoTutorial.Get();
    return view ? view->GetComponent<DemoTutorialView>() : nullptr;
}

void PopupReplayDemoTutorial::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (args == nullptr) return;
    const std::string name =
        EnumName(static_cast<gameproto::TutorialEventKey>(args->TutorialInfo.baseData.eventid()));
    // The name is stored before the load ends, so a matching name alone does not prove that a view
    // exists; a failed or still running load takes the full path again.
    if (_demoTutorial && name == _demoTutorialName) {
        SetIndex(0);
        _demoTutorial->SetActive(true);
        return;
    }
    _totalCount = 0;
    if (engine::GameObject* old = _demoTutorial.Get()) engine::Destroy(old);
    _demoTutorial = nullptr;
    _demoTutorialName = name;
    // A load still waiting would otherwise instantiate its own view beside the new one.
    if (_load.valid()) StopTask(_load);
    _load = StartTask(CoLoad(args->TutorialInfo));
}

engine::Task PopupReplayDemoTutorial::CoLoad(::tavor::TutorialInfo info) {
    std::unique_ptr<AssetRequest> request = Assets().LoadAssetAsync(AssetKind::Template, _demoTutorialName, DemoBundle);
    co_await WaitForAsset(*request);
    const TemplateAsset asset = request->AssetAs<TemplateAsset>();
    if (!asset) co_return;
    engine::GameObject* view = engine::Engine::Instance().Instantiate(*asset, demoHolder.Get());
    DemoTutorialView* demo = view ? view->GetComponent<DemoTutorialView>() : nullptr;
    if (demo == nullptr) {
        if (view) engine::Destroy(view);
        co_return;
    }
    _demoTutorial = view;
    // The texts are resolved once at the view's font size, so turning a page only copies a string.
    const int size = demo->text ? demo->text->fontSize : 0;
    _scriptData.clear();
    for (const auto& detail : info.detailList)
        _scriptData.push_back(reward_looks::RichText("Tutorial_Explain", detail.tutorialmsgkey(), size));
    _totalCount = static_cast<int>(info.detailList.size());
    SetIndex(0);
    _tapBinding = {};
    if (engine::Button* tap = demo->tapButton.Get()) _tapBinding = tap->onClick.Subscribe([this] { OnClickRight(); });
    view->SetActive(true);
}

void PopupReplayDemoTutorial::SetIndex(int index) {
    DemoTutorialView* demo = DemoView();
    if (demo == nullptr) return;
    _viewIndex = index;
    if (demo->text) {
        demo->text->text = index >= 0 && index < static_cast<int>(_scriptData.size())
                               ? _scriptData[static_cast<std::size_t>(index)]
                               : std::string();
    }
}

void PopupReplayDemoTutorial::OnClickRight() {
    // With three details, taps at index 0 and 1 turn the page and the tap at index 2 closes,
    // without the click sound.
    if (_viewIndex >= _totalCount - 1) {
        OnExitButtonClicked();
        return;
    }
    SetIndex(_viewIndex + 1);
    if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
}

}  // namespace tavor
