#pragma once
// The analytics a component reports: wallet and item changes, mission and
// in-game event outcomes, each queued as an event, the flush that sends the
// queue, and funnel steps (sent at once).
// Reasons, property types and results are the analytics vocabulary's
// numbers (the components keep their own constants for them).
//
// `NoAnalytics()` reports nothing; `RecordingAnalytics` keeps each call as a
// line of text, in order, for tests.
//
// Main thread only. No call calls back.
#include <cstdint>
#include <string>
#include <vector>

namespace tavor {

class Analytics {
public:
    virtual ~Analytics() = default;

    // Sends the queued events.
    virtual void Flush() = 0;
    // A property (coins, hearts, medals) changed by `quantity`; `balance`
    // is the amount after the change.
    virtual void TrackProperty(std::int32_t propertyType, std::int32_t reason, std::int32_t quantity,
                               std::int32_t balance, const std::string& detail) = 0;
    // The diamonds changed; the analytics reads the balance itself.
    virtual void TrackDiamonds(std::int32_t reason, const std::string& detail) = 0;
    virtual void TrackItem(std::int32_t reason, std::int32_t itemId, std::int32_t quantity) = 0;
    // An item change in a stage: the stage map's world, chapter and map type.
    virtual void TrackStageItem(std::int32_t reason, std::int32_t itemId, std::int32_t quantity, std::int32_t world,
                                std::int32_t chapter, std::int32_t mapType) = 0;
    // A funnel step; sent at once, without a flush.
    virtual void TrackFunnelStep(std::int32_t step) = 0;
    virtual void TrackAchievement(std::int32_t category, const std::string& missionName, std::int32_t result) = 0;
    // An in-game event's play or reward, with the event's progress.
    virtual void TrackInGameEvent(std::int32_t category, std::int32_t result, std::int32_t eventId,
                                  std::int32_t progress) = 0;
};

// Reports nothing.
Analytics& NoAnalytics();

// Each call as a line: "flush", "property <type> <reason> <quantity>
// <balance>[ <detail>]", "diamonds <reason>[ <detail>]", "item <reason>
// <item> <quantity>", "stage item <reason> <item> <quantity> <world>
// <chapter> <map type>", "funnel <step>", "achievement <category> <result> <name>", "in-game
// <category> <result> <event> <progress>"; into
// `events`, or into a log the test shares with its other fakes.
class RecordingAnalytics final : public Analytics {
public:
    RecordingAnalytics() : _out(&events) {}
    explicit RecordingAnalytics(std::vector<std::string>& sharedLog) : _out(&sharedLog) {}
    RecordingAnalytics(const RecordingAnalytics&) = delete;
    RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

    void Flush() override;
    void TrackProperty(std::int32_t propertyType, std::int32_t reason, std::int32_t quantity, std::int32_t balance,
                       const std::string& detail) override;
    void TrackDiamonds(std::int32_t reason, const std::string& detail) override;
    void TrackItem(std::int32_t reason, std::int32_t itemId, std::int32_t quantity) override;
    void TrackStageItem(std::int32_t reason, std::int32_t itemId, std::int32_t quantity, std::int32_t world,
                        std::int32_t chapter, std::int32_t mapType) override;
    void TrackFunnelStep(std::int32_t step) override;
    void TrackAchievement(std::int32_t category, const std::string& missionName, std::int32_t result) override;
    void TrackInGameEvent(std::int32_t category, std::int32_t result, std::int32_t eventId,
                          std::int32_t progress) override;

    std::vector<std::string> events;

private:
    std::vector<std::string>* _out;
};

}  // namespace tavor
