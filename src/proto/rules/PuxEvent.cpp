/*
 * Turns event descriptions into objects of the class their type name selects, and answers time
 * questions about them. FindEventType picks an entry of kEventTypes, its factory makes the object,
 * and the details text is then decoded through PuxEventJsonHelper. Each class's DecodeMember takes
 * the names it knows and hands others to PuxEvent::DecodeMember. The _decodingWhole flag decides
 * whether that base method accepts the id, type, times and details: it is raised only while a
 * whole JSON event is being read. ParseAll collects failures beside the events, so one bad entry
 * does not stop the list.
 */
#include "proto/rules/PuxEvent.h"

#include <algorithm>
#include <functional>
#include <typeinfo>

#include "proto/rules/StageIds.h"

namespace tavor {

namespace {

void ReadRewardItem(EventDetailsMember& member, PuxEventRewardItem& item) {
    // The names are compared in lower case, so this relies on the helper passing them that way.
    // Returning false tells it that the record has no such member.
    member.ReadRecord<PuxEventRewardItem>(
        item, "tavor.PuxEventRewardItem", [](std::string_view name, EventDetailsMember& field, PuxEventRewardItem& record) {
            if (name == "itemid") field.ReadEnum(record.ItemId);
            else if (name == "itemtype") field.ReadEnum(record.ItemType);
            else if (name == "amount") field.Read(record.Amount);
            else return false;
            return true;
        });
}

void ReadRewardItems(EventDetailsMember& member, std::vector<PuxEventRewardItem>& items) {
    member.ReadList<PuxEventRewardItem>(items, ReadRewardItem);
}

void ReadBadge(EventDetailsMember& member, proto::BadgeData& badge) {
    member.ReadRecord<proto::BadgeData>(
        badge, proto::BadgeData::descriptor()->full_name(), [](std::string_view name, EventDetailsMember& field, proto::BadgeData& record) {
            // The message offers setters rather than fields to write into, so each value goes
            // through a local. The local starts with the current value, so a read that leaves it
            // untouched writes the same value back.
            if (name == "badgetype") {
                proto::BadgeType type = record.badgetype();
                field.ReadEnum(type);
                record.set_badgetype(type);
            } else if (name == "badgegradetype") {
                proto::BadgeGradeType grade = record.badgegradetype();
                field.ReadEnum(grade);
                record.set_badgegradetype(grade);
            } else if (name == "badgeid") {
                std::int32_t id = record.badgeid();
                field.Read(id);
                record.set_badgeid(id);
            } else {
                return false;
            }
            return true;
        });
}

// Steps keyed by a number, sorted by it; the first of equal keys comes first.
template <class Info, class Item>
std::vector<Info> SortedSteps(std::vector<std::pair<std::int32_t, std::vector<Item>>>&& table,
                              std::int32_t Info::*key) {
    // Equal keys are not merged: a table with keys 3, 1, 3 gives three steps, 1, 3, 3, with the
    // two 3s in their original order.
    std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Info> steps;
    for (auto& [number, items] : table) {
        Info& info = steps.emplace_back();
        info.*key = number;
        info.ItemData = std::move(items);
    }
    return steps;
}

template <class T>
std::unique_ptr<PuxEvent> Make() {
    return std::make_unique<T>();
}

template <class T>
const std::type_info& TypeOf() {
    return typeid(T);
}

// Links a type name to its class in both directions: make goes from name to object, and type lets
// JsonClassName go from object back to name. A new event class needs an entry here to be created
// by either Parse.
struct EventTypeEntry {
    std::string_view name;
    std::unique_ptr<PuxEvent> (*make)();
    const std::type_info& (*type)();
};

// The known type names. Nothing else is ever instantiated from a name.
const EventTypeEntry kEventTypes[] = {
    {"CollectStars", &Make<PuxEventCollectStars>, &TypeOf<PuxEventCollectStars>},
    {"VirusRemoval", &Make<PuxEventVirusRemoval>, &TypeOf<PuxEventVirusRemoval>},
    {"Counting", &Make<PuxEventCounting>, &TypeOf<PuxEventCounting>},
    {"EventStage", &Make<PuxEventEventStage>, &TypeOf<PuxEventEventStage>},
    {"LoginBonus", &Make<PuxEventLoginBonus>, &TypeOf<PuxEventLoginBonus>},
    {"FreeContinue", &Make<PuxEventFreeContinue>, &TypeOf<PuxEventFreeContinue>},
    {"ContinueDiscount", &Make<PuxEventContinueDiscount>, &TypeOf<PuxEventContinueDiscount>},
    {"ReadyItemDiscount", &Make<PuxEventReadyItemDiscount>, &TypeOf<PuxEventReadyItemDiscount>},
    {"InGameItemDiscount", &Make<PuxEventInGameItemDiscount>, &TypeOf<PuxEventInGameItemDiscount>},
    {"HeartTimeInterval", &Make<PuxEventHeartTimeInterval>, &TypeOf<PuxEventHeartTimeInterval>},
    {"HeartBonus", &Make<PuxEventHeartBonus>, &TypeOf<PuxEventHeartBonus>},
    {"HeartDiscount", &Make<PuxEventHeartDiscount>, &TypeOf<PuxEventHeartDiscount>},
    {"SpotDiamond", &Make<PuxEventSpotDiamond>, &TypeOf<PuxEventSpotDiamond>},
    {"ScoutPriceDown", &Make<PuxEventScoutPriceDown>, &TypeOf<PuxEventScoutPriceDown>},
    {"ScoutProbUp", &Make<PuxEventScoutProbUp>, &TypeOf<PuxEventScoutProbUp>},
    {"LeagueBoxInitCoolTimeDiscount", &Make<PuxEventLeagueBoxInitCoolTimeDiscount>, &TypeOf<PuxEventLeagueBoxInitCoolTimeDiscount>},
    {"QuestionBox", &Make<PuxEventQuestionBox>, &TypeOf<PuxEventQuestionBox>},
};

// The match is exact, so "counting" does not find "Counting". The result points into the static
// table and stays valid.
const EventTypeEntry* FindEventType(std::string_view name) {
    for (const EventTypeEntry& entry : kEventTypes) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace

// ---- PuxEvent -------------------------------------------------------------

bool PuxEvent::CanParticipates(std::optional<ServerTime> time) const {
    // The end is excluded here and the close time in IsOpen. With start 100, end 200 and close
    // 300, time 200 is too late to take part, yet the event stays open up to 299.
    return time && _startTime <= *time && *time < _endTime;
}

bool PuxEvent::IsOpen(std::optional<ServerTime> time) const {
    return time && _startTime <= *time && *time < _closeTime;
}

// The comparison is strict, so at exactly the end time an event can no longer be joined but has
// not ended yet either.
bool PuxEvent::HasEnded(std::optional<ServerTime> time) const { return time && _endTime < *time; }

void PuxEvent::ChangeTimeStamps(const PuxEvent& other) {
    _startTime = other._startTime;
    _endTime = other._endTime;
    _closeTime = other._closeTime;
}

// Decodes onto the existing object, so members the text does not mention keep their values. A
// direct call runs with _decodingWhole false, which keeps the id, type and times out of reach of
// the text.
std::vector<ResultError> PuxEvent::Details(std::string_view text) {
    return PuxEventJsonHelper::PopuplateValue(*this, text, "details");
}

namespace {

// With the instant at 500, now 300 gives 200 and now 600 gives -100. Zero can mean either no clock
// or exactly that instant, so a caller that must tell them apart has to check now itself.
Ticks Until(ServerTime instant, std::optional<ServerTime> now) { return now ? instant - *now : Ticks{0}; }

}  // namespace

Ticks PuxEvent::RemainTime(std::optional<ServerTime> now) const { return Until(_endTime, now); }
Ticks PuxEvent::OpenRemainTime(std::optional<ServerTime> now) const { return Until(_startTime, now); }
Ticks PuxEvent::RewardRemainTime(std::optional<ServerTime> now) const { return Until(_closeTime, now); }

std::string PuxEvent::JsonClassName() const {
    for (const EventTypeEntry& entry : kEventTypes) {
        // typeid(*this) gives the class of the actual object, so the result does not depend on the
        // EventType text. A PuxEventCounting object yields "tavor.PuxEventCounting"; a class
        // without a table entry gets the plain base name.
        if (entry.type() == typeid(*this)) return "tavor.PuxEvent" + std::string(entry.name);
    }
    return "tavor.PuxEvent";
}

bool PuxEvent::DecodeMember(std::string_view name, EventDetailsMember& member) {
    const bool base = name == "eventid" || name == "eventtype" || name == "starttime" || name == "endtime" ||
                      name == "closetime" || name == "details";
    if (!base) return false;
    // Inside details these names are not members: the message's fields are.
    if (!_decodingWhole) return false;
    if (name == "eventid") {
        member.Read(EventId);
    } else if (name == "eventtype") {
        member.Read(EventType);
    } else if (name == "details") {
        std::string text;
        if (member.Read(text)) {
            // The flag is lowered so that an "EventId" inside the nested details cannot replace
            // the event's own, then raised again because more base members may follow.
            _decodingWhole = false;
            Details(text);
            _decodingWhole = true;
        }
    } else {
        std::int64_t milliseconds = 0;
        if (!member.Read(milliseconds)) return true;  // the instant stays as it was
        // The name checks above leave only the three times, so the last branch can only be
        // "closetime".
        if (name == "starttime") StartTime(milliseconds);
        else if (name == "endtime") EndTime(milliseconds);
        else CloseTime(milliseconds);
    }
    return true;
}

// The class must be known before anything can be decoded, so the type is looked up first, by its
// exact spelling. Text that does not parse, a value that is not an object, and a missing,
// non-string, empty or unknown type all give null.
std::unique_ptr<PuxEvent> PuxEvent::Parse(std::string_view json) {
    if (json.empty()) return nullptr;
    const std::optional<EventJson> parsed = PuxEventJsonHelper::ParseText(json);
    if (!parsed || !parsed->is_object()) return nullptr;
    const auto type = parsed->find("EventType");
    if (type == parsed->end() || !type->is_string() || type->get_ref<const std::string&>().empty()) return nullptr;
    const EventTypeEntry* entry = FindEventType(type->get_ref<const std::string&>());
    if (entry == nullptr) return nullptr;
    std::unique_ptr<PuxEvent> event = entry->make();
    // Raised for this one pass, so that DecodeMember takes the base members too. It must be down
    // again before the event is handed out, or a later Details call could change its id and times.
    event->_decodingWhole = true;
    PuxEventJsonHelper::PopuplateValue(*event, *parsed);
    event->_decodingWhole = false;
    return event;
}

bool PuxEvent::GetEventType(std::string_view typeName) { return FindEventType(typeName) != nullptr; }

std::vector<std::string_view> PuxEvent::KnownEventTypes() {
    std::vector<std::string_view> names;
    for (const EventTypeEntry& entry : kEventTypes) names.push_back(entry.name);
    return names;
}

Result<ParsedEvent> PuxEvent::Parse(const proto::EventInfo& info) {
    const EventTypeEntry* type = FindEventType(info.eventtype());
    // An unknown type is the only failure returned as an error; trouble inside the details is
    // reported in issues, beside a usable event.
    if (type == nullptr) return MakeError(ResultCode::NotFound, "unknown event type \"" + info.eventtype() + "\"", "eventType");
    ParsedEvent parsed{type->make(), {}};
    PuxEvent& event = *parsed.event;
    event.EventId = info.eventid();
    event.EventType = info.eventtype();
    event.StartTime(info.starttime());
    event.EndTime(info.endtime());
    event.CloseTime(info.closetime());
    parsed.issues = event.Details(info.details());
    return parsed;
}

// Entries that fail are skipped, so positions in events can differ from those in the message. If
// entry 0 has an unknown type and entry 1 is good, entry 1 becomes events[0], while the issue for
// entry 0 carries the field "eventInfos[0].eventType".
PuxEvent::ParsedList PuxEvent::ParseAll(const proto::OnGoingEventSig& push) {
    ParsedList list;
    for (int i = 0; i < push.eventinfos_size(); ++i) {
        const std::string prefix = "eventInfos[" + std::to_string(i) + "].";
        Result<ParsedEvent> parsed = Parse(push.eventinfos(i));
        if (!parsed) {
            ResultError error = parsed.Error();
            error.field = prefix + error.field;
            list.issues.push_back(std::move(error));
            continue;
        }
        ParsedEvent value = std::move(parsed).Value();
        for (ResultError& issue : value.issues) {
            issue.field = prefix + issue.field;
            list.issues.push_back(std::move(issue));
        }
        list.events.push_back(std::move(value.event));
    }
    return list;
}

// ---- Types with details members ---------------------------------------------

bool PuxEventCounting::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name != "rewards") return PuxEvent::DecodeMember(name, member);
    std::vector<std::pair<std::int32_t, std::vector<PuxEventRewardItem>>> table;
    // The steps and the maximum change together, and only when the table was read; otherwise both
    // keep their earlier values.
    if (member.ReadIntKeyed<std::vector<PuxEventRewardItem>>(table, ReadRewardItems)) {
        _rewardInfos = SortedSteps<RewardInfo>(std::move(table), &RewardInfo::Condition);
        // This relies on the sort: conditions 30, 10, 20 become 10, 20, 30, and the last one, 30,
        // is the maximum.
        _maxCount = _rewardInfos.empty() ? 0 : _rewardInfos.back().Condition;
    } else {
        member.Fail();
    }
    return true;
}

std::string PuxEventEventStage::RoundInfo::GetStageId(std::int32_t index) const {
    return EventStageId(MapGroupId, index);
}

// The pointer refers to an element of GameEventRoundRewardInfos, so it must not be kept across a
// change to that list, such as decoding details again.
const PuxEventEventStage::RoundInfo* PuxEventEventStage::GetRoundInfo(std::int32_t round) const {
    for (const RoundInfo& info : GameEventRoundRewardInfos) {
        if (info.Round == round) return &info;
    }
    return nullptr;
}

// An unknown group gives an empty list. The pointers have the same limited lifetime as the one
// from GetRoundInfo.
std::vector<const PuxEventEventStage::RoundInfo*> PuxEventEventStage::GetRoundInfosFromMapGroupId(
    std::int32_t mapGroupId) const {
    std::vector<const RoundInfo*> rounds;
    for (const RoundInfo& info : GameEventRoundRewardInfos) {
        if (info.MapGroupId == mapGroupId) rounds.push_back(&info);
    }
    return rounds;
}

bool PuxEventEventStage::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name == "eventname") {
        member.Read(EventName);
    } else if (name == "uiskinname") {
        std::string skin;
        // The prefix is added only after a successful read, so a failed one leaves the former skin
        // id. "Summer" becomes "event.eventstage.skin.summer".
        if (member.Read(skin)) _skinId = "event.eventstage.skin." + LowerAscii(skin);
    } else if (name == "gameeventroundrewardinfos") {
        member.ReadList<RoundInfo>(GameEventRoundRewardInfos, [](EventDetailsMember& element, RoundInfo& round) {
            // The outer function runs for each list element and this inner one for each of its
            // fields. A field not listed here is refused directly and never reaches
            // PuxEvent::DecodeMember.
            element.ReadRecord<RoundInfo>(round, "tavor.PuxEventEventStage.RoundInfo", [](std::string_view field, EventDetailsMember& value, RoundInfo& r) {
                if (field == "round") value.Read(r.Round);
                else if (field == "mapgroupid") value.Read(r.MapGroupId);
                else if (field == "missioncode") value.Read(r.MissionCode);
                else if (field == "badgereward") ReadBadge(value, r.BadgeReward);
                else if (field == "clearreward") ReadRewardItems(value, r.ClearReward);
                else return false;
                return true;
            });
        });
    } else {
        return PuxEvent::DecodeMember(name, member);
    }
    return true;
}

