/*
 * Collects the bubbles and doctor slots whose sub-skill gave a reward, then switches exactly those
 * on or off together. SetSubSkillData hides everything and rebuilds the list from the first user's
 * match result; ShowResultSubSkill walks that list, so it has no effect before the data is set.
 * Pictures are requested through the bubble service and may land after the objects are shown.
 */
#include "versus/lobby/PuxmGameResultSubSkill.h"

#include "app/play/GlobalPlayInfo.h"

namespace tavor {

void PuxmGameResultSubSkill::Bubble(std::int32_t code, const engine::Ref<engine::Image>& into) {
    if (!into || !_services.bubble) return;
    _services.bubble(code, [into](const engine::Sprite& sprite) {
        // The image is looked up again when the picture arrives, since it may have been destroyed
        // in the meantime.
        if (engine::Image* image = into.Get()) image->sprite = sprite;
    });
}

void PuxmGameResultSubSkill::SetSubSkillData() {
    _applySubSkillObj.clear();
    for (const auto& slot : characterSlot) SetObjectActive(slot, false);
    if (mmrSubSkill) SetObjectActive(&mmrSubSkill->gameObject(), false);
    if (getKeySubSkill) SetObjectActive(&getKeySubSkill->gameObject(), false);
    GlobalPlayInfo* play = _services.play;
    if (play == nullptr) return;
    const proto::MatchingEndInfo& mine = play->User[0].multiResultData;
    for (const proto::MultiSkillInfo& skill : mine.multiskillinfo()) {
        if (!skill.has_skillbasedata()) continue;
        const std::int32_t code = skill.charactercode();
        switch (skill.skillbasedata().rewardtype()) {
            case proto::M_BONUS_KEY:
            case proto::M_RECOVER_MMR_POINT: {
                const auto& image = skill.skillbasedata().rewardtype() == proto::M_BONUS_KEY ? getKeySubSkill : mmrSubSkill;
                Bubble(code, image);
                if (image) _applySubSkillObj.emplace_back(&image->gameObject());
                break;
            }
            case proto::M_BONUS_EXP: {
                const std::vector<CharacterInfo> characters = play->GetCharacterInfo_FromMulti(0);
                // Index i ties doctor, bubble and slot together, so a skipped doctor leaves a gap
                // instead of shifting the others: codes 5, 0, 7 use slots 0 and 2.
                for (std::size_t i = 0; i < characters.size(); ++i) {
                    const int doctor = static_cast<int>(characters[i].characterCode.Value());
                    if (doctor < 1 || doctor > 35) continue;
                    if (i < characterExpSubSkill.size()) Bubble(code, characterExpSubSkill[i]);
                    if (i < characterSlot.size() && characterSlot[i]) _applySubSkillObj.push_back(characterSlot[i]);
                }
                break;
            }
            default: break;
        }
    }
}

void PuxmGameResultSubSkill::ShowResultSubSkill(bool show) {
    for (const auto& view : _applySubSkillObj) SetObjectActive(view, show);
}

}  // namespace tavor
