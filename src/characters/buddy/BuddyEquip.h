#pragma once
// The buddy screen's selection rules: the list modes, what each shows, and
// how a pick replaces one slot of a game mode's doctor and two assistants.
//
// Pure values; BuddyCharacterList and BuddyCharacterSlot apply them.
#include <array>
#include <cstdint>
#include <optional>

#include "Common.pb.h"
#include "characters/list/CharListScrollerData.h"

namespace tavor {

enum class CharacterListMode : std::int32_t {
    NONE = 0,
    USE_MAIN_CHARACTER = 1,
    CHANGE_MAIN_CHARACTER = 2,
    CHANGE_MAIN_CHARACTER_FROM_NONE = 3,
    USE_SUB_CHARACTER = 4,
    CHANGE_SUB_CHARACTER = 5,
    CHANGE_SUB_CHARACTER_FROM_NONE = 6,
    UNEQUIP_SUB_CHARACTER = 7,
};

bool IsCharacterListEquipMode(CharacterListMode mode);   // 1 to 7
bool IsCharacterListChangeMode(CharacterListMode mode);  // 2, 3, 5, 6
bool IsSubCharacterChangeMode(CharacterListMode mode);   // 4, 5, 6

// How the screen looks in a list mode.
struct ListModeLook {
    enum class EquipCards { StopAll, ShakeMain, FocusMain, FocusAndShakeSub, FocusSub };
    CharacterFilterTypes filter = CharacterFilterTypes::ALL_CHARACTERS;
    bool dim = false;
    EquipCards equipCards = EquipCards::StopAll;
    bool shakeList = false;
};
ListModeLook LookOf(CharacterListMode mode);

// A pick while a selection runs: which code leaves and which comes in, and
// the slot written (none: nothing written or sent).
struct PickPlan {
    // False: the selection ends without a change (an empty or wrong pick, a
    // doctor against an assistant, a character already in the mode).
    bool proceeds = false;
    proto::CharacterCode from = proto::CHARACTER_CODE_NONE;
    proto::CharacterCode to = proto::CHARACTER_CODE_NONE;
    std::optional<int> slot;
};
// `opened`: the character whose information was opened last (none without
// one); `tapped`: the card or row picked; `slots`: the mode's doctor and two
// assistants.
PickPlan PlanPick(CharacterListMode mode, std::optional<proto::CharacterCode> opened, proto::CharacterCode tapped,
                  const std::array<proto::CharacterCode, 3>& slots);

}  // namespace tavor
