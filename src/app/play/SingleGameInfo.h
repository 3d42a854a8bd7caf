#pragma once
// The player's single-player progress: one entry per stage the master data
// defines (normal, hidden, event and event-world stages), with the player's
// state on it, indexed by map type, main index and sub index and grouped by
// chapter; the furthest normal stage cleared; the player's worlds and
// world-map coins; and the hand-over flags by which the game result, the
// stage-ready popup and the world map tell each other what to show after a
// play. The progress rules (unlocked and cleared chapters, star sums and
// maxima, the player's position, stage names, heart-free stages, clear
// reward characters) are answered over these tables.
//
// Lifecycle: one instance lives in the player data store. `Reset` runs at
// the start of every login sequence; `SetStageMap` rebuilds the tables once
// the login's master data is complete and lays the login's progress over
// them. The stage tables are read only after the first rebuild. The login
// reply handling of the player data fills `worldInfo` and `worldCoin`.
//
// Entries are shared: the tables, `chapterStage` and the stage pointers
// (`highestStage`, ...) hold the same `StageData` objects, so a star raised
// through one is seen through all. A rebuild makes new entries; the stage
// pointers are moved to the new entry of the same stage (null when the
// stage is gone), so they never name an entry the tables no longer hold.
//
// All fields are public: their users read and write them directly.
//
// Threading: main thread only; no call calls back, except the master-data
// store's last-chapter fault handler inside `GetLastStageMainIndex` and the
// fault report sink inside `SetStageMap`.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "Single.pb.h"
#include "User.pb.h"
#include "foundation/containers/Pair.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalMaster;
class MapInfo;

class SingleGameInfo {
public:
    // Main stages per chapter.
    static constexpr std::int32_t kStagesPerChapter = 20;
    // Report text of a progress that has stars but no last cleared stage.
    static constexpr std::string_view kNoLastClearedStage = "No last cleared stage data";

    class StageData {
    public:
        // The player's state: made from the map (star 0, not cleared),
        // replaced by the server's record at login, raised by results.
        proto::Stage stage;
        std::int32_t mainIndex = 0;
        std::int32_t subIndex = 0;
        // The stage before this one on the path (main, sub index); none when
        // no map names this stage as a successor.
        std::optional<Pair<std::int32_t, std::int32_t>> preStageIndex;
        // Shared with the master-data store; never null in the tables.
        std::shared_ptr<const MapInfo> mapInfo;
    };
    using StagePtr = std::shared_ptr<StageData>;
    using StageTable = std::map<std::int32_t, std::map<std::int32_t, StagePtr>>;

    // The master data must outlive the model.
    explicit SingleGameInfo(const GlobalMaster& master);

    // ---- Fields ----
    StageTable stageInfo;                            // normal stages: main -> sub -> entry
    std::map<std::int32_t, StagePtr> hiddenStageInfo;  // by main index; the first map met stays
    StageTable eventStageInfo;
    StageTable eventWorldInfo;
    // Chapter number -> its normal stages, by main then sub index.
    std::map<std::int32_t, std::vector<StagePtr>> chapterStage;
    std::map<std::int32_t, proto::Chapter> chapterInfo;
    std::map<std::int32_t, proto::World> worldInfo;
    // Collected world-map coins: coin n is bit n - 1.
    std::int32_t worldCoin = 0;
    std::int32_t chapterClearGainCoin = 0;
    StagePtr preHighestStage;
    StagePtr highestStage;
    StagePtr userStage;
    StagePtr clearedStage;
    std::string questionBoxStageId;
    ServerTime questionBoxEndTime{};
    std::shared_ptr<const MapInfo> selectedMapInfo;
    bool highestStageChanged = false;
    bool isFirstEnterWorldmapAfterLogin = true;
    bool isGoToNextStage = false;
    bool isGotoShopFromBonusStage = false;
    bool stagePlayed = false;
    bool dramaGetMoreStar = false;
    bool dramaHiddenStageOpen = false;
    bool clearedNewStage = false;
    bool clearedNewHiddenStage = false;
    bool clearedNewSubStage = false;
    std::int32_t prevStar = 0;
    std::vector<proto::RewardData> rewardsList;
    std::optional<proto::GameResult> resultMsg;

