/*
 * Checks when AttributionWrapper tells the game server of an opt-out and when it holds back its
 * events. The wrapper is a shared instance whose opt-out sender is replaced by one that collects
 * the messages in sent. Switching it has an effect only after Init, while the privacy flags come
 * from Configuration.
 */
#include "sdk/services/AttributionWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/prefs/Configuration.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/PreferenceStore.h"

namespace tavor {
namespace {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class AttributionWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        AttributionWrapper::ResetForTests();
        // Set after the reset, on the instance the test will use. The lambda captures the fixture,
        // so TearDown resets the wrapper before sent is destroyed.
        AttributionWrapper::Inst().SetOptOutSender([this](const proto::SetOptOutMsg& m) { sent.push_back(m); });
    }
    void TearDown() override {
        AttributionWrapper::ResetForTests();
        platform::SetPreferences(nullptr);
    }

    std::vector<proto::SetOptOutMsg> sent;
};

// The game server hears of the opt-out only once the service runs; the
// message carries the stored preference, not the switch's direction.
TEST_F(AttributionWrapperTest, TheOptOutGoesToTheGameServerOnlyOnceStarted) {
    AttributionWrapper& wrapper = AttributionWrapper::Inst();
    wrapper.SetEnabled(false, "baas-1");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(wrapper.IsEnabled()) << "nothing changes before the start";

    wrapper.Init();
    // The preference must be stored before the switch is used, because isoptout in the message is
    // taken from it.
    Configuration::SetOptOut(true);
    wrapper.SetEnabled(false, "baas-1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].isoptout());
    EXPECT_EQ(sent[0].baasuserid(), "baas-1");
    EXPECT_TRUE(sent[0].attributionadid().empty());
    EXPECT_FALSE(wrapper.IsEnabled());
}

TEST_F(AttributionWrapperTest, TheLinkAndPurchaseEventsAreKeptBackByTheOptOutAndByDataProtection) {
    struct Case {
        const char* name;
        bool optOut;
        bool gdpr;
        bool sent;
    };
    // Either flag alone is enough to hold back both events. The tracked row records them although
    // Init is not called after the reset.
    for (const Case& c : {Case{"tracked", false, false, true}, Case{"opted out", true, false, false},
                          Case{"data protection", false, true, false}}) {
        SCOPED_TRACE(c.name);
        // Empties the recorded events, so each row sees only its own.
        AttributionWrapper::ResetForTests();
        Configuration::SetOptOut(c.optOut);
        Configuration::SetGDPR(c.gdpr);
        AttributionWrapper::Inst().SendVexaLinkEvent(1);
        AttributionWrapper::Inst().SendPurchaseEvent(4.99);
        EXPECT_EQ(AttributionWrapper::Inst().LinkEvents(), c.sent ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(AttributionWrapper::Inst().PurchaseEvents(), c.sent ? std::vector<double>{4.99} : std::vector<double>{});
    }
}

}  // namespace
}  // namespace tavor
