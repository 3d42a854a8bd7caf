/*
 * Holds the player's progress in each kind of timed event and answers questions from it, such as
 * which rewards can be taken or which stage comes next. One table ties a type name to its context
 * class; `Parse` and `CreateDummy` use it to make an object, and `JsonClassName` reads it the
 * other way round. Each class decodes its own JSON members and leaves the other names to the base.
 * A context stores only its `EventId` and looks the event up in the `PuxEventManager` instance
 * whenever it needs the rules, so answers depend on that registry and fall back to null, zero or
 * false without it. `EventId` must therefore be known before members that need the event are
 * decoded.
 */
#include "session/events/PuxEventContext.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "proto/rules/StageIds.h"
#include "session/events/PuxEventManager.h"

namespace tavor {

namespace {

// Returns the base pointer for every `T`, so that the makers share one signature and fit the
// table's function pointer.
template <class T>
std::unique_ptr<PuxEventContext> Make() {
    return std::make_unique<T>();
}
// Wraps `typeid` in a function, so that the table can hold a plain pointer for each class and
// compare it with an object's dynamic type.
template <class T>
const std::type_info& TypeOf() {
    return typeid(T);
}

// One row joins three things that must agree: the event's type name, the maker of its context and
// the type of that context. A new context class needs a row here, or `Parse` and `CreateDummy`
// return null for its name.
struct ContextTypeEntry {
    std::string_view name;
    std::unique_ptr<PuxEventContext> (*make)();
    const std::type_info& (*type)();
};

// The context class of each known type name.
const ContextTypeEntry kContextTypes[] = {
    {"CollectStars", &Make<PuxEventCollectStarsContext>, &TypeOf<PuxEventCollectStarsContext>},
    {"VirusRemoval", &Make<PuxEventVirusRemovalContext>, &TypeOf<PuxEventVirusRemovalContext>},
    {"Counting", &Make<PuxEventCountingContext>, &TypeOf<PuxEventCountingContext>},
    {"EventStage", &Make<PuxEventEventStageContext>, &TypeOf<PuxEventEventStageContext>},
    {"LoginBonus", &Make<PuxEventLoginBonusContext>, &TypeOf<PuxEventLoginBonusContext>},
    {"FreeContinue", &Make<PuxEventFreeContinueContext>, &TypeOf<PuxEventFreeContinueContext>},
    {"ContinueDiscount", &Make<PuxEventContinueDiscountContext>, &TypeOf<PuxEventContinueDiscountContext>},
    {"ReadyItemDiscount", &Make<PuxEventReadyItemDiscountContext>, &TypeOf<PuxEventReadyItemDiscountContext>},
    {"InGameItemDiscount", &Make<PuxEventInGameItemDiscountContext>, &TypeOf<PuxEventInGameItemDiscountContext>},
    {"HeartTimeInterval", &Make<PuxEventHeartTimeIntervalContext>, &TypeOf<PuxEventHeartTimeIntervalContext>},
    {"HeartBonus", &Make<PuxEventHeartBonusContext>, &TypeOf<PuxEventHeartBonusContext>},
    {"HeartDiscount", &Make<PuxEventHeartDiscountContext>, &TypeOf<PuxEventHeartDiscountContext>},
    {"SpotDiamond", &Make<PuxEventSpotDiamondContext>, &TypeOf<PuxEventSpotDiamondContext>},
    {"ScoutPriceDown", &Make<PuxEventScoutPriceDownContext>, &TypeOf<PuxEventScoutPriceDownContext>},
    {"ScoutProbUp", &Make<PuxEventScoutProbUpContext>, &TypeOf<PuxEventScoutProbUpContext>},
    {"LeagueBoxInitCoolTimeDiscount", &Make<PuxEventLeagueBoxInitCoolTimeDiscountContext>,
     &TypeOf<PuxEventLeagueBoxInitCoolTimeDiscountContext>},
    {"QuestionBox", &Make<PuxEventQuestionBoxContext>, &TypeOf<PuxEventQuestionBoxContext>},
};

// The match is exact and sensitive to letter case: "Counting" is found, "counting" is not.
const ContextTypeEntry* FindContextType(std::string_view name) {
    for (const ContextTypeEntry& entry : kContextTypes) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// A map of int keys to booleans, as the progress carries it.
bool ReadReceivedMap(EventDetailsMember& member, std::optional<std::map<std::int32_t, bool>>& target) {
    // An explicit null removes the map, which differs from an empty map: `IsCleared` gives false
    // without a map.
    if (member.Value().is_null()) {
        target.reset();
        return true;
    }
    // Entries are collected first and `target` is replaced only after a complete read, so a failed
    // read leaves the earlier map in place. If a key occurs twice, the later value wins: 10 false
    // followed by 10 true gives 10 true.
    std::vector<std::pair<std::int32_t, bool>> entries;
    if (!member.ReadIntKeyed<bool>(entries, [](EventDetailsMember& value, bool& flag) { value.Read(flag); })) {
        return false;
    }
    std::map<std::int32_t, bool> map;
    for (const auto& [key, value] : entries) map.insert_or_assign(key, value);
    target = std::move(map);
    return true;
}

// A stage record by its member names; the mission list is not carried over.
void ReadStage(EventDetailsMember& member, proto::Stage& stage) {
    member.ReadRecord<proto::Stage>(
        stage, proto::Stage::descriptor()->full_name(),
        [](std::string_view name, EventDetailsMember& field, proto::Stage& record) {
            // Scratch values shared by the branches below. The record is written only after a
            // successful read, so a value that cannot be read leaves its field as it was.
            std::int32_t number = 0;
            bool flag = false;
            std::string text;
            if (name == "mapid") {
                if (field.Read(text)) record.set_mapid(text);
            } else if (name == "maptype") {
                number = record.maptype();
                if (field.ReadEnumNumber(*proto::GameMapType_descriptor(), number)) {
                    record.set_maptype(static_cast<proto::GameMapType>(number));
                }
            } else if (name == "mainindex" || name == "subindex" || name == "worldindex" || name == "chapterindex" ||
                       name == "chapternumber" || name == "star") {
                // Returns true although nothing was stored: the result says whether the name is
                // known, not whether its value could be read.
                if (!field.Read(number)) return true;
                if (name == "mainindex") record.set_mainindex(number);
                else if (name == "subindex") record.set_subindex(number);
                else if (name == "worldindex") record.set_worldindex(number);
                else if (name == "chapterindex") record.set_chapterindex(number);
                else if (name == "chapternumber") record.set_chapternumber(number);
                else record.set_star(number);
            } else if (name == "clear" || name == "increasecleanlevel") {
                if (!field.Read(flag)) return true;
                if (name == "clear") record.set_clear(flag);
                else record.set_increasecleanlevel(flag);
            } else {
                return false;
            }
            return true;
        });
}

}  // namespace

// ---- Base -------------------------------------------------------------------

const PuxEvent* PuxEventContext::Event() const {
    // Looked up anew on each call and not cached, so the context never holds a pointer to an event
    // the registry has since dropped. Callers must handle null.
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    return registry != nullptr ? registry->GetEvent(EventId) : nullptr;
}

std::optional<ServerTime> PuxEventContext::ServerNow() {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    return registry != nullptr ? registry->ServerNow() : std::nullopt;
}

// Without a registry the time is 0.0, which the login bonus then takes as its reading of the
// running clock.
double PuxEventContext::UnscaledNow() {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    return registry != nullptr ? registry->UnscaledNow() : 0.0;
}

// Answers only whether the table has the name; no context is made.
bool PuxEventContext::GetEventContextType(std::string_view typeName) { return FindContextType(typeName) != nullptr; }

// Gives null for empty text, an unknown type name, text that does not parse, a value other than an
// object, or an object without `EventId`. The id is required because a context cannot find its
// event without it.
std::unique_ptr<PuxEventContext> PuxEventContext::Parse(std::string_view json, std::string_view typeName) {
    if (json.empty()) return nullptr;
    const ContextTypeEntry* type = FindContextType(typeName);
    if (type == nullptr) return nullptr;
    const std::optional<EventJson> parsed = PuxEventJsonHelper::ParseText(json);
    // This test wants the exact spelling "EventId", whereas the `DecodeMember` methods compare
    // names in lower case.
    if (!parsed || !parsed->is_object() || !parsed->contains("EventId")) return nullptr;
    std::unique_ptr<PuxEventContext> context = type->make();
    PuxEventJsonHelper::PopuplateValue(*context, *parsed);
    return context;
}

std::unique_ptr<PuxEventContext> PuxEventContext::Parse(const google::protobuf::Message& message,
                                                        std::string_view typeName) {
    // Goes through JSON text, so a message and a text share the same checks and the same member
    // decoding.
    return Parse(PuxEventJsonHelper::Encode(message), typeName);
}

// Makes a context for an event that has no progress yet: only the id is set, the other members
// keep their defaults. The id is assigned directly, so nothing that happens in `DecodeMember`
// takes place here.
std::unique_ptr<PuxEventContext> PuxEventContext::CreateDummy(const PuxEvent& event) {
    const ContextTypeEntry* type = FindContextType(event.EventType);
    if (type == nullptr) return nullptr;
    std::unique_ptr<PuxEventContext> context = type->make();
    context->EventId = event.EventId;
    return context;
}

std::string PuxEventContext::JsonClassName() const {
    for (const ContextTypeEntry& entry : kContextTypes) {
        // `typeid(*this)` gives the class of the actual object, so a counting context yields
        // "tavor.PuxEventCountingContext" even when asked through the base.
        if (entry.type() == typeid(*this)) return "tavor.PuxEvent" + std::string(entry.name) + "Context";
    }
    return "tavor.PuxEventContext";
}

bool PuxEventContext::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name != "eventid") return false;
    // The read's result is not returned, since true means that the name belongs here. A derived
    // class that depends on the value has to ask `member.Failed()`, as the heart interval does.
    member.Read(EventId);
    return true;
}

