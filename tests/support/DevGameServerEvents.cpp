// The development server's timed events: the running events pushed after a
// login, the progress pushes that answer the client's one-way asks, and the
// daily login-bonus claim.
#include <cctype>
#include <chrono>
#include <string>
#include <optional>
#include <vector>
#include <utility>

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "platform/files/FileIo.h"

#include "proto/rules/GameRuleConstants.h"

#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::Is;

// The event's MaxStampCount (any letter case, as the client reads it); 0
// when the details do not name one.
std::int32_t MaxStampCount(const std::string& details) {
    // With exceptions switched off, text that is not JSON gives a discarded value, which fails the
    // object test and so leads to 0.
    const nlohmann::json json = nlohmann::json::parse(details, nullptr, false);
    if (!json.is_object()) return 0;
    for (const auto& [name, value] : json.items()) {
        std::string lower = name;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // A matching name with a value that is not an integer is passed over, and the search goes
        // on.
        if (lower == "maxstampcount" && value.is_number_integer()) return value.get<std::int32_t>();
    }
    return 0;
}

// Turns one JSON value into a protobuf message by way of its text form. `where` goes into the
// error, so a failure points to the entry of the file that caused it.
Result<void> ReadMessage(const nlohmann::json& value, google::protobuf::Message& message, const std::string& where) {
    google::protobuf::util::JsonParseOptions options;
    // A misspelled field name in the file becomes an error instead of being dropped silently.
    options.ignore_unknown_fields = false;
    const auto status = google::protobuf::util::JsonStringToMessage(value.dump(), &message, options);
    if (!status.ok()) return MakeError(ResultCode::Malformed, std::string(status.message()), where);
    return {};
}

// The scout's sale prices of the file ("scoutDiscounts", none when absent).
Result<std::vector<devgame::PaymentInfo>> ReadScoutSalePrices(const nlohmann::json& json, const std::string& name) {
    std::vector<devgame::PaymentInfo> prices;
    // A missing key gives an empty list, which is fine; a key that holds something other than an
    // array is an error.
    const nlohmann::json list = json.value("scoutDiscounts", nlohmann::json::array());
    if (!list.is_array()) return MakeError(ResultCode::WrongType, "not an array", name + ": scoutDiscounts");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = name + ": scoutDiscounts[" + std::to_string(i) + "]";
        if (auto read = ReadMessage(list[i], prices.emplace_back(), where); !read) return read.Error();
    }
    return prices;
}

}  // namespace

