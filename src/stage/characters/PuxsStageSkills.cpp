/*
 * Connects a skill manager, a cut-in player and a board without any of them owning the others.
 * Build has to run first: it creates the manager and stores the reference that FillBoardServices
 * and UseMainSkill read. Before that, or once the manager is gone, the former leaves the board's
 * services untouched and the latter answers false.
 */
#include "stage/characters/PuxsStageSkills.h"

#include "engine/GameObject.h"
#include "skills/characters/PuxSkillAnimationManager.h"

namespace tavor {

PuxSkillManager* PuxsStageSkills::Build(engine::GameObject& on, PuxSkillManagerServices services) {
    PuxSkillManager* manager = on.AddComponent<PuxSkillManager>();
    services.effects = &_effects;
    // The provider is copied here, so changing animationManager after Build has no effect on this
    // manager; the player itself is looked up anew for each cut-in.
    std::function<PuxSkillAnimationManager*()> cutIns =
        animationManager ? animationManager : std::function<PuxSkillAnimationManager*()>([] {
            return PuxSkillAnimationManager::Inst();
        });
    services.playCutIn = [cutIns](proto::GameMode mode, proto::CharacterCode code, SharedSkillActions actions,
                                  SkillAction onEnd) {
        if (PuxSkillAnimationManager* cutIn = cutIns()) {
            cutIn->PlayShared(mode, code, std::move(actions), std::move(onEnd));
            return;
        }
        // The list may be null and may hold empty entries; onEnd still runs last, so the use ends
        // in either case.
        if (actions)
            for (const SkillAction& action : *actions)
                if (action) action();
        if (onEnd) onEnd();
    };
    manager->SetServices(std::move(services));
    _manager = engine::Ref<PuxSkillManager>(manager);
    return manager;
}

void PuxsStageSkills::FillBoardServices(PuxGameBoardServices& board) {
    PuxSkillManager* manager = _manager.Get();
    if (!manager) return;
    board.skill = &manager->SkillValues();
    board.counters = &manager->Counters();
    board.pillSkills = &manager->PillSkills();
    board.skillTaps = &manager->SkillTaps();
}

bool PuxsStageSkills::UseMainSkill(std::function<void()> onEnd) {
    PuxSkillManager* manager = _manager.Get();
    if (!manager || !manager->OnActiveSkill().contains(0)) return false;
    manager->UseCharacterSkill(0, std::move(onEnd));
    return true;
}

std::function<void()> PuxsStageSkills::RequestSkill(PuxGameBoard& board) {
    // The button may keep this action longer than the board lives; the press then does nothing.
    engine::Ref<PuxGameBoard> ref(&board);
    return [ref] {
        if (PuxGameBoard* b = ref.Get()) b->isSkillOn(true);
    };
}

}  // namespace tavor
