// Store achievements in the running client, over the development server: the
// login's first-boot sign-in, then a cleared stage reports the player's star
// total to every star achievement (and only those).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "sdk/services/AchievementManager.h"

namespace tavor {
namespace {

// Starts the client with a stage to play, then compares the recording store with the player's star
// total and the manager's star group. The store is read twice: it must be empty in the lobby and
// filled once the stage is done. The fixture brings the server and the host.
class AchievementsRoadTest : public DevServerRoadFixture {};

TEST_F(AchievementsRoadTest, AClearedStageReportsTheStarTotal) {
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    platform::RecordingGameServices* store = AchievementManager::Inst().Recording();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsSignedIn());
    // The default is true, so a key that was never written fails here; the login must have stored
    // false.
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(PrefKeys::GPGS_FIRST_BOOT, true));
    EXPECT_TRUE(store->Reports().empty()) << "nothing before a result";

    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 60000)) << All();
    const auto* me = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(me, nullptr);
    const std::int32_t stars = me->singleGameInfo.GetUserTotalStarCount();
    ASSERT_GT(stars, 0);
    const auto& group = AchievementManager::Inst().GainStars();
    // The sizes must match before the loop, which indexes the reports by the group's positions.
    ASSERT_EQ(store->Reports().size(), group.size()) << "world 1 is not cleared: no world report";
    for (size_t i = 0; i < group.size(); ++i) {
        EXPECT_EQ(store->Reports()[i].id, group[i].id);
        // With 3 stars, a condition of 10 gives 30 percent, and a condition of 2 gives 150, capped
        // at 100. The 100.0 keeps the division out of whole numbers.
        EXPECT_NEAR(store->Reports()[i].percent, std::min(100.0, stars * 100.0 / group[i].condition), 1e-9);
    }
}

}  // namespace
}  // namespace tavor