// ---- Counting ---------------------------------------------------------------

const PuxEventCounting* PuxEventCountingContext::CountingEvent() const {
    // Null when the registry or the event is absent, and also when the id belongs to an event of
    // another kind, as `dynamic_cast` covers all these cases.
    return dynamic_cast<const PuxEventCounting*>(Event());
}

bool PuxEventCountingContext::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name == "progress") {
        member.Read(Progress);
    } else if (name == "rewardreceivedmap") {
        ReadReceivedMap(member, RewardReceivedMap);
    } else {
        return PuxEventContext::DecodeMember(name, member);
    }
    return true;
}

// A fraction with an upper limit of 1: for a last count of 60, a progress of 45 gives 0.75 and a
// progress of 80 gives 1.
float PuxEventCountingContext::GetProgress() const {
    const PuxEventCounting* event = CountingEvent();
    // An event without steps has nothing to complete.
    if (event == nullptr || event->MaxCount() <= 0) return 0.0f;
    const auto count = static_cast<float>(std::min(Progress, event->MaxCount()));
    return count / static_cast<float>(event->MaxCount());
}

// Gives the number of the highest step reached, counted from 1, or 0 for none. With conditions 10,
// 30 and 60, a count of 35 gives 2 and a count of 5 gives 0. The search runs from the end and
// stops at the first match, so it relies on ascending conditions.
std::int32_t PuxEventCountingContext::GetIndexByCount(std::int32_t count) const {
    const PuxEventCounting* event = CountingEvent();
    if (event == nullptr) return 0;
    const auto& steps = event->RewardInfos();
    for (std::size_t i = steps.size(); i-- > 0;) {
        if (steps[i].Condition <= count) return static_cast<std::int32_t>(i) + 1;
    }
    return 0;
}

