#include "world/map/LobbyCharacter.h"

namespace tavor {

engine::Task LobbyCharacter::OnStart(LobbyWorldMap* /*map*/) { co_return; }

void LobbyCharacter::Show(bool /*show*/) {}

bool LobbyCharacter::IsShow() const { return {}; }

void LobbyCharacter::SetStageAndPos(const SingleGameInfo::StageData* /*stageData*/) {}

void LobbyCharacter::SetCharacterPos() {}

void LobbyCharacter::PlayAnimation(AnimationType /*type*/, float /*speed*/) {}

std::string_view LobbyCharacter::GetClip(AnimationType /*type*/) const { return {}; }

void LobbyCharacter::RefreshCharacterImage() {}

void LobbyCharacter::ResetPosition() {}

engine::Task LobbyCharacter::WaitForThumbnailSpriteLoaded() { co_return; }

}  // namespace tavor
