/*
 * Describes how server events become typed objects. PuxEvent::Parse picks a class by the exact
 * event type, takes id, type and times from the message, and then fills the class's members from
 * the details JSON. An unknown type is an error, whereas a bad member costs just that member: it
 * becomes an issue and a console line, and the event stays usable. ParseAll does the same for a
 * whole push, and a second Parse reads an event given as one JSON text. Time queries take the
 * server clock, which may be absent.
 */
#include "proto/rules/PuxEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Debug.h"

namespace tavor {
namespace {

// Start, end and close are 1, 2 and 3 seconds after the epoch, and the time cases rely on these
// values. Empty details are valid and raise no issue.
proto::EventInfo Info(const char* type, std::string details = {}, int id = 7) {
    proto::EventInfo info;
    info.set_eventid(id);
    info.set_eventtype(type);
    info.set_starttime(1'000);
    info.set_endtime(2'000);
    info.set_closetime(3'000);
    info.set_details(std::move(details));
    return info;
}

// The reference points into the parsed event, so that has to stay alive; a temporary is enough
// when the value is read in the same expression. A wrong class throws, which ends the test instead
// of passing on a null.
template <class T>
const T& As(const ParsedEvent& parsed) {
    const T* event = dynamic_cast<const T*>(parsed.event.get());
    if (event == nullptr) throw std::logic_error("wrong event class");
    return *event;
}

// Throws when there is no event at all. Issues with single members do not count as failure and
// stay in the result for the test to compare.
ParsedEvent MustParse(const proto::EventInfo& info) {
    Result<ParsedEvent> parsed = PuxEvent::Parse(info);
    if (!parsed) throw std::logic_error(parsed.Error().Describe());
    return std::move(parsed).Value();
}

std::vector<std::string> Fields(const std::vector<ResultError>& issues) {
    std::vector<std::string> fields;
    for (const ResultError& issue : issues) fields.push_back(issue.field);
    return fields;
}

// The console lines, as written.
std::vector<std::string> Lines(const std::vector<ResultError>& issues) {
    std::vector<std::string> lines;
    for (const ResultError& issue : issues) lines.push_back(issue.text);
    return lines;
}

TEST(PuxEventTest, EveryKnownTypeNameMakesItsOwnClassAndNoOtherNameDoes) {
    using Check = std::function<bool(const PuxEvent*)>;
    // The null pointer serves to name a type and is not dereferenced. The returned check asks
    // dynamic_cast, which also accepts derived classes; that is how a VirusRemoval event passes as
    // a Counting event further down.
    const auto is = [](auto* sample) -> Check {
        using T = std::remove_pointer_t<decltype(sample)>;
        return [](const PuxEvent* e) { return dynamic_cast<const T*>(e) != nullptr; };
    };
    const std::vector<std::pair<const char*, Check>> table = {
        {"CollectStars", is((PuxEventCollectStars*)nullptr)},
        {"VirusRemoval", is((PuxEventVirusRemoval*)nullptr)},
        {"Counting", is((PuxEventCounting*)nullptr)},
        {"EventStage", is((PuxEventEventStage*)nullptr)},
        {"LoginBonus", is((PuxEventLoginBonus*)nullptr)},
        {"FreeContinue", is((PuxEventFreeContinue*)nullptr)},
        {"ContinueDiscount", is((PuxEventContinueDiscount*)nullptr)},
        {"ReadyItemDiscount", is((PuxEventReadyItemDiscount*)nullptr)},
        {"InGameItemDiscount", is((PuxEventInGameItemDiscount*)nullptr)},
        {"HeartTimeInterval", is((PuxEventHeartTimeInterval*)nullptr)},
        {"HeartBonus", is((PuxEventHeartBonus*)nullptr)},
        {"HeartDiscount", is((PuxEventHeartDiscount*)nullptr)},
        {"SpotDiamond", is((PuxEventSpotDiamond*)nullptr)},
        {"ScoutPriceDown", is((PuxEventScoutPriceDown*)nullptr)},
        {"ScoutProbUp", is((PuxEventScoutProbUp*)nullptr)},
        {"LeagueBoxInitCoolTimeDiscount", is((PuxEventLeagueBoxInitCoolTimeDiscount*)nullptr)},
        {"QuestionBox", is((PuxEventQuestionBox*)nullptr)},
    };
    // Ties the table to the parser's own list, so a type added there fails here until it gets a
    // row.
    ASSERT_EQ(PuxEvent::KnownEventTypes().size(), table.size());
    for (const auto& [name, check] : table) {
        SCOPED_TRACE(name);
        const ParsedEvent parsed = MustParse(Info(name));
        EXPECT_TRUE(check(parsed.event.get()));
        EXPECT_EQ(parsed.event->EventType, name);
        EXPECT_EQ(parsed.event->EventId, 7);
        EXPECT_TRUE(parsed.issues.empty());
    }
    // The counting kinds are counting events; nothing else is.
    EXPECT_NE(dynamic_cast<const PuxEventCounting*>(MustParse(Info("VirusRemoval")).event.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const PuxEventCounting*>(MustParse(Info("LoginBonus")).event.get()), nullptr);

    // Names are matched exactly: another letter case, the class name or a trailing space makes the
    // type unknown, and there is no generic event to fall back on.
    for (const char* unknown : {"collectstars", "PuxEventCollectStars", "Counting ", "", "Context", "Foo"}) {
        const Result<ParsedEvent> parsed = PuxEvent::Parse(Info(unknown));
        ASSERT_FALSE(parsed.HasValue()) << unknown;
        EXPECT_EQ(parsed.Error().field, "eventType");
        EXPECT_FALSE(PuxEvent::GetEventType(unknown));
    }
}

TEST(PuxEventTest, TimesAreEpochMillisecondsOnTheServerClock) {
    const ParsedEvent parsed = MustParse(Info("HeartBonus"));
    const PuxEvent& event = *parsed.event;
    const auto at = [](std::int64_t ms) { return std::optional(ServerTimeFromEpochMilliseconds(ms)); };
    // 1000 ms become 10,000,000 ticks, so one tick is 100 ns.
    EXPECT_EQ(event.OriginalStartTime(), ServerTime(Ticks(10'000'000)));  // 1 s after the epoch
    struct Case {
        std::int64_t ms;
        bool participates, open, ended;
    };
    // Taking part is possible from the start up to but not including the end, and the event is
    // open until just before the close time. HasEnded turns true after the end, so at exactly 2000
    // the event can no longer be joined but has not ended either.
    const Case cases[] = {
        {999, false, false, false}, {1000, true, true, false},  {1999, true, true, false},
        {2000, false, true, false}, {2001, false, true, true},  {3000, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(event.CanParticipates(at(c.ms)), c.participates) << c.ms;
        EXPECT_EQ(event.IsOpen(at(c.ms)), c.open) << c.ms;
        EXPECT_EQ(event.HasEnded(at(c.ms)), c.ended) << c.ms;
    }
    // Without a server clock all three answers are false, so a false HasEnded does not mean that
    // the event is running.
    EXPECT_FALSE(event.CanParticipates(std::nullopt));
    EXPECT_FALSE(event.IsOpen(std::nullopt));
    EXPECT_FALSE(event.HasEnded(std::nullopt));

    // A later listing changes the times only.
    ParsedEvent later = MustParse(Info("HeartBonus", R"({"EventType":"x"})"));
    later.event->StartTime(5'000);
    ParsedEvent kept = MustParse(Info("HeartBonus"));
    // Copies the times from the later listing, while the type and the members read earlier remain.
    kept.event->ChangeTimeStamps(*later.event);
    EXPECT_EQ(kept.event->OriginalStartTime(), ServerTimeFromEpochMilliseconds(5'000));
    EXPECT_EQ(kept.event->EventType, "HeartBonus");

    // Far-out times saturate instead of overflowing.
    ParsedEvent far = MustParse(Info("HeartBonus"));
    // Turning this many milliseconds into ticks multiplies by 10,000, which does not fit in 64
    // bits. A wrapped value could land in the past and make the event look over.
    far.event->EndTime(std::numeric_limits<std::int64_t>::max());
    EXPECT_GT(far.event->OriginalEndTime(), ServerTimeFromEpochMilliseconds(4'102'444'800'000));  // 2100
}

TEST(PuxEventTest, CountingRewardsBecomeSortedSteps) {
    // Member names match in any letter case, enum values may be names or numbers, and numbers may
    // be written as text. The reward keys are out of order on purpose, since the steps have to
    // come out sorted.
    const ParsedEvent parsed = MustParse(Info("CollectStars", R"({
        "rewards": {
            "50": [{"ItemId": 11021, "ItemType": 4, "Amount": 1}],
            "10": [{"itemId": "Shell", "itemType": "GameItem", "amount": 2},
                   {"ITEMTYPE": "Coin", "AMOUNT": "300"}],
            "30": []
        },
        "SomethingNew": {"ignored": true},
        "MaxCount": 99, "RewardInfos": []
    })"));
    // The streamed part is evaluated just when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(parsed.issues.empty()) << parsed.issues.front().Describe();
    const auto& event = As<PuxEventCollectStars>(parsed);
    // The step for 30 has no items and still counts as a step.
    ASSERT_EQ(event.RewardInfos().size(), 3u);
    EXPECT_EQ(event.RewardInfos()[0].Condition, 10);
    EXPECT_EQ(event.RewardInfos()[1].Condition, 30);
    EXPECT_EQ(event.RewardInfos()[2].Condition, 50);
    // The highest condition, 50, is the count; the 99 in the details is ignored without an issue.
    EXPECT_EQ(event.MaxCount(), 50) << "a member with only a getter is never written";
    // The coin reward names no item, so its ItemId is the NONE code and is not reported as
    // missing.
    EXPECT_EQ(event.RewardInfos()[0].ItemData,
              (std::vector<PuxEventRewardItem>{{proto::ITEM_CODE_SHELL, proto::ITEM_TYPE_GAME_ITEM, 2},
                                               {proto::ITEM_CHARACTER_CODE_NONE, proto::ITEM_TYPE_COIN, 300}}));
    EXPECT_EQ(event.RewardInfos()[2].ItemData,
              (std::vector<PuxEventRewardItem>{{proto::ITEM_CODE_BOOMERANG, proto::ITEM_TYPE_GAME_ITEM, 1}}));

    // With no steps there is no last condition to read, and the count is 0.
    EXPECT_EQ(As<PuxEventCounting>(MustParse(Info("Counting", R"({"Rewards":{}})"))).MaxCount(), 0);
}

TEST(PuxEventTest, EventStageRoundsAndSkin) {
    // The second round has a null badge and no ClearReward; neither one raises an issue.
    const ParsedEvent parsed = MustParse(Info("EventStage", R"({
        "EventName": "Spring",
        "UiSkinName": "Sakura_Blue",
        "GameEventRoundRewardInfos": [
            {"Round": 1, "MapGroupId": 12, "MissionCode": 1,
             "BadgeReward": {"BadgeType": 200001, "BadgeGradeType": 0, "BadgeId": 3},
             "ClearReward": [{"ItemId": "Mushroom", "ItemType": "GameItem", "Amount": 1}]},
            {"Round": 2, "MapGroupId": 13, "MissionCode": 2, "BadgeReward": null}
        ]
    })"));
    EXPECT_TRUE(parsed.issues.empty()) << parsed.issues.front().Describe();
    const auto& event = As<PuxEventEventStage>(parsed);
    EXPECT_EQ(event.EventName, "Spring");
    // The skin name is lowercased and put behind a fixed prefix, so the letter case the server
    // uses does not matter for the lookup.
    EXPECT_EQ(event.SkinId(), "event.eventstage.skin.sakura_blue");
    ASSERT_EQ(event.GameEventRoundRewardInfos.size(), 2u);
    const auto* first = event.GetRoundInfo(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->BadgeReward.badgetype(), 200001);
    EXPECT_EQ(first->BadgeReward.badgeid(), 3);
    EXPECT_EQ(first->ClearReward.size(), 1u);
    // The middle part is the round's MapGroupId and the last part is the argument.
    EXPECT_EQ(first->GetStageId(4), "5-12-4");
    EXPECT_EQ(event.GetRoundInfo(2)->MissionCode, 2);
    EXPECT_EQ(event.GetRoundInfo(3), nullptr);
    // Several rounds may share a map group, so this lookup returns a list. An unknown group gives
    // an empty list, while an unknown round above gives null.
    ASSERT_EQ(event.GetRoundInfosFromMapGroupId(13).size(), 1u);
    EXPECT_EQ(event.GetRoundInfosFromMapGroupId(13)[0]->Round, 2);
    EXPECT_TRUE(event.GetRoundInfosFromMapGroupId(99).empty());
}

TEST(PuxEventTest, LoginBonusDaysAreSortedAndItemIdsArePlainNumbers) {
    // The days come as 3, 1, 2 and are sorted by number. Day 2 has no items but keeps its place,
    // so three days are expected.
    const ParsedEvent parsed = MustParse(Info("LoginBonus", R"({
        "MaxStampCount": 7, "TitleText": "Welcome", "UiSkinName": "Gold",
        "Rewards": {"3": [{"ItemId": 5, "ItemType": "Character", "Amount": 1}],
                    "1": [{"ItemId": 0, "ItemType": "Heart", "Amount": 5}],
                    "2": []}
    })"));
    EXPECT_TRUE(parsed.issues.empty());
    const auto& event = As<PuxEventLoginBonus>(parsed);
    EXPECT_EQ(event.MaxStampCount, 7);
    EXPECT_EQ(event.TitleText, "Welcome");
    EXPECT_EQ(event.UiSkinName, "Gold");
    ASSERT_EQ(event.RewardInfos().size(), 3u);
    EXPECT_EQ(event.RewardInfos()[0].Day, 1);
    EXPECT_EQ(event.RewardInfos()[2].Day, 3);
    EXPECT_EQ(event.RewardInfos()[2].ItemData[0].ItemId, 5);
    EXPECT_EQ(event.RewardInfos()[2].ItemData[0].ItemType, proto::ITEM_TYPE_CHARACTER);
}

TEST(PuxEventTest, SmallTypesAndBaseMembersFromDetails) {
    EXPECT_EQ(As<PuxEventFreeContinue>(MustParse(Info("FreeContinue", R"({"dailyFreeContinueCount": "3"})")))
                  .DailyFreeContinueCount,
              3);
    EXPECT_EQ(As<PuxEventHeartTimeInterval>(MustParse(Info("HeartTimeInterval", R"({"HEARTTIMEINTERVAL": 600})")))
                  .heartTimeInterval,
              600);
    // The text TRUE is accepted for a boolean in any letter case; the word yes is not, as the bad
    // details cases show.
    const ParsedEvent spot = MustParse(Info("SpotDiamond", R"({"ProductId": "dia_01", "SoldOut": "TRUE"})"));
    EXPECT_EQ(As<PuxEventSpotDiamond>(spot).ProductId, "dia_01");
    EXPECT_TRUE(As<PuxEventSpotDiamond>(spot).SoldOut);

    // The id, type and instants are the message's: details members of those
    // names are no members (an event of one class never names another).
    const ParsedEvent over = MustParse(Info("QuestionBox",
        R"({"EventId": 99, "EventType": "LoginBonus", "EndTime": 2500, "endtime": null, "CloseTime": "x"})"));
    // Even the CloseTime that is no number raises no issue, because it is not looked at as a
    // member at all.
    EXPECT_TRUE(over.issues.empty());
    EXPECT_EQ(over.event->EventId, 7);
    EXPECT_EQ(over.event->OriginalEndTime(), ServerTimeFromEpochMilliseconds(2'000));
    EXPECT_EQ(over.event->OriginalCloseTime(), ServerTimeFromEpochMilliseconds(3'000));
    EXPECT_EQ(over.event->EventType, "QuestionBox");

    // The discount tables are the client's and start unloaded.
    const ParsedEvent discount = MustParse(Info("ReadyItemDiscount", R"({"OnInit": true})"));
    EXPECT_FALSE(As<PuxEventReadyItemDiscount>(discount).OnInit());
}

TEST(PuxEventTest, BadDetailsWriteTheirConsoleLinesAndLeaveTheEventUsable) {
    struct Case {
        const char* name;
        const char* type;
        const char* details;
        std::vector<std::string> lines;
        std::function<void(const PuxEvent&)> check;
    };
    const auto freeCount = [](int expected) {
        return [expected](const PuxEvent& e) {
            EXPECT_EQ(dynamic_cast<const PuxEventFreeContinue&>(e).DailyFreeContinueCount, expected);
        };
    };
    // Builds the expected line. The name has to be spelled as in the JSON, not as in the class,
    // because the line quotes what the server sent.
    const auto field = [](const char* name, const char* type) {
        return std::string("couldn't decode field \"") + name + "\" of tavor.PuxEvent" + type;
    };
    const std::string item = "tavor.PuxEventRewardItem";
    // Several cases give the same member twice in different letter case. The first value is good,
    // so the result tells what the second one did: a text, boolean or object that does not fit
    // leaves the old value, while null and an array reset it to empty. A key that is no number
    // discards all the rewards, including the good step for 10.
    const std::vector<Case> cases = {
        {"not JSON", "FreeContinue", R"({"DailyFreeContinueCount": 3)", {"unsupported json type: null"}, freeCount(0)},
        {"not an object", "FreeContinue", "[1, 2]", {"unsupported json type: array"}, freeCount(0)},
        {"a bare number", "FreeContinue", "12", {"unsupported json type: number"}, freeCount(0)},
        {"text that is no number keeps the value", "FreeContinue",
         R"({"DailyFreeContinueCount": 3, "dailyfreecontinuecount": "three"})",
         {field("dailyfreecontinuecount", "FreeContinue")}, freeCount(3)},
        {"fraction", "FreeContinue", R"({"DailyFreeContinueCount": 1.5})",
         {field("DailyFreeContinueCount", "FreeContinue")}, freeCount(0)},
        {"whole float", "FreeContinue", R"({"DailyFreeContinueCount": 4.0})", {}, freeCount(4)},
        {"out of range", "FreeContinue", R"({"DailyFreeContinueCount": 99999999999})",
         {field("DailyFreeContinueCount", "FreeContinue")}, freeCount(0)},
        {"boolean for a number", "FreeContinue", R"({"DailyFreeContinueCount": 2, "dailyFreeContinueCount": true})",
         {field("dailyFreeContinueCount", "FreeContinue")}, freeCount(2)},
        {"array for a number empties it", "FreeContinue", R"({"DailyFreeContinueCount": 5, "x": 1, "dailyFreeContinueCount": [1]})",
         {"unsupported json type: array"}, freeCount(0)},
        {"null empties", "FreeContinue", R"({"DailyFreeContinueCount": 5, "dailyFreeContinueCount": null})", {},
         freeCount(0)},
        {"key that is no number", "CollectStars", R"({"Rewards": {"10": [], "ten": []}})",
         {field("Rewards", "CollectStars")},
         [](const PuxEvent& e) { EXPECT_TRUE(dynamic_cast<const PuxEventCounting&>(e).RewardInfos().empty()); }},
        {"bad item members", "CollectStars",
         R"({"Rewards": {"10": [{"ItemType": "Nothing", "Amount": true, "ItemId": 77}, 5]}})",
         {"couldn't decode field \"ItemType\" of " + item, "couldn't decode field \"Amount\" of " + item,
          "couldn't decode field \"ItemId\" of " + item, "unsupported json type: number"},
         [](const PuxEvent& e) {
             const auto& steps = dynamic_cast<const PuxEventCounting&>(e).RewardInfos();
             ASSERT_EQ(steps.size(), 1u);
             // Two default items are expected: the first had three unreadable members, and the
             // bare 5 still takes a place in the list.
             EXPECT_EQ(steps[0].ItemData, (std::vector<PuxEventRewardItem>(2)));
         }},
        {"list expected", "EventStage", R"({"GameEventRoundRewardInfos": {"Round": 1}})",
         {field("GameEventRoundRewardInfos", "EventStage")},
         [](const PuxEvent& e) {
             EXPECT_TRUE(dynamic_cast<const PuxEventEventStage&>(e).GameEventRoundRewardInfos.empty());
         }},
        {"a badge that is no object is the empty badge", "EventStage",
         R"({"GameEventRoundRewardInfos": [{"Round": 1, "BadgeReward": [3]}]})", {"unsupported json type: array"},
         [](const PuxEvent& e) {
             const auto& rounds = dynamic_cast<const PuxEventEventStage&>(e).GameEventRoundRewardInfos;
             // The round survives its bad badge; just the badge is left empty.
             ASSERT_EQ(rounds.size(), 1u);
             EXPECT_EQ(rounds[0].BadgeReward.badgeid(), 0);
         }},
        {"object for text", "SpotDiamond", R"({"ProductId": "a", "productId": {}, "SoldOut": "yes"})",
         {field("productId", "SpotDiamond"), field("SoldOut", "SpotDiamond")},
         [](const PuxEvent& e) { EXPECT_EQ(dynamic_cast<const PuxEventSpotDiamond&>(e).ProductId, "a"); }},
        {"unknown members are silent", "HeartBonus", R"({"Colour": "red", "StartTime": "soon"})", {},
         [](const PuxEvent& e) { EXPECT_EQ(e.OriginalStartTime(), ServerTimeFromEpochMilliseconds(1'000)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The console is shared by the whole process, so lines left by an earlier case would spoil
        // the comparison below.
        engine::Debug::Clear();
        // MustParse would throw if bad details made the parse fail, so each case also proves that
        // an event comes back.
        const ParsedEvent parsed = MustParse(Info(c.type, c.details));
        EXPECT_EQ(Lines(parsed.issues), c.lines);
        std::vector<std::string> console;
        for (const engine::LogEntry& entry : engine::Debug::Entries()) console.push_back(entry.text);
        EXPECT_EQ(console, c.lines) << "each line goes to the console";
        c.check(*parsed.event);
    }

    // Deep nesting is read without recursion and reported as not an object.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    EXPECT_EQ(Lines(MustParse(Info("HeartBonus", deep)).issues),
              (std::vector<std::string>{"unsupported json type: array"}));
}

// One JSON object holding the whole event.
TEST(PuxEventTest, AWholeEventParsesFromJsonOnlyWithAnExactEventTypeOfAKnownType) {
    // Details is a JSON text inside the JSON and is read when its turn comes: it sets the count to
    // 3, then the outer member sets 4. Its EventId of 99 is ignored as in a message. Most member
    // names match in any letter case, but EventType must be spelled exactly.
    const std::unique_ptr<PuxEvent> event = PuxEvent::Parse(std::string_view(R"({
        "EventType": "FreeContinue", "eventid": 12, "StartTime": 1000, "ENDTIME": 2000, "CloseTime": 3000,
        "Details": "{\"DailyFreeContinueCount\": 3, \"EventId\": 99}", "dailyFreeContinueCount": 4})"));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->EventId, 12);
    EXPECT_EQ(event->EventType, "FreeContinue");
    EXPECT_EQ(event->OriginalEndTime(), ServerTimeFromEpochMilliseconds(2'000));
    EXPECT_EQ(dynamic_cast<const PuxEventFreeContinue&>(*event).DailyFreeContinueCount, 4) << "members in text order";
    // This overload has no error to return, so each failure is a null pointer: no text, a
    // misspelled, empty or non-text type, an unknown type, an array, and text that is no JSON.
    for (const char* text : {"", R"({"eventType": "FreeContinue"})", R"({"EventType": ""})", R"({"EventType": 3})",
                             R"({"EventType": "Mystery"})", "[]", "nonsense"}) {
        EXPECT_EQ(PuxEvent::Parse(std::string_view(text)), nullptr) << text;
    }
}

TEST(PuxEventTest, ListPushKeepsKnownEventsAndReportsTheRest) {
    proto::OnGoingEventSig push;
    *push.add_eventinfos() = Info("FreeContinue", R"({"DailyFreeContinueCount": 2})", 1);
    *push.add_eventinfos() = Info("TreasureHunt", "{}", 2);
    *push.add_eventinfos() = Info("SpotDiamond", R"({"SoldOut": 7, "ProductId": []})", 3);
    const PuxEvent::ParsedList list = PuxEvent::ParseAll(push);
    // The unknown event in the middle is left out, so positions in events no longer match those in
    // the push: the event with id 3 moves from index 2 to 1.
    ASSERT_EQ(list.events.size(), 2u);
    EXPECT_EQ(list.events[0]->EventId, 1);
    EXPECT_EQ(list.events[1]->EventId, 3);
    // A number other than zero is read as true and raises no issue.
    EXPECT_TRUE(dynamic_cast<const PuxEventSpotDiamond&>(*list.events[1]).SoldOut);
    // The paths use the index in the push, which is how an issue can be traced to its entry after
    // others were dropped. A member's issue adds details and its name, whereas an unknown type
    // stops at eventType.
    EXPECT_EQ(Fields(list.issues), (std::vector<std::string>{"eventInfos[1].eventType", "eventInfos[2].details.ProductId"}));
    EXPECT_NE(list.issues[0].Describe().find("TreasureHunt"), std::string::npos);
}

}  // namespace
}  // namespace tavor
