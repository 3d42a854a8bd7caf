#include "world/map/LobbyWorldMap.h"

namespace tavor {

engine::Task LobbyWorldMap::OnStart(LobbyWorld* /*lobbyWorld*/) { co_return; }

engine::Task LobbyWorldMap::SetMyFocus() { co_return; }

engine::Task LobbyWorldMap::SetChapter(std::int32_t /*chapter*/) { co_return; }

LobbyChapter* LobbyWorldMap::GetChapter(std::int32_t /*chapter*/) const { return {}; }

bool LobbyWorldMap::EnableDrag() const { return {}; }

void LobbyWorldMap::SetEnableDrag(bool /*value*/) {}

void LobbyWorldMap::RefreshMyPosButton() {}

void LobbyWorldMap::PlayTweener(engine::TweenStyle /*style*/, engine::Vector3 /*from*/, engine::Vector3 /*to*/,
                                float /*duration*/, const engine::AnimationCurve& /*easing*/) {}

void LobbyWorldMap::SetStageBaseEffect(LobbyStageBase* /*stageBase*/) {}

void LobbyWorldMap::ReturnNormalStageBaseEffect() {}

void LobbyWorldMap::ReturnCrossroadStageBaseEffect() {}

LobbyStageBase* LobbyWorldMap::PopEmptyStageBase() { return {}; }

void LobbyWorldMap::ReturnStageBase(LobbyStageBase* /*stageBase*/) {}

LobbyCoin* LobbyWorldMap::PopEmptyLobbyCoin() { return {}; }

void LobbyWorldMap::ReturnLobbyCoin(LobbyCoin* /*coin*/) {}

LobbyFriends* LobbyWorldMap::PopEmptyFriendIcon() { return {}; }

void LobbyWorldMap::ReturnFriendIcon(LobbyFriends* /*icon*/) {}

void LobbyWorldMap::BlockInput(bool /*value*/, bool /*force*/) {}

void LobbyWorldMap::OpenLastChapterNotice() {}

void LobbyWorldMap::PlayWorldBGM(bool /*playFromBeginning*/) {}

SingleGameInfo::StagePtr LobbyWorldMap::CheckUserStage() const { return {}; }

void LobbyWorldMap::Update() {}

}  // namespace tavor
