/*
 * Runs the world list panel and its reward-box sequence as coroutines. OnStart wires a tap on the
 * blank area to an animated Close; Open switches the location and starts CoOpen, which makes sure
 * the controller has its row template before it shows the content and lets the list fill itself.
 * Close and CoClose share isClosing, so that one animated closing runs at a time.
 */
#include "world/lobby/NaviWorldList.h"

#include <vector>

namespace tavor {

void NaviWorldList::OnCopied(const engine::CopyMap& map) {
    listController = Remap(map, listController);
    blankArea = Remap(map, blankArea);
    objects = Remap(map, objects);
    animator = Remap(map, animator);
    animRewardBox = Remap(map, animRewardBox);
    objRewaredItem = Remap(map, objRewaredItem);
}

void NaviWorldList::Awake() {
    _animHash_Box = engine::Animator::StringToHash(kBoxState);
    if (animRewardBox) animRewardBox->gameObject().SetActive(false);
}

void NaviWorldList::OnStart(LobbyScene* scene) {
    lobbyScene = scene;
    if (listController) listController->OnStart();
    if (blankArea) blankArea->onClick.Subscribe([this] { Close(true); }).AddTo(lifetime());
    anim_hash_close = engine::Animator::StringToHash(kCloseState);
}

bool NaviWorldList::IsOpen() const { return objects && objects->activeSelf(); }

void NaviWorldList::PlaySound(std::string_view key) {
    if (_services) _services->sounds.Effect("SOUND_LOBBY", key);
}

void NaviWorldList::Open() {
    if (_services && _services->enterNavigation) _services->enterNavigation();
    StartTask(CoOpen());
}

engine::Task NaviWorldList::CoOpen() {
    // The controller keeps a loaded template, so later openings skip this wait. After a failed
    // load IsResourceLoaded stays false, and the next opening tries again.
    if (listController && !listController->IsResourceLoaded()) {
        if (_services) _services->indicator.Show(INDICATOR_TYPE::MINI);
        engine::Task load = listController->LoadResources();
        co_await load;
        if (_services) _services->indicator.Hide();
    }
    if (objects) objects->SetActive(true);
    if (listController) listController->OnOpen();
}

void NaviWorldList::Close(bool showDrama) {
    if (isClosing) return;
    if (_services && _services->restoreLocation) _services->restoreLocation();
    PlaySound("SFX_Navi_Out01");
    if (!showDrama || !animator) {
        if (objects) objects->SetActive(false);
        return;
    }
    // Stays set until CoClose has hidden the content. A second tap in the meantime returns at the
    // top of Close, so the location is not restored twice.
    isClosing = true;
    StartTask(CoClose());
}

engine::Task NaviWorldList::CoClose() {
    animator->Play(anim_hash_close, 0);
    const float length = animator->GetCurrentAnimatorStateInfo(0).length;
    auto wait = engine::WaitForSeconds(length);
    co_await wait;
    if (objects) objects->SetActive(false);
    isClosing = false;
}

void NaviWorldList::RewardBoxOpen(const proto::HiddenStageRewardRes& res, std::int32_t worldIndex) {
    PopupHiddenStageClearRewardArgs args;
    args.RewardItems.assign(res.rewardlist().begin(), res.rewardlist().end());
    args.worldNumber = worldIndex;
    // The coroutine owns its arguments, since it runs on after this call, when res may be gone.
    StartTask(CoRewardBoxOpen(std::move(args)));
}

engine::Task NaviWorldList::CoRewardBoxOpen(PopupHiddenStageClearRewardArgs args) {
    if (_services) _services->popups.ShowBlocker();
    if (animRewardBox) animRewardBox->gameObject().SetActive(true);
    PlaySound("Reward_HiddenBox_Badge");
    if (animRewardBox) animRewardBox->Play(_animHash_Box, 0, 0.0f);
    co_await engine::NextFrame();
    // The blocker stays up until the reward object is active; with no such object the wait is
    // skipped.
    if (objRewaredItem) {
        auto revealed = engine::WaitUntil([this] { return objRewaredItem && objRewaredItem->activeInHierarchy(); });
        co_await revealed;
    }
    if (_services) _services->popups.HideBlocker();
    if (!_services || !_services->openClearReward) {
        if (animRewardBox) animRewardBox->gameObject().SetActive(false);
        co_return;
    }
    // The popup may close after this panel is gone, so the callback checks a Ref instead of
    // capturing this.
    const engine::Ref<NaviWorldList> self(this);
    _services->openClearReward(std::move(args), [self] {
        NaviWorldList* panel = self.Get();
        if (panel && panel->animRewardBox) panel->animRewardBox->gameObject().SetActive(false);
    });
}

}  // namespace tavor
