/*
 * Swaps the story popup's background while OnInit runs. The old children are destroyed only once
 * both the loaded asset and the holder are at hand, so each early exit leaves the existing
 * background untouched.
 */
#include "settings/tutorial/PopupTutorialEventStageStory.h"

#include <memory>
#include <vector>

#include "assets/resources/AssetSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tavor {

void PopupTutorialEventStageStory::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    backgroundHolder = Remap(map, backgroundHolder);
}

engine::Task PopupTutorialEventStageStory::OnInit(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (args == nullptr || args->SkinId.empty()) co_return;
    std::unique_ptr<AssetRequest> request = Assets().LoadAssetAsync(AssetKind::Template, BackgroundAsset, args->SkinId);
    co_await WaitForAsset(*request);
    const TemplateAsset asset = request->AssetAs<TemplateAsset>();
    engine::Transform* holder = backgroundHolder.Get();
    if (!asset || holder == nullptr) co_return;
    // The children are gathered first so that destroying them cannot disturb the indices the loop
    // reads.
    std::vector<engine::GameObject*> old;
    for (int i = 0; i < holder->childCount(); ++i) old.push_back(&holder->GetChild(i)->gameObject());
    for (engine::GameObject* child : old) engine::Destroy(child);
    engine::Instantiate(*asset, holder);
}

}  // namespace tavor
