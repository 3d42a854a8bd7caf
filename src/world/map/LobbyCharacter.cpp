/*
 * Places and animates the player's marker on the world map. SetStageAndPos writes the current
 * stage into the shared player info, and SetCharacterPos reads it back to find the chapter and the
 * spot to stand on, hiding the marker when there is none. OnStart has to run first, since it
 * stores the map through which the other methods reach that info and the chapters.
 */
#include "world/map/LobbyCharacter.h"

#include "engine/Debug.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "assets/images/RemoteRawImage.h"

namespace tavor {

engine::Task LobbyCharacter::OnStart(LobbyWorldMap* map) {
    worldMap = map;
    if (selectButton) {
        selectButton->onClick
            .Subscribe([this] {
                // Chapter and stage are read at click time, so the click goes to the stage the
                // player is on now, not the one at subscription.
                if (!chapter || !worldMap) return;
                const SingleGameInfo* info = worldMap->SingleInfo();
                if (!info || !info->userStage) return;
                if (LobbyStageBase* node = chapter->GetStageBase(info->userStage.get())) {
                    node->OnStageButtonClick(chapter->GetWorld());
                }
            })
            .AddTo(lifetime());
    }
    co_await engine::NextFrame();
}

void LobbyCharacter::Show(bool show) {
    SetObjectActive(&gameObject(), show);
    // Effects still active are switched off on showing as well as on hiding.
    for (engine::GameObject* effect : effects) {
        if (effect && effect->activeSelf()) effect->SetActive(false);
    }
    RefreshCharacterImage();
    // A clip that is already playing is left alone, so repeated calls do not restart it.
    if (show && anim && !anim->isPlaying()) PlayAnimation(_curAnimationType, 1.0f);
}

bool LobbyCharacter::IsShow() const { return gameObject().activeSelf(); }

void LobbyCharacter::SetStageAndPos(const SingleGameInfo::StageData* stageData) {
    SingleGameInfo* info = worldMap ? worldMap->SingleInfo() : nullptr;
    if (info) {
        // The table's shared entry of the same stage.
        info->userStage = stageData && stageData->mapInfo
                              ? info->GetStageData(stageData->mainIndex, stageData->subIndex,
                                                   stageData->mapInfo->mapType)
                              : nullptr;
    }
    // Also runs for a null stage: userStage is then null and the marker goes to the fallback spot.
    SetCharacterPos();
}

void LobbyCharacter::SetCharacterPos() {
    const SingleGameInfo* info = worldMap ? worldMap->SingleInfo() : nullptr;
    const SingleGameInfo::StageData* current = info ? info->userStage.get() : nullptr;
    LobbyChapter::BaseData* base = nullptr;
    if (current && current->mapInfo) {
        chapter = worldMap ? worldMap->GetChapter(current->mapInfo->chapterNumber) : nullptr;
        // Placing the marker on the question box's stage also hides the box.
        if (chapter && current->stage.mapid() == info->questionBoxStageId && chapter->GetWorld()) {
            chapter->GetWorld()->HideQuestionBox();
        }
        if (chapter) base = chapter->GetBaseData(current);
    } else {
        // With no current stage the marker stands at chapter 1, main stage 1, sub index 0.
        chapter = worldMap ? worldMap->GetChapter(1) : nullptr;
        if (chapter) base = chapter->GetBaseData(1, 1, 0);
    }
    if (chapter && base && base->baseTr) {
        transform().SetPosition(base->baseTr->position());
        Show(true);
    } else {
        Show(false);
    }
}

void LobbyCharacter::PlayAnimation(AnimationType type, float speed) {
    if (!anim) return;
    const std::string_view clip = GetClip(type);
    // A clip without a state skips the speed, but Play is still called and the type still
    // remembered for the next Show.
    if (engine::AnimationState* state = anim->GetState(clip)) state->speed = speed;
    anim->Play(clip);
    _curAnimationType = type;
}

std::string_view LobbyCharacter::GetClip(AnimationType type) const {
    switch (type) {
        case AnimationType::Idle: return "AN_WorldMap_Profile_Idle";
        case AnimationType::In: return "AN_WorldMap_Profile_In";
        case AnimationType::Out1: return "AN_WorldMap_Profile_Out_01";
        case AnimationType::Out2: return "AN_WorldMap_Profile_Out_02";
    }
    return "AN_WorldMap_Profile_Idle";
}

void LobbyCharacter::RefreshCharacterImage() {
    if (!profileIcon || !_services) return;
    const std::string thumbnail = _services->player.Thumbnail();
    // The check applies to remote addresses alone; any other thumbnail name is passed on as it is.
    // After a refusal the icon keeps its previous picture.
    if (ProfileIcon::IsRemoteAddress(thumbnail) && !IsFetchableImageUrl(thumbnail)) {
        engine::Debug::LogWarning("lobby marker: picture refused, not an https address");
        return;
    }
    profileIcon->SetGameCharacterThumbnail(thumbnail);
}

void LobbyCharacter::ResetPosition() {
    transform().localPosition = {};
    if (body) body->localPosition = {};
}

engine::Task LobbyCharacter::WaitForThumbnailSpriteLoaded() {
    const bool wasShown = _services && _services->indicator.IsShown();
    bool shownHere = false;
    for (;;) {
        // With no services or no loaded check there is nothing to wait for. The services are
        // tested again on every pass because they may be cleared during a wait.
        if (!_services || !_services->isThumbnailLoaded || _services->isThumbnailLoaded()) {
            // Hidden only if this wait showed it, so an indicator that was already up stays for
            // whoever opened it.
            if (shownHere && !wasShown && _services) _services->indicator.Hide();
            co_return;
        }
        if (!shownHere && !_services->indicator.IsShown()) {
            _services->indicator.Show(INDICATOR_TYPE::MINI);
            shownHere = true;
        }
        co_await engine::NextFrame();
    }
}

void LobbyCharacter::OnCopied(const engine::CopyMap& map) {
    body = Remap(map, body);
    anim = Remap(map, anim);
    profileIcon = Remap(map, profileIcon);
    for (auto*& e : effects) e = Remap(map, e);
    tweenScale = Remap(map, tweenScale);
    tweenPos = Remap(map, tweenPos);
    selectButton = Remap(map, selectButton);
}

}  // namespace tavor
