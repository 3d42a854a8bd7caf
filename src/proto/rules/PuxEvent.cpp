#include "proto/rules/PuxEvent.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "proto/messages/EnumNames.h"
#include "proto/rules/StageIds.h"

namespace tavor {

// Members keep the order in which the text lists them.
using Json = nlohmann::ordered_json;

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

const char* KindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::string: return "string";
        case Json::value_t::array: return "array";
        case Json::value_t::object: return "object";
        case Json::value_t::binary: return "binary";
        case Json::value_t::discarded: return "discarded";
        default: return "number";
    }
}

// A decimal integer text (spaces around it and a leading sign allowed).
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Where a text that is not JSON stops being JSON.
struct ErrorPosition {
    std::size_t position = 0;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
    bool string(Json::string_t&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(Json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) {
        position = at;
        return false;
    }
};

}  // namespace

// One details member (or a nested value inside one) being applied: its value,
// its path for reports, and the conversions to the members' types. A failed
// conversion reports and leaves the target as it was.
class EventDetailsMember {
public:
    EventDetailsMember(const Json& value, std::string path, std::vector<ResultError>& issues)
        : _value(value), _path(std::move(path)), _issues(issues) {}

    const Json& Value() const { return _value; }
    void Report(std::string text) { _issues.push_back(MakeError(ResultCode::Malformed, std::move(text), _path)); }
    EventDetailsMember Child(const Json& value, const std::string& suffix) {
        return EventDetailsMember(value, _path + suffix, _issues);
    }

    // Each Read returns whether it stored a value.
    bool Read(std::int32_t& target) { return ReadInteger(target); }
    bool Read(std::int64_t& target) { return ReadInteger(target); }

    void Read(bool& target) {
        switch (_value.type()) {
            case Json::value_t::null: target = false; return;
            case Json::value_t::boolean: target = _value.get<bool>(); return;
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned:
            case Json::value_t::number_float: target = _value.get<double>() != 0.0; return;
            case Json::value_t::string: {
                const std::string text = Lower(Trim(_value.get_ref<const std::string&>()));
                if (text == "true" || text == "false") {
                    target = text == "true";
                } else {
                    Report("not a boolean: \"" + _value.get<std::string>() + "\"");
                }
                return;
            }
            default: EmptyForContainer(target); return;
        }
    }

    void Read(std::string& target) {
        switch (_value.type()) {
            case Json::value_t::null: target.clear(); return;
            case Json::value_t::string: target = _value.get<std::string>(); return;
            case Json::value_t::boolean:
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned:
            case Json::value_t::number_float: target = _value.dump(); return;
            default: Report(std::string("a text was expected, not ") + KindName(_value)); return;
        }
    }

    // An enum member by its generated member name ("GameItem") or its number.
    template <class E>
    void ReadEnum(E& target) {
        const google::protobuf::EnumDescriptor& type = *google::protobuf::GetEnumDescriptor<E>();
        if (_value.is_null()) {
            target = static_cast<E>(0);
        } else if (_value.is_string()) {
            const std::string& text = _value.get_ref<const std::string&>();
            for (int i = 0; i < type.value_count(); ++i) {
                if (EnumMemberName(type.name(), type.value(i)->name()) == text) {
                    target = static_cast<E>(type.value(i)->number());
                    return;
                }
            }
            Report("no " + type.name() + " member named \"" + text + "\"");
        } else if (_value.is_number()) {
            std::int32_t number = 0;
            if (!Integer(number)) return;
            if (type.FindValueByNumber(number) == nullptr) {
                Report("no " + type.name() + " member numbered " + std::to_string(number));
                return;
            }
            target = static_cast<E>(number);
        } else if (_value.is_boolean()) {
            Report("a " + type.name() + " member was expected, not a boolean");
        } else {
            EmptyForContainer(target);
        }
    }

    // A record: each member of a JSON object applied by `apply` (lower-case
    // name, member) in text order; null or a non-object gives the empty
    // record (a non-object is reported).
    template <class T>
    void ReadRecord(T& target, const std::function<bool(std::string_view, EventDetailsMember&, T&)>& apply) {
        T record{};
        if (_value.is_object()) {
            for (const auto& [name, value] : _value.items()) {
                EventDetailsMember member = Child(value, "." + name);
                apply(Lower(name), member, record);
            }
        } else if (!_value.is_null()) {
            Report(std::string("unsupported json type: ") + KindName(_value));
        }
        target = std::move(record);
    }

    // A list from a JSON array, each element read by `read`; null is empty.
    template <class T>
    void ReadList(std::vector<T>& target, const std::function<void(EventDetailsMember&, T&)>& read) {
        if (_value.is_null()) {
            target.clear();
            return;
        }
        if (!_value.is_array()) {
            Report(std::string("a list was expected, not ") + KindName(_value));
            return;
        }
        std::vector<T> list;
        for (std::size_t i = 0; i < _value.size(); ++i) {
            EventDetailsMember element = Child(_value[i], "[" + std::to_string(i) + "]");
            read(element, list.emplace_back());
        }
        target = std::move(list);
    }