// The size of the step now being worked on, not what is left of it. With conditions 10, 30 and 60
// and a current index of 1 the result is 30 - 10 = 20, whatever part of it is already done. Index
// 0 gives the first condition itself, and an index past the last step gives 0.
std::int32_t PuxEventCountingContext::GetCountForNext() const {
    const PuxEventCounting* event = CountingEvent();
    if (event == nullptr) return 0;
    const auto& steps = event->RewardInfos();
    const std::int32_t a = GetCurrentIndex();
    if (a < 0 || a >= static_cast<std::int32_t>(steps.size())) return 0;
    if (a == 0) return steps[0].Condition;
    return steps[static_cast<std::size_t>(a)].Condition - steps[static_cast<std::size_t>(a) - 1].Condition;
}

// `index` counts from 0, and the current index is its exclusive upper limit: at 2, steps 0 and 1
// are reached and step 2 is still `Normal`.
PuxEventRewardState PuxEventCountingContext::GetRewardState(std::int32_t index) const {
    if (index < 0 || index >= GetCurrentIndex()) return PuxEventRewardState::Normal;
    const PuxEventCounting* event = CountingEvent();
    const std::int32_t condition = event->RewardInfos()[static_cast<std::size_t>(index)].Condition;
    // The map is keyed by the step's condition, not its index. A missing map, a missing key and a
    // false value all mean that the reward is reached but not yet taken.
    if (RewardReceivedMap) {
        const auto taken = RewardReceivedMap->find(condition);
        if (taken != RewardReceivedMap->end() && taken->second) return PuxEventRewardState::Received;
    }
    return PuxEventRewardState::Completed;
}

