/*
 * Switches the regeneration arrows beside the board between hidden, rising and ended by toggling
 * template objects and fades. InitRegenArrow restores the hidden state, StartRegenArrow shows the
 * start arrows, and EndRegenArrow swaps them for the end arrows. References that no longer resolve
 * are skipped.
 */
#include "stage/board/PuxsGameRegenInfo.h"

#include "engine/GameObject.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/ui/Image.h"

namespace tavor {
namespace {

void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const auto& ref : objects)
        if (engine::GameObject* o = ref.Get()) o->SetActive(shown);
}

void ShowRegenArea(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void PuxsGameRegenInfo::InitRegenArrow() {
    gameObject().SetActive(true);
    for (const auto& ref : twaArrow) {
        engine::TweenAlpha* fade = ref.Get();
        if (!fade) continue;
        fade->SetEnabled(false);
        // An earlier fade may have left the image partly transparent; white restores full colour
        // and alpha for the next run.
        if (auto* image = fade->GetComponent<engine::Image>()) image->color = engine::Color::white();
    }
    ShowAll(objArrowStart, false);
    ShowAll(objArrowEnd, false);
    ShowRegenArea(objRegenBlockArea, false);
    ShowRegenArea(objRegenArrowArea, false);
}

void PuxsGameRegenInfo::StartRegenArrow() {
    // An unset regenLine counts as no lines: 0 returns here, 3 goes on to show the arrows.
    if (objArrowStart.empty() || !regenLine || regenLine() <= 0) return;
    ShowAll(objArrowStart, true);
    ShowRegenArea(objRegenArrowArea, true);
}

// Leaves objRegenArrowArea as it stands; InitRegenArrow hides it.
void PuxsGameRegenInfo::EndRegenArrow() {
    for (const auto& ref : twaArrow) {
        engine::TweenAlpha* fade = ref.Get();
        if (!fade) continue;
        fade->ResetToBeginning();
        fade->PlayForward();
    }
    ShowAll(objArrowEnd, true);
    ShowAll(objArrowStart, false);
    ShowRegenArea(objRegenBlockArea, true);
}

void PuxsGameLiquidBG::OnGameReady() {
    if (engine::Animator* liquid = LiquidAnimation.Get()) liquid->SetEnabled(false);
}

}  // namespace tavor
