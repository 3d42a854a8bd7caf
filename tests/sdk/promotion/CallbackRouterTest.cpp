#include "sdk/promotion/CallbackRouter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/SdkNativeStandIn.h"
#include "engine/Debug.h"
#include "foundation/logging/CLog.h"
#include "platform/bridge/NativeCode.h"

namespace tavor::promotion {
namespace {

// Writes each answer as kind, code and text in one string, so a test can compare order as well as
// content. An empty text leaves a trailing space, as in "message 1001 ".
struct Trigger final : TriggerCallback {
    std::vector<std::string> got;
    void onTriggerMessage(std::int32_t code, const std::string& message) override {
        got.push_back("message " + std::to_string(code) + " " + message);
    }
    void onTriggerError(std::int32_t code, const std::string& message) override {
        got.push_back("error " + std::to_string(code) + " " + message);
    }
};

struct Status final : PromotionStatusCallback {
    std::vector<PromotionStatus> got;
    int errors = 0;
    void onSuccess(const PromotionStatus& status) override { got.push_back(status); }
    void onError(std::int32_t, const std::string&) override { ++errors; }
};

// Matches a part of a log line, so a test need not repeat the whole text.
bool Logged(const std::string& part) {
    for (const auto& entry : engine::Debug::Entries()) {
        if (entry.text.find(part) != std::string::npos) return true;
    }
    return false;
}

class CallbackRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        CallbackRouter::ResetForTests();
        platform::NativeMessages::ResetForTests();
        CLog::ResetForTests();
        // Has to come after CLog::ResetForTests, so that the reset cannot undo it.
        CLog::m_optionLogEngine = true;
        engine::Debug::Clear();
    }
    void TearDown() override {
        test::SdkNativeStandIn::Uninstall();
        CLog::ResetForTests();
        engine::Debug::Clear();
        CallbackRouter::ResetForTests();
        platform::NativeMessages::ResetForTests();
    }
};

TEST_F(CallbackRouterTest, KeysCountFromZeroAndNoCallbackUsesNone) {
    EXPECT_EQ(CallbackRouter::registerCallback(std::make_shared<Trigger>()), 0);
    // A null callback gets -1 and uses up no key, so the next registration gets 1. Both callback
    // kinds draw from the same counter and are counted together.
    EXPECT_EQ(CallbackRouter::registerCallback(nullptr), -1);
    EXPECT_EQ(CallbackRouter::registerCallback(std::make_shared<Trigger>()), 1);
    EXPECT_EQ(CallbackRouter::registerCallback(std::make_shared<Status>()), 2);
    EXPECT_EQ(CallbackRouter::CallbackCount(), 3u);
}

TEST_F(CallbackRouterTest, AnAnswerReachesItsCallbackUntilTheRemoveMessage) {
    auto trigger = std::make_shared<Trigger>();
    // Fills keys 0 to 4, so the trigger gets 5 and a message must really be routed by its key to
    // reach it.
    for (int i = 0; i < 5; ++i) CallbackRouter::registerCallback(std::make_shared<Status>());
    ASSERT_EQ(CallbackRouter::registerCallback(trigger), 5);
    CallbackRouter::sendTriggerMessageMessage(R"({"key":5,"code":1001,"message":""})");
    // The key is accepted as a JSON string as well as a number. The two messages after this one,
    // without a key and with the unregistered key 9, add nothing to the trigger.
    CallbackRouter::sendTriggerErrorMessage(R"({"key":"5","code":1001,"message":""})");
    CallbackRouter::sendTriggerMessageMessage(R"({"code":1001})");
    CallbackRouter::sendTriggerMessageMessage(R"({"key":9,"code":1001})");
    EXPECT_EQ(trigger->got, (std::vector<std::string>{"message 1001 ", "error 1001 "}));
    CallbackRouter::sendRemoveCallbackMessage(R"({"key":5})");
    // The same message that was delivered above now finds no receiver, so the count stays at 2.
    CallbackRouter::sendTriggerMessageMessage(R"({"key":5,"code":1001,"message":""})");
    EXPECT_EQ(trigger->got.size(), 2u);
    EXPECT_FALSE(CallbackRouter::HasCallback(5));
}

TEST_F(CallbackRouterTest, AWrongKindIsDroppedAndLogged) {
    auto status = std::make_shared<Status>();
    ASSERT_EQ(CallbackRouter::registerCallback(status), 0);
    // Key 0 exists but belongs to a status callback, so a trigger message for it must not be
    // delivered. Dropping the message leaves the registration in place.
    CallbackRouter::sendTriggerMessageMessage(R"({"key":0,"code":1001,"message":""})");
    EXPECT_TRUE(status->got.empty());
    EXPECT_TRUE(Logged("of another kind"));
    EXPECT_TRUE(CallbackRouter::HasCallback(0));
}