// Only reached steps are visited, and the search ends at the first whose reward is still waiting.
bool PuxEventCountingContext::AnyReward() const {
    const std::int32_t reached = GetCurrentIndex();
    for (std::int32_t i = 0; i < reached; ++i) {
        if (GetRewardState(i) == PuxEventRewardState::Completed) return true;
    }
    return false;
}

// Judged from the map's entries alone, without comparing them with the event's steps. No map gives
// false, and one false entry is enough to give false.
bool PuxEventCountingContext::IsCleared() const {
    if (!RewardReceivedMap) return false;
    return std::all_of(RewardReceivedMap->begin(), RewardReceivedMap->end(), [](const auto& e) { return e.second; });
}

// Translates the condition into a step index, because `GetRewardState` works by index. A condition
// that no step has gives false; if two steps share one, the first decides.
bool PuxEventCountingContext::CanReceive(std::int32_t rewardCondition) const {
    const PuxEventCounting* event = CountingEvent();
    if (event == nullptr) return false;
    const auto& steps = event->RewardInfos();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].Condition == rewardCondition) {
            return GetRewardState(static_cast<std::int32_t>(i)) == PuxEventRewardState::Completed;
        }
    }
    return false;
}

// Creates the map when the progress came without one. Marking the same step twice changes nothing,
// and `GetRewardState` reports the step as `Received` once it is reached.
void PuxEventCountingContext::MarkReceived(std::int32_t rewardCondition) {
    if (!RewardReceivedMap) RewardReceivedMap.emplace();
    (*RewardReceivedMap)[rewardCondition] = true;
}

// ---- Event stage ------------------------------------------------------------

std::shared_ptr<PuxEventEventStageContext> PuxEventEventStageContext::LastPlayedContext;
// Static like its neighbours: one value shared by all event-stage contexts, which stays when a
// context is replaced by a newer one. `StageMap` and `DecodeMember` leave all three untouched.
std::vector<proto::UserBadgeData> PuxEventEventStageContext::RoundClearBadgeReward;
bool PuxEventEventStageContext::IsGoToNextStage = false;

// Stages are numbered from 1, but the map is keyed by stage id, so the number is first turned into
// an id. The pointer leads into this round's map and ends with it.
const proto::Stage* PuxEventEventStageContext::RoundInfo::Stage(std::int32_t index) const {
    if (index < 1 || index > StagePerRound) return nullptr;
    const auto found = StageMap.find(MetaData.GetStageId(index));
    return found == StageMap.end() ? nullptr : &found->second;
}