// Reads the event file into local values and hands them to the script only after every section has
// been read, so a file that fails halfway leaves the script as it was. A successful load replaces
// the earlier values: a file without "progress", for example, clears the progress.
Result<void> LoadDevEvents(const std::filesystem::path& file, DevGameServerScript& script) {
    auto text = platform::ReadWholeFile(file);
    if (!text) return text.Error();
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    const std::string name = file.string();
    if (!json.is_object()) return MakeError(ResultCode::Malformed, "not a JSON object", name);
    std::vector<devgame::EventInfo> events;
    const nlohmann::json list = json.value("events", nlohmann::json::array());
    if (!list.is_array()) return MakeError(ResultCode::WrongType, "not an array", name + ": events");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = name + ": events[" + std::to_string(i) + "]";
        nlohmann::json entry = list[i];
        if (!entry.is_object()) return MakeError(ResultCode::WrongType, "not an object", where);
        std::int64_t instants[3] = {0, 0, 0};
        const char* keys[3] = {"startSeconds", "endSeconds", "closeSeconds"};
        // Each event needs all three times as numbers. They are taken out of the entry because
        // ReadMessage refuses names the message does not know.
        for (int k = 0; k < 3; ++k) {
            if (!entry.contains(keys[k]) || !entry[keys[k]].is_number()) {
                return MakeError(ResultCode::Malformed, std::string("no number ") + keys[k], where);
            }
            // Seconds may be fractional and become whole milliseconds: 1.5 gives 1500. A negative
            // value puts the instant before the push.
            instants[k] = static_cast<std::int64_t>(entry[keys[k]].get<double>() * 1000);
            entry.erase(keys[k]);
        }
        // The message carries the details as text, so a file may write them as plain JSON and they
        // are serialized here. The reward and badge code parses that text again.
        if (entry.contains("details") && !entry["details"].is_string()) entry["details"] = entry["details"].dump();
        devgame::EventInfo& info = events.emplace_back();
        if (auto read = ReadMessage(entry, info, where); !read) return read;
        // Set after the message is read, so these values win over times the entry itself may name.
        info.set_starttime(instants[0]);
        info.set_endtime(instants[1]);
        info.set_closetime(instants[2]);
    }
    std::vector<devgame::EventProgressInfo> progress;
    const nlohmann::json progressList = json.value("progress", nlohmann::json::array());
    if (!progressList.is_array()) return MakeError(ResultCode::WrongType, "not an array", name + ": progress");
    for (std::size_t i = 0; i < progressList.size(); ++i) {
        if (auto read = ReadMessage(progressList[i], progress.emplace_back(),
                                    name + ": progress[" + std::to_string(i) + "]");
            !read) {
            return read;
        }
    }
    // Stays empty when the file has no such section, and HandleEvents then pushes no stage
    // progress. An empty object in the file would give a state that is pushed.
    std::optional<devgame::EventStageProgressStateInfo> stages;
    if (json.contains("eventStageProgress")) {
        if (auto read = ReadMessage(json["eventStageProgress"], stages.emplace(), name + ": eventStageProgress");
            !read) {
            return read;
        }
    }
    std::vector<std::pair<std::int32_t, devgame::InReadyGameItemBaseData>> discounts;
    const nlohmann::json rows = json.value("itemDiscounts", nlohmann::json::object());
    if (!rows.is_object()) return MakeError(ResultCode::WrongType, "not an object", name + ": itemDiscounts");
    for (const auto& [key, row] : rows.items()) {
        const std::string where = name + ": itemDiscounts." + key;
        std::int32_t number = 0;
        try {
            std::size_t used = 0;
            number = std::stoi(key, &used);
            // stoi stops at the first character that is not a digit: "12a" gives 12 with 2 of 3
            // characters used and is refused here. An empty or too large number makes stoi throw,
            // and the same handler catches it.
            if (used != key.size()) throw std::invalid_argument(key);
        } catch (const std::exception&) {
            return MakeError(ResultCode::Malformed, "key is not a whole number", where);
        }
        // The reference holds only for this round, since the next emplace_back may move the
        // elements.
        auto& slot = discounts.emplace_back(number, devgame::InReadyGameItemBaseData());
        if (auto read = ReadMessage(row, slot.second, where); !read) return read;
    }
    auto scoutPrices = ReadScoutSalePrices(json, name);
    if (!scoutPrices) return scoutPrices.Error();
    script.runningEvents = std::move(events);
    script.scoutDiscounts = std::move(*scoutPrices);
    // The times just loaded are offsets; this flag makes PushRunningEvents add the current clock
    // to them.
    script.eventTimesFromPush = true;
    script.eventProgress = std::move(progress);
    script.eventStageProgress = std::move(stages);
    script.eventItemDiscounts = std::move(discounts);
    return {};
}

// Stamps the first running login-bonus event and returns the response. It changes the script's
// progress and the counters without locking, so the caller holds the mutex, as HandleEvents does.
devgame::ReceiveDailyLoginBonusEventRes DevGameServer::ReceiveLoginBonus() {
    devgame::ReceiveDailyLoginBonusEventRes res;
    ++stats.loginBonusClaims;
    const devgame::EventInfo* event = nullptr;
    if (script.runningEvents) {
        for (const devgame::EventInfo& info : *script.runningEvents)
            if (info.eventtype() == "LoginBonus") {
                event = &info;
                break;
            }
    }
    if (!event) {
        res.set_error(devgame::EVENT_INVALID_EVENT_ID);
        return res;
    }
    devgame::EventProgressInfo* progress = nullptr;
    for (devgame::EventProgressInfo& info : script.eventProgress)
        if (info.eventid() == event->eventid()) progress = &info;
    if (!progress) {
        // A first claim starts a progress entry at 0. The pointer into the vector stays valid
        // because nothing is added after this.
        progress = &script.eventProgress.emplace_back();
        progress->set_eventid(event->eventid());
    }
    // With a maximum of 7, a progress of 6 still gets stamp 7 and the next claim is refused.
    // Details that name no maximum count as 0, so every claim is refused.
    if (progress->progress() >= MaxStampCount(event->details())) {
        res.set_error(devgame::EVENT_DAILY_LOGIN_BONUS_END_OF_STAMP);
        return res;
    }
    std::int32_t remain = 0;
    // A scripted remainder replaces the clock calculation, which lets a test fix the value.
    if (script.loginBonusRemainSeconds) {
        remain = *script.loginBonusRemainSeconds;
    } else {
        const std::int32_t base = options.master.Part(devgame::HEART_DATA).systembasedata().countresetbasetime();
        // The clock is cut to whole seconds before it is compared with the next reset, so the
        // difference counts whole seconds.
        const UtcTime now{std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds(options.clockMilliseconds()))};
        remain = static_cast<std::int32_t>((NextDailyReset(now, base) - now).count());
    }
    // Raised before it is reported, so the first stamp has index 1. The progress entry keeps the
    // remaining time as well, so a later progress push shows the same state as this response.
    progress->set_progress(progress->progress() + 1);
    progress->set_remaintimetonextinsec(remain);
    ++stats.loginBonusStamps;
    res.set_receivedstampindex(progress->progress());
    res.set_remaintimetonextinsec(remain);
    return res;
}

