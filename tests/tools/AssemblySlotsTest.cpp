// The services the assembly installs in components' static slots: each is
// filled while a client runs and empty once it has shut down, so nothing
// left behind points into an ended assembly, and a second client in the
// same process fills them again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/scout/ScoutPopup.h"
#include "characters/scout/reward/ScoutViewServices.h"
#include "tutorial/runner/TutorialCharacterSelect.h"

namespace tavor {
namespace {

struct AssemblySlot {
    std::string name;
    std::function<bool()> installed;
};

std::vector<AssemblySlot> AssemblySlots() {
    return {
        {"ScoutPopup", [] { return ScoutServices::Installed() != nullptr; }},
        {"ScoutViews", [] { return ScoutViewServices::Installed() != nullptr; }},
        {"BuddyPopup", [] { return BuddyServices::Installed() != nullptr; }},
        {"TutorialCharacterSelect", [] { return TutorialCharacterSelect::Services() != nullptr; }},
    };
}

class AssemblySlotsTest : public LoginRoadFixture {};

TEST_F(AssemblySlotsTest, EachSlotIsFilledWhileTheClientRunsAndEmptyAfterItsShutdown) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    for (int run = 1; run <= 2; ++run) {
        StartHost();
        ASSERT_NE(host, nullptr);
        for (const AssemblySlot& slot : AssemblySlots()) EXPECT_TRUE(slot.installed()) << slot.name << " run " << run;
        ASSERT_TRUE(host->Shutdown()) << host->error();
        for (const AssemblySlot& slot : AssemblySlots()) EXPECT_FALSE(slot.installed()) << slot.name << " run " << run;
        host.reset();
        ResetHostProcess();
    }
}

}  // namespace
}  // namespace tavor