bool PuxEventLoginBonus::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name == "maxstampcount") {
        member.Read(MaxStampCount);
    } else if (name == "titletext") {
        member.Read(TitleText);
    } else if (name == "uiskinname") {
        member.Read(UiSkinName);
    } else if (name == "rewards") {
        using Items = std::vector<PuxEventLoginRewardItem>;
        std::vector<std::pair<std::int32_t, Items>> table;
        const auto readItems = [](EventDetailsMember& day, Items& items) {
            day.ReadList<PuxEventLoginRewardItem>(items, [](EventDetailsMember& element, PuxEventLoginRewardItem& item) {
                element.ReadRecord<PuxEventLoginRewardItem>(
                    item, "tavor.PuxEventLoginBonus.PuxEventLoginRewardItem", [](std::string_view field, EventDetailsMember& value, PuxEventLoginRewardItem& record) {
                        if (field == "itemid") value.Read(record.ItemId);
                        else if (field == "itemtype") value.ReadEnum(record.ItemType);
                        else if (field == "amount") value.Read(record.Amount);
                        else return false;
                        return true;
                    });
            });
        };
        if (member.ReadIntKeyed<Items>(table, readItems)) {
            // Days are sorted as numbers, so day 2 comes before day 10, which text order would
            // reverse. The whole list is replaced, not added to.
            _rewardInfos = SortedSteps<RewardInfo>(std::move(table), &RewardInfo::Day);
        }
    } else {
        return PuxEvent::DecodeMember(name, member);
    }
    return true;
}