namespace {

// The member of `object` named `name` in any letter case, or null.
const nlohmann::json* MemberNoCase(const nlohmann::json& object, std::string_view name) {
    // Accepting a non-object lets callers chain lookups without testing each level. The pointer
    // returned points into `object`, which must outlive its use.
    if (!object.is_object()) return nullptr;
    for (const auto& [key, value] : object.items()) {
        // Equal lengths also keep the index into `name` within bounds in the loop below.
        if (key.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        }
        if (same) return &value;
    }
    return nullptr;
}

}  // namespace

// Checks the claim step by step (readable request, running event, reward entry, progress reached
// and not yet taken), then marks the step as taken and credits the wallet. Like ReceiveLoginBonus
// it relies on the caller's lock.
devgame::ReceiveEventRewardRes DevGameServer::ReceiveEventReward(
    LoopbackFramePeer::ConnectionId id, const std::optional<devgame::ReceiveEventRewardReq>& request) {
    devgame::ReceiveEventRewardRes res;
    ++stats.eventRewardClaims;
    if (!request) {
        res.set_error(devgame::INVALID_PARAMETER);
        return res;
    }
    // Filled in before the checks, so a refusal also names the event and step it belongs to.
    res.set_eventid(request->eventid());
    res.set_rewardcondition(request->rewardcondition());
    const devgame::EventInfo* event = nullptr;
    if (script.runningEvents) {
        for (const devgame::EventInfo& info : *script.runningEvents) {
            if (info.eventid() == request->eventid() &&
                (info.eventtype() == "CollectStars" || info.eventtype() == "VirusRemoval")) {
                event = &info;
            }
        }
    }
    if (event == nullptr) {
        res.set_error(devgame::EVENT_INVALID_EVENT_ID);
        return res;
    }
    const nlohmann::json details = nlohmann::json::parse(event->details(), nullptr, false);
    const nlohmann::json* rewards = MemberNoCase(details, "Rewards");
    // The steps are keyed by their condition as decimal text: a condition of 20 looks up "20".
    // Details that are not valid JSON end here as a missing step.
    const nlohmann::json* step = rewards ? MemberNoCase(*rewards, std::to_string(request->rewardcondition())) : nullptr;
    if (step == nullptr || !step->is_array()) {
        res.set_error(devgame::EVENT_INVALID_REWARD_INFO);
        return res;
    }
    devgame::EventProgressInfo* progress = nullptr;
    for (devgame::EventProgressInfo& info : script.eventProgress) {
        if (info.eventid() == event->eventid()) progress = &info;
    }
    // Without a progress entry there is no map to search, so `taken` is a placeholder; the null
    // test in the next condition comes first and keeps it from being compared.
    const auto taken = progress != nullptr ? progress->rewardreceivedmap().find(request->rewardcondition())
                                           : decltype(progress->rewardreceivedmap().end()){};
    // For a condition of 20, a progress of 15 is refused, and 20 is granted once: the second claim
    // finds the step marked as received.
    if (progress == nullptr || progress->progress() < request->rewardcondition() ||
        (taken != progress->rewardreceivedmap().end() && taken->second)) {
        res.set_error(devgame::EVENT_INVALID_REWARD_STEP_ACHIVEMENT);
        return res;
    }
    (*progress->mutable_rewardreceivedmap())[request->rewardcondition()] = true;
    ++stats.eventRewardsGranted;
    const auto account = accounts.find(id);
    if (account == accounts.end()) return res;
    devgame::UserPropertyData& wallet = *players[account->second].mutable_propertydata();
    for (const nlohmann::json& item : *step) {
        const nlohmann::json* type = MemberNoCase(item, "ItemType");
        const nlohmann::json* amount = MemberNoCase(item, "Amount");
        // Items without a text type and an integer amount are skipped, and the others still count.
        // Member names match in any letter case, but the type values "Coin" and "Diamond" must
        // match exactly, and other types credit nothing.
        if (type == nullptr || !type->is_string() || amount == nullptr || !amount->is_number_integer()) continue;
        if (*type == "Coin") wallet.set_coins(wallet.coins() + amount->get<std::int32_t>());
        if (*type == "Diamond") wallet.set_diamonds(wallet.diamonds() + amount->get<std::int32_t>());
    }
    *res.mutable_propertydata() = wallet;
    return res;
}