    // A table keyed by decimal integers (member names), each value read by
    // `read`; null is empty. Entries keep text order. A key that is no
    // integer leaves the whole table as it was.
    template <class T>
    bool ReadIntKeyed(std::vector<std::pair<std::int32_t, T>>& target,
                      const std::function<void(EventDetailsMember&, T&)>& read) {
        if (_value.is_null()) {
            target.clear();
            return true;
        }
        if (!_value.is_object()) {
            Report(std::string("an object keyed by numbers was expected, not ") + KindName(_value));
            return false;
        }
        std::vector<std::pair<std::int32_t, T>> table;
        for (const auto& [name, value] : _value.items()) {
            const std::optional<std::int32_t> key = ParseInteger<std::int32_t>(name);
            if (!key) {
                Report("key \"" + name + "\" is not a whole number");
                return false;
            }
            EventDetailsMember entry = Child(value, "." + name);
            auto& slot = table.emplace_back(*key, T{});
            read(entry, slot.second);
        }
        target = std::move(table);
        return true;
    }

private:
    template <class T>
    void EmptyForContainer(T& target) {
        Report(std::string("unsupported json type: ") + KindName(_value));
        target = T{};
    }

    // The value as a whole number in T's range, reported otherwise.
    template <class T>
    bool Integer(T& out) {
        constexpr T lo = std::numeric_limits<T>::min();
        constexpr T hi = std::numeric_limits<T>::max();
        if (_value.is_number_integer() && !_value.is_number_unsigned()) {
            const std::int64_t v = _value.get<std::int64_t>();
            if (v >= lo && v <= hi) {
                out = static_cast<T>(v);
                return true;
            }
        } else if (_value.is_number_unsigned()) {
            const std::uint64_t v = _value.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(hi)) {
                out = static_cast<T>(v);
                return true;
            }
        } else if (_value.is_number_float()) {
            const double v = _value.get<double>();
            if (std::isfinite(v) && v == std::trunc(v) && v >= static_cast<double>(lo) &&
                v < -static_cast<double>(lo)) {
                out = static_cast<T>(v);
                return true;
            }
            Report("not a whole number in range: " + _value.dump());
            return false;
        } else if (_value.is_string()) {
            if (const auto parsed = ParseInteger<T>(_value.get_ref<const std::string&>())) {
                out = *parsed;
                return true;
            }
            Report("not a whole number: \"" + _value.get<std::string>() + "\"");
            return false;
        }
        Report("out of range: " + _value.dump());
        return false;
    }

    template <class T>
    bool ReadInteger(T& target) {
        if (_value.is_null()) {
            target = 0;
            return true;
        }
        if (_value.is_number() || _value.is_string()) return Integer(target);
        if (_value.is_boolean()) {
            Report("a number was expected, not a boolean");
            return false;
        }
        EmptyForContainer(target);
        return true;
    }

    const Json& _value;
    std::string _path;
    std::vector<ResultError>& _issues;
};

