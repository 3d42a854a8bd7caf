// The login bonus in the running client, over the development server: the
// lobby's entry checks offer it to a player past its tutorials, the popup
// claims the day's stamp, the player closes it, and the checks go on.
#include <gtest/gtest.h>

#include <string>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "popups/loginbonus/PopupLoginBonus.h"
#include "session/events/PuxEventManager.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;


// A player who has cleared 1-1-0 to 1-4-0, the login bonus's begin stage.
void ClearedFourStages(devgame::GameLoginRes& res) {
    auto& progress = *res.mutable_progressstate()->mutable_singleprogressstate();
    for (int main = 1; main <= 4; ++main) {
        const std::string id = "1-" + std::to_string(main) + "-0";
        devgame::Stage cleared;
        cleared.set_mapid(id);
        cleared.set_maptype(devgame::GAME_MAP_TYPE_STAGE);
        cleared.set_mainindex(main);
        cleared.set_worldindex(1);
        cleared.set_chapternumber(1);
        cleared.set_star(3);
        cleared.set_clear(true);
        (*progress.mutable_stagemap())[id] = cleared;
        *progress.mutable_lastclearedstage() = cleared;
    }
    progress.set_totalstars(12);
}

class LoginBonusRoadTest : public DevServerRoadFixture {
protected:
    void Script(std::int32_t stamps) {
        test::DevGameServerScript script;
        script.editLogin = ClearedFourStages;
        // The login bonus waits for these two.
        script.loginTutorials = {20091, 40000};
        devgame::EventInfo bonus;
        bonus.set_eventid(7);
        bonus.set_eventtype("LoginBonus");
        bonus.set_starttime(kMarch2nd2026Ms - kDayMs);
        bonus.set_endtime(kMarch2nd2026Ms + 6 * kDayMs);
        bonus.set_closetime(kMarch2nd2026Ms + 7 * kDayMs);
        bonus.set_details(R"({"MaxStampCount": 7})");
        script.runningEvents = std::vector<devgame::EventInfo>{bonus};
        devgame::EventProgressInfo progress;
        progress.set_eventid(7);
        progress.set_progress(stamps);
        // The day's stamp fell due before the login (the client keeps two
        // seconds more than the server says).
        progress.set_remaintimetonextinsec(-2);
        script.eventProgress = {progress};
        server->Game()->SetClockMilliseconds([] { return kMarch2nd2026Ms; });
        server->Game()->SetScript(script);
    }
    static PopupLoginBonus* Bonus() {
        PopupManager* stack = PopupManager::GetInstance();
        return stack ? stack->GetActivePopup<PopupLoginBonus>() : nullptr;
    }
    static const PuxEventLoginBonusContext* Context() {
        PuxEventManager* events = PuxEventManager::GetInstance();
        return events ? events->GetEventContext<PuxEventLoginBonusContext>() : nullptr;
    }
};

TEST_F(LoginBonusRoadTest, TheEntryChecksOfferTheStampThePlayerClosesItAndTheChecksGoOn) {
    Script(2);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([] { return Bonus() != nullptr; }, 2000)) << All();
    EXPECT_EQ(PopupManager::GetInstance()->GetCurrentPopupHandle()->SortingOrder, POPUP_DEPTH::OVER_THE_TUTORIAL);
    EXPECT_FALSE(Logged("lobby: entry check OnShowDrestleNotices")) << "the notices wait for the bonus\n" << All();

    // The day's stamp claimed; the close is free once the stamp has shown.
    ASSERT_TRUE(RunUntil([] { return Bonus()->bRewardBonus() && Bonus()->exitButton->interactable; }, 400)) << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.loginBonusClaims, 1);
    EXPECT_EQ(stats.loginBonusStamps, 1);
    ASSERT_NE(Context(), nullptr);
    EXPECT_EQ(Context()->GetCurrentIndex(), 3);
    EXPECT_TRUE(Bonus()->bRewardSuccessed());

    ASSERT_TRUE(Bonus()->exitButton->Click());
    ASSERT_TRUE(RunUntil([] { return Bonus() == nullptr; }, 100)) << All();
    ASSERT_TRUE(RunUntil([&] { return Logged("lobby: entry checks done"); }, 400)) << All();
    const std::size_t bonusCheck = LineOf("lobby: entry check CheckLoginBonus");
    EXPECT_LT(bonusCheck, LineOf("lobby: entry check OnShowDrestleNotices")) << All();
    // No second claim: the card waits for the next day.
    EXPECT_EQ(server->Game()->Stats().loginBonusClaims, 1);
}

// A card already full offers nothing: the checks run straight through.
TEST_F(LoginBonusRoadTest, AFullCardOffersNothing) {
    Script(7);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return Logged("lobby: entry checks done"); }, 2000)) << All();
    EXPECT_EQ(Bonus(), nullptr);
    EXPECT_EQ(server->Game()->Stats().loginBonusClaims, 0);
}

}  // namespace
}  // namespace tavor
