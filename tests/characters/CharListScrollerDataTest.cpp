/*
 * Checks the records behind the character list without any engine objects: which characters are
 * listed, in what order, and how blanks fill the lines. Tests put characters into a plain
 * CharacterData, build and sort the records for a filter, and compare the sort priorities or the
 * codes. The helpers for line starts, heights, names and section labels are checked on the same
 * records, and the compare functions are also called directly.
 */
#include "characters/list/CharListScrollerData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavor {
namespace {

using ::testing::ElementsAre;
using Priority = CharListScrollerData::SortPriorityTypes;

class CharListScrollerDataTest : public ::testing::Test {
protected:
    // Adding a code again overwrites its rank, so a character that was not owned can become owned
    // later in a test. The rare costume is only ever added, not taken away.
    void Add(std::int32_t code, std::int32_t rank, bool rare = false) {
        auto& info = characters.info[static_cast<proto::CharacterCode>(code)];
        info.data.set_charactercode(static_cast<proto::CharacterCode>(code));
        info.data.set_rank(rank);
        if (rare) info.costumList.push_back(proto::COSTUME_TYPE_RARE);
    }
    // Building and sorting belong together here: the expected sequences hold only for the sorted
    // records, in which blanks stand behind the characters of their section.
    std::vector<CharListScrollerData> Sorted(CharacterFilterTypes filter) {
        auto records = BuildCharListData(characters, proto::GAME_MODE_SINGLE, filter);
        SortCharList(records);
        return records;
    }
    static std::vector<int> Priorities(const std::vector<CharListScrollerData>& records) {
        std::vector<int> out;
        for (const auto& r : records) out.push_back(static_cast<int>(r.sortPriority));
        return out;
    }
    // Blanks are left out, so the result shows the order of real characters alone.
    static std::vector<int> Codes(const std::vector<CharListScrollerData>& records) {
        std::vector<int> out;
        for (const auto& r : records) {
            if (!r.IsBlank()) out.push_back(r.characterCode);
        }
        return out;
    }

