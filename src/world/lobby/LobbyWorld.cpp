#include "world/lobby/LobbyWorld.h"

namespace tavor {

engine::Task LobbyWorld::OnStart(LobbyScene* /*scene*/) { co_return; }

void LobbyWorld::OpenStageReadyPopup(const MapInfo& /*mapInfo*/, bool /*playOpenSound*/) {}

void LobbyWorld::ScrollToCharacterPos() {}

void LobbyWorld::ScrollToStagePos(LobbyStageBase* /*stageBase*/, float /*duration*/) {}

void LobbyWorld::ScrollToPos(engine::RectTransform* /*target*/, float /*duration*/) {}

engine::Task LobbyWorld::CoScrollToPos(engine::Vector3 /*targetPos*/, float /*duration*/) { co_return; }

void LobbyWorld::ShowUserChapter() {}

engine::Task LobbyWorld::CoShowUserChapter() { co_return; }

void LobbyWorld::GoToChapter(std::int32_t /*chapterNumber*/) {}

engine::Task LobbyWorld::CoGoToChapter(std::int32_t /*chapterNumber*/) { co_return; }

engine::Task LobbyWorld::AnchorAnim(LobbyStageBase* /*stageBase*/) { co_return; }

void LobbyWorld::OnBeginDrag(engine::Vector2 /*screenPos*/) {}

void LobbyWorld::OnDragEvent(engine::Vector2 /*screenPos*/) {}

void LobbyWorld::OnDragEnd() {}

void LobbyWorld::RefreshStageEvent() {}

void LobbyWorld::SetQuestionBox(engine::Transform* /*parent*/, engine::Transform* /*stageBase*/) {}

void LobbyWorld::HideQuestionBox() {}

void LobbyWorld::SendGetCoin(std::int32_t /*coinId*/, std::int32_t /*coinValue*/) {}

void LobbyWorld::SendGetCoin(std::int32_t /*coinValue*/) {}

void LobbyWorld::ShowMyPosButton(bool /*show*/, bool /*isLeftButton*/) {}

void LobbyWorld::ShowNowBaseEffect() {}

void LobbyWorld::RefreshCharacterImage() {}

void LobbyWorld::BlockInput(bool /*value*/, bool /*force*/) {}

void LobbyWorld::CheckSpecialOffers() {}

void LobbyWorld::ShowPopupNicknameChangedByAdmin() {}

void LobbyWorld::OnLobbyDramaEnd() {}

void LobbyWorld::ShowCharacter(bool /*show*/) {}

void LobbyWorld::OnDestroy() {}

}  // namespace tavor
