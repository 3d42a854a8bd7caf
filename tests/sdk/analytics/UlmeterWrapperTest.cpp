/*
 * Drives the analytics wrapper and checks the exact calls and JSON bodies it hands to the native
 * SDK. Each test calls the singleton, then reads back what the native double recorded: custom
 * events by name, funnel steps, profiles and purchase records. Error reports go to a recording
 * client, so a test can tell an event that was refused from one that was sent and also reported.
 * The wrapper, the duplicate catcher, the crash reporter, the configuration and the preferences
 * live for the whole process, so the fixture resets them on both sides of each test.
 */
#include "sdk/analytics/UlmeterWrapper.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/FakeGameServer.h"
#include "support/SdkNativeStandIn.h"
#include "app/play/GlobalPlayInfo.h"
#include "foundation/prefs/Configuration.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "rules/map/MapInfo.h"
#include "sdk/analytics/UlmeterManager.h"
#include "sdk/services/CrashReporter.h"

namespace tavor {
namespace {

using W = UlmeterWrapper;
using Json = nlohmann::ordered_json;

// Returns the top-level keys in the order they were written. This works because ordered_json keeps
// insertion order; plain nlohmann::json would sort the keys and hide a wrong order.
std::vector<std::string> Keys(const std::string& body) {
    std::vector<std::string> keys;
    const Json parsed = Json::parse(body);
    for (auto it = parsed.begin(); it != parsed.end(); ++it) keys.push_back(it.key());
    return keys;
}

class UlmeterWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh in-memory store goes in before anything else is reset, so no test starts with
        // preferences that an earlier one left behind.
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        Configuration::Reset();
        W::ResetForTests();
        DuplicatedUlmeterLogCatcher::ResetForTests();
        native = test::SdkNativeStandIn::Install();
        CrashReporter::ResetForTests();
        // The recording client is in place before Init, so the reporter never runs here with any
        // other client.
        CrashReporter::Inst().SetClient(reports);
        CrashReporter::Inst().SetSceneName([] { return std::string("Test"); });
        CrashReporter::Inst().Init("0123456789abcdef0123456789abcdef", "1.0", "Real", {});
    }
    void TearDown() override {
        test::SdkNativeStandIn::Uninstall();
        CrashReporter::ResetForTests();
        W::ResetForTests();
        DuplicatedUlmeterLogCatcher::ResetForTests();
        Configuration::Reset();
        platform::SetPreferences(nullptr);
    }
    // Gives the newest body sent under that name, or a null Json when there is none. The empty
    // check matters because back() on an empty vector is undefined; with a null result the
    // caller's comparison fails instead.
    Json Last(const char* eventName) const {
        const auto events = native->analytics.Events(eventName);
        return events.empty() ? Json() : Json::parse(events.back());
    }

    std::shared_ptr<test::SdkNativeStandIn> native;
    // GoogleTest builds a new fixture object for each test, so each one starts with an empty list
    // of reports.
    std::shared_ptr<platform::RecordingCrashReporter> reports = std::make_shared<platform::RecordingCrashReporter>();
};

TEST_F(UlmeterWrapperTest, InitStartsTheSdkOnceInItsOrder) {
    W::Inst().Init();
    W::Inst().Init();
    // Two Init calls must leave exactly these four native calls. ASSERT stops the test on a
    // mismatch, which keeps the indexes used below in range and matched to their methods.
    ASSERT_EQ(native->analytics.Methods(), (std::vector<std::string>{"setPhase", "enableDebuggingLog", "init", "start"}));
    const auto& calls = native->analytics.Calls();
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), std::string(UlmeterAndroid::kPhaseClass) + ".REAL");
    EXPECT_EQ(std::get<bool>(calls[1].args[0]), false);
    ASSERT_EQ(calls[2].args.size(), 4u);
    EXPECT_EQ(std::get<std::string>(calls[2].args[1]), Configuration::ZinnetAppId());
    EXPECT_TRUE(std::get<bool>(calls[2].args[2]));
    EXPECT_TRUE(std::get<bool>(calls[2].args[3]));

    W::Inst().SetUserId("100001");
    // A user id set with no other sign-in goes out as a guest login; the type is the second
    // argument of the newest call.
    EXPECT_EQ(std::get<std::string>(native->analytics.Calls().back().args[1]),
              std::string(UlmeterAndroid::kLoginTypeClass) + ".GUEST_LOGIN");
}

