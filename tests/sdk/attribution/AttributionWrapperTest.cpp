/*
 * Checks when the attribution wrapper talks to its client and to the game server, and what it
 * sends them. The tests swap in a recording client and a sender that stores each opt-out message,
 * then compare both with what the wrapper was asked to do. Two things decide most results: whether
 * Init has run, and the opt-out and data protection flags kept in the configuration. Those flags
 * live in the preferences, so a new in-memory store is set for each test.
 */
#include "sdk/attribution/AttributionWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/prefs/Configuration.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor {
namespace {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class AttributionWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        Fresh();
    }
    void TearDown() override {
        AttributionWrapper::ResetForTests();
        platform::SetPreferences(nullptr);
    }
    // Gives the singleton a clean state with a new client, also in the middle of a test. It leaves
    // the configuration flags and the list of sent messages as they are.
    void Fresh() {
        AttributionWrapper::ResetForTests();
        client = std::make_shared<platform::RecordingAttributionClient>();
        AttributionWrapper::Inst().SetClient(client);
        // The sender captures this fixture, so TearDown resets the wrapper while the fixture still
        // exists.
        AttributionWrapper::Inst().SetOptOutSender([this](const proto::SetOptOutMsg& m) { sent.push_back(m); });
    }

    std::shared_ptr<platform::RecordingAttributionClient> client;
    std::vector<proto::SetOptOutMsg> sent;
};

TEST_F(AttributionWrapperTest, InitStartsTheClientOnceInProductionAndKeepsItsIds) {
    AttributionWrapper& wrapper = AttributionWrapper::Inst();
    wrapper.Init();
    wrapper.Init();
    EXPECT_TRUE(wrapper.IsInitialized());
    EXPECT_EQ(client->StartCount(), 1);
    EXPECT_EQ(client->Config().environment, "production");
    EXPECT_EQ(client->Config().appToken, Configuration::AttributionAppToken());
    EXPECT_EQ(wrapper.attributionAdId(), client->deviceId);
    EXPECT_TRUE(wrapper.googleAdId().empty()) << "the advertising id comes later";
    // The advertising id arrives through a callback, which the test releases by hand. One delivery
    // after two Init calls shows that the second call did not ask again.
    EXPECT_EQ(client->DeliverAdId(), 1u);
    EXPECT_EQ(wrapper.googleAdId(), client->googleAdId);
}

// The game server hears of the opt-out only once the client runs; the
// message carries the stored flag, not the switch's direction.
TEST_F(AttributionWrapperTest, TheOptOutGoesToTheGameServerOnlyOnceStartedWithTheStoredFlag) {
    AttributionWrapper& wrapper = AttributionWrapper::Inst();
    wrapper.SetEnabled(false, "baas-1");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(client->IsEnabled()) << "nothing changes before the start";

    wrapper.Init();
    client->DeliverAdId();
    // The flag and the argument are set to disagree on purpose: opted out in storage, yet enabling
    // the client. Only then can the test tell which of the two the message carries.
    Configuration::SetOptOut(true);
    wrapper.SetEnabled(true, "baas-1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].isoptout()) << "the stored flag, whatever the argument";
    EXPECT_EQ(sent[0].baasuserid(), "baas-1");
    EXPECT_EQ(sent[0].attributionadid(), client->deviceId);
    EXPECT_EQ(sent[0].idfa(), "");
    EXPECT_EQ(sent[0].adid(), client->googleAdId);
    // The client's own switch follows the argument, unlike the message.
    EXPECT_TRUE(client->IsEnabled());

    Configuration::SetOptOut(false);
    // The opposite mix: the flag is clear while the client is switched off.
    wrapper.SetEnabled(false, "");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[1].isoptout());
    EXPECT_FALSE(client->IsEnabled());
}

TEST_F(AttributionWrapperTest, EventsNeedAStartedClientAndNeitherFlag) {
    struct Case {
        const char* name;
        bool started;
        bool optOut;
        bool gdpr;
        bool sent;
    };
    // One row passes and each of the others changes a single condition, so every condition is
    // shown to block events by itself.
    for (const Case& c : {Case{"tracked", true, false, false, true}, Case{"opted out", true, true, false, false},
                          Case{"data protection", true, false, true, false},
                          Case{"never started", false, false, false, false}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Both flags are written for every row because Fresh does not clear them; a value from the
        // row before would otherwise carry over.
        Configuration::SetOptOut(c.optOut);
        Configuration::SetGDPR(c.gdpr);
        if (c.started) AttributionWrapper::Inst().Init();
        AttributionWrapper::Inst().SendVexaLinkEvent(true);
        AttributionWrapper::Inst().SendPurchaseEvent(4.99);
        // Two events are expected when allowed, the link and the purchase, and none otherwise.
        EXPECT_EQ(client->Events().size(), c.sent ? 2u : 0u);
    }
}

TEST_F(AttributionWrapperTest, LinkEventsCarryTheirParameterAndAPurchaseItsRevenueInDollars) {
    AttributionWrapper& wrapper = AttributionWrapper::Inst();
    wrapper.Init();
    wrapper.SendFBLinkEvent(false);
    wrapper.SendZinnetLinkEvent(true);
    wrapper.SendVexaLinkEvent(false);
    wrapper.SendPurchaseEvent(0.99);
    const auto& events = client->Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].token, AttributionWrapper::FBLinkEventToken);
    // The bool goes out as text, "1" for linked and "0" for unlinked, under a key that differs for
    // each service.
    EXPECT_EQ(events[0].callbackParameters, (std::map<std::string, std::string>{{"fb_link", "0"}}));
    EXPECT_EQ(events[1].callbackParameters, (std::map<std::string, std::string>{{"zinnet_link", "1"}}));
    EXPECT_EQ(events[2].callbackParameters, (std::map<std::string, std::string>{{"vexa_link", "0"}}));
    EXPECT_EQ(events[3].token, AttributionWrapper::PurchaseEventToken);
    EXPECT_EQ(events[3].revenue, std::optional<double>(0.99));
    EXPECT_EQ(events[3].currency, "USD");
    EXPECT_TRUE(events[3].callbackParameters.empty());
}

TEST_F(AttributionWrapperTest, OfflineModeIsPassedUnlessAFlagIsSet) {
    AttributionWrapper::Inst().Init();
    AttributionWrapper::Inst().SetOfflineMode(true);
    EXPECT_TRUE(client->IsOffline());
    Configuration::SetGDPR(true);
    // With the flag set the call is dropped, so the client stays offline from the earlier call
    // instead of coming back online.
    AttributionWrapper::Inst().SetOfflineMode(false);
    EXPECT_TRUE(client->IsOffline());
}

}  // namespace
}  // namespace tavor