// Copies the events under the lock, then builds and pushes the signal without it. No push goes out
// when the script has no event list; an empty list is still pushed, as an empty signal.
void DevGameServer::PushRunningEvents(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id,
                                      const std::string& subId) {
    std::optional<std::vector<devgame::EventInfo>> events;
    bool fromPush = false;
    {
        std::lock_guard lock(mutex);
        events = script.runningEvents;
        fromPush = script.eventTimesFromPush;
        if (events) ++stats.eventListPushes;
    }
    if (!events) return;
    // Offsets are shifted by the current clock, while absolute times get 0 added and go out
    // unchanged. An offset of 60000 at clock 1000000 is sent as 1060000.
    const std::int64_t now = fromPush ? options.clockMilliseconds() : 0;
    devgame::OnGoingEventSig sig;
    for (const devgame::EventInfo& event : *events) {
        // The shift is applied to the copy inside the signal, so the script keeps its offsets and
        // a later push starts again from them.
        devgame::EventInfo& pushed = *sig.add_eventinfos() = event;
        pushed.set_starttime(event.starttime() + now);
        pushed.set_endtime(event.endtime() + now);
        pushed.set_closetime(event.closetime() + now);
    }
    p.Push(id, sig, GameServiceId, subId);
}

// Collects the connections first and pushes outside the block, because PushRunningEvents locks the
// same mutex itself. Returns 0 when no event list is scripted.
int DevGameServer::PushRunningEventsToAll() {
    std::vector<std::pair<LoopbackFramePeer::ConnectionId, std::string>> told;
    {
        std::lock_guard lock(mutex);
        if (!script.runningEvents) return 0;
        for (const auto& [id, subId] : loginSubIds) {
            if (accounts.contains(id)) told.emplace_back(id, subId);
        }
    }
    for (const auto& [id, subId] : told) PushRunningEvents(peer, id, subId);
    return static_cast<int>(told.size());
}

