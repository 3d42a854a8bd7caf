/*
 * Maps friendship text to its enum and copies or clears character slots by writing each observable
 * value through SetValue, so the target's properties, and whoever watches them, stay in place.
 */
#include "app/play/UserData.h"

#include <string>

#include "app/AsciiCase.h"

namespace tavor {

FriendshipType ConvertFriendshipStringToEnum(std::string_view text) {
    const std::string upper = AsciiUpper(text);
    if (upper == "GAME") return FriendshipType::GAME;
    if (upper == "ZINNET") return FriendshipType::ZINNET;
    if (upper == "FACEBOOK") return FriendshipType::FACEBOOK;
    return FriendshipType::NONE;
}

CharacterInfo& CharacterInfo::operator=(const CharacterInfo& other) {
    if (this == &other) return *this;
    characterCode.SetValue(other.characterCode.Value());
    sp.SetValue(other.sp.Value());
    maxSp.SetValue(other.maxSp.Value());
    level.SetValue(other.level.Value());
    rank.SetValue(other.rank.Value());
    attLine.SetValue(other.attLine.Value());
    return *this;
}

// A `first` at or past the slot count clears nothing. Only the code and the rank are reset; sp,
// maxSp, level and attLine keep their old values.
void UserData::ClearCharacterSlotsFrom(std::size_t first) {
    for (std::size_t slot = first; slot < characterInfo.size(); ++slot) {
        characterInfo[slot].characterCode.SetValue(proto::CHARACTER_CODE_NONE);
        characterInfo[slot].rank.SetValue(1);
    }
}

}  // namespace tavor