bool PuxEventFreeContinue::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name != "dailyfreecontinuecount") return PuxEvent::DecodeMember(name, member);
    member.Read(DailyFreeContinueCount);
    // True means that the name belongs to this class, not that its value was accepted. The same
    // holds for the other DecodeMember overrides.
    return true;
}

bool PuxEventHeartTimeInterval::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name != "hearttimeinterval") return PuxEvent::DecodeMember(name, member);
    member.Read(heartTimeInterval);
    return true;
}

bool PuxEventSpotDiamond::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name == "productid") {
        member.Read(ProductId);
    } else if (name == "soldout") {
        // Decoding details that contain this member overwrites whatever the shop stored in SoldOut
        // before.
        member.Read(SoldOut);
    } else {
        return PuxEvent::DecodeMember(name, member);
    }
    return true;
}

}  // namespace tavor

namespace tavor {

void PuxEventItemDiscountBase::SetDiscountData(
    const google::protobuf::Map<std::int32_t, proto::InReadyGameItemBaseData>* map) {
    if (map != nullptr) {
        _table.SetDiscountData(*map);
    } else {
        // A missing map is passed on as an empty list instead of returning early, which would
        // leave the earlier rows in the table.
        _table.SetDiscountData(std::vector<DiscountTable::Entry>{});
    }
}

}  // namespace tavor