// Serves the event requests in two ways: discounts and claims get a reply to their frame, while
// the progress asks are answered by a push on the frame's sub id. Frames are sent after the lock
// is released. False means the frame is none of these types.
bool DevGameServer::HandleEvents(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::EventItemDiscountInfoReq>(frame)) {
        devgame::EventItemDiscountInfoRes res;
        {
            std::lock_guard lock(mutex);
            // Inserting does not overwrite, so if two keys of the file give the same number, such
            // as "7" and "07", the row that comes first in the list stays.
            for (const auto& [key, row] : script.eventItemDiscounts) res.mutable_inreadygameitembasedata()->insert({key, row});
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ReceiveDailyLoginBonusEventReq>(frame)) {
        devgame::ReceiveDailyLoginBonusEventRes res;
        {
            std::lock_guard lock(mutex);
            res = ReceiveLoginBonus();
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ReceiveEventRewardReq>(frame)) {
        const auto request = frames::BodyOf<devgame::ReceiveEventRewardReq>(frame);
        devgame::ReceiveEventRewardRes res;
        {
            std::lock_guard lock(mutex);
            res = ReceiveEventReward(id, request);
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::EventProgressReq>(frame)) {
        devgame::EventProgressSig sig;
        {
            std::lock_guard lock(mutex);
            ++stats.eventProgressRequests;
            for (const devgame::EventProgressInfo& info : script.eventProgress) *sig.add_eventinfos() = info;
        }
        p.Push(id, sig, GameServiceId, frame.SubId());
        return true;
    }
    if (Is<devgame::GetEventStageProgressReq>(frame)) {
        std::optional<devgame::GetEventStageProgressSig> sig;
        {
            std::lock_guard lock(mutex);
            ++stats.eventStageProgressRequests;
            // Without a scripted state the ask is counted and gets no push, yet it still returns
            // true as handled.
            if (script.eventStageProgress) {
                sig.emplace();
                *sig->mutable_eventstageprogressstateinfo() = *script.eventStageProgress;
            }
        }
        if (sig) p.Push(id, *sig, GameServiceId, frame.SubId());
        return true;
    }
    return false;
}

}  // namespace tavor::test

namespace tavor::test {

// Records a cleared event stage and, when that clear completes the round's mission, adds the badge
// to both the player and the result. The return value tells whether this was the stage's first
// clear; it is also false when no event-stage event runs. No lock is taken here, though script and
// counters change.
bool DevGameServer::RecordEventStageClear(const std::string& accountId, const MapInfo& map, std::int32_t stars,
                                          devgame::GameLoginRes& player, devgame::GameResult& result) {
    const devgame::EventInfo* event = nullptr;
    if (script.runningEvents)
        for (const devgame::EventInfo& info : *script.runningEvents)
            if (info.eventtype() == "EventStage") event = event ? event : &info;
    if (!event) return false;
    // Progress that belongs to another event is dropped and started afresh, so records of two
    // events don't mix.
    if (!script.eventStageProgress || script.eventStageProgress->eventid() != event->eventid()) {
        script.eventStageProgress.emplace();
        script.eventStageProgress->set_eventid(event->eventid());
    }
    auto& records = *script.eventStageProgress->mutable_stagemap();
    const std::string id = map.GetMapID();
    devgame::Stage& record = records[id];
    // Copied before the record changes, because the mission check below has to count the state
    // before this clear.
    const devgame::Stage previous = record;
    const bool firstClear = !record.clear();
    record.set_mapid(id);
    record.set_maptype(devgame::GAME_MAP_TYPE_EVENT_STAGE);
    record.set_mainindex(map.mainIndex);
    record.set_subindex(map.subIndex);
    // The best result is kept: 3 stars followed by a clear with 1 star stay at 3.
    record.set_star(std::max(record.star(), stars));
    record.set_clear(true);
    ++stats.eventStageClears;
    eventStagePushes.insert(accountId);

    // The round of this map group, when this clear completes its mission.
    const nlohmann::json details = nlohmann::json::parse(event->details(), nullptr, false);
    if (!details.is_object() || !details.contains("GameEventRoundRewardInfos")) return firstClear;
    for (const nlohmann::json& round : details["GameEventRoundRewardInfos"]) {
        if (!round.is_object() || round.value("MapGroupId", -1) != map.mainIndex) continue;
        const int mission = round.value("MissionCode", 0);
        // Counts how many of stages 1 to 5 of the group meet the mission, either now or with this
        // stage's earlier record put back. Mission 1 asks for a clear, any other mission for more
        // than 2 stars.
        const auto count = [&](bool beforeThisClear) {
            int n = 0;
            for (int k = 1; k <= 5; ++k) {
                const std::string stage = MapInfo::MakeMapID(devgame::GAME_MAP_TYPE_EVENT_STAGE, map.mainIndex, k);
                const auto found = records.find(stage);
                if (found == records.end()) continue;
                const devgame::Stage& s = beforeThisClear && stage == id ? previous : found->second;
                n += (mission == 1 ? s.clear() : s.star() > 2) ? 1 : 0;
            }
            return n;
        };
        const int now = count(false);
        const int then = count(true);
        const nlohmann::json badge = round.value("BadgeReward", nlohmann::json::object());
        const int type = badge.is_object() ? badge.value("BadgeType", 0) : 0;
        // The badge belongs to the clear that completes the set. With four stages done, the fifth
        // gives then = 4 and now = 5 and passes; repeating a stage afterwards gives then = 5 and
        // stops here.
        if (now < 5 || then >= 5 || type == 0) break;
        const auto& held = player.badgedatalist();
        // A player who already holds a badge of this type gets no second one, even if the progress
        // was started afresh.
        if (std::any_of(held.begin(), held.end(), [type](const devgame::UserBadgeData& b) { return b.badgetype() == type; }))
            break;
        devgame::UserBadgeData gained;
        // Orders count from 1: with two badges held, the new one gets 3.
        gained.set_order(player.badgedatalist_size() + 1);
        gained.set_badgetype(static_cast<devgame::BadgeType>(type));
        gained.set_badgegradetype(static_cast<devgame::BadgeGradeType>(badge.value("BadgeGradeType", 0)));
        gained.set_isnew(true);
        *result.add_gainbadgedata() = gained;
        *player.add_badgedatalist() = gained;
        // The first round with this map group decides; later entries for the same group are not
        // looked at.
        break;
    }
    return firstClear;
}

}  // namespace tavor::test
