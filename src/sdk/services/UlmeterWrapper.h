#pragma once
// The analytics service as the login road uses it. No analytics package is
// built into this client, so the wrapper only records what it was asked
// (in order, as texts) and sends nothing; a host or test reads `Calls`.
//
// Threading: main thread only. Process-wide (`Inst`; `ResetForTests` starts afresh).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"

namespace tavor {

// The funnel steps of the start-up.
enum class SequenceValueType {
    SPLASH = 0,
    MAINTENANCE = 1,
    UPDATE = 2,
    LANGUAGE_SELECT_OPTIONAL = 3,
    DATA_RESTORE = 4,
    VEXA_LINK = 5,
    AGREEMENT_COUNTRY_SELECT = 6,
    TITLE = 7,
};

std::string_view SequenceValueName(SequenceValueType type);
// The step of a name as `SequenceValueName` gives it; none for any other.
std::optional<SequenceValueType> SequenceValueOf(std::string_view name);

class UlmeterWrapper : public Singleton<UlmeterWrapper> {
public:

    // Starts the service once; later calls change nothing.
    void Init();
    bool IsInitialized() const { return _initialized; }
    void SetUserId(std::string userId);
    const std::string& UserId() const { return _userId; }
    void SendUserInfo();
    void TrackSequentialEvent(SequenceValueType type);
    // The analytics session, stopped while the application is paused.
    void Start();
    void Stop();
    bool IsSessionRunning() const { return _sessionRunning; }
    // Queues the item event of a gained badge; `FlushEvents` sends the queue.
    void TrackBadgeEvent(std::int32_t badgeReason, std::int32_t badgeType);
    // Queues the money event of a coin, diamond or heart change (a
    // `PropertyType`, a change reason such as kAutoRegeneration).
    void TrackPropertyEvent(std::int32_t propertyType, std::int32_t reason, std::int32_t quantity,
                            std::int32_t balance, std::string detail);
    // Queues the diamond event of a gain (a change reason) and the item
    // event of a game item gained (an item reason, the item code, the count).
    void TrackDiamondsEvent(std::int32_t reason, std::string detail);
    void TrackItemEvent(std::int32_t reason, std::int32_t itemId, std::int32_t quantity);
    // Queues the league-key event of a change (a change reason, the keys
    // changed, the balance after).
    void TrackLeagueKeyEvent(std::int32_t reason, std::int32_t quantity, std::int32_t balance);
    // The change reason of a heart added by time.
    static constexpr std::int32_t kAutoRegeneration = 7;
    void FlushEvents();
    // Queues the versus matchmaking's event "MATCHING": a tag (`MATCH` 0,
    // `CANCEL` 1, `TIMEOVER` 2, `TRANSACTION_ERROR` 3), a play mode
    // (`MULTI_FB` 0, `MULTI_RB` 1), the matching time in seconds (brought to
    // the nearest tenth, halves to the even tenth), the opponent's points and
    // the player's league grade.
    void TrackMatchingEvent(std::int32_t tag, std::int32_t playMode, float matchingTime, std::int32_t enemyMmrPoints,
                            std::int32_t leagueGrade);
    // Seconds to the nearest tenth (halves to the even tenth) as the event
    // writes them: "12.2", "3".
    static std::string MatchingTimeText(float seconds);
    // Queues a mission's event (a `MissionCategory`, the mission's name and a
    // `MissionResult`).
    void TrackAchievementEvent(std::int32_t category, std::string missionName, std::int32_t result);

    // "Init", "SetUserId <id>", "SendUserInfo", "TrackSequentialEvent <name>",
    // "Start", "Stop", "TrackBadgeEvent <reason> <type>",
    // "TrackPropertyEvent <type> <reason> <quantity> <balance> <detail>" (at
    // their flush), "TrackAchievementEvent <category> <result> <name>",
    // "TrackDiamondsEvent <reason> <detail>", "TrackItemEvent <reason> <code>
    // <quantity>", "TrackMatchingEvent <tag> <mode> <time> <points> <grade>"
    // (names, as the event carries them).
    const std::vector<std::string>& Calls() const { return _calls; }
    // The funnel steps tracked, in order.
    const std::vector<SequenceValueType>& SequentialEvents() const { return _events; }

private:
    bool _initialized = false;
    bool _sessionRunning = true;
    std::string _userId;
    std::vector<std::string> _queued;
    std::vector<std::string> _calls;
    std::vector<SequenceValueType> _events;
};

}  // namespace tavor
