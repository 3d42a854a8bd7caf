/*
 * Runs the hidden-card box as a chain of tasks owned by the box itself: showing it prepares the
 * cards and the sound and waits, then a second task plays the open state and waits out its length.
 * Because both waits belong to the box, the OK handler cancels whatever remains just by hiding it.
 * The cards are created once and kept for later showings, so the OK handler only has to reparent
 * them.
 */
#include "stage/rewards/PuxsGameHiddenReward.h"

#include <utility>

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Engine.h"
#include "engine/tasks/TaskRunner.h"
#include "rules/map/MapInfo.h"

namespace tavor {

// ---- One card ----

void PuxsGameHiddenRewardItem::SetRewardItem() {
    gameObject().SetActive(true);
    if (engine::Text* world = textWorld.Get()) {
        // Without a progress model or a cleared stage the text keeps what it held. The map's world
        // index wins over the stage record's own: a map index of 4 gives "WORLD 4" whatever the
        // record says.
        const SingleGameInfo::StageData* cleared = _progress ? _progress->clearedStage.get() : nullptr;
        if (cleared) {
            const std::int32_t index = cleared->mapInfo ? cleared->mapInfo->worldIndex : cleared->stage.worldindex();
            world->text = "WORLD " + std::to_string(index);
        }
    }
    for (const auto& picture : characterImages)
        if (engine::GameObject* p = picture.Get(); p && p->activeSelf()) p->SetActive(false);
}

void PuxsGameHiddenRewardItem::OnCopied(const engine::CopyMap& map) {
    imageCharacter = Remap(map, imageCharacter);
    RemapAll(map, characterImages);
    textWorld = Remap(map, textWorld);
    textUserName = Remap(map, textUserName);
    textSerial = Remap(map, textSerial);
}

// ---- The box ----

void PuxsGameHiddenReward::Start() {
    engine::Button* ok = btnOk.Get();
    if (!ok) return;
    // The handler captures this, so its handle is kept in a member and the subscription ends with
    // the component.
    _okClick = ok->onClick.Subscribe([this](const engine::Unit&) {
        engine::Transform* parent = objItemReward ? &objItemReward.Get()->transform() : nullptr;
        for (const auto& item : _item)
            if (PuxsGameHiddenRewardItem* i = item.Get(); i && parent) i->transform().SetParent(parent);
        gameObject().SetActive(false);
    });
}

void PuxsGameHiddenReward::ShowBoxReward() {
    gameObject().SetActive(true);
    Prepare();
    StartTask(CoShowBoxReward());
}

void PuxsGameHiddenReward::Prepare() {
    for (const auto& container : itemContainer)
        if (engine::GameObject* c = container.Get()) c->SetActive(false);
    if (_animHash_Open == 0) _animHash_Open = engine::Animator::StringToHash(kOpenState);
    // Both cards are made in one pass, so the first slot stands for both. Without objItemReward
    // they hang under the box itself.
    if (!_item[0] && itemTemplate) {
        engine::Transform* parent = objItemReward ? &objItemReward.Get()->transform() : &transform();
        for (auto& item : _item) {
            engine::GameObject* made = engine::Instantiate(itemTemplate.Get()->gameObject(), parent);
            item = made ? made->GetComponent<PuxsGameHiddenRewardItem>() : nullptr;
        }
    }
    if (_playSound)
        _playSound(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_GAME_PUXS::Result_HiddenCard),
                   SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
}

engine::Task PuxsGameHiddenReward::CoShowBoxReward() {
    co_await engine::WaitForSeconds(kOpenDelay);
    OpenBox();
}

void PuxsGameHiddenReward::OpenBox() {
    if (!gameObject().activeInHierarchy()) return;
    StartTask(CoOpenBox());
}

engine::Task PuxsGameHiddenReward::CoOpenBox() {
    if (_animHash_Open == 0) _animHash_Open = engine::Animator::StringToHash(kOpenState);
    engine::Animator* anim = animReward.Get();
    if (anim) anim->Play(_animHash_Open);
    for (const auto& item : _item)
        if (PuxsGameHiddenRewardItem* i = item.Get()) i->gameObject().SetActive(false);
    // With no animator or a zero length the box is hidden at once, without a wait.
    const double length = anim ? anim->GetCurrentAnimatorStateInfo(0).length : 0.0;
    if (length > 0.0) co_await engine::WaitForSeconds(length);
    gameObject().SetActive(false);
}

}  // namespace tavor