    GlobalMyInfo::CharacterData characters;
};

// In the sequences below, 1 is an owned doctor, 3 an owned assistant and 5 a character not owned,
// while 2, 4 and 6 are the blanks that fill up after each of them.
TEST_F(CharListScrollerDataTest, RecordsByKindAndOwnershipWithSectionsFilledToWholeLines) {
    for (int code = 1; code <= 5; ++code) Add(code, 1);  // five owned doctors
    Add(6, 0);                                           // a doctor not owned
    Add(1000, 3);
    Add(1001, 0);
    Add(0, 1);   // never listed
    Add(36, 1);  // never listed
    characters.equip[proto::GAME_MODE_SINGLE].code[0].SetValue(static_cast<proto::CharacterCode>(2));
    characters.equip[proto::GAME_MODE_SINGLE].code[2].SetValue(static_cast<proto::CharacterCode>(1000));
    const auto records = Sorted(CharacterFilterTypes::ALL_CHARACTERS);
    // Doctors 5 + 3 blanks, assistants 1 + 3, not owned 2 + 2, one blank line.
    EXPECT_THAT(Priorities(records), ElementsAre(1, 1, 1, 1, 1, 2, 2, 2, 3, 4, 4, 4, 5, 5, 6, 6, 6, 6, 6, 6));
    // The two characters not owned share one section, with doctor 6 ahead of assistant 1001.
    EXPECT_THAT(Codes(records), ElementsAre(1, 2, 3, 4, 5, 1000, 6, 1001));
    EXPECT_TRUE(records[1].equipped);
    EXPECT_TRUE(records[1].isMain);
    // Record 8 is assistant 1000: five doctors and three blanks come before it.
    EXPECT_TRUE(records[8].equipped);
    EXPECT_FALSE(records[8].isMain);
    EXPECT_EQ(DivideCharacterListView(records, CharacterFilterTypes::ALL_CHARACTERS), (std::array<int, 3>{0, 2, 3}));
    // 20 records, four to a line.
    EXPECT_EQ(CharListLineCount(records.size()), 5);
    EXPECT_EQ(CharListLineSize(2, {0, 2, 3}), 355.0f);
    EXPECT_EQ(CharListLineSize(1, {0, 2, 3}), 207.0f);
    EXPECT_EQ(CharListCellName(2), "Cell 8 to 11");

    // Eight owned doctors: two full lines, no blank among them.
    Add(7, 1);
    Add(8, 1);
    // Doctor 6 was added with rank 0 above and now counts as owned, which makes doctors 1 to 8.
    Add(6, 1);
    const auto eight = Sorted(CharacterFilterTypes::MAIN_CHARACTERS);
    // Eight need no filling, so the four blanks at the end are just the closing line.
    EXPECT_THAT(Priorities(eight), ElementsAre(1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2));
    EXPECT_EQ(DivideCharacterListView(eight, CharacterFilterTypes::MAIN_CHARACTERS), (std::array<int, 3>{0, -1, -1}));
    EXPECT_STREQ(CharListSectionLabel(&eight[0], true), "CharacterType_Doctor");
}

TEST_F(CharListScrollerDataTest, EverythingOwnedEndsTheAssistantsWithABlankLineAndFiltersKeepOwnedOnly) {
    Add(1, 2);
    Add(1000, 1);
    Add(1001, 1);
    // With no character left to own there is no third section, so the closing line takes the
    // assistants' blank priority 4: two blanks fill their line and four follow.
    EXPECT_THAT(Priorities(Sorted(CharacterFilterTypes::ALL_CHARACTERS)),
                ElementsAre(1, 2, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4));
    // Not owned, so the assistants filter must drop it and the size stays at 2 + 2 + 4 = 8.
    Add(1002, 0);
    const auto subs = Sorted(CharacterFilterTypes::SUB_CHARACTERS);
    EXPECT_THAT(Codes(subs), ElementsAre(1000, 1001));
    EXPECT_EQ(subs.size(), 8u);
    EXPECT_EQ(DivideCharacterListView(subs, CharacterFilterTypes::SUB_CHARACTERS), (std::array<int, 3>{-1, 0, -1}));
    EXPECT_STREQ(CharListSectionLabel(&subs[0], true), "CharacterType_Support");
    // The same record gives another label when the flag is false: the flag selects the not-owned
    // title, even for an owned assistant.
    EXPECT_STREQ(CharListSectionLabel(&subs[0], false), "CharacterType_HaveNot");
}

TEST_F(CharListScrollerDataTest, WithinASectionRankThenTheRareCostumeThenTheCode) {
    Add(9, 2);
    Add(4, 2);
    Add(7, 2, /*rare=*/true);
    Add(3, 4);
    Add(1000, 5);
    // Doctor 3 leads with rank 4. The other three have rank 2, so the rare costume puts 7 first,
    // and 4 comes before 9 by code. Assistant 1000 has the highest rank but stays last, because
    // the section counts before the rank.
    EXPECT_THAT(Codes(Sorted(CharacterFilterTypes::ALL_CHARACTERS)), ElementsAre(3, 7, 4, 9, 1000));

    // Missing records last; the kept orders by equip and by ownership.
    CharListScrollerData a, b;
    a.rank = 1;
    b.rank = 3;
    // A negative result puts the first argument ahead, so a missing record goes behind a real one
    // from either side.
    EXPECT_LT(SortHalvern(&a, nullptr), 0);
    EXPECT_GT(SortHalvern(nullptr, &a), 0);
    EXPECT_EQ(SortHalvern(nullptr, nullptr), 0);
    // The higher rank comes first while the flag is false; true turns that round.
    EXPECT_GT(SortGrade(&a, &b, false), 0);
    EXPECT_LT(SortGrade(&a, &b, true), 0);
    a.equipped = true;
    // Being equipped outweighs the rank: a has rank 1 against 3 and still comes first.
    EXPECT_LT(SortGrade(&a, &b, false), 0);
    b.isMain = true;
    EXPECT_GT(SortLevel(&a, &b, false), 0);
    b.rank = 0;
    // With rank 0, b counts as not owned and falls behind a, although it is still marked as a
    // doctor.
    EXPECT_LT(SortLevel(&a, &b, false), 0);
}

// A sort needs a strict order: if two equal blanks were each placed ahead of the other, the result
// of a standard sort would be undefined.
TEST_F(CharListScrollerDataTest, TwoNotOwnedBlanksAreEqualSoTheSortStaysStrict) {
    CharListScrollerData x, y;
    x.sortPriority = y.sortPriority = Priority::UNHOLDING_EMPTY_MAIN_SUB_CARD;
    EXPECT_EQ(SortHalvern(&x, &y), 0);
    EXPECT_EQ(SortHalvern(&y, &x), 0);
    // Many of them sort without tripping the ordering.
    for (int code = 1; code <= 30; ++code) Add(code, 0);
    // Thirty characters not owned need two blanks to fill their eighth line, and the closing line
    // adds four, so several equal blanks are compared with each other.
    const auto records = Sorted(CharacterFilterTypes::ALL_CHARACTERS);
    EXPECT_EQ(Priorities(records).back(), 6);
    EXPECT_EQ(Codes(records).size(), 30u);
}

}  // namespace
}  // namespace tavor
