/*
 * Runs a hidden stage's map node as a small state machine. OnStart binds the stage, the button and
 * the reward character, then sets the first state. SetState stores the state and redraws stars,
 * open objects and bubble to match, and a tap reads that state to choose between the stage popup
 * and the star popup. Activate and OnClear are timed tasks that go through SetState, with OnClear
 * passing through DramaClear while the stars appear one by one.
 */
#include "world/map/nodes/LobbyHiddenStageBase.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Debug.h"
#include "ui/util/UIUtilities.h"
#include "world/lobby/LobbyWorld.h"

namespace tavor {

namespace {

constexpr std::array<std::string_view, 3> kHiddenAchieveSounds = {"Achieve_Bronze", "Achieve_Silver", "Achieve_Gold"};

}  // namespace

void LobbyHiddenStageRewardBubble::SetRewardCharacterImage(proto::CharacterCode code) {
    if (code == proto::CHARACTER_CODE_NONE || code == characterCode) return;
    // The code is recorded before the loader is checked, and a repeat of the same code returns
    // above, so SetServices has to come before the first call.
    characterCode = code;
    if (!characterImage || !_services.getCharacterNormal) return;
    _services.getCharacterNormal(code, [image = engine::Ref<engine::Image>(characterImage)](engine::Sprite sprite) {
        if (image) image->sprite = std::move(sprite);
    });
}

void LobbyHiddenStageRewardBubble::Show(bool value) { SetObjectActive(&gameObject(), value); }

std::string_view LobbyHiddenStageBase::StateName(State state) {
    switch (state) {
        case State::Disabled: return "Disabled";
        case State::Activated: return "Activated";
        case State::Cleared: return "Cleared";
        case State::DramaClear: return "DramaClear";
    }
    return "Unknown";
}

void LobbyHiddenStageBase::OnCopied(const engine::CopyMap& map) {
    animator = Remap(map, animator);
    for (auto*& o : openObjects) o = Remap(map, o);
    StageButton = Remap(map, StageButton);
    activeParticle = Remap(map, activeParticle);
    box = Remap(map, box);
    for (auto*& o : starObj) o = Remap(map, o);
    for (auto*& a : clearStarAnimation) a = Remap(map, a);
    rewardBubble = Remap(map, rewardBubble);
    // OnStart keeps a stage that is already set, so the copy must start with none to take its own.
    stageData.reset();
    world = nullptr;
    // Cleared so that OnStart subscribes the copy's own button.
    _subscribed = false;
}

void LobbyHiddenStageBase::OnStart(LobbyWorld* lobbyWorld, SingleGameInfo::StagePtr stage, State initialState) {
    world = lobbyWorld;
    if (StageButton) StageButton->interactable = true;
    // A stage once set is kept: a second OnStart refreshes the world, the reward character and the
    // state but ignores the stage passed in.
    if (!stageData) stageData = std::move(stage);
    if (StageButton && !_subscribed) {
        _subscribed = true;
        StageButton->onClick.Subscribe([this] { OnStageButtonClick(); }).AddTo(lifetime());
    }
    const SingleGameInfo* info = world ? world->InstalledSingleGameInfo() : nullptr;
    // Worked out before SetState, which passes it to the reward bubble.
    characterCode = info ? info->GetClearRewardCharacter(stageData.get()) : proto::CHARACTER_CODE_NONE;
    SetState(initialState);
}

void LobbyHiddenStageBase::SetState(State newState) {
    state = newState;
    engine::Debug::Log("lobby node " + (stageData ? stageData->stage.mapid() : std::string("?")) + ": " +
                       std::string(StateName(newState)));
    // Stars go off in every state. Cleared turns its own back on below, while DramaClear leaves
    // them to CoStarDirecting.
    HideStar();
    switch (newState) {
        case State::DramaClear:
            OnClearState();
            if (rewardBubble) rewardBubble->Show(false);
            break;
        case State::Cleared: {
            OnClearState();
            const std::int32_t star = stageData ? stageData->stage.star() : 0;
            // Bounded by the star count and by the objects present: with three objects, 2 stars
            // light entries 0 and 1, and a count of 5 would light three.
            for (std::int32_t i = 0; i < star && static_cast<std::size_t>(i) < starObj.size(); ++i) {
                SetObjectActive(starObj[static_cast<std::size_t>(i)], true);
            }
            if (rewardBubble) rewardBubble->Show(false);
            break;
        }
        case State::Activated:
        case State::Disabled: {
            const bool open = newState == State::Activated;
            for (engine::GameObject* obj : openObjects) SetObjectActive(obj, open);
            if (animator) animator->SetEnabled(open);
            if (rewardBubble) {
                rewardBubble->Show(true);
                rewardBubble->SetRewardCharacterImage(characterCode);
            }
            break;
        }
    }
}

void LobbyHiddenStageBase::OnClearState() {
    if (box && box->activeSelf()) box->SetActive(false);
    for (engine::GameObject* obj : openObjects) SetObjectActive(obj, true);
    if (animator) {
        animator->SetEnabled(true);
        animator->Play("AN_WorldMap_Base_Hidden_Idle");
    }
}

void LobbyHiddenStageBase::HideStar() {
    for (engine::GameObject* obj : starObj) SetObjectActive(obj, false);
    for (engine::Animation* anim : clearStarAnimation) UIHelper::ShowComponent(anim, false);
}

void LobbyHiddenStageBase::OnStageButtonClick() {
    if (!stageData || !stageData->mapInfo) return;
    engine::Debug::Log("lobby node " + stageData->stage.mapid() + ": tap");
    switch (state) {
        case State::Activated:
        case State::Cleared:
            if (world) world->OpenStageReadyPopup(*stageData->mapInfo, true);
            break;
        case State::Disabled: {
            // Further taps are blocked while the star popup is open. The reopen callback lifts the
            // block when it closes, or at once when no popup hook is set.
            if (StageButton) StageButton->interactable = false;
            if (_services) _services->sounds.Effect("SOUND_COMMON", "SFX_Button_Pay_Fail01");
            const SingleGameInfo* info = world ? world->InstalledSingleGameInfo() : nullptr;
            const std::int32_t worldIndex = stageData->mapInfo->worldIndex;
            const std::int32_t stars = info ? info->GetStarCount(worldIndex, false) : 0;
            const std::int32_t maxStars = info ? info->GetMaxStarCount(worldIndex, false) : 0;
            // The popup may close after the node is gone, so the callback holds a Ref to the
            // button instead of the node.
            auto reopen = [button = engine::Ref<engine::Button>(StageButton)] {
                if (button) button->interactable = true;
            };
            if (_services && _services->openStarSpecialStage) {
                _services->openStarSpecialStage(stars, maxStars, *stageData->mapInfo, std::move(reopen));
            } else {
                reopen();
            }
            break;
        }
        case State::DramaClear: break;
    }
}

engine::Task LobbyHiddenStageBase::Activate() {
    co_await engine::WaitForSeconds(0.2);
    SetState(State::Activated);
    UIHelper::ShowComponent(activeParticle, true);
}

engine::Task LobbyHiddenStageBase::OnClear() {
    // DramaClear gives the cleared look without stars, so that they can appear one at a time, and
    // taps do nothing meanwhile. The closing SetState hides them and lights the final set in one
    // step, then taps open the stage again.
    SetState(State::DramaClear);
    co_await engine::WaitForSeconds(1.0);
    co_await CoStarDirecting();
    if (_services && _services->playCoinAndDiamondGetDrama) _services->playCoinAndDiamondGetDrama();
    SetState(State::Cleared);
}

engine::Task LobbyHiddenStageBase::CoStarDirecting() {
    const std::int32_t star = stageData ? stageData->stage.star() : 0;
    for (std::int32_t i = 0; i < star; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (index < starObj.size()) SetObjectActive(starObj[index], true);
        if (index < clearStarAnimation.size()) UIHelper::ShowComponent(clearStarAnimation[index], true);
        // The first three stars play bronze, silver and gold; any further star would repeat gold.
        if (_services) _services->sounds.Effect("SOUND_LOBBY", kHiddenAchieveSounds[std::min<std::size_t>(index, 2)]);
        co_await engine::WaitForSeconds(0.3);
    }
}

}  // namespace tavor
