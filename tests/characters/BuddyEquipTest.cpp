/*
 * Checks the rules for picking a character into one of three slots, and the look that goes with
 * each list mode. Both are plain functions of their arguments, so the tests need no fixture and
 * run from tables of values.
 */
#include "characters/buddy/BuddyEquip.h"

#include <gtest/gtest.h>

namespace tavor {
namespace {

using Mode = CharacterListMode;
// Lets the tables write codes as plain numbers, whether or not the enum names them.
constexpr auto C = [](int code) { return static_cast<proto::CharacterCode>(code); };
constexpr proto::CharacterCode kNone = proto::CHARACTER_CODE_NONE;

TEST(BuddyEquipTest, APickReplacesTheSlotOfWhatLeavesUnderTheKindAndTwiceRules) {
    // Slot 0 holds the doctor, slots 1 and 2 the assistants. Here slot 2 is the empty one, so an
    // assistant added to an empty card lands in 2.
    const std::array<proto::CharacterCode, 3> slots{C(1), C(1000), kNone};
    const struct {
        const char* name;
        Mode mode;
        std::optional<proto::CharacterCode> opened;
        // The two picks swap roles with the mode. In the use modes the tapped card leaves and the
        // opened row comes in; in the change modes the opened one leaves for the tapped one.
        // Changing 1000 for 1002 thus gives from 1000, to 1002 and slot 1.
        proto::CharacterCode tapped;
        bool proceeds;
        int from, to;
        // Stays empty even for a pick that proceeds if no slot holds what leaves, as with 1005.
        std::optional<int> slot;
    } cases[] = {
        {"use a doctor on the doctor card", Mode::USE_MAIN_CHARACTER, C(2), C(1), true, 1, 2, 0},
        {"use without an opened row", Mode::USE_MAIN_CHARACTER, std::nullopt, C(1), false, 0, 0, std::nullopt},
        {"change the doctor for another", Mode::CHANGE_MAIN_CHARACTER, C(1), C(2), true, 1, 2, 0},
        {"change the doctor for itself", Mode::CHANGE_MAIN_CHARACTER, C(1), C(1), false, 0, 0, std::nullopt},
        {"the empty doctor slot is never filled", Mode::CHANGE_MAIN_CHARACTER_FROM_NONE, C(2), C(2), false, 0, 0,
         std::nullopt},
        {"use an assistant on the empty card", Mode::USE_SUB_CHARACTER, C(1001), kNone, true, 0, 1001, 2},
        {"use an assistant on the doctor card", Mode::USE_SUB_CHARACTER, C(1001), C(1), false, 0, 0, std::nullopt},
        {"the other slot's assistant is not swapped", Mode::CHANGE_SUB_CHARACTER, C(1002), C(1000), false, 0, 0,
         std::nullopt},
        {"an opened row no slot holds", Mode::CHANGE_SUB_CHARACTER, C(1005), C(1002), true, 1005, 1002, std::nullopt},
        {"change an assistant", Mode::CHANGE_SUB_CHARACTER, C(1000), C(1002), true, 1000, 1002, 1},
        {"an empty assistant card from the list", Mode::CHANGE_SUB_CHARACTER_FROM_NONE, std::nullopt, C(1003), true,
         0, 1003, 2},
        {"take an assistant out", Mode::UNEQUIP_SUB_CHARACTER, C(1000), kNone, true, 1000, 0, 1},
    };
    for (const auto& c : cases) {
        const PickPlan plan = PlanPick(c.mode, c.opened, c.tapped, slots);
        EXPECT_EQ(plan.proceeds, c.proceeds) << c.name;
        // For a refused pick the remaining columns are just fillers and aren't compared.
        if (!c.proceeds) continue;
        EXPECT_EQ(plan.from, c.from) << c.name;
        EXPECT_EQ(plan.to, c.to) << c.name;
        EXPECT_EQ(plan.slot, c.slot) << c.name;
    }
}

TEST(BuddyEquipTest, BothAssistantSlotsEmptyTheFirstEmptyOneIsTaken) {
    const std::array<proto::CharacterCode, 3> slots{C(1), kNone, kNone};
    const PickPlan plan = PlanPick(Mode::USE_SUB_CHARACTER, C(1000), kNone, slots);
    ASSERT_TRUE(plan.proceeds);
    // Slots 1 and 2 both match the empty card, and the lower one wins.
    EXPECT_EQ(plan.slot, 1);
}

TEST(BuddyEquipTest, EachModeHasItsFilterDimAndCards) {
    using Cards = ListModeLook::EquipCards;
    EXPECT_EQ(LookOf(Mode::CHANGE_MAIN_CHARACTER).filter, CharacterFilterTypes::MAIN_CHARACTERS);
    EXPECT_TRUE(LookOf(Mode::CHANGE_MAIN_CHARACTER).shakeList);
    EXPECT_EQ(LookOf(Mode::USE_SUB_CHARACTER).equipCards, Cards::FocusAndShakeSub);
    EXPECT_FALSE(LookOf(Mode::USE_SUB_CHARACTER).shakeList);
    EXPECT_EQ(LookOf(Mode::UNEQUIP_SUB_CHARACTER).filter, CharacterFilterTypes::ALL_CHARACTERS);
    EXPECT_FALSE(LookOf(Mode::NONE).dim);
    EXPECT_TRUE(LookOf(Mode::USE_MAIN_CHARACTER).dim);
    EXPECT_TRUE(IsSubCharacterChangeMode(Mode::CHANGE_SUB_CHARACTER_FROM_NONE));
    // Taking an assistant out concerns a sub slot but brings no one in, so it doesn't count as a
    // change, though it is an equip mode.
    EXPECT_FALSE(IsSubCharacterChangeMode(Mode::UNEQUIP_SUB_CHARACTER));
    EXPECT_TRUE(IsCharacterListChangeMode(Mode::CHANGE_MAIN_CHARACTER_FROM_NONE));
    EXPECT_FALSE(IsCharacterListChangeMode(Mode::USE_MAIN_CHARACTER));
    EXPECT_TRUE(IsCharacterListEquipMode(Mode::UNEQUIP_SUB_CHARACTER));
    EXPECT_FALSE(IsCharacterListEquipMode(Mode::NONE));
}

}  // namespace
}  // namespace tavor