TEST_F(CallbackRouterTest, AStatusWithoutANewsIndexIsOneEmptySuccess) {
    auto status = std::make_shared<Status>();
    ASSERT_EQ(CallbackRouter::registerCallback(status), 0);
    // A missing value and an empty value object both count as success with no news, not as an
    // error.
    CallbackRouter::sendPromotionStatusSuccessMessage(R"({"key":0})");
    CallbackRouter::sendPromotionStatusSuccessMessage(R"({"key":0,"value":{}})");
    ASSERT_EQ(status->got.size(), 2u);
    EXPECT_TRUE(status->got[0].newsIndex.empty());
    EXPECT_TRUE(status->got[1].newsIndex.empty());
    CallbackRouter::sendPromotionStatusSuccessMessage(
        R"({"key":0,"value":{"newsIndex":[{"templateId":"t1","name":"a","contentCountOfNew":2},null,{"name":"b"}]}})");
    ASSERT_EQ(status->got.size(), 3u);
    // The null entry is skipped and leaves no gap: three array elements give two news entries, and
    // "b" moves up to index 1.
    ASSERT_EQ(status->got[2].newsIndex.size(), 2u);
    EXPECT_EQ(status->got[2].newsIndex[0].templateId, "t1");
    EXPECT_EQ(status->got[2].newsIndex[0].contentCountOfNew, 2);
    EXPECT_EQ(status->got[2].newsIndex[1].name, "b");
}

TEST_F(CallbackRouterTest, TheBridgeCallsTheSdkWithTheKeyAndTheAnswerComesBackByIt) {
    auto native = test::SdkNativeStandIn::Install();
    auto trigger = std::make_shared<Trigger>();
    PromotionManager::triggerChannel("NEWS", "ja", trigger);
    EXPECT_TRUE(trigger->got.empty()) << "answers come later";
    EXPECT_EQ(native->promotion.KeysOf("triggerChannel"), std::vector<std::int32_t>{0});
    // Delivers the queued messages, both the answer and the removal that follows it.
    platform::NativeMessages::DeliverPending();
    EXPECT_EQ(trigger->got, std::vector<std::string>{"message 1001 "});
    EXPECT_FALSE(CallbackRouter::HasCallback(0)) << "the stand-in removes it after answering";

    const Result result = PromotionManager::registerUIConfigurationFile("drestle_ui_configuration.json");
    EXPECT_TRUE(result.success);
    // Without a success field the result counts as failed, but its message is still kept.
    EXPECT_FALSE(Promotion_Android::ReadResult(R"({"message":"m"})").success);
    EXPECT_EQ(Promotion_Android::ReadResult(R"({"message":"m"})").message, "m");
    EXPECT_EQ(PromotionManager::registeriOSWebUIEventHandlerClass("x").message,
              "Method registeriOSWebUIEventHandlerClass is for iOS env");
    // Without a callback there is nobody to answer, and the call does not reach the native side.
    PromotionManager::getPromotionStatus("NEWS", "ja", nullptr);
    EXPECT_TRUE(native->promotion.KeysOf("getPromotionStatus").empty());
}

// A player who closes each notice: the shown answer, then the close, then
// the removal; a channel that does not show is not closed.
TEST_F(CallbackRouterTest, AShownChannelClosedByItsPlayerAnswersTheCloseBeforeTheRemoval) {
    auto native = test::SdkNativeStandIn::Install();
    native->promotion.closeShown = true;
    native->promotion.channelCodes["LOBBY"] = 9000;
    auto news = std::make_shared<Trigger>();
    auto lobby = std::make_shared<Trigger>();
    PromotionManager::triggerChannel("NEWS", "ja", news);
    PromotionManager::triggerChannel("LOBBY", "ja", lobby);
    // One delivery covers the answers, the close and both removals.
    platform::NativeMessages::DeliverPending();
    EXPECT_EQ(news->got, (std::vector<std::string>{"message 1001 ", "message 1002 "}));
    EXPECT_EQ(lobby->got, std::vector<std::string>{"message 9000 "});
    EXPECT_FALSE(CallbackRouter::HasCallback(0));
    EXPECT_FALSE(CallbackRouter::HasCallback(1));
    EXPECT_TRUE(Logged("promotion NEWS: 1002, key 0 (closed)"));
}

}  // namespace
}  // namespace tavor::promotion
