#pragma once
// Timed events as the server lists them in `OnGoingEventSig` (`EventInfo`):
// one object per event, of the class that its type name selects from a fixed
// table of the known names, with the type's own settings read from the
// `details` JSON object by that class's own member parser.
//
// - Type names match exactly (letter case counts); a name not in the table
//   makes no event and is reported. Nothing is looked up by name at run time
//   beyond that table.
// - Details members are decoded by PuxEventJsonHelper (names ignoring letter
//   case, text order, unknown names ignored, failures written to the console
//   and the member kept). The id, type name and instants come from the
//   `EventInfo` fields only: details members of those names are ignored, so
//   an event's class always matches its type name.
//
// Plain objects owned by whoever parsed them; main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "Event.pb.h"
#include "foundation/Result.h"
#include "proto/rules/DiscountTable.h"
#include "proto/rules/PuxEventJsonHelper.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// One reward as the details describe it.
struct PuxEventRewardItem {
    proto::ItemCode ItemId = proto::ITEM_CHARACTER_CODE_NONE;
    proto::ItemType ItemType = proto::ITEM_TYPE_NONE;
    std::int32_t Amount = 0;
    friend bool operator==(const PuxEventRewardItem&, const PuxEventRewardItem&) = default;
};

// A reward step's state.
enum class PuxEventRewardState { None = 0, Normal = 1, Completed = 2, Received = 3 };

class PuxEvent;

// An event made from an `EventInfo`, with the console lines its details
// wrote (the event is usable all the same).
struct ParsedEvent {
    std::unique_ptr<PuxEvent> event;
    std::vector<ResultError> issues;
};

class PuxEvent : public PuxEventJsonTarget {
public:
    ~PuxEvent() override = default;

    std::int32_t EventId = 0;
    std::string EventType;

    // Epoch milliseconds; each is kept as a server time.
    void StartTime(std::int64_t milliseconds) { _startTime = ServerTimeFromEpochMilliseconds(milliseconds); }
    void EndTime(std::int64_t milliseconds) { _endTime = ServerTimeFromEpochMilliseconds(milliseconds); }
    void CloseTime(std::int64_t milliseconds) { _closeTime = ServerTimeFromEpochMilliseconds(milliseconds); }
    ServerTime OriginalStartTime() const { return _startTime; }
    ServerTime OriginalEndTime() const { return _endTime; }
    ServerTime OriginalCloseTime() const { return _closeTime; }

    // start ≤ time < end; false without a time.
    bool CanParticipates(std::optional<ServerTime> time) const;
    // start ≤ time < close; false without a time.
    bool IsOpen(std::optional<ServerTime> time) const;
    // end < time; false without a time.
    bool HasEnded(std::optional<ServerTime> time) const;

    // Takes the other event's three instants; nothing else changes.
    void ChangeTimeStamps(const PuxEvent& other);

    // Decodes a details text onto this event; returns the console lines it
    // wrote. An empty text changes nothing.
    std::vector<ResultError> Details(std::string_view json);

    // The instants as server time spans from `now`: end, start and close
    // minus now (negative once passed); zero without a clock.
    Ticks RemainTime(std::optional<ServerTime> now) const;
    Ticks OpenRemainTime(std::optional<ServerTime> now) const;
    Ticks RewardRemainTime(std::optional<ServerTime> now) const;

    std::string JsonClassName() const override;
    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;

    // Whether the type name is one of the known types.
    static bool GetEventType(std::string_view typeName);
    // The known type names, in table order.
    static std::vector<std::string_view> KnownEventTypes();

    // A new event of the message's type with its id, type, times and details;
    // an error naming "eventType" for an unknown type name.
    static Result<ParsedEvent> Parse(const proto::EventInfo& info);

    // Every event of a list push that has a known type, in list order; the
    // entries left out and the members not taken are reported in `issues`
    // (fields "eventInfos[i]...").
    struct ParsedList {
        std::vector<std::unique_ptr<PuxEvent>> events;
        std::vector<ResultError> issues;
    };
    static ParsedList ParseAll(const proto::OnGoingEventSig& push);

    // An event from one JSON object holding all of it ("EventId",
    // "EventType", "StartTime", "EndTime", "CloseTime", "Details" and the
    // type's own members): none for an empty text, without a member named
    // exactly "EventType" holding a known type name.
    static std::unique_ptr<PuxEvent> Parse(std::string_view json);

protected:
    PuxEvent() = default;

private:
    // While a whole event object is decoded, its base members are taken too.
    bool _decodingWhole = false;
    ServerTime _startTime{};
    ServerTime _endTime{};
    ServerTime _closeTime{};
};

