#pragma once
// The character list's rows: one record per character the player data knows
// (owned or not) and blank fillers, for a filter (all, owned doctors, owned
// assistants), sorted into sections (owned doctors, owned assistants, not
// owned) that fill whole lines of four and end with one blank line; the
// first line of each section carries its title and is taller.
//
// Pure values; the list view binds them (CharListScrollerController).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/player/GlobalMyInfo.h"

namespace tavor {

class CharacterListSlot;

struct CharListScrollerData {
    enum class SortPriorityTypes : std::int32_t {
        HOLDING_MAIN_CARD = 1,
        HOLDING_EMPTY_MAIN_CARD = 2,
        HOLDING_SUB_CARD = 3,
        HOLDING_EMPTY_SUB_CARD = 4,
        UNHOLDING_MAIN_SUB_CARD = 5,
        UNHOLDING_EMPTY_MAIN_SUB_CARD = 6,
    };

    bool isMain = false;
    bool hasRareCostume = false;
    bool equipped = false;
    bool regularCard = false;
    std::int32_t rank = 0;
    std::int32_t rankUpGauge = 0;
    proto::CharacterCode characterCode = proto::CHARACTER_CODE_NONE;
    proto::CharacterCostumeType characterCostumeType = proto::COSTUME_TYPE_NONE;
    SortPriorityTypes sortPriority = SortPriorityTypes::HOLDING_MAIN_CARD;
    std::function<void(CharacterListSlot*)> OnSelectSlot;
    std::function<void(const CharListScrollerData&)> OnSelectInfo;
    std::function<void(const CharListScrollerData&)> OnSelectUse;

    bool IsBlank() const {
        return sortPriority == SortPriorityTypes::HOLDING_EMPTY_MAIN_CARD ||
               sortPriority == SortPriorityTypes::HOLDING_EMPTY_SUB_CARD ||
               sortPriority == SortPriorityTypes::UNHOLDING_EMPTY_MAIN_SUB_CARD;
    }
};

enum class CharacterFilterTypes : std::int32_t { NONE = 0, ALL_CHARACTERS = 1, MAIN_CHARACTERS = 2, SUB_CHARACTERS = 3 };

inline constexpr int kCharCellsPerRow = 4;
inline constexpr float kCharacterCardSize = 207.0f;
inline constexpr float kCharacterHeaderLineSize = 355.0f;

// Doctors 1 to 35, assistants 37 to 1057.
bool IsDoctorCode(std::int32_t code);
bool IsAssistantCode(std::int32_t code);

// The records of the player's characters for the filter, with the blanks;
// `equipped` from the mode's slots. The callbacks are the caller's to set.
std::vector<CharListScrollerData> BuildCharListData(const GlobalMyInfo::CharacterData& characters,
                                                    proto::GameMode mode, CharacterFilterTypes filter,
                                                    int perRow = kCharCellsPerRow);

// The list's order: sections by priority, blanks after a section's
// characters, then the higher rank, the rare costume, the lower code.
// Negative: x first; positive: y first; 0: equal. Null records go last.
int SortHalvern(const CharListScrollerData* x, const CharListScrollerData* y);
// Two orders the list keeps beside it: by equip and rank, and by ownership,
// kind and rank (`reverse` turns the rank order).
int SortGrade(const CharListScrollerData* x, const CharListScrollerData* y, bool reverse);
int SortLevel(const CharListScrollerData* x, const CharListScrollerData* y, bool reverse);
void SortCharList(std::vector<CharListScrollerData>& records);

// The first line of each section (owned doctors, owned assistants, not
// owned), -1 for a section the filter leaves out or that has no record.
std::array<int, 3> DivideCharacterListView(const std::vector<CharListScrollerData>& records,
                                           CharacterFilterTypes filter, int perRow = kCharCellsPerRow);

int CharListLineCount(std::size_t records, int perRow = kCharCellsPerRow);
float CharListLineSize(int line, const std::array<int, 3>& divideLine);
// "Cell 0 to 3", "Cell 4 to 7", ...
std::string CharListCellName(int line, int perRow = kCharCellsPerRow);
// The section title's label in "Scene_Buddy" for a line whose first record
// is `first` (`owned`: the player holds it).
const char* CharListSectionLabel(const CharListScrollerData* first, bool owned);

}  // namespace tavor
