/*
 * Keeps a chapter's world, number and horizontal range; the work is done in InitRange and Init.
 * InitRange fits the range to the canvas width once, and Init stores the world and number and
 * reports completion a frame later. The other lookups return null, false or a default value, and
 * the other actions and tasks end without touching the chapter.
 */
#include "world/map/LobbyChapter.h"

namespace tavor {

void LobbyChapter::InitRange(engine::RectTransform* canvas) {
    // A null canvas returns before the flag is set, so a later call with a real one still takes
    // effect. After that, further calls must do nothing, because the shifts below would add up.
    if (isInitRange || !canvas) return;
    isInitRange = true;
    // Half the difference from a width of 960. At width 1160 this is -100, so a start of 0 becomes
    // -100 and an end of -2011 becomes -1911.
    const float a = (960.0f - canvas->sizeDelta.x) / 2.0f;
    startXPos += a;
    endXPos -= a;
}

// Does not call InitRange, so the range needs its own call.
engine::Task LobbyChapter::Init(LobbyWorld* lobbyWorld, std::int32_t chapter, engine::RectTransform* /*canvas*/) {
    // Set before the wait, so both can be read while isInitComplete is still false.
    world = lobbyWorld;
    chapterNumber = chapter;
    co_await engine::NextFrame();
    isInitComplete = true;
}

engine::Task LobbyChapter::InitStageBase(bool /*twowayUnlocked*/) { co_return; }

// Callers have to accept null: the player's marker hides itself when it gets no base data.
LobbyChapter::BaseData* LobbyChapter::GetBaseData(const SingleGameInfo::StageData* /*stageData*/) { return {}; }

LobbyChapter::BaseData* LobbyChapter::GetBaseData(std::int32_t /*chapter*/, std::int32_t /*mainIndex*/,
                                                  std::int32_t /*subIndex*/) {
    return {};
}

// The marker's click handler tests this result, and a null one makes the click do nothing.
LobbyStageBase* LobbyChapter::GetStageBase(const SingleGameInfo::StageData* /*stageData*/) { return {}; }

LobbyStageBase* LobbyChapter::GetStageBase(std::string_view /*mapId*/) { return {}; }

SingleGameInfo::StagePtr LobbyChapter::GetFirstStageData() const { return {}; }

bool LobbyChapter::IsTwoWayUnlocked() const { return {}; }

SingleGameInfo::StagePtr LobbyChapter::GetTwowayLastStage() const { return {}; }

// The action is not called for any stage, and the wait arguments cause no delay.
engine::Task LobbyChapter::ForeachTwowayStageBase(std::function<void(LobbyStageBase*)> /*action*/,
                                                  const SingleGameInfo::StageData* /*branchStage*/, bool /*wait*/,
                                                  float /*waitTime*/) {
    co_return;
}

engine::Task LobbyChapter::DramaUnlockTwoway(const SingleGameInfo::StageData* /*branchStage*/) { co_return; }

void LobbyChapter::ShowAndUpdatePos_CrosswayBox(bool /*show*/) {}

void LobbyChapter::DestroyCrossroadRewardBoxes() {}

engine::Task LobbyChapter::DramaUnlockHiddenStage() { co_return; }

void LobbyChapter::Show(bool /*show*/) {}

// Reads false whatever was last passed to Show.
bool LobbyChapter::IsShow() const { return {}; }

void LobbyChapter::SettingFriendIcon(const std::vector<FriendGroup>& /*groups*/,
                                     const std::vector<LobbyFriends*>& /*icons*/) {}

void LobbyChapter::SetFriendIconToStage(LobbyStageBase* /*stageBase*/, LobbyFriends* /*icon*/) {}

void LobbyChapter::ReturnAllFriendIcon() {}

void LobbyChapter::RefreshQuestionBox(const std::string& /*prevQuestionBoxStageId*/) {}

LobbyChapter::CleanState LobbyChapter::CheckCleanState() const { return {}; }

void LobbyChapter::InitCleanState(CleanState /*state*/) {}

void LobbyChapter::InitConnectImage(engine::GameObject* /*connectObj*/) {}

void LobbyChapter::ShowCleanPlate() {}

void LobbyChapter::PlayCleanStateAnimation() {}

void LobbyChapter::PlayAnimation(std::string_view /*clipNameFormat*/) {}

void LobbyChapter::InitCloud() {}

engine::Task LobbyChapter::DramaCleaning() { co_return; }

engine::Task LobbyChapter::CleaningObjectSound() { co_return; }

void LobbyChapter::InitCoinVirus(const SingleGameInfo::StageData* /*stageData*/) {}

void LobbyChapter::AttachLobbyCoin(LobbyCoinVirus* /*coinVirus*/) {}

LobbyCoin* LobbyChapter::GetLobbyCoin(std::int32_t /*coinId*/) const { return {}; }

void LobbyChapter::CoinVirusChange(LobbyCoinVirus* /*coinVirus*/) {}

engine::Task LobbyChapter::DramaGetLobbyCoin(std::int32_t /*coinId*/) { co_return; }

engine::Task LobbyChapter::DramaGetAllCoin(CleaningType /*type*/) { co_return; }

void LobbyChapter::ReturnAllCoin() {}

}  // namespace tavor