TEST_F(UlmeterWrapperTest, AMoneyEventHasItsKeysInOrderCompactAndNegatedForUse) {
    // The amount is passed as a positive 5 and comes out as -5 because the reason is a use; the
    // balance of 100 is sent unchanged. The detail text loses its carriage return, line feed and
    // backslash, which leaves "abc".
    W::Inst().TrackPropertyEvent(proto::COIN, W::PropertyChangeReason::U_GAME_PLAY, 5, 100, "a\r\nb\\c");
    const auto events = native->analytics.Events("MONEY");
    ASSERT_EQ(events.size(), 1u);
    // dump() without an indent writes no spaces, so parsing and dumping gives back the same text
    // only if the wrapper wrote it compactly.
    EXPECT_EQ(Json::parse(events[0]).dump(), events[0]) << "compact";
    EXPECT_EQ(Keys(events[0]),
              (std::vector<std::string>{"L_TAG", "L_ULV", "L_MRSN", "L_MRSN_DTL", "L_PMONEY_C", "L_FMONEY_C",
                                        "L_PMONEY_A", "L_FMONEY_A", "L_CDT", "L_STR1", "L_STR2", "L_STR3", "L_STR4"}));
    const Json body = Json::parse(events[0]);
    EXPECT_EQ(body["L_TAG"], "SC");
    EXPECT_EQ(body["L_ULV"], "0");
    EXPECT_EQ(body["L_MRSN"], "U_GAME_PLAY");
    EXPECT_EQ(body["L_MRSN_DTL"], "abc");
    EXPECT_EQ(body["L_FMONEY_C"], -5);
    EXPECT_EQ(body["L_FMONEY_A"], 100);
    // The text depends on the clock, so only its length is checked.
    EXPECT_EQ(body["L_CDT"].get<std::string>().size(), 15u);
    ASSERT_TRUE(body["L_STR1"].is_array());
    // The value is a real array holding one object, not a string with JSON inside it.
    EXPECT_EQ(body["L_STR1"].dump(), R"([{"BAAS_ID":"","AD_ID":""}])");
    EXPECT_EQ(body["L_STR4"], "") << "no single-player play";
}

TEST_F(UlmeterWrapperTest, AGainAboveTheBalanceIsReportedNotSent) {
    // The balance already includes the gain, so gaining 50 and ending at 20 cannot be right:
    // nothing is sent and one report is made. The zero amount and the diamond use after it are
    // dropped without a report, which is why the count below stays at 1.
    W::Inst().TrackPropertyEvent(proto::COIN, W::PropertyChangeReason::G_GAME_PLAY, 50, 20, "");
    W::Inst().TrackPropertyEvent(proto::COIN, W::PropertyChangeReason::G_GAME_PLAY, 0, 20, "");
    W::Inst().TrackPropertyEvent(proto::DIAMOND, W::PropertyChangeReason::U_BUY_HEART, 1, 0, "");
    EXPECT_TRUE(native->analytics.Events("MONEY").empty());
    ASSERT_EQ(reports->Reports().size(), 1u);
    EXPECT_EQ(reports->Reports()[0].message, "Coin q:50 b:20");
    EXPECT_EQ(reports->Reports()[0].metadata.at(CrashReporter::KEY_CATEGORY_ERROR).at(CrashReporter::KEY_ERROR_CODE),
              "2");

    // For the gacha reason the wrapper sets the detail itself and ignores the caller's text.
    W::Inst().TrackPropertyEvent(proto::HEART, W::PropertyChangeReason::G_GACHA, 1, 5, "anything");
    EXPECT_EQ(Last("MONEY")["L_MRSN_DTL"], "GachaTicketNormal");
    EXPECT_EQ(Last("MONEY")["L_TAG"], "HEART");
}