bool PuxEventEventStageContext::RoundInfo::CanPlay(std::int32_t index) const {
    const auto cleared = [this](std::int32_t i) {
        const proto::Stage* stage = Stage(i);
        return stage != nullptr && stage->clear();
    };
    // Must come before the test for index 1, or the first stage of round 1 could be played again.
    // With stages 1 and 2 cleared, round 1 allows only stage 3 out of the first three, while a
    // later round allows all three.
    if (Round == 1 && cleared(index)) return false;
    if (index == 1) return true;
    if (index < 1) return false;
    return cleared(index - 1);
}

// The first stage not yet cleared; a stage without a record counts as not cleared. One more than
// `StagePerRound` means that the whole round is done, so the result must be checked before it is
// used as a stage number.
std::int32_t PuxEventEventStageContext::RoundInfo::CurrentIndex() const {
    for (std::int32_t i = 1; i <= StagePerRound; ++i) {
        const proto::Stage* stage = Stage(i);
        if (stage == nullptr || !stage->clear()) return i;
    }
    return StagePerRound + 1;
}

bool PuxEventEventStageContext::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name != "stagemap") return PuxEventContext::DecodeMember(name, member);
    std::vector<std::pair<std::string, proto::Stage>> entries;
    const auto key = [](const std::string& text) -> std::optional<std::string> { return text; };
    // A failed read returns before `StageMap` is called, so the rounds built earlier stay as they
    // are.
    if (!member.ReadKeyed<std::string, proto::Stage>(entries, key, ReadStage)) return true;
    std::map<std::string, proto::Stage> stages;
    for (auto& [id, stage] : entries) stages.insert_or_assign(id, std::move(stage));
    StageMap(stages);
    return true;
}

// Rebuilds all rounds from the event's description and the given records, then sets their states.
// The event is found through `EventId`, so the id must be set first; without a matching event the
// list stays empty. Pointers handed out earlier by `CurrentRoundInfo` or `GetRoundInfo` are
// invalid after this call.
void PuxEventEventStageContext::StageMap(const std::map<std::string, proto::Stage>& stages) {
    _roundInfos.clear();
    const auto* event = dynamic_cast<const PuxEventEventStage*>(Event());
    if (event == nullptr) return;
    // Rounds are numbered 1 to N; only those with a description are built,
    // so a missing or misnumbered one ends the run of rounds there.
    const auto count = static_cast<std::int32_t>(event->GameEventRoundRewardInfos.size());
    for (std::int32_t r = 1; r <= count; ++r) {
        const PuxEventEventStage::RoundInfo* meta = event->GetRoundInfo(r);
        if (meta == nullptr) break;
        RoundInfo& round = _roundInfos.emplace_back();
        round.Round = r;
        round.MetaData = *meta;
        for (std::int32_t i = 1; i <= StagePerRound; ++i) {
            const std::string id = meta->GetStageId(i);
            const auto held = stages.find(id);
            if (held != stages.end()) {
                round.StageMap[id] = held->second;
                continue;
            }
            // A stage without a record gets one that names the map and its place but is not marked
            // as cleared. Each stage of a built round thus has an entry, and lookups do not depend
            // on how many records arrived.
            proto::Stage& empty = round.StageMap[id];
            empty.set_mapid(id);
            empty.set_maptype(proto::GAME_MAP_TYPE_EVENT_STAGE);
            empty.set_mainindex(meta->MapGroupId);
            empty.set_subindex(i);
        }
    }
    // A second pass in ascending order, because each state depends on the one before it. If round
    // 1 is complete and round 2 is not, round 2 is `Open` and round 3 is `Lock`, even if records
    // for round 3 show cleared stages.
    for (std::size_t i = 0; i < _roundInfos.size(); ++i) {
        const bool previousComplete = i == 0 || _roundInfos[i - 1].State == RoundState::Complete;
        if (!previousComplete) {
            _roundInfos[i].State = RoundState::Lock;
            continue;
        }
        _roundInfos[i].State = CheckRoundClear(_roundInfos[i].Round) ? RoundState::Complete : RoundState::Open;
    }
}

