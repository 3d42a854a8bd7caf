#pragma once
// Rules that read the game constants of master data: the score tables with
// their overflow rule, continues, the last chapter, hearts, the daily reset,
// the league-box timer and the bonus stage.
//
// Pure functions over the generated tables; no clock is read (callers pass the
// time), nothing is logged (callers get the text to log). Main thread or any.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <google/protobuf/map.h>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "Result.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// ---- Score tables -----------------------------------------------------------

// Overflow rule of virusConstant, chainConstant, lastCapsuleBonusMap and
// lastSecondBonusMap: the value at n when the map holds n; past the largest key
// the largest value of the map (not the value of the largest key); else 0.
// An empty map gives 0 (no bonus).
std::int32_t OverflowValue(const google::protobuf::Map<std::int32_t, std::int32_t>& map, std::int32_t n);

// Combo factor: the combo count clamped to 0 .. the largest key, then the
// map's value at it when held, otherwise 1. An empty map gives 1.
float ComboFactor(const google::protobuf::Map<std::int32_t, float>& comboScoreMap, std::int32_t comboCount);

// Colours a virus can have, indexed by ColorType (0 .. COLOR_TYPE_RANDOM).
inline constexpr std::size_t kColorCount = 12;

// What one break broke.
struct BreakCounts {
    std::int32_t capsuleCells = 0;                    // p
    std::array<std::int32_t, kColorCount> viruses{};  // per ColorType
    std::int32_t gimmickCells = 0;                    // g
    std::int32_t helpCells = 0;                       // h
    std::int32_t chain = 0;                           // k
    bool hasRainbowCapsuleCell = false;               // a broken cell of a capsule with a rainbow half
};

// The active skills' figures that enter the scoring.
struct SkillScoreBonus {
    std::array<float, kColorCount> virusBonus{};  // per ColorType, truncated before use
    float virusScorePercent = 0;                  // applies from 4 viruses in one break
    float rainbowPercent = 0;
};

struct BreakScore {
    double block = 0;         // added to the step's block score
    std::int64_t chain = 0;   // added to the step's chain score
    std::int64_t virus = 0;   // e, for callers that show it
};

// Scores one break. Capsule cells count in both the block and the chain score.
BreakScore ScoreBreak(const proto::DrQuilloBaseData::Score& score, const BreakCounts& counts,
                      const SkillScoreBonus& skills = {});

// The game-score gain at the end of a step: block × combo factor + chain. The
// factor is looked up only when the block score is not 0.
double StepScoreGain(const proto::DrQuilloBaseData::Score& score, double blockScore, std::int64_t chainScore,
                     std::int32_t comboCount);

// End-of-stage bonus: the sum over n = 1 .. countLeft of the overflow value of
// n in bonusMap. countLeft ≤ 0 gives 0.
std::int64_t EndOfStageBonus(const google::protobuf::Map<std::int32_t, std::int32_t>& bonusMap,
                             std::int32_t countLeft);

// The count that the end-of-stage bonus runs over and the table it reads: the
// capsules left on a capsule-limited stage, the whole seconds left
// (milliseconds / 1000) on a time-limited one; none for other play types.
struct EndBonusInput {
    const google::protobuf::Map<std::int32_t, std::int32_t>* map = nullptr;
    std::int32_t count = 0;
};
EndBonusInput EndOfStageBonusInput(const proto::DrQuilloBaseData::Score& score, proto::SinglePlayType playType,
                                   std::int32_t capsulesLeft, std::int64_t remainingMilliseconds);

// Bonus + truncated game score + the stage's skill and item bonuses.
std::int64_t StageTotalScore(std::int64_t endBonus, double gameScore, std::int64_t skillAndItemBonus);

// ---- Continues --------------------------------------------------------------

// The continue limit of one game: relayGameLimit, 0 on a bonus stage.
std::int32_t ContinueLimit(const proto::DrQuilloBaseData::Game& game, proto::GameMapType mapType);

// The continue offer's label and figure: "Continue_Time" with "+{n}s"
// (relayGameTimeLimit) or "Continue_Pill" with "+{n}" (relayGamePillMoveLimitCount − 1).
struct ContinueOffer {
    std::string label;
    std::string figure;
};
std::optional<ContinueOffer> ContinueOfferText(const proto::DrQuilloBaseData::Game& game,
                                               proto::SinglePlayType playType);

// ---- Last chapter -----------------------------------------------------------

inline constexpr std::int32_t kStagesPerChapter = 20;

// L × 20.
std::int32_t LastStageMainIndex(std::int32_t lastChapterNumber);

// An L of 0 or less is unusable: the caller shows UNKNOWN and restarts.
proto::ErrorCode CheckLastChapterNumber(std::int32_t lastChapterNumber);

// The chapter the progress display reports for a chapter number: never past L.
std::int32_t ClampChapterToLast(std::int32_t chapter, std::int32_t lastChapterNumber);

// Whether clearing chapter `cleared` shows the last-chapter notice instead of
// moving on (chapter L or later).
bool IsAtOrPastLastChapter(std::int32_t chapter, std::int32_t lastChapterNumber);

// The world map's check of L against the player's chapter table: when the
// table has no chapter numbered L and fewer chapters than L, the held L is
// lowered to the chapter count and the log text is returned. L never drops
// below 1: an empty table leaves it unchanged (and logs).
// Chapters: any map keyed by chapter number (count(), size()).
std::optional<std::string> LowerLastChapterNumber(proto::DrQuilloBaseData::Game& game, bool tableHasChapterL,
                                                  std::int32_t chapterCount);