TEST_F(UlmeterWrapperTest, ItemEventsUseTheGeneratedNamesAndCategories) {
    struct Row {
        std::int32_t code;
        const char* category;
    };
    // The rows sit on both sides of each change of category: 11006 to 11007 and 11013 to 11014.
    // Ready items therefore do not form one unbroken range, and a single upper limit would put
    // 11013 in the wrong category.
    for (const Row& row : {Row{11001, "READY_ITEM"}, Row{11006, "READY_ITEM"}, Row{11007, "INGAME_ITEM"},
                           Row{11013, "READY_ITEM"}, Row{11014, "INGAME_ITEM"}}) {
        EXPECT_EQ(W::NameOf(W::GetCategory(static_cast<proto::ItemCode>(row.code))), row.category) << row.code;
    }
    // As with money, a use is negated: one shell used is sent as -1.
    W::Inst().TrackItemEvent(W::ItemReason::U_GAME_PLAY, proto::ITEM_CODE_SHELL, 1);
    const Json item = Last("ITEM");
    EXPECT_EQ(item["L_ICAT"], "READY_ITEM");
    EXPECT_EQ(item["L_ITEM"], 11001);
    EXPECT_EQ(item["L_ITEM_C"], -1);

    // A gacha ticket is passed in as an item but leaves as a MONEY event with its own tag. Being a
    // gain, its 2 stays positive.
    W::Inst().TrackItemEvent(W::ItemReason::G_MISSION_REWARD, proto::ITEM_CODE_GACHA_TICKET_NORMAL, 2);
    const Json ticket = Last("MONEY");
    EXPECT_EQ(ticket["L_TAG"], "G_TICKET");
    EXPECT_EQ(ticket["L_MRSN"], "G_MISSION_REWARD");
    EXPECT_EQ(ticket["L_MRSN_DTL"], "GachaTicketNormal");
    EXPECT_EQ(ticket["L_FMONEY_C"], 2);

    // Badges share the ITEM event name with ordinary items and are told apart by L_TAG.
    W::Inst().TrackBadgeEvent(W::BadgeReason::G_TREASUREBOX, proto::BADGE_TYPE_WORLD_1);
    EXPECT_EQ(Last("ITEM")["L_ITEM_NM"], "World1");
    EXPECT_EQ(Last("ITEM")["L_TAG"], "ADD_COLLECTION");
}

TEST_F(UlmeterWrapperTest, FunnelStagesOnlyOneToTwentyAndMatchingTimesToTheEvenTenth) {
    // 0 and 21 lie just outside the accepted range and must leave no step at all; 1 and 20 are its
    // two ends.
    for (const int stage : {0, 1, 20, 21}) W::Inst().TrackSequentialStageEvent(stage);
    EXPECT_EQ(native->analytics.Steps(), (std::vector<std::string>{"step STAGE_1", "step STAGE_20"}));
    EXPECT_EQ(SequenceValueName(SequenceValueType::STAGE_11), "STAGE_11");
    EXPECT_EQ(SequenceValueOf("FRIEND_MULTI"), SequenceValueType::FRIEND_MULTI);

    // 12.25 has an exact binary form, so it is a true tie between 12.2 and 12.3, and the even last
    // digit wins. A value such as 12.35 is not exact and would not test the tie.
    W::Inst().TrackMatchingEvent(W::MatchingTag::MATCH, W::MultiPlayMode::MULTI_RB, 12.25f, 1500);
    const std::string body = native->analytics.Events("MATCHING").back();
    // The raw text is searched so that the written form of the number counts. The closing brace in
    // the pattern also fixes L_STR1 as the last key.
    EXPECT_NE(body.find(R"("L_NUM1":12.2,"L_NUM2":1500,"L_STR1":0})"), std::string::npos) << body;
}

