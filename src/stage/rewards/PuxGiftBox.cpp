/*
 * Runs a gift box through appearing, opening and hiding, with `opend` as the state that lets the
 * box open once. `Awake` ties the two buttons to opening and hiding, and sounds are skipped while
 * no services are set.
 */
#include "stage/rewards/PuxGiftBox.h"

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "engine/GameObject.h"
#include "stage/StageShared.h"

namespace tavor {

namespace {

using stage_shared::Key;

}  // namespace

void PuxGiftBox::Awake() {
    animator = GetComponent<engine::Animator>();
    if (engine::Button* box = boxButton.Get())
        _boxClick = box->onClick.Subscribe([this](const engine::Unit&) { OnClickBox(); });
    if (engine::Button* ok = okButton.Get())
        _okClick = ok->onClick.Subscribe([this](const engine::Unit&) { Hide(); });
}

void PuxGiftBox::OnClickBox() {
    engine::Animator* anim = animator.Get();
    // Without an animator the click is ignored and the box stays unopened.
    if (!anim || opend) return;
    anim->SetTrigger("open");
    opend = true;
    if (_services) _services->sounds.Stop(SOUND_DATA_TYPE::EffectLoop);
    PlaySound(Key(SOUND_LOBBY::Tutorial_Scout_Box_Open));
}

void PuxGiftBox::Init() {
    gameObject().SetActive(false);
    opend = false;
}

// `opend` is not reset here, so a box that was opened and hidden needs `Init` before it can open
// again.
void PuxGiftBox::Show() {
    gameObject().SetActive(true);
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger("appear");
    PlaySound(Key(SOUND_LOBBY::Tutorial_Scout_Box_Appear));
}

void PuxGiftBox::Hide() { gameObject().SetActive(false); }

void PuxGiftBox::PlaySound(const std::string& key) {
    if (_services) _services->sounds.Effect(key);
}

}  // namespace tavor