// Searches from the end for the last round that is not locked. A round opens only after a complete
// one, so this is the open round, or the last round once all are complete. Null means that no
// rounds were built.
const PuxEventEventStageContext::RoundInfo* PuxEventEventStageContext::CurrentRoundInfo() const {
    for (auto round = _roundInfos.rbegin(); round != _roundInfos.rend(); ++round) {
        if (round->State != RoundState::Lock) return &*round;
    }
    return nullptr;
}

const PuxEventEventStageContext::RoundInfo* PuxEventEventStageContext::GetRoundInfo(std::int32_t round) const {
    for (const RoundInfo& info : _roundInfos) {
        if (info.Round == round) return &info;
    }
    return nullptr;
}

// A fraction and not a number up to 100: a round with all its stages counted gives 1.
float PuxEventEventStageContext::GetRoundProgressPercentage(std::int32_t round) const {
    return static_cast<float>(GetRoundProgress(round)) / static_cast<float>(StagePerRound);
}

std::int32_t PuxEventEventStageContext::GetRoundProgress(std::int32_t round) const {
    if (round < 1 || round > static_cast<std::int32_t>(_roundInfos.size())) return 0;
    // Using the number as a position works because `StageMap` builds the rounds from 1 upwards
    // without gaps, so round `r` sits at `r - 1`.
    const RoundInfo& info = _roundInfos[static_cast<std::size_t>(round) - 1];
    std::int32_t n = 0;
    for (const auto& [id, stage] : info.StageMap) {
        // The round's mission decides what counts: code 2 wants at least three stars, code 1 only
        // a clear. A stage cleared with two stars counts for code 1 but not for code 2; with
        // another code the progress stays 0.
        if (info.MetaData.MissionCode == 2 && stage.star() > 2) ++n;
        if (info.MetaData.MissionCode == 1 && stage.clear()) ++n;
    }
    return n;
}

// ---- Login bonus --------------------------------------------------------------

bool PuxEventLoginBonusContext::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name == "progress") {
        member.Read(Progress);
    } else if (name == "rewardreceivedmap") {
        ReadReceivedMap(member, RewardReceivedMap);
    } else if (name == "remaintimetonextinsec") {
        std::int32_t seconds = 0;
        // The count of seconds is relative, so it is tied to the clocks at the moment of decoding.
        // If the server time is unknown, the due time is worked out later by `CompleteNextTime`.
        if (member.Read(seconds)) SetRemainTimeToNextInSec(seconds, ServerNow(), UnscaledNow());
    } else {
        return PuxEventContext::DecodeMember(name, member);
    }
    return true;
}

void PuxEventLoginBonusContext::SetRemainTimeToNextInSec(std::int32_t seconds, std::optional<ServerTime> now,
                                                         double unscaledSeconds) {
    // Remembers when the value arrived on the running clock, in whole seconds and kept within the
    // 32-bit range, so that the time passed since can be subtracted later.
    passToTime = static_cast<std::int32_t>(std::clamp(std::trunc(unscaledSeconds), 0.0, 2147483647.0));
    // Two seconds of margin, so that the server agrees once the time is up.
    const std::int64_t kept = static_cast<std::int64_t>(seconds) + 2;
    // The sum is made in 64 bits and then capped, so a value close to the 32-bit maximum cannot
    // wrap to a negative wait when the margin is added.
    remainTimeToNextInSec = static_cast<std::int32_t>(std::min<std::int64_t>(kept, std::numeric_limits<std::int32_t>::max()));
    if (now) _remainTimeToNextTime = *now + std::chrono::duration_cast<Ticks>(std::chrono::seconds(remainTimeToNextInSec));
}

void PuxEventLoginBonusContext::SetRemainTimeToNextInSec(std::int32_t seconds, std::optional<ServerTime> now) {
    SetRemainTimeToNextInSec(seconds, now, UnscaledNow());
}

