/*
 * Answers the calls made on a stage base and its reward bubble without changing either object.
 * Set-up, star and effect calls drop their arguments, and no call depends on an earlier one. The
 * queries report that no effect or object is held.
 */
#include "world/map/LobbyStageBase.h"

namespace tavor {

void ChapterClearRewardBubble::Init(MS_FILE_TYPE /*messageType*/, std::string_view /*messageKey*/) {}

void ChapterClearRewardBubble::OnTooltipButtonClicked() {}

void ChapterClearRewardBubble::Awake() {}

void LobbyStageBase::OnStart(LobbyWorld* /*world*/) {}

void LobbyStageBase::Init(SingleGameInfo::StagePtr /*stage*/, LobbyWorld* /*world*/, bool /*twowayUnlocked*/) {}

void LobbyStageBase::SetState(State /*state*/) {}

void LobbyStageBase::OnStageButtonClick(LobbyWorld* /*world*/) {}

void LobbyStageBase::SetStar(std::int32_t /*starCount*/) {}

void LobbyStageBase::SetClearBase(std::int32_t /*starCount*/) {}

void LobbyStageBase::SetClearTextColor(std::int32_t /*starCount*/) {}

void LobbyStageBase::ShowStartBaseAnim() {}

void LobbyStageBase::ShowBaseDirecting(BaseDirectingState /*state*/) {}

// Ends without waiting on anything, so a caller that awaits the star sequence continues with no
// delay from it.
engine::Task LobbyStageBase::ShowStarDirecting(engine::Vector3 /*coinEffectPos*/, std::int32_t /*startCount*/) {
    co_return;
}

void LobbyStageBase::SetBaseEffectObject(engine::Animator* /*animBase*/,
                                         engine::GameObject* /*stageBaseCurrentImage*/) {}

// The empty braces give false here and null in the two pointer getters below, so a caller has to
// test those pointers before use.
bool LobbyStageBase::HasCurrentEffect() const { return {}; }

bool LobbyStageBase::HasCurrentObject() const { return {}; }

engine::Animator* LobbyStageBase::OnReturnCurrentEffect() { return {}; }

engine::GameObject* LobbyStageBase::OnReturnCurrentObject() { return {}; }

void LobbyStageBase::AllBaseHide() {}

void LobbyStageBase::InitRewardBubble() {}

void LobbyStageBase::SetActiveBase(bool /*active*/) {}

void LobbyStageBase::Awake() {}

}  // namespace tavor
