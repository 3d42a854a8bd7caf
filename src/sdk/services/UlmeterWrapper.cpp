/*
 * Turns analytics requests into lines of text held in two lists. The set-up, user, session and
 * funnel calls append to `_calls` at once, while the badge, property, achievement, diamond, item,
 * league-key and matching events wait in `_queued` until `FlushEvents` moves them across. A queued
 * event therefore stands in `_calls` at the place of its flush, after calls that were made later
 * but recorded directly. The name tables turn enum values and tag numbers into the words those
 * lines carry.
 */
#include "sdk/services/UlmeterWrapper.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace tavor {
namespace {

// The position is the enum's number, used in both directions, so the order must match
// `SequenceValueType`: index 7 is "TITLE".
constexpr std::array<std::string_view, 8> kNames = {
    "SPLASH", "MAINTENANCE", "UPDATE", "LANGUAGE_SELECT_OPTIONAL", "DATA_RESTORE", "VEXA_LINK",
    "AGREEMENT_COUNTRY_SELECT", "TITLE"};

constexpr std::array<std::string_view, 4> kMatchingTags = {"MATCH", "CANCEL", "TIMEOVER", "TRANSACTION_ERROR"};
constexpr std::array<std::string_view, 2> kPlayModes = {"MULTI_FB", "MULTI_RB"};

// A value outside the table is written as its number: with `kMatchingTags`, 1 gives "CANCEL", 9
// gives "9" and -1 gives "-1".
template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, std::int32_t value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? std::string(names[static_cast<std::size_t>(value)])
                                                             : std::to_string(value);
}

}  // namespace

std::string_view SequenceValueName(SequenceValueType type) {
    // A negative value becomes a huge unsigned index, so the one comparison below catches both
    // ends.
    const auto index = static_cast<std::size_t>(type);
    return index < kNames.size() ? kNames[index] : std::string_view("UNKNOWN");
}

std::optional<SequenceValueType> SequenceValueOf(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<SequenceValueType>(i);
    }
    return std::nullopt;
}

void UlmeterWrapper::Init() {
    if (_initialized) return;
    _initialized = true;
    _calls.emplace_back("Init");
}

void UlmeterWrapper::SetUserId(std::string userId) {
    // The text is built before the move, which may leave `userId` empty.
    _calls.push_back("SetUserId " + userId);
    _userId = std::move(userId);
}

void UlmeterWrapper::SendUserInfo() { _calls.emplace_back("SendUserInfo"); }

void UlmeterWrapper::TrackSequentialEvent(SequenceValueType type) {
    _calls.push_back("TrackSequentialEvent " + std::string(SequenceValueName(type)));
    _events.push_back(type);
}

void UlmeterWrapper::Start() {
    _sessionRunning = true;
    _calls.emplace_back("Start");
}

// The flag begins as true, so the session counts as running until the first `Stop`, even without a
// `Start`.
void UlmeterWrapper::Stop() {
    _sessionRunning = false;
    _calls.emplace_back("Stop");
}

void UlmeterWrapper::TrackBadgeEvent(std::int32_t badgeReason, std::int32_t badgeType) {
    _queued.push_back("TrackBadgeEvent " + std::to_string(badgeReason) + " " + std::to_string(badgeType));
}

void UlmeterWrapper::TrackPropertyEvent(std::int32_t propertyType, std::int32_t reason, std::int32_t quantity,
                                        std::int32_t balance, std::string detail) {
    _queued.push_back("TrackPropertyEvent " + std::to_string(propertyType) + " " + std::to_string(reason) + " " +
                      std::to_string(quantity) + " " + std::to_string(balance) + " " + detail);
}

// The name is written last, after the result, so spaces in it cannot shift the two numbers.
void UlmeterWrapper::TrackAchievementEvent(std::int32_t category, std::string missionName, std::int32_t result) {
    _queued.push_back("TrackAchievementEvent " + std::to_string(category) + " " + std::to_string(result) + " " +
                      missionName);
}

void UlmeterWrapper::TrackDiamondsEvent(std::int32_t reason, std::string detail) {
    _queued.push_back("TrackDiamondsEvent " + std::to_string(reason) + " " + detail);
}

void UlmeterWrapper::TrackItemEvent(std::int32_t reason, std::int32_t itemId, std::int32_t quantity) {
    _queued.push_back("TrackItemEvent " + std::to_string(reason) + " " + std::to_string(itemId) + " " +
                      std::to_string(quantity));
}

void UlmeterWrapper::TrackLeagueKeyEvent(std::int32_t reason, std::int32_t quantity, std::int32_t balance) {
    _queued.push_back("TrackLeagueKeyEvent " + std::to_string(reason) + " " + std::to_string(quantity) + " " +
                      std::to_string(balance));
}

std::string UlmeterWrapper::MatchingTimeText(float seconds) {
    // NaN and the infinities have no integer value to round to.
    if (!std::isfinite(seconds)) return "0";
    // The default rounding mode takes halves to the even neighbour.
    const long long tenths = std::llrint(static_cast<double>(seconds) * 10.0);
    // 12.25 seconds gives 122.5, rounded to 122: whole 12, tenth 2, so "12.2". 3 seconds gives 30
    // and no tenth, so "3".
    const long long whole = tenths / 10;
    const long long tenth = std::llabs(tenths % 10);
    if (tenth == 0) return std::to_string(whole);
    // Division drops the sign when the whole part is 0: -0.3 gives -3 tenths and whole 0, so the
    // minus is added by hand. For -1.5 the whole part -1 brings its own.
    return (tenths < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(tenth);
}

void UlmeterWrapper::TrackMatchingEvent(std::int32_t tag, std::int32_t playMode, float matchingTime,
                                        std::int32_t enemyMmrPoints, std::int32_t leagueGrade) {
    _queued.push_back("TrackMatchingEvent " + NameOf(kMatchingTags, tag) + " " + NameOf(kPlayModes, playMode) + " " +
                      MatchingTimeText(matchingTime) + " " + std::to_string(enemyMmrPoints) + " " +
                      std::to_string(leagueGrade));
}

void UlmeterWrapper::FlushEvents() {
    // The moved-from strings stay in the queue until the clear below; without it the next flush
    // would append them again.
    for (std::string& event : _queued) _calls.push_back(std::move(event));
    _queued.clear();
}

}  // namespace tavor
