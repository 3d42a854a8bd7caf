/*
 * Gives the hidden stage and its reward bubble bodies that do nothing, so setting a state, star or
 * image leaves both objects unchanged. The three tasks finish without waiting on anything.
 */
#include "world/map/LobbyHiddenStageBase.h"

namespace tavor {

void LobbyHiddenStageRewardBubble::SetRewardCharacterImage(proto::CharacterCode /*code*/) {}

void LobbyHiddenStageRewardBubble::Show(bool /*value*/) {}

void LobbyHiddenStageBase::OnStart(LobbyWorld* /*lobbyWorld*/, SingleGameInfo::StagePtr /*stage*/,
                                   State /*initialState*/) {}

void LobbyHiddenStageBase::SetState(State /*newState*/) {}

void LobbyHiddenStageBase::OnClearState() {}

void LobbyHiddenStageBase::HideStar() {}

engine::Task LobbyHiddenStageBase::Activate() { co_return; }

engine::Task LobbyHiddenStageBase::OnClear() { co_return; }

engine::Task LobbyHiddenStageBase::CoStarDirecting() { co_return; }

}  // namespace tavor