    // ---- Building ----
    // Rebuilds the four stage tables, `chapterStage` and `chapterInfo` from
    // the master data's stage maps.
    void InitStageInfo();
    // Rebuilds, then applies the login's progress: question box, the
    // server's stage records, the highest stage. A missing or unknown last
    // cleared stage is reported and leaves the highest stage as it was.
    void SetStageMap(const proto::SingleProgessStateData& singleProgressState);
    void SetPreHighestStage() { preHighestStage = highestStage; }
    // Clears the per-login state; the stage tables, `rewardsList` and
    // `resultMsg` stay.
    void Reset();

    // ---- Highest stage ----
    std::int32_t GetHighestStageMainIndex() const;       // 0 when none
    std::int32_t GetWorldIndexOfHighestStage() const;    // 0 when none
    std::int32_t GetChapterNumberOfHighestStage() const; // 0 when none
    std::int32_t GetPreHighestStageIndex() const;        // 0 when none
    // The master map of the highest stage; null when none or unknown.
    std::shared_ptr<const MapInfo> GetHighestStageMapInfo() const;

    // ---- Stars ----
    // Cleared normal stages with main index in [min, max], every sub index;
    // with hidden stages of those main indices (cleared or not). 0 when
    // max < min.
    std::int32_t GetStarCount(std::int32_t minMainIndex, std::int32_t maxMainIndex, bool includeHiddenStage) const;
    // Cleared normal stages of the world's chapters; with each chapter's
    // hidden stage (the one at the main index of its last listed stage).
    std::int32_t GetStarCount(std::int32_t worldIndex, bool includeHiddenStage) const;
    // Worlds 1 to `GetUserWorldNumber`, hidden stages included.
    std::int32_t GetUserTotalStarCount() const;
    std::int32_t GetMaxStarCount(std::int32_t worldIndex, bool includeHiddenStage) const;
    // 3 per listed stage (sub stages included), 3 more for the hidden stage
    // when asked and present; 0 for an unknown chapter.
    std::int32_t GetChapterMaxStarCount(std::int32_t chapterNumber, bool includeHiddenStage) const;

    // ---- Lookups ----
    // Held tables answer by place (hidden stages by main index alone); map
    // types that have no table here, event worlds included, answer true.
    bool ContainsStage(std::int32_t mainIndex, std::int32_t subIndex, proto::GameMapType mapType) const;
    // False for an id that is not a map id.
    bool ContainsStage(std::string_view id) const;
    // Null when absent, for a type without a table, or a malformed id.
    StagePtr GetStageData(std::int32_t mainIndex, std::int32_t subIndex, proto::GameMapType mapType) const;
    StagePtr GetStageData(std::string_view id) const;
    // Number of entries in the four stage tables.
    std::size_t StageCount() const;

    // ---- Progress rules ----
    // The predecessor (a normal stage) exists and is cleared.
    bool IsPreStageClear(const StageData* stageData) const;
    bool IsUnlockChapter(const StageData* stageData) const;
    StagePtr GetChapterLastStage(std::int32_t chapterNumber) const;
    bool IsClearedChapter(std::int32_t chapterNumber) const;
    // The master data's last chapter number × 20; the store's check shows
    // its error box when that number is not above 0.
    std::int32_t GetLastStageMainIndex() const;
    bool IsLastStageCleared() const;
    static bool IsTwoWayStartPoint(const MapInfo& mapInfo);
    static bool IsSubStage(const MapInfo& mapInfo);
    static bool ExistNextStage(const MapInfo& mapInfo);
    std::int32_t GetUserChapterNumber() const;
    std::int32_t GetUserWorldNumber() const;
    // The main index of the stage the player plays next: 1 before any
    // clear, the last main index once it is reached.
    std::int32_t GetUserStageMainNumber() const;
    bool IsVisiableReviewPopup() const;
    // "12" for main stage 12, "2A" for the first sub stage in world 2, the
    // sub index for an event stage.
    static std::string GetStageName(const MapInfo& mapInfo);
    // True without a stage; else main index ≤ the master's heart-unlimited
    // stage.
    bool IsHeartUnlimitedStage(const StageData* stage) const;
    // The first doctor (1 to 35) among the stage's extra clear rewards; none
    // otherwise.
    proto::CharacterCode GetClearRewardCharacter(const StageData* stageData) const;

private:
    // The stage after the highest one, in the master data; null when the
    // highest stage's map names no successor the master data holds.
    std::shared_ptr<const MapInfo> NextOfHighestStage() const;
    std::int32_t LastChapterNumber() const;
    // The same stage in the current tables (after a rebuild); null if gone.
    StagePtr Current(const StagePtr& stage) const;

    const GlobalMaster& _master;
};

}  // namespace tavor
