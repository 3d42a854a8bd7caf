// The navigation bar in the running client, against the development server
// in-process: an open heart-interval event sets the time per heart, a heart
// added by time is reported to analytics, and a coin gain plays its effect
// from the live effect manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DevServer.h"
#include "Event.pb.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/root/ClientLooks.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/events/PuxEventManager.h"
#include "skills/effects/PuxEffectManager.h"
#include "support/DevGameServer.h"
#include "ui/navigation/PropertyInfoBar.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

class NavigationBarRoadTest : public LoginRoadFixture {
protected:
    static GlobalMyInfo& MyInfo() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    // "MONEY" events that carry every one of `parts`.
    static int MoneyEvents(std::initializer_list<std::string> parts) {
        const platform::UlmeterStandIn* analytics = AnalyticsStandIn();
        if (analytics == nullptr) return 0;
        int count = 0;
        for (const std::string& body : analytics->Events("MONEY")) {
            bool all = true;
            for (const std::string& part : parts) all = all && body.find(part) != std::string::npos;
            count += all ? 1 : 0;
        }
        return count;
    }
};

TEST_F(NavigationBarRoadTest, AnOpenHeartEventSetsTheIntervalAndARegeneratedHeartIsReported) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevGameServerScript script = server.Game()->Script();
    devgame::EventInfo event;
    event.set_eventid(21);
    event.set_eventtype("HeartTimeInterval");
    event.set_starttime(0);
    event.set_endtime(4'000'000'000'000);
    event.set_closetime(4'000'000'000'000);
    event.set_details(R"({"heartTimeInterval": 60})");
    script.runningEvents = {{event}};
    // The interval counts once the event's progress (its context) is in.
    script.eventProgress.emplace_back().set_eventid(21);
    devgame::UserHeartsData hearts;
    hearts.set_hearts(3);
    hearts.set_remainingtime(1);  // the next heart in a second
    script.newPlayerHearts = hearts;
    server.Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby()) << All();
    ASSERT_TRUE(RunUntil([] {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        return registry != nullptr && registry->GetContext(21) != nullptr;
    })) << All();

    EXPECT_EQ(PropertyInfoBar::HeartTimeInterval(), 60);
    EXPECT_EQ(MyInfo().HeartTimeInterval(), 60);

    ASSERT_TRUE(RunUntil([] { return MyInfo().hearts.Value() == 4; }, 600)) << All();
    EXPECT_EQ(MoneyEvents({R"("L_TAG":"HEART")", R"("L_MRSN":"G_AUTO_REGENERATION")", R"("L_FMONEY_C":1,)",
                           R"("L_FMONEY_A":4,)"}),
              1)
        << "heart, added by time, one, the new balance";
}

TEST_F(NavigationBarRoadTest, WithoutAHeartEventTheMasterIntervalHoldsAndACoinGainPlaysItsEffect) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby()) << All();
    EXPECT_EQ(PropertyInfoBar::HeartTimeInterval(),
              Global::Inst().Master().MasterData().heartbasedata().timeinterval());

    PropertyInfoBar* bar = NavigationBar();
    PuxEffectManager* effects = PuxEffectManager::Inst();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(RunUntil([&] { return effects->HasParticlePool(Effect_Particle_Type::GNB_COIN_GET_EFFECT); }))
        << All();
    PoolableParticle* coin = effects->GetParticle(Effect_Particle_Type::GNB_COIN_GET_EFFECT);
    ASSERT_NE(coin, nullptr);
    ASSERT_FALSE(coin->IsUsing());

    // A reward of coins, then the reward screen's drama on the bar.
    proto::ItemData item;
    item.set_itemtype(proto::ITEM_TYPE_COIN);
    item.set_quantity(100);
    MyInfo().ApplyRewardItem(&item, false, false);
    bar->PlayCoinAndDiamondGetDrama();
    ASSERT_TRUE(RunUntil([&] { return coin->IsUsing(); }, 5)) << All();
}

}  // namespace
}  // namespace tavor