namespace {


void ReadRewardItem(EventDetailsMember& member, PuxEventRewardItem& item) {
    member.ReadRecord<PuxEventRewardItem>(
        item, [](std::string_view name, EventDetailsMember& field, PuxEventRewardItem& record) {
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
        badge, [](std::string_view name, EventDetailsMember& field, proto::BadgeData& record) {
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

struct EventTypeEntry {
    std::string_view name;
    std::unique_ptr<PuxEvent> (*make)();
};

// The known type names. Nothing else is ever instantiated from a name.
const EventTypeEntry kEventTypes[] = {
    {"CollectStars", &Make<PuxEventCollectStars>},
    {"VirusRemoval", &Make<PuxEventVirusRemoval>},
    {"Counting", &Make<PuxEventCounting>},
    {"EventStage", &Make<PuxEventEventStage>},
    {"LoginBonus", &Make<PuxEventLoginBonus>},
    {"FreeContinue", &Make<PuxEventFreeContinue>},
    {"ContinueDiscount", &Make<PuxEventContinueDiscount>},
    {"ReadyItemDiscount", &Make<PuxEventReadyItemDiscount>},
    {"InGameItemDiscount", &Make<PuxEventInGameItemDiscount>},
    {"HeartTimeInterval", &Make<PuxEventHeartTimeInterval>},
    {"HeartBonus", &Make<PuxEventHeartBonus>},
    {"HeartDiscount", &Make<PuxEventHeartDiscount>},
    {"SpotDiamond", &Make<PuxEventSpotDiamond>},
    {"ScoutPriceDown", &Make<PuxEventScoutPriceDown>},
    {"ScoutProbUp", &Make<PuxEventScoutProbUp>},
    {"LeagueBoxInitCoolTimeDiscount", &Make<PuxEventLeagueBoxInitCoolTimeDiscount>},
    {"QuestionBox", &Make<PuxEventQuestionBox>},
};

const EventTypeEntry* FindEventType(std::string_view name) {
    for (const EventTypeEntry& entry : kEventTypes) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace

// ---- PuxEvent -------------------------------------------------------------

bool PuxEvent::CanParticipates(std::optional<ServerTime> time) const {
    return time && _startTime <= *time && *time < _endTime;
}

bool PuxEvent::IsOpen(std::optional<ServerTime> time) const {
    return time && _startTime <= *time && *time < _closeTime;
}

bool PuxEvent::HasEnded(std::optional<ServerTime> time) const { return time && _endTime < *time; }

void PuxEvent::ChangeTimeStamps(const PuxEvent& other) {
    _startTime = other._startTime;
    _endTime = other._endTime;
    _closeTime = other._closeTime;
}

std::vector<ResultError> PuxEvent::Details(std::string_view text) {
    std::vector<ResultError> issues;
    if (text.empty()) return issues;
    const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        ErrorPosition error;
        Json::sax_parse(text.begin(), text.end(), &error);
        issues.push_back(MakeError(ResultCode::Malformed, "not valid JSON", "details", error.position));
        return issues;
    }
    if (!parsed.is_object()) {
        issues.push_back(MakeError(ResultCode::WrongType, std::string("unsupported json type: ") + KindName(parsed), "details"));
        return issues;
    }
    for (const auto& [name, value] : parsed.items()) {
        EventDetailsMember member(value, "details." + name, issues);
        DecodeMember(Lower(name), member);  // unknown names are ignored
    }
    return issues;
}

bool PuxEvent::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name == "eventid") {
        member.Read(EventId);
    } else if (name == "eventtype") {
        member.Read(EventType);
    } else if (name == "starttime" || name == "endtime" || name == "closetime") {
        std::int64_t milliseconds = 0;
        if (!member.Read(milliseconds)) return true;  // the instant stays as it was
        if (name == "starttime") StartTime(milliseconds);
        else if (name == "endtime") EndTime(milliseconds);
        else CloseTime(milliseconds);
    } else {
        return false;
    }
    return true;
}

bool PuxEvent::GetEventType(std::string_view typeName) { return FindEventType(typeName) != nullptr; }

std::vector<std::string_view> PuxEvent::KnownEventTypes() {
    std::vector<std::string_view> names;
    for (const EventTypeEntry& entry : kEventTypes) names.push_back(entry.name);
    return names;
}

Result<ParsedEvent> PuxEvent::Parse(const proto::EventInfo& info) {
    const EventTypeEntry* type = FindEventType(info.eventtype());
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
    if (member.ReadIntKeyed<std::vector<PuxEventRewardItem>>(table, ReadRewardItems)) {
        _rewardInfos = SortedSteps<RewardInfo>(std::move(table), &RewardInfo::Condition);
        _maxCount = _rewardInfos.empty() ? 0 : _rewardInfos.back().Condition;
    }
    return true;
}

std::string PuxEventEventStage::RoundInfo::GetStageId(std::int32_t index) const {
    return EventStageId(MapGroupId, index);
}

const PuxEventEventStage::RoundInfo* PuxEventEventStage::GetRoundInfo(std::int32_t round) const {
    for (const RoundInfo& info : GameEventRoundRewardInfos) {
        if (info.Round == round) return &info;
    }
    return nullptr;
}

bool PuxEventEventStage::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name == "eventname") {
        member.Read(EventName);
    } else if (name == "uiskinname") {
        std::string skin;
        member.Read(skin);
        _skinId = skin.empty() ? std::string() : "event.eventstage.skin." + Lower(skin);
    } else if (name == "gameeventroundrewardinfos") {
        member.ReadList<RoundInfo>(GameEventRoundRewardInfos, [](EventDetailsMember& element, RoundInfo& round) {
            element.ReadRecord<RoundInfo>(round, [](std::string_view field, EventDetailsMember& value, RoundInfo& r) {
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
                    item, [](std::string_view field, EventDetailsMember& value, PuxEventLoginRewardItem& record) {
                        if (field == "itemid") value.Read(record.ItemId);
                        else if (field == "itemtype") value.ReadEnum(record.ItemType);
                        else if (field == "amount") value.Read(record.Amount);
                        else return false;
                        return true;
                    });
            });
        };
        if (member.ReadIntKeyed<Items>(table, readItems)) {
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
        member.Read(SoldOut);
    } else {
        return PuxEvent::DecodeMember(name, member);
    }
    return true;
}

}  // namespace tavor
