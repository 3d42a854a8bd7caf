/*
 * Fills the static services of the stage-ready views and those of the question box asset in the
 * constructor, and empties both in the destructor. Keep one instance at a time: a second would
 * overwrite the first's services, and the end of either would empty them for both.
 */
#include "client/root/PopupDoors.h"

#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalBonusStage.h"
#include "assets/bundle/BuiltInAssets.h"
#include "client/RootParts.h"
#include "client/events/EventStageWiring.h"
#include "client/lobby/LobbySceneParts.h"
#include "client/tutorial/Tutorials.h"
#include "engine/Engine.h"
#include "popups/stage/ready/views/StageReadyViewServices.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {

namespace {

// The table holds pointers into `root` and a lambda with a reference to it, so it must be emptied
// before the root ends.
StageReadyViewServices ViewServices(Global& root) {
    StageReadyViewServices services;
    services.playInfo = root.PlayInfo();
    services.master = &root.Master();
    services.bonusStage = dynamic_cast<GlobalBonusStage*>(root.BonusStage());
    services.eventStageRound = RegistryEventRound;
    services.eventStageRecord = RegistryEventRoundStage;
    services.eventWorldStage = [](const std::string& mapId) { return WorldProgressState::GetStageClone(mapId); };
    services.singleGameInfo = [&root]() -> const SingleGameInfo* {
        const GlobalMyInfo* myInfo = root_parts::MyInfo(root);
        return myInfo ? &myInfo->singleGameInfo : nullptr;
    };
    services.resetClearValueOfTutorial = [](std::int32_t tutorialId, bool cleared) {
        // The flag becomes the manager's 1 or 0; without a live manager the call is dropped.
        if (TutorialManager* manager = LiveTutorialManager()) manager->ResetClearValueOfTutorial(tutorialId, cleared ? 1 : 0);
    };
    services.setNeedConditionData = [](std::int32_t condition, bool on) {
        if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(condition, on);
    };
    return services;
}

}  // namespace

PopupDoors::PopupDoors(Global& root) {
    StageReadyViewServices::Set(ViewServices(root));
    // The ready popup's question box, a built-in asset of bundle "popup".
    engine::GameObject* box =
        engine::Engine::Instance().resources().Load(BuiltInAssetPath("popup", "BoxIconWithFoothold_QuestionBox"));
    // Kept as a `Ref` and read again through `Get()`, so the destructor and `CheckSeams` skip a
    // box that was not found.
    _questionBox = box ? box->GetComponent<QuestionBoxIcon>() : nullptr;
    if (_questionBox) _questionBox->SetServices(QuestionBoxIconServices());
}

PopupDoors::~PopupDoors() {
    StageReadyViewServices::Set({});
    if (QuestionBoxIcon* box = _questionBox.Get()) box->SetServices({});
}

void PopupDoors::CheckSeams(SeamCheck& seams) const {
    seams.Check("StageReadyViewServices", StageReadyViewServices::Get());
    if (const QuestionBoxIcon* box = _questionBox.Get()) seams.Check(*box);
}

}  // namespace tavor
