/*
 * Plays the two kinds of cut-in as awaited tasks on the main thread. The main character's widget
 * switches on one animation, and its end check waits for that to stop before it runs the skill's
 * action and hides the widget. The assistant's widget asks a door for the card picture and
 * restarts one shared animation, after a wait if that animation is busy. The controller passes a
 * request on to the assistant's widget and adds the sound.
 */
#include "versus/game/banners/PuxmStillCut.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

namespace {

void SetActive(engine::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

}  // namespace

// ---- Main character -------------------------------------------------------------------------

void PuxmStillCut::Awake() {
    for (const auto& anim : animStillCut) SetActive(anim.Get(), false);
}

bool PuxmStillCut::IsChecking() const { return engine::Engine::Instance().tasks().IsRunning(_coAnimEndCheck); }

void PuxmStillCut::ShowStillCut(proto::CharacterCode characterCode, std::function<void()> onSkill) {
    gameObject().SetActive(true);
    // Codes start at 1, so code 1 takes index 0, while code 0 gives -1 and fails the range test.
    // The 64-bit signed type lets that -1 be compared with the size without wrapping round.
    const auto index = static_cast<std::int64_t>(characterCode) - 1;
    engine::Ref<engine::Animation> anim;
    if (index >= 0 && index < static_cast<std::int64_t>(animStillCut.size()))
        anim = animStillCut[static_cast<std::size_t>(index)];
    if (engine::Animation* a = anim.Get()) {
        a->gameObject().SetActive(true);
        a->Play();
    }
    // The earlier end check goes together with the `onSkill` it holds, so a cut-in replaced before
    // its end never runs its action.
    StopTask(_coAnimEndCheck);
    _coAnimEndCheck = StartTask(AnimEndCheck(anim, std::move(onSkill)));
}

engine::Task PuxmStillCut::AnimEndCheck(engine::Ref<engine::Animation> anim, std::function<void()> onSkill) {
    // The Ref is read again at each poll, so an animation that goes away ends the wait. A
    // character without an animation passes straight through, and its `onSkill` still runs after
    // the 0.1 s.
    auto stopped = engine::WaitWhile([anim] {
        const engine::Animation* a = anim.Get();
        return a && a->isPlaying();
    });
    co_await stopped;
    SetActive(anim.Get(), false);
    co_await engine::WaitForSeconds(kHideWait);
    if (onSkill) onSkill();
    gameObject().SetActive(false);
}

// ---- Assistant ------------------------------------------------------------------------------

void PuxmStillCutSub::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("stillCutPicture", _doors.stillCutPicture)
        .Need("animSubStillCut", animSubStillCut.Get())
        .Need("imgStillCut", imgStillCut.Get());
}

void PuxmStillCutSub::Awake() {
    if (engine::GameObject* still = objStill.Get()) still->SetActive(false);
}

void PuxmStillCutSub::ShowSubStillCut(proto::CharacterCode subCharacter) {
    if (engine::GameObject* still = objStill.Get()) still->SetActive(true);
    const engine::Animation* anim = animSubStillCut.Get();
    if (anim && anim->isPlaying()) {
        // Its own task: a later cut-in does not cancel this one's wait.
        ++_waiting;
        StartTask(ShowLater(subCharacter));
        return;
    }
    ShowNow(subCharacter);
}

engine::Task PuxmStillCutSub::ShowLater(proto::CharacterCode subCharacter) {
    co_await engine::WaitForSeconds(kBusyWait);
    --_waiting;
    ShowNow(subCharacter);
}

void PuxmStillCutSub::ShowNow(proto::CharacterCode subCharacter) {
    SetActive(imgStillCut.Get(), true);
    if (_doors.stillCutPicture) {
        // The lambda holds the image's Ref and not `this`, because the answer may come after the
        // widget has gone.
        _doors.stillCutPicture(subCharacter, [image = imgStillCut](const engine::Sprite& sprite) {
            engine::Image* img = image.Get();
            if (!img) return;
            img->sprite = sprite;
            // An empty sprite is still assigned, but the rect keeps its last size. A 300 x 200
            // sprite sets `sizeDelta` to 300 x 200.
            if (!sprite) return;
            if (auto* rect = img->GetComponent<engine::RectTransform>())
                rect->sizeDelta = {sprite.rect().width, sprite.rect().height};
        });
    }
    if (engine::Animation* anim = animSubStillCut.Get()) {
        // Rewound first, so the slide starts from its beginning even if it was stopped part way.
        // It does not wait for the picture.
        anim->Rewind();
        anim->Play();
    }
}

// ---- Controller -----------------------------------------------------------------------------

void PuxmStillCutController::DeclareRequired(RequiredHooks& hooks) const {
    hooks.NeedIf("doors", _doors.has_value());
}

void PuxmStillCutController::ShowSubStillCut(proto::CharacterCode characterCode) {
    PuxmStillCutSub* sub = subStillCut.Get();
    if (!sub) return;
    sub->ShowSubStillCut(characterCode);
    // Played at once, even when the cut-in itself has been put off by `kBusyWait`.
    if (_doors) _doors->sounds.Effect(SOUND_GAME_PUXM::Skill_Sub_CutIn);
}

}  // namespace tavor