template <class ChapterMap>
std::optional<std::string> LowerLastChapterNumber(proto::DrQuilloBaseData::Game& game, const ChapterMap& chapters) {
    return LowerLastChapterNumber(game, chapters.count(game.lastchapternumber()) > 0,
                                  static_cast<std::int32_t>(chapters.size()));
}

// ---- Hearts -----------------------------------------------------------------

// Below heartUnlimitedStage (H) hearts show as infinite and a start is free.
bool IsHeartFreePlay(std::int32_t highestStage, std::int32_t heartUnlimitedStage);

// The clear screen's one heart: first clears only, and not on a non-event
// stage while the highest stage (counting that clear) is at most H.
bool ClearShowsHeartGained(bool firstClear, bool isEventStage, std::int32_t highestAfterClear,
                           std::int32_t heartUnlimitedStage);

// A clear that brings the highest stage to exactly H switches the bar to counting.
bool ClearStartsHeartCounting(std::int32_t highestBefore, std::int32_t highestAfter,
                              std::int32_t heartUnlimitedStage);

// Unlimited-heart mail can be received only from H on.
bool CanReceiveUnlimitedHeartMail(std::int32_t highestStage, std::int32_t heartUnlimitedStage);

// H for the mailbox text "ErrorCode_7009"; 20 without system data.
std::int32_t MailboxHeartThreshold(const proto::SystemBaseData* system);

// "ErrorCode_7009" (downloaded) filled with MailboxHeartThreshold.
std::string UnlimitedHeartMailRefusalText(std::string_view format, const proto::SystemBaseData* system);

// Below unlimitedStage (U) the heart shop is free and heart events show no dot.
bool IsHeartShopFree(std::int32_t highestStage, std::int32_t unlimitedStage);

// One regeneration check (run once a second). Times are whole seconds on the
// caller's clock.
struct HeartRegen {
    std::int32_t hearts = 0;
    std::int64_t nextHeartAt = 0;
};
// Below maxHeart, a due next heart adds one heart and moves the due time on by
// interval (timeInterval, or an open heart-interval event's value). At or above
// maxHeart nothing regenerates and the due time keeps one interval ahead of
// the clock, so a heart spent later takes a full interval to come back.
HeartRegen TickHeartRegen(HeartRegen state, std::int64_t now, std::int32_t maxHeart, std::int32_t interval);

// The bar's timer "{0:00}:{1:00}" of the remaining minutes and seconds.
std::string HeartTimerText(std::int64_t secondsLeft);

// Milliseconds until the hearts are full, for the hearts-full notification.
struct HeartsFullInput {
    bool hasPlayerData = false;
    bool multiOpenTutorialCleared = false;  // tutorial step 20091
    bool serverClockSynchronised = false;
    bool heartIntervalEventOpen = false;
    std::int64_t secondsToNextHeart = 0;
    std::int32_t hearts = 0;
};
std::int64_t HeartsFullTimeMs(const HeartsFullInput& in, const proto::HeartBaseData& heart);

// A friend's heart from the mail: below maxHeart and no unlimited time running.
bool CanTakeFriendHeart(std::int32_t hearts, std::int32_t maxHeart, bool unlimitedRunning);

// Purchases and league-box heart rewards stay within userHeartLimit.
bool HeartsWithinUserLimit(std::int32_t hearts, std::int32_t added, std::int32_t userHeartLimit);

// "LimitPurchaseHeart" (downloaded) filled with userHeartLimit.
std::string HeartPurchaseLimitText(std::string_view format, const proto::HeartBaseData& heart);

// ---- Daily reset ------------------------------------------------------------

using UtcTime = std::chrono::sys_time<std::chrono::seconds>;

// Seconds after midnight UTC of 1970-01-01 00:00 + countResetBaseTime.
std::int32_t DailyResetSecondOfDay(std::int32_t countResetBaseTime);

// The next reset after serverNow: today's reset time, or tomorrow's when
// today's has come.
UtcTime NextDailyReset(UtcTime serverNow, std::int32_t countResetBaseTime);

// Whether the once-a-second check publishes the reset.
bool DailyResetDue(UtcTime serverNow, UtcTime nextReset);

// The reset's hour in local time (for the login-bonus notice).
std::int32_t DailyResetLocalHour(std::int32_t countResetBaseTime, std::chrono::seconds localUtcOffset);

// ---- League box -------------------------------------------------------------

// The cool-down reset offer shows only when enabled and an offer exists.
bool ShowsCooldownResetOffer(const proto::SystemBaseData& system, bool offerPresent);

// "{0:d2}:{1:d2}:{2:d2}" hours, minutes, seconds.
std::string CooldownTimerText(std::int64_t secondsLeft);

// ---- Bonus stage ------------------------------------------------------------

// Whether the bonus stage's daily progress may be asked for:
// INVALID_BASE_DATA without system data or progress, BONUS_STAGE_BELOW_MIN_LEVEL
// below bonusStageMinLevel, NONE otherwise.
proto::ErrorCode CheckBonusStageAccess(const proto::SystemBaseData* system, bool hasProgress,
                                       std::int32_t highestStage);

// Coins counted up per mission block broken.
std::int32_t BonusStageCoinsPerBlock(const proto::SystemBaseData& system, bool paidPlay);

// "BonusStage_RewardDetails_Desc" (downloaded) filled with the paid play's four figures.
std::string BonusStageRewardDetailsText(std::string_view format, const proto::SystemBaseData& system);

// The bonus ratio (paid medals / paid base) / (free medals / free base), each
// division in single precision, in its shortest text: "0" without system
// data or with a zero divisor.
std::string BonusRatioText(const proto::SystemBaseData* system);

}  // namespace tavor
