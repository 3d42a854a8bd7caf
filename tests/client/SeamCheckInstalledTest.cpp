// The assembly's check of services kept in a component's static slot: it
// looks at what is installed, so a slot the client left empty is reported,
// and so are the hooks missing from the set that was installed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/badges/BadgeServices.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/info/PopupCharInfo.h"
#include "characters/scout/reward/ScoutViewServices.h"
#include "client/SeamCheck.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {
namespace {

// One row for each component whose services sit in a static slot. The services types differ and
// share no base here, so each row hides its type behind functions and the tests can run the same
// steps over all rows.
struct SlotCase {
    // Has to equal the name that the row's check passes to CheckInstalled, because the tests build
    // the expected entries from it, such as "BadgeServices.services".
    std::string component;
    // Installs a set with its roles and no hook.
    std::function<void()> installBare;
    std::function<void()> clear;
    std::function<void(SeamCheck&)> check;
    // A hook the bare set lacks.
    std::string bareHook;
};

std::vector<SlotCase> SlotCases() {
    return {
        {"BadgeServices",
         [] {
             // Only the roles are named here, so the hooks keep their default, empty state. That
             // is what makes "badges" turn up as missing.
             BadgeServices::Set(
                 {.sounds = NoSounds(), .indicator = NoBusyIndicator(), .texts = NoTexts(), .boxes = NoBoxes()});
         },
         [] { BadgeServices::Clear(); },
         [](SeamCheck& seams) { seams.CheckInstalled("BadgeServices", BadgeServices::Get()); }, "badges"},
        {"PopupCharInfo",
         [] { CharInfoServices::Set({.sounds = NoSounds(), .texts = NoTexts(), .tutorials = NoTutorials()}); },
         [] { CharInfoServices::Clear(); },
         [](SeamCheck& seams) { seams.CheckInstalled("PopupCharInfo", CharInfoServices::Get()); }, "myInfo"},
        {"BuddyPopup",
         [] {
             // The texts role belongs to the nested list services here, so it is given one level
             // deeper than in the other rows.
             BuddyServices::Set(
                 {.sounds = NoSounds(), .indicator = NoBusyIndicator(), .list = {.texts = NoTexts()}});
         },
         [] { BuddyServices::Clear(); },
         [](SeamCheck& seams) { seams.CheckInstalled("BuddyPopup", BuddyServices::Installed()); }, "changeSlot"},
        {"ScoutViews", [] { ScoutViewServices::Set({.sounds = NoSounds(), .texts = NoTexts(), .items = NoItems()}); },
         [] { ScoutViewServices::Clear(); },
         [](SeamCheck& seams) { seams.CheckInstalled("ScoutViews", ScoutViewServices::Installed()); }, "myInfo"},
    };
}

bool Has(const std::vector<std::string>& missing, const std::string& hook) {
    for (const std::string& m : missing) {
        if (m == hook) return true;
    }
    return false;
}

TEST(SeamCheckInstalledTest, AnEmptySlotIsReportedAsTheServicesMissing) {
    for (const SlotCase& c : SlotCases()) {
        // The slot is static and outlives a test, so it is emptied first and the result doesn't
        // depend on what ran before.
        c.clear();
        SeamCheck seams(SeamCheck::Policy::Log);
        c.check(seams);
        // Comparing the whole list also shows that an empty slot gives one entry and no entry for
        // each hook.
        EXPECT_EQ(seams.Missing(), std::vector<std::string>{c.component + ".services"}) << c.component;
    }
}

TEST(SeamCheckInstalledTest, TheInstalledSetIsCheckedAndAClearedOneIsReportedAgain) {
    for (const SlotCase& c : SlotCases()) {
        c.installBare();
        SeamCheck installed(SeamCheck::Policy::Log);
        c.check(installed);
        // The set is searched, not compared, since a bare set may lack other hooks too. For the
        // first row the entry looked for is "BadgeServices.badges".
        EXPECT_TRUE(Has(installed.Missing(), c.component + "." + c.bareHook)) << c.component;
        EXPECT_FALSE(Has(installed.Missing(), c.component + ".services")) << c.component;

        // Clearing after the install shows that the check reads the slot anew, and it leaves the
        // slot empty for later tests.
        c.clear();
        SeamCheck cleared(SeamCheck::Policy::Log);
        c.check(cleared);
        EXPECT_EQ(cleared.Missing(), std::vector<std::string>{c.component + ".services"}) << c.component;
    }
}

}  // namespace
}  // namespace tavor
