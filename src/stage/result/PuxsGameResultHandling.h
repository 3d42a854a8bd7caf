#pragma once
// The single-player field's handling of the game server's `GameResult`
// push: it ends the play, takes the end type, records in the progress model
// what the world map shows afterwards (cleared stage, new highest stage,
// stars, hidden-stage opening, question box, chapter coins), updates the
// hearts, diamonds and gained badges, hands experience and the question-box
// reward to the result panel, shows the panel after a clear, advances the
// achievements and reports the play to analytics. It also shows the result
// panel when the play clock reaches zero and runs the event-stage popup that
// follows an event-stage play.
//
// The field owns one handling (the client assembly plugs it into the
// field's result doors). What it does not own is reached through the doors
// below; an unset door is skipped.
//
// Threading: main thread only. The push arrives from the game-server
// facade's pump; the event-stage task runs on the popup stack's host.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "board/game/PuxBoardServices.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "roles/Analytics.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"

namespace tavor {

class GlobalMaster;
class GlobalMyInfo;
class PuxsGameField;

// The single-play end report, as analytics receives it.
struct SinglePlayEndReport {
    std::string mapId;
    std::int32_t playResult = 0;  // SinglePlayResult
    std::int32_t score = 0;
    std::int32_t rewardCoins = 0;
    double playTime = 0.0;
    std::vector<std::pair<std::int32_t, std::int32_t>> usedItems;   // item code, count
    std::vector<std::pair<std::int32_t, std::int32_t>> usedSkills;  // character code, count
    bool firstPlay = false;
    std::int32_t continueCount = 0;
    std::int32_t worldStars = 0;
    std::int32_t entryFee = 0;  // 0 free, 1 paid
};

struct PuxsGameResultServices {
    // Hidden before the next event stage shows.
    BusyIndicator& indicator;
    // The unscaled seconds: the clock of the player's heart times.
    Clock& clock;
    // The result's events are sent with its flush.
    Analytics& analytics;
    // Required: the play session, the player data (progress model inside)
    // and the master data.
    GlobalPlayInfo* playInfo = nullptr;
    GlobalMyInfo* myInfo = nullptr;
    const GlobalMaster* master = nullptr;
    // Required: the error box and the scene switch.
    PuxBoardBoxes* boxes = nullptr;
    PuxBoardScenes* scenes = nullptr;

    // The board: a fresh game is prepared.
    std::function<void()> resetGameInfo{};
    // The board's play time, for analytics.
    std::function<double()> playTime{};
    // The single-player HUD (unset: another HUD): the in-game item screen
    // closes at once; whether it has a mission panel and all its missions
    // are clear (none: no mission panel).
    std::function<void()> hideActiveItemScreen{};
    std::function<std::optional<bool>()> missionsAllClear{};
    // The single-player result panel (unset: another panel or none).
    std::function<void(std::int32_t exp, const std::optional<proto::RewardData>& questionBox)> setResultPanelRewards{};
    std::function<void()> showResultPanel{};
    std::function<void()> hideResultPanel{};
    // The top property bar: hearts refreshed; coins added (animated).
    std::function<void()> refreshHeartData{};
    std::function<void(std::int32_t coins)> addDisplayedCoins{};

    // ---- Events and world map ----
    // The last played event-stage context's badges of this round.
    std::function<void(const std::vector<proto::UserBadgeData>&)> setRoundClearBadgeReward{};
    // Whether the current round of the last played event-stage context
    // holds the map, and if so whether that stage was cleared before.
    std::function<std::optional<bool>(const std::string& mapId)> eventRoundStageCleared{};
    // The event-stage context exists (for the in-game events report) and its
    // event id and current round.
    std::function<std::optional<std::pair<std::int32_t, std::int32_t>>()> eventStageInfo{};
    // The world-progress state's copy of an event-world stage.
    std::function<std::optional<proto::Stage>(const std::string& mapId)> worldStageClone{};
    // The event-stage popup (open it with the field when none is, else take
    // the open one and close the stage-ready popup with EXIT); onOpen hears
    // once whether it is open.
    std::function<void(PuxsGameField&, std::function<void(bool opened)> onOpen)> openEventStagePopup{};
    std::function<void()> closeAllPopupsButEventStage{};
    // The popup's task of showing the next stage.
    std::function<engine::Task()> processShowNextStage{};
    std::function<void(bool isGoToNextStage)> setEventGoToNextStage{};
    std::function<void()> clearLastPlayedEventContext{};
    // Runs a task on the popup stack's host, so it outlives the scene.
    std::function<void(engine::Task)> startOnPopupHost{};

    // ---- Achievements ----
    std::function<void(std::int32_t totalStars)> incrementGainStar{};
    std::function<void(std::int32_t worldIndex)> incrementWorldClear{};
    std::function<bool(std::int32_t worldIndex)> hasUnsyncedWorldClear{};

    // ---- Analytics ----
    std::function<void(proto::PropertyType type, const std::string& reason, std::int32_t quantity,
                       std::int32_t balance, const std::string& detail)>
        trackPropertyEvent{};
    std::function<void(std::int32_t mainIndex)> trackSequentialStage{};
    std::function<void(const SinglePlayEndReport&)> trackSinglePlayEnd{};
    std::function<void(std::int32_t totalDiamonds, std::int32_t freeDiamonds, std::int32_t coins)> updateUserSingleInfo{};
    // Category, result (0 success, 1 fail), event id, round.
    std::function<void(const std::string& category, std::int32_t result, std::int32_t eventId, std::int32_t round)>
        trackInGameEvents{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class PuxsGameResultHandling final : public HookOwner {
public:
    // World badges lie strictly between these; event-stage badges from the
    // first to the last, both included.
    static constexpr std::int32_t kWorldStart = 100000;
    static constexpr std::int32_t kWorldEnd = 100017;
    static constexpr std::int32_t kEventStageStart = 200000;
    static constexpr std::int32_t kEventStageEnd = 200011;

    explicit PuxsGameResultHandling(PuxsGameResultServices services);

    std::string HookOwnerName() const override { return "PuxsGameResult"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // The push handler (the field's result door).
    void OnGameResult(PuxsGameField& field, const proto::GameResult& msg);
    // The remaining-time door: shows the result panel at 0.
    void SetGameTime(std::int32_t time);
    // After an event-stage play: back to the event-stage popup.
    void OpenEventStagePopup(PuxsGameField& field, bool isGoToNextStage);

    static bool IsEventStageBadge(std::int32_t type) { return type >= kEventStageStart && type <= kEventStageEnd; }

private:
    void ClearBookkeeping(const MapInfo& map, const proto::GameResult& msg, std::int32_t& rewardHearts);
    void SyncAchievementWorldClear(const proto::GameResult& msg);
    void SendAnalytics(const MapInfo& map, const proto::GameResult& msg, PuxsGameField& field);
    engine::Task OpenEventStagePopupInternal(PuxsGameField* field);
    std::int64_t NowSeconds() const;

    PuxsGameResultServices _services;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