TEST_F(UlmeterWrapperTest, PlayTimesAreWrittenWithADecimalPointWhateverTheLocale) {
    // Whole values have no decimal part whether they come in as an integer or a double; others
    // keep one digit, so 95.34 gives 95.3.
    EXPECT_EQ(W::PlayTimeText(95), "95");
    EXPECT_EQ(W::PlayTimeText(1234), "1234");
    EXPECT_EQ(W::PlayTimeText(95.34), "95.3");
    EXPECT_EQ(W::PlayTimeText(95.0), "95");
    // A decimal comma in the C locale (where one is installed) changes nothing.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns null and changes nothing when that locale is not installed. The checks
    // then run in the current locale, and the failure message says which case it was.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(W::PlayTimeText(95.34), "95.3");
    W::Inst().TrackMatchingEvent(W::MatchingTag::MATCH, W::MultiPlayMode::MULTI_FB, 3.14f, 1);
    // The locale belongs to the whole process, so it is restored before the last check; the event
    // itself was already written under the changed one.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_NE(native->analytics.Events("MATCHING").back().find(R"("L_NUM1":3.1,)"), std::string::npos)
        << (comma ? "decimal comma" : "C locale");
}

TEST_F(UlmeterWrapperTest, ASinglePlayEndCarriesItsLimitsAndARepeatIsReported) {
    test::FakeGameServer server;
    GlobalPlayInfo play(server);
    play.InitData();
    MapInfo map;
    map.mapType = proto::GAME_MAP_TYPE_STAGE;
    map.mainIndex = 12;
    map.rule.playType = 1;
    // Sent as whole seconds with the rest cut off: 42500 becomes 42 in L_NUM6, not 43.
    play.gameTime = 42500;
    // The lambda captures by reference, so a later change to the map or the play shows up in the
    // next send.
    const auto send = [&] {
        W::Inst().TrackSinglePlayEndEvent(map, play, W::SinglePlayResult::TIME_OVER, 900, 30, 95, nullptr, nullptr, true,
                                          2, 7, W::SingleStageEntry::FREE);
    };
    send();
    const Json body = Last("PLAYEND");
    EXPECT_EQ(body["L_STG"], "1-12-0");
    // Running out of time counts as a loss, and the detail key keeps the exact cause.
    EXPECT_EQ(body["L_PWIN"], "LOSE");
    EXPECT_EQ(body["L_PWIN_DTL"], "TIME_OVER");
    EXPECT_EQ(body["L_PTM"], "95");
    EXPECT_EQ(body["L_NUM6"], 42);
    EXPECT_EQ(body["L_NUM5"], 0);
    EXPECT_EQ(body["L_IREP"], "Y");
    EXPECT_EQ(body["L_STR6"], 2);
    EXPECT_EQ(body["L_STR7"], "");
    // The key holds an array even though both pointers were passed as null.
    EXPECT_TRUE(body["L_ITEM"].is_array());
    EXPECT_TRUE(reports->Reports().empty());
    // The same text again (same second): queued and reported as a duplicate.
    send();
    // The repeat is not held back: both events reach the SDK, and the report comes on top.
    EXPECT_EQ(native->analytics.Events("PLAYEND").size(), 2u);
    ASSERT_EQ(reports->Reports().size(), 1u);
    EXPECT_EQ(reports->Reports()[0].metadata.at(CrashReporter::KEY_CATEGORY_ERROR).at(CrashReporter::KEY_ERROR_CODE),
              "17");
    // rfind with position 0 tests only for a prefix; the rest of the message is left open.
    EXPECT_EQ(reports->Reports()[0].message.rfind("Time-1: ", 0), 0u);

    map.mapType = proto::GAME_MAP_TYPE_EVENT_WORLD;
    // An event world sends nothing, so the count stays at the 2 from before.
    send();
    EXPECT_EQ(native->analytics.Events("PLAYEND").size(), 2u) << "no play end for an event world";
}

