/*
 * Builds, orders and measures the character list as plain data, without touching a view. The steps
 * depend on one another: BuildCharListData pads the sections with blanks to whole lines,
 * SortCharList brings a section's characters and blanks together, and DivideCharacterListView
 * reads the title lines from the sorted positions. This holds only while the values of
 * SortPriorityTypes put a section's blanks directly behind its characters. The same `perRow` has
 * to be used throughout, or titles and lines no longer match.
 */
#include "characters/list/CharListScrollerData.h"

#include <algorithm>

namespace tavor {

namespace {

using Priority = CharListScrollerData::SortPriorityTypes;

CharListScrollerData Blank(Priority priority) {
    CharListScrollerData blank;
    blank.sortPriority = priority;
    return blank;
}

void FillTo(std::vector<CharListScrollerData>& records, std::size_t count, int perRow, Priority priority) {
    const auto r = static_cast<std::size_t>(perRow);
    // Counts up to the next multiple of perRow: 5 records at 4 per row add 3 blanks, 8 or 0 add
    // none. The blanks go to the end of the vector, and sorting moves them to their section.
    // perRow must not be 0.
    for (std::size_t i = count; i % r != 0; ++i) records.push_back(Blank(priority));
}

void AddLine(std::vector<CharListScrollerData>& records, int perRow, Priority priority) {
    for (int i = 0; i < perRow; ++i) records.push_back(Blank(priority));
}

bool HasRare(const std::vector<std::int32_t>& costumes) {
    return std::find(costumes.begin(), costumes.end(), proto::COSTUME_TYPE_RARE) != costumes.end();
}

int Compare(bool xFirst, bool yFirst) { return xFirst ? -1 : (yFirst ? 1 : 0); }

}  // namespace

// Both bounds are excluded here and in IsAssistantCode, so CHARACTER_CODE_MAX itself is neither a
// doctor nor an assistant.
bool IsDoctorCode(std::int32_t code) { return code > proto::CHARACTER_CODE_NONE && code < proto::CHARACTER_CODE_MAX; }

bool IsAssistantCode(std::int32_t code) {
    return code > proto::CHARACTER_CODE_MAX && code < proto::CHARACTER_CODE_SUB_MAX;
}

std::vector<CharListScrollerData> BuildCharListData(const GlobalMyInfo::CharacterData& characters,
                                                    proto::GameMode mode, CharacterFilterTypes filter, int perRow) {
    std::vector<CharListScrollerData> records;
    const auto modeIndex = static_cast<std::size_t>(mode);
    // A mode without an equip entry leaves this null, and then no row is marked as equipped.
    const CharacterEquip* equip = modeIndex < characters.equip.size() ? &characters.equip[modeIndex] : nullptr;
    const auto inSlots = [equip](proto::CharacterCode code, std::size_t first, std::size_t last) {
        if (equip == nullptr) return false;
        for (std::size_t slot = first; slot <= last && slot < equip->code.size(); ++slot) {
            if (equip->code[slot].Value() == code) return true;
        }
        return false;
    };
    std::size_t ownedMain = 0, ownedSub = 0, notOwned = 0;
    const bool doctors = filter == CharacterFilterTypes::ALL_CHARACTERS || filter == CharacterFilterTypes::MAIN_CHARACTERS;
    const bool assistants = filter == CharacterFilterTypes::ALL_CHARACTERS || filter == CharacterFilterTypes::SUB_CHARACTERS;
    for (const auto& [code, info] : characters.info) {
        // Rank 0 counts as not owned; such rows appear only under ALL_CHARACTERS, where doctors
        // and assistants not owned share one section.
        const bool owned = info.data.rank() > 0;
        if (doctors && IsDoctorCode(code)) {
            if (!owned && filter == CharacterFilterTypes::MAIN_CHARACTERS) continue;
            CharListScrollerData row;
            row.isMain = true;
            row.hasRareCostume = HasRare(info.costumList);
            row.characterCode = code;
            row.rank = info.data.rank();
            row.rankUpGauge = info.data.rankupgauge();
            // Doctors count as equipped in slot 0, assistants in slots 1 and 2; the bounds are
            // inclusive, and a shorter slot list just ends the search early.
            row.equipped = inSlots(code, 0, 0);
            row.sortPriority = owned ? Priority::HOLDING_MAIN_CARD : Priority::UNHOLDING_MAIN_SUB_CARD;
            records.push_back(std::move(row));
            ++(owned ? ownedMain : notOwned);
        } else if (assistants && IsAssistantCode(code)) {
            if (!owned && filter == CharacterFilterTypes::SUB_CHARACTERS) continue;
            CharListScrollerData row;
            row.characterCode = code;
            row.rank = info.data.rank();
            row.rankUpGauge = info.data.rankupgauge();
            row.equipped = inSlots(code, 1, 2);
            row.sortPriority = owned ? Priority::HOLDING_SUB_CARD : Priority::UNHOLDING_MAIN_SUB_CARD;
            records.push_back(std::move(row));
            ++(owned ? ownedSub : notOwned);
        }
    }
    switch (filter) {
        case CharacterFilterTypes::ALL_CHARACTERS:
            // With 4 per row, 5 doctors, 6 assistants and 3 characters not owned get 3, 2 and 1
            // blanks plus a closing blank line: 24 records, 6 lines.
            FillTo(records, ownedMain, perRow, Priority::HOLDING_EMPTY_MAIN_CARD);
            FillTo(records, ownedSub, perRow, Priority::HOLDING_EMPTY_SUB_CARD);
            if (notOwned == 0) {
                // With no section of characters not owned, the closing line joins the assistants'
                // blanks, which then come last.
                AddLine(records, perRow, Priority::HOLDING_EMPTY_SUB_CARD);
            } else {
                FillTo(records, notOwned, perRow, Priority::UNHOLDING_EMPTY_MAIN_SUB_CARD);
                AddLine(records, perRow, Priority::UNHOLDING_EMPTY_MAIN_SUB_CARD);
            }
            break;
        case CharacterFilterTypes::MAIN_CHARACTERS:
            FillTo(records, ownedMain, perRow, Priority::HOLDING_EMPTY_MAIN_CARD);
            // Added even when no doctor is owned, so this filter gives at least one line of
            // blanks.
            AddLine(records, perRow, Priority::HOLDING_EMPTY_MAIN_CARD);
            break;
        case CharacterFilterTypes::SUB_CHARACTERS:
            FillTo(records, ownedSub, perRow, Priority::HOLDING_EMPTY_SUB_CARD);
            AddLine(records, perRow, Priority::HOLDING_EMPTY_SUB_CARD);
            break;
        case CharacterFilterTypes::NONE: break;
    }
    return records;
}

// Negative puts x first, and null goes last. Within a section the higher rank leads, then a rare
// costume, then the lower code: rank 5 without a rare costume still comes before rank 3 with one.
int SortHalvern(const CharListScrollerData* x, const CharListScrollerData* y) {
    if (x == nullptr || y == nullptr) return Compare(y == nullptr && x != nullptr, x == nullptr && y != nullptr);
    // Not-owned blanks last; between two of them the later rules decide, so
    // that the order stays a strict one.
    const bool xLast = x->sortPriority == Priority::UNHOLDING_EMPTY_MAIN_SUB_CARD;
    const bool yLast = y->sortPriority == Priority::UNHOLDING_EMPTY_MAIN_SUB_CARD;
    if (xLast != yLast) return xLast ? 1 : -1;
    if (x->sortPriority != y->sortPriority) return x->sortPriority < y->sortPriority ? -1 : 1;
    if (x->rank != y->rank) return x->rank > y->rank ? -1 : 1;
    if (x->hasRareCostume != y->hasRareCostume) return x->hasRareCostume ? -1 : 1;
    if (x->characterCode != y->characterCode) return x->characterCode < y->characterCode ? -1 : 1;
    return 0;
}

// Differs from SortHalvern in that equipped characters lead their section and costumes are
// ignored.
int SortGrade(const CharListScrollerData* x, const CharListScrollerData* y, bool reverse) {
    if (x == nullptr || y == nullptr) return Compare(y == nullptr && x != nullptr, x == nullptr && y != nullptr);
    const bool xLast = x->sortPriority == Priority::UNHOLDING_EMPTY_MAIN_SUB_CARD;
    const bool yLast = y->sortPriority == Priority::UNHOLDING_EMPTY_MAIN_SUB_CARD;
    if (xLast != yLast) return xLast ? 1 : -1;
    if (x->sortPriority != y->sortPriority) return x->sortPriority < y->sortPriority ? -1 : 1;
    if (x->equipped != y->equipped) return x->equipped ? -1 : 1;
    // `reverse` turns only this rule: ranks 5 and 3 give -1 normally and 1 reversed, while
    // sections, equipped state and codes keep their order.
    if (x->rank != y->rank) return (x->rank > y->rank) != reverse ? -1 : 1;
    if (x->characterCode != y->characterCode) return x->characterCode < y->characterCode ? -1 : 1;
    return 0;
}

int SortLevel(const CharListScrollerData* x, const CharListScrollerData* y, bool reverse) {
    if (x == nullptr || y == nullptr) return Compare(y == nullptr && x != nullptr, x == nullptr && y != nullptr);
    // Rank 0 goes last whatever `reverse` says, ordered by code alone; the rest are grouped by
    // isMain, not by sortPriority.
    if ((x->rank == 0) != (y->rank == 0)) return x->rank == 0 ? 1 : -1;
    if (x->rank == 0) return x->characterCode < y->characterCode ? -1 : (x->characterCode > y->characterCode ? 1 : 0);
    if (x->isMain != y->isMain) return x->isMain ? -1 : 1;
    if (x->rank != y->rank) return (x->rank > y->rank) != reverse ? -1 : 1;
    if (x->characterCode != y->characterCode) return x->characterCode < y->characterCode ? -1 : 1;
    return 0;
}

void SortCharList(std::vector<CharListScrollerData>& records) {
    // The comparison must stay a strict ordering, as std::stable_sort requires; equal blanks keep
    // the order they were added in.
    std::stable_sort(records.begin(), records.end(),
                     [](const CharListScrollerData& a, const CharListScrollerData& b) { return SortHalvern(&a, &b) < 0; });
}

std::array<int, 3> DivideCharacterListView(const std::vector<CharListScrollerData>& records,
                                           CharacterFilterTypes filter, int perRow) {
    std::array<int, 3> lines{-1, -1, -1};
    const auto firstLineOf = [&](Priority priority) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].sortPriority == priority) return static_cast<int>(i) / perRow;
        }
        return -1;
    };
    const bool all = filter == CharacterFilterTypes::ALL_CHARACTERS;
    if (all || filter == CharacterFilterTypes::MAIN_CHARACTERS) lines[0] = firstLineOf(Priority::HOLDING_MAIN_CARD);
    if (all || filter == CharacterFilterTypes::SUB_CHARACTERS) lines[1] = firstLineOf(Priority::HOLDING_SUB_CARD);
    if (all) lines[2] = firstLineOf(Priority::UNHOLDING_MAIN_SUB_CARD);
    return lines;
}

int CharListLineCount(std::size_t records, int perRow) {
    // Rounds up: 9 records at 4 per row give (9 + 3) / 4 = 3 lines, and 0 give 0.
    return static_cast<int>((records + static_cast<std::size_t>(perRow) - 1) / static_cast<std::size_t>(perRow));
}

float CharListLineSize(int line, const std::array<int, 3>& divideLine) {
    // An absent section's -1 matches no real line, so it adds no header height.
    return std::find(divideLine.begin(), divideLine.end(), line) != divideLine.end() ? kCharacterHeaderLineSize
                                                                                       : kCharacterCardSize;
}

std::string CharListCellName(int line, int perRow) {
    return "Cell " + std::to_string(line * perRow) + " to " + std::to_string(line * perRow + perRow - 1);
}

// Null, not owned and codes outside both ranges share the last label.
const char* CharListSectionLabel(const CharListScrollerData* first, bool owned) {
    if (first != nullptr && owned && IsDoctorCode(first->characterCode)) return "CharacterType_Doctor";
    if (first != nullptr && owned && IsAssistantCode(first->characterCode)) return "CharacterType_Support";
    return "CharacterType_HaveNot";
}

}  // namespace tavor
