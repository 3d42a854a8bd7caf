/*
 * Builds the first-enter preference key and places loaded templates under a holder, for the
 * event-stage popup and the lobby icon.
 */
#include "events/stage/EventStageServices.h"

#include <utility>

#include "engine/Engine.h"
#include "ui/util/UIUtilities.h"
#include "ui/widgets/render/RenderingOrderHelper.h"

namespace tavor {

// The saved flag is found by this exact text, so a changed wording would make entered events count
// as new.
std::string EventStageFirstEnterKey(std::int32_t eventId, const std::string& baasUserId) {
    return "[EventStageFirstEnter] EventId: " + std::to_string(eventId) + ", BaaSUserId: " + baasUserId;
}

// The parameters are taken by value because the coroutine may outlive the caller's arguments while
// it waits for the asset.
engine::Task PlaceLoadedTemplate(EventStageServicesPtr services, std::string asset, std::string bundle,
                                 engine::Ref<engine::GameObject> holder, std::optional<int> sortingShift,
                                 std::function<void(engine::GameObject&)> placed) {
    if (!services) co_return;
    std::unique_ptr<AssetRequest> request = services->assets.Load(AssetKind::Template, asset, bundle);
    if (!request) co_return;
    co_await WaitForAsset(*request);
    const TemplateAsset loaded = request->AssetAs<TemplateAsset>();
    engine::GameObject* original = loaded.Get();
    engine::GameObject* parent = holder.Get();
    if (!original || !parent) co_return;
    // The old children go once both template and holder are known to exist, so a failed load keeps
    // the former content.
    UIHelper::DestroyAllChildren(parent->transform());
    engine::GameObject* instance = engine::Instantiate(*original, &parent->transform());
    if (!instance) co_return;
    instance->SetActive(true);
    if (sortingShift) RenderingOrderHelper::AdjustSortingOrder(instance, *sortingShift);
    if (placed) placed(*instance);
}

}  // namespace tavor
