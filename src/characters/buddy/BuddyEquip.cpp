/*
 * Classifies the list modes and turns a mode and a tap into either a look or a replacement plan.
 * The functions keep no state and write nothing, so the caller has to carry out the returned
 * PickPlan itself. PlanPick first assigns the leaving and the incoming code by mode, then rejects
 * mismatched kinds and duplicates, and last searches for the slot to write. A rejected plan can
 * still have from and to filled in, so proceeds has to be read before them.
 */
#include "characters/buddy/BuddyEquip.h"

#include <algorithm>

namespace tavor {

namespace {
constexpr proto::CharacterCode kNoCharacter = proto::CHARACTER_CODE_NONE;
}  // namespace

bool IsCharacterListEquipMode(CharacterListMode mode) {
    // Relies on the enum's numeric order: 1 to 7 pass, NONE (0) does not. Reordering the enum
    // changes the answer.
    return mode >= CharacterListMode::USE_MAIN_CHARACTER && mode <= CharacterListMode::UNEQUIP_SUB_CHARACTER;
}

bool IsCharacterListChangeMode(CharacterListMode mode) {
    return mode == CharacterListMode::CHANGE_MAIN_CHARACTER || mode == CharacterListMode::CHANGE_MAIN_CHARACTER_FROM_NONE ||
           mode == CharacterListMode::CHANGE_SUB_CHARACTER || mode == CharacterListMode::CHANGE_SUB_CHARACTER_FROM_NONE;
}

bool IsSubCharacterChangeMode(CharacterListMode mode) {
    return mode == CharacterListMode::USE_SUB_CHARACTER || mode == CharacterListMode::CHANGE_SUB_CHARACTER ||
           mode == CharacterListMode::CHANGE_SUB_CHARACTER_FROM_NONE;
}

ListModeLook LookOf(CharacterListMode mode) {
    using Cards = ListModeLook::EquipCards;
    switch (mode) {
        case CharacterListMode::USE_MAIN_CHARACTER:
            return {CharacterFilterTypes::ALL_CHARACTERS, true, Cards::ShakeMain, false};
        case CharacterListMode::CHANGE_MAIN_CHARACTER:
        case CharacterListMode::CHANGE_MAIN_CHARACTER_FROM_NONE:
            return {CharacterFilterTypes::MAIN_CHARACTERS, true, Cards::FocusMain, true};
        case CharacterListMode::USE_SUB_CHARACTER:
            return {CharacterFilterTypes::SUB_CHARACTERS, true, Cards::FocusAndShakeSub, false};
        case CharacterListMode::CHANGE_SUB_CHARACTER:
        case CharacterListMode::CHANGE_SUB_CHARACTER_FROM_NONE:
            return {CharacterFilterTypes::SUB_CHARACTERS, true, Cards::FocusSub, true};
        case CharacterListMode::NONE:
        case CharacterListMode::UNEQUIP_SUB_CHARACTER: break;
    }
    // NONE and UNEQUIP_SUB_CHARACTER end here, as would a value outside the enum: no dimming, and
    // the equip cards stop moving.
    return {CharacterFilterTypes::ALL_CHARACTERS, false, Cards::StopAll, false};
}

PickPlan PlanPick(CharacterListMode mode, std::optional<proto::CharacterCode> opened, proto::CharacterCode tapped,
                  const std::array<proto::CharacterCode, 3>& slots) {
    PickPlan plan;
    const proto::CharacterCode openedCode = opened.value_or(kNoCharacter);
    switch (mode) {
        case CharacterListMode::USE_MAIN_CHARACTER:
            if (!opened || tapped == kNoCharacter || openedCode == kNoCharacter) return plan;
            // The tapped card leaves and the opened character takes its place;
            // CHANGE_MAIN_CHARACTER runs the other way round. With slots {A, B, C}, B tapped and D
            // opened, both assistants, the plan is from B, to D, slot 1.
            plan.from = tapped;
            plan.to = openedCode;
            break;
        case CharacterListMode::CHANGE_MAIN_CHARACTER:
            if (!opened || tapped == kNoCharacter || openedCode == kNoCharacter) return plan;
            plan.from = openedCode;
            plan.to = tapped;
            break;
        case CharacterListMode::USE_SUB_CHARACTER:
            plan.from = tapped;
            plan.to = openedCode;
            break;
        case CharacterListMode::CHANGE_SUB_CHARACTER:
            // An empty tap cannot replace an opened character here, so the selection ends without
            // a change.
            if (tapped == kNoCharacter && openedCode != kNoCharacter) return plan;
            plan.from = openedCode;
            plan.to = tapped;
            break;
        case CharacterListMode::CHANGE_SUB_CHARACTER_FROM_NONE:
            plan.from = kNoCharacter;
            plan.to = tapped;
            break;
        case CharacterListMode::UNEQUIP_SUB_CHARACTER:
            plan.from = openedCode;
            plan.to = tapped;
            break;
        case CharacterListMode::CHANGE_MAIN_CHARACTER_FROM_NONE:
        case CharacterListMode::NONE: return plan;
    }
    // Only like for like, or an empty side.
    const bool sameKind = (IsDoctorCode(plan.from) && IsDoctorCode(plan.to)) ||
                          (IsAssistantCode(plan.from) && IsAssistantCode(plan.to));
    if (plan.from != kNoCharacter && plan.to != kNoCharacter && !sameKind) return plan;
    // Never twice in one mode.
    if (plan.to != kNoCharacter && std::find(slots.begin(), slots.end(), plan.to) != slots.end()) return plan;
    plan.proceeds = true;
    // The first match wins: with from none and slots {A, none, none}, slot becomes 1. If from is
    // in no slot, slot stays empty although proceeds is true.
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        if (slots[static_cast<std::size_t>(i)] == plan.from) {
            plan.slot = i;
            break;
        }
    }
    return plan;
}

}  // namespace tavor