// Counting events: reward steps at fixed counts.
class PuxEventCounting : public PuxEvent {
public:
    struct RewardInfo {
        std::int32_t Condition = 0;
        std::vector<PuxEventRewardItem> ItemData;
    };
    // Sorted by condition.
    const std::vector<RewardInfo>& RewardInfos() const { return _rewardInfos; }
    // The largest condition; 0 without steps.
    std::int32_t MaxCount() const { return _maxCount; }

    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;

private:
    std::vector<RewardInfo> _rewardInfos;
    std::int32_t _maxCount = 0;
};

class PuxEventCollectStars final : public PuxEventCounting {};
class PuxEventVirusRemoval final : public PuxEventCounting {};

// Event stages: rounds of five stages.
class PuxEventEventStage final : public PuxEvent {
public:
    struct RoundInfo {
        std::int32_t Round = 0;
        std::int32_t MapGroupId = 0;
        // 1: clear each stage; 2: three stars on each stage.
        std::int32_t MissionCode = 0;
        proto::BadgeData BadgeReward;
        std::vector<PuxEventRewardItem> ClearReward;

        // "5-{MapGroupId}-{index}".
        std::string GetStageId(std::int32_t index) const;
    };

    std::string EventName;
    std::vector<RoundInfo> GameEventRoundRewardInfos;

    // "event.eventstage.skin." + the skin name in lower case; empty without one.
    const std::string& SkinId() const { return _skinId; }
    // The first round description of that number, or null.
    const RoundInfo* GetRoundInfo(std::int32_t round) const;
    // The round descriptions of that map group, in list order.
    std::vector<const RoundInfo*> GetRoundInfosFromMapGroupId(std::int32_t mapGroupId) const;

    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;

private:
    std::string _skinId;
};

// The login bonus: one stamp a day.
class PuxEventLoginBonus final : public PuxEvent {
public:
    // Unlike other rewards, its item id is a plain number.
    struct PuxEventLoginRewardItem {
        std::int32_t ItemId = 0;
        proto::ItemType ItemType = proto::ITEM_TYPE_NONE;
        std::int32_t Amount = 0;
        friend bool operator==(const PuxEventLoginRewardItem&, const PuxEventLoginRewardItem&) = default;
    };
    struct RewardInfo {
        std::int32_t Day = 0;
        std::vector<PuxEventLoginRewardItem> ItemData;
    };

    std::int32_t MaxStampCount = 0;
    std::string TitleText;
    std::string UiSkinName;

    // Sorted by day.
    const std::vector<RewardInfo>& RewardInfos() const { return _rewardInfos; }

    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;

private:
    std::vector<RewardInfo> _rewardInfos;
};

class PuxEventFreeContinue final : public PuxEvent {
public:
    std::int32_t DailyFreeContinueCount = 0;

    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;
};

// The price-discount events hold the discounted rows, fetched on demand. The
// table is client state: details never fill it.
class PuxEventItemDiscountBase : public PuxEvent {
public:
    DiscountTable& DiscountItemDic() { return _table; }
    const DiscountTable& DiscountItemDic() const { return _table; }
    bool OnInit() const { return _table.OnInit(); }
    // Empties the table, copies the map's entries (the first of a key wins)
    // and marks it loaded, also without a map.
    void SetDiscountData(const google::protobuf::Map<std::int32_t, proto::InReadyGameItemBaseData>* map);

private:
    DiscountTable _table;
};
class PuxEventContinueDiscount final : public PuxEventItemDiscountBase {};
class PuxEventReadyItemDiscount final : public PuxEventItemDiscountBase {};
class PuxEventInGameItemDiscount final : public PuxEventItemDiscountBase {};

class PuxEventHeartTimeInterval final : public PuxEvent {
public:
    // Seconds between two heart refills while the event is open.
    std::int32_t heartTimeInterval = 0;

    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;
};

class PuxEventSpotDiamond final : public PuxEvent {
public:
    std::string ProductId;
    // The shop writes its own sold-out state here too.
    bool SoldOut = false;

    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;
};

// Markers: their whole rule is that they exist and are open.
class PuxEventHeartBonus final : public PuxEvent {};
class PuxEventHeartDiscount final : public PuxEvent {};
class PuxEventScoutPriceDown final : public PuxEvent {};
class PuxEventScoutProbUp final : public PuxEvent {};
class PuxEventLeagueBoxInitCoolTimeDiscount final : public PuxEvent {};
class PuxEventQuestionBox final : public PuxEvent {};

}  // namespace tavor