TEST_F(UlmeterWrapperTest, AVersusPlayEndHasNoItemsNorSingleKeys) {
    W::Inst().TrackMultiPlayEndEvent(W::MultiPlayMode::MULTI_RB, W::PlayResult::WIN, 10, 95.34f,
                                     proto::CHARACTER_CODE_NONE, 1500, 12, 3, 1400, -12, nullptr, false);
    const Json body = Last("PLAYEND");
    EXPECT_EQ(body["L_PTM"], "95.3");
    // A versus play end carries text here, while a single play end carries an array under the same
    // key.
    EXPECT_EQ(body["L_ITEM"], "");
    EXPECT_EQ(body["L_SCR"], 0);
    EXPECT_FALSE(body.contains("L_STR7"));
    EXPECT_FALSE(body.contains("L_NUM7"));
}

TEST_F(UlmeterWrapperTest, ProfilesAndThePurchaseRecord) {
    // The first figure is the total and the second the free part, so the paid part is the
    // difference: 100 - 30 = 70.
    W::Inst().UpdateUserSingleInfo(100, 30, 500);
    const auto profiles = native->analytics.FirstTexts("sendProfile");
    ASSERT_EQ(profiles.size(), 1u);
    const Json profile = Json::parse(profiles[0]);
    EXPECT_EQ(profile["L_PCASH"], 70);
    EXPECT_EQ(profile["L_FCASH"], 30);
    EXPECT_TRUE(std::get<bool>(native->analytics.Calls().back().args[1])) << "an update";

    W::Inst().TrackPurchaseEvent("gp", "pack.1", 0.99, "USD", "Pack", "Diamonds", 1234, true);
    const std::string record = native->analytics.FirstTexts("trackPurchase").back();
    // Comparing the whole text fixes the key order and the value types too: status and
    // product_type are quoted, while price and txn_time are plain numbers.
    EXPECT_EQ(record, R"({"store":"gp","status":"1","order_no":"","product_id":"pack.1","product_type":"1",)"
                      R"("price":0.99,"currency":"USD","product_name":"Pack","product_desc":"Diamonds","txn_time":1234})");
    EXPECT_EQ(UlmeterClientInfo::FromJson("").sdkVersion, "");
}

TEST_F(UlmeterWrapperTest, AppliedRewardsAreEventsThenOneFlush) {
    proto::RewardData character;
    character.set_itemtype(proto::ITEM_TYPE_CHARACTER);
    // The id field is shared between reward types, so a character code has to be cast into it; the
    // item type set above tells how to read it.
    character.set_itemid(static_cast<proto::ItemCode>(proto::CHARACTER_CODE_DR_01));
    character.set_quantity(1);
    proto::RewardData shell;
    shell.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    shell.set_itemid(proto::ITEM_CODE_SHELL);
    shell.set_quantity(2);
    W::Inst().OnRewardsApplied({{character, true}, {shell, false}});
    // Each reward gives its own event, and the character also updates the profile right after its
    // event. The flush comes once, after the last reward, so it covers the whole batch.
    EXPECT_EQ(native->analytics.Methods(),
              (std::vector<std::string>{"trackCustomEvent", "sendProfile", "trackCustomEvent", "flushCustomEvents"}));
    const auto items = native->analytics.Events("ITEM");
    ASSERT_EQ(items.size(), 2u);
    const Json first = Json::parse(items[0]);
    EXPECT_EQ(first["L_TAG"], "CHANGE");
    EXPECT_EQ(first["L_ICAT"], "CHARACTER");
    EXPECT_EQ(first["L_ITEM_NM"], "Dr01");
    EXPECT_EQ(first["L_RSN"], "G_TREASUREBOX");
    const Json second = Json::parse(items[1]);
    EXPECT_EQ(second["L_ITEM_NM"], "Shell");
    EXPECT_EQ(second["L_ITEM_C"], 2);
    EXPECT_EQ(second["L_RSN"], "G_TREASUREBOX");
}

}  // namespace
}  // namespace tavor
