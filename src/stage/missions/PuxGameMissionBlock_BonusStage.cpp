/*
 * Builds the same object and parts as the ordinary block but with the bonus component, so that the
 * virtual RefreshTextCount called by the base code writes the plain number.
 */
#include "stage/missions/PuxGameMissionBlock_BonusStage.h"

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

PuxGameMissionBlock_BonusStage* PuxGameMissionBlock_BonusStage::MakeWidget(const std::string& name,
                                                                           engine::Transform* parent) {
    auto* obj = engine::Engine::Instance().CreateObject(name, parent);
    obj->AddComponent<engine::RectTransform>();
    auto* block = obj->AddComponent<PuxGameMissionBlock_BonusStage>();
    AddParts(*block);
    obj->SetActive(false);
    return block;
}

}  // namespace tavor