// Supplies the due time if the server clock was unknown when the value arrived. A reply of 3600 is
// kept as 3602; if it came at 100 on the running clock and this runs at 130, 30 seconds have
// passed and the bonus is due 3572 seconds from `now`. The result is stored even from a const
// call, and later calls keep it.
void PuxEventLoginBonusContext::CompleteNextTime(ServerTime now, double unscaledSeconds) const {
    if (_remainTimeToNextTime) return;
    const double rounded = std::nearbyint(unscaledSeconds);  // halves to the even neighbour
    // Rounding can land below the stored start, so the difference is held at 0 or more and cannot
    // lengthen the wait.
    const std::int64_t elapsed = std::max<std::int64_t>(0, static_cast<std::int64_t>(rounded) - passToTime);
    _remainTimeToNextTime =
        now + std::chrono::duration_cast<Ticks>(std::chrono::seconds(static_cast<std::int64_t>(remainTimeToNextInSec) - elapsed));
}

std::optional<Ticks> PuxEventLoginBonusContext::RemainTime(std::optional<ServerTime> now, double unscaledSeconds) const {
    if (!now) return std::nullopt;
    CompleteNextTime(*now, unscaledSeconds);
    // The due time is certain to be set after `CompleteNextTime`. Once it has passed the result is
    // negative; it is not cut off at zero.
    return *_remainTimeToNextTime - *now;
}

std::optional<Ticks> PuxEventLoginBonusContext::RemainTime(std::optional<ServerTime> now) const {
    return RemainTime(now, UnscaledNow());
}

bool PuxEventLoginBonusContext::CanRewardLoginBonus(std::optional<ServerTime> now, double unscaledSeconds) const {
    // The setter adds its margin first, so a reply of 0 is kept as 2 and still goes through the
    // clock test below. A value below 1 needs no server time at all.
    if (remainTimeToNextInSec < 1) return true;
    if (!now) return false;
    CompleteNextTime(*now, unscaledSeconds);
    // Strictly later: at the exact due moment the bonus is not yet ready.
    return *_remainTimeToNextTime < *now;
}

bool PuxEventLoginBonusContext::CanRewardLoginBonus(std::optional<ServerTime> now) const {
    return CanRewardLoginBonus(now, UnscaledNow());
}

// ---- Free continue --------------------------------------------------------------

bool PuxEventFreeContinueContext::DecodeMember(std::string_view name, EventDetailsMember& member) {
    if (name != "progress") return PuxEventContext::DecodeMember(name, member);
    member.Read(Progress);
    return true;
}

std::int32_t PuxEventFreeContinueContext::RemainCount() const {
    const auto* event = dynamic_cast<const PuxEventFreeContinue*>(Event());
    // Widened to 64 bits before the subtraction, so that extreme progress values cannot overflow.
    // More uses than the allowance give a negative count: 1 allowed and 3 used gives -2. Without
    // the event the allowance is 0.
    const std::int64_t allowance = event != nullptr ? event->DailyFreeContinueCount : 0;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(allowance - Progress, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

bool PuxEventFreeContinueContext::CanFreeContinue(std::optional<ServerTime> now) const {
    const PuxEvent* event = Event();
    // The null test must come first, as the event is asked next. The count is compared with 1
    // because it can be negative.
    return event != nullptr && event->CanParticipates(now) && RemainCount() >= 1;
}

// ---- Heart interval ------------------------------------------------------------

bool PuxEventHeartTimeIntervalContext::DecodeMember(std::string_view name, EventDetailsMember& member) {
    // The base runs first because it stores `EventId`, which the lookup of the event below depends
    // on.
    if (!PuxEventContext::DecodeMember(name, member)) return false;
    // Decoding the id has an effect outside this object: the event's heart interval is passed to
    // the registry. That is skipped when the id could not be read, since `EventId` would then not
    // be the one from the text, and also when the event is not registered or is of another kind.
    if (name == "eventid" && !member.Failed()) {
        PuxEventManager* registry = PuxEventManager::GetInstance();
        const auto* event = dynamic_cast<const PuxEventHeartTimeInterval*>(Event());
        if (registry != nullptr && event != nullptr) registry->PullHeartDueTime(event->heartTimeInterval);
    }
    return true;
}

}  // namespace tavor
