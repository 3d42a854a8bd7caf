/*
 * Turns the numbers of the game's constant tables into scores, limits, times and display texts.
 * Scoring runs in steps: ScoreBreak rates one break, StepScoreGain applies the combo factor to a
 * step's block score, EndOfStageBonusInput picks the table and count for EndOfStageBonus, and
 * StageTotalScore adds the parts up. The lookups OverflowValue and ComboFactor differ in what a
 * missing key gives. The heart and reset functions hold no state, so the caller keeps the due time
 * they return and passes it to the next check. LowerLastChapterNumber is the one function here
 * that changes a caller's object.
 */
#include "proto/rules/GameRuleConstants.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/values/TextFormat.h"

namespace tavor {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// Remainder that is never negative for a positive modulus; plain % keeps the sign of value. With a
// modulus of 86400, -3600 gives 82800.
std::int64_t FloorMod(std::int64_t value, std::int64_t modulus) {
    const std::int64_t r = value % modulus;
    return r < 0 ? r + modulus : r;
}

std::int64_t TruncToInt64(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    // Just under 2^63 (about 9.22e18), because casting a double outside the int64 range is
    // undefined behaviour.
    constexpr double kMax = 9.2e18;
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), -kMax, kMax));
}

}  // namespace

// ---- Score tables -----------------------------------------------------------

std::int32_t OverflowValue(const google::protobuf::Map<std::int32_t, std::int32_t>& map, std::int32_t n) {
    if (const auto it = map.find(n); it != map.end()) {
        return it->second;
    }
    // Without this exit the maxima below would keep their starting minimum, and that huge negative
    // number would be returned as a value.
    if (map.empty()) {
        return 0;
    }
    // Map iteration has no key order, so key and value maxima are each searched over the whole
    // map. With {1:10, 2:50, 4:30}, n = 9 gives 50, while the gap n = 3 gives 0.
    std::int32_t largestKey = std::numeric_limits<std::int32_t>::min();
    std::int32_t largestValue = std::numeric_limits<std::int32_t>::min();
    for (const auto& [key, value] : map) {
        largestKey = std::max(largestKey, key);
        largestValue = std::max(largestValue, value);
    }
    return n > largestKey ? largestValue : 0;
}

float ComboFactor(const google::protobuf::Map<std::int32_t, float>& comboScoreMap, std::int32_t comboCount) {
    if (comboScoreMap.empty()) {
        return 1.0f;
    }
    std::int32_t largestKey = std::numeric_limits<std::int32_t>::min();
    for (const auto& [key, value] : comboScoreMap) {
        largestKey = std::max(largestKey, key);
    }
    // A table whose keys are all negative has no valid clamp range; 0 is used.
    const std::int32_t clamped = std::clamp(comboCount, 0, std::max(largestKey, 0));
    // A gap below the largest key falls back to 1, not to a neighbour: with {1:1.2, 3:1.5}, a
    // count of 2 gives 1 and a count of 8 is clamped to 3 and gives 1.5.
    const auto it = comboScoreMap.find(clamped);
    return it != comboScoreMap.end() ? it->second : 1.0f;
}

BreakScore ScoreBreak(const proto::DrQuilloBaseData::Score& score, const BreakCounts& counts,
                      const SkillScoreBonus& skills) {
    std::int64_t e = 0;
    std::int64_t n = 0;
    for (std::size_t color = 0; color < kColorCount; ++color) {
        const std::int64_t count = counts.viruses[color];
        n += count;
        // The bonus is truncated per virus, before the multiplication: a bonus of 1.9 on 3 viruses
        // adds 3, not 5.
        e += count * (std::int64_t{score.scorepervirus()} + TruncToInt64(skills.virusBonus[color]));
    }
    // n counts viruses of all colours together. The percentage is applied to e before the block
    // and chain parts are formed, so it raises both: 4 viruses at 100 with 25 percent give 500.
    if (n >= 4) {
        e = TruncToInt64(static_cast<double>(e) * (1.0 + skills.virusScorePercent * 0.01));
    }
    const std::int64_t capsulePart = std::int64_t{counts.capsuleCells} * score.scorepercapsule();
    double block = static_cast<double>(capsulePart + std::int64_t{counts.gimmickCells} * score.socrepergimmick() +
                                       std::int64_t{counts.helpCells} * score.scoreperhelp() + e);
    // Multiplies the whole block sum, gimmick and help cells included, but leaves the chain score
    // as it is.
    if (skills.rainbowPercent > 0 && counts.hasRainbowCapsuleCell) {
        block *= 1.0 + skills.rainbowPercent * 0.01;
    }
    // Limited before narrowing, since the sum of twelve 32-bit counts can exceed 32 bits.
    const std::int32_t virusCount = static_cast<std::int32_t>(std::min<std::int64_t>(n, 0x7fffffff));
    const double v = OverflowValue(score.virusconstant(), virusCount);
    const double c = OverflowValue(score.chainconstant(), counts.chain);
    // Both constants are percentages on top of 100 and multiply each other; the capsule part is
    // added unscaled. With e = 500, v = 50 and c = 100 the virus part is 500 × 1.5 × 2 = 1500.
    const std::int64_t chain =
        capsulePart + TruncToInt64((v + 100) * 0.01 * static_cast<double>(e) * ((c + 100) * 0.01));
    return BreakScore{block, chain, e};
}

double StepScoreGain(const proto::DrQuilloBaseData::Score& score, double blockScore, std::int64_t chainScore,
                     std::int32_t comboCount) {
    const double factor = blockScore != 0 ? ComboFactor(score.comboscoremap(), comboCount) : 1.0;
    // The combo factor does not touch the chain score: block 200, factor 1.5 and chain 50 give
    // 350. The fraction is kept here and dropped only in StageTotalScore.
    return blockScore * factor + static_cast<double>(chainScore);
}

std::int64_t EndOfStageBonus(const google::protobuf::Map<std::int32_t, std::int32_t>& bonusMap,
                             std::int32_t countLeft) {
    std::int64_t bonus = 0;
    // Each remaining unit earns the value of its own position, and positions past the table earn
    // its largest value: {1:10, 2:20} with 4 left gives 10 + 20 + 20 + 20 = 70.
    for (std::int32_t n = 1; n <= countLeft; ++n) {
        bonus += OverflowValue(bonusMap, n);
    }
    return bonus;
}

EndBonusInput EndOfStageBonusInput(const proto::DrQuilloBaseData::Score& score, proto::SinglePlayType playType,
                                   std::int32_t capsulesLeft, std::int64_t remainingMilliseconds) {
    switch (playType) {
        case proto::SINGLE_PLAY_TYPE_MOVE_COUNT:
            // The returned map pointer refers into score, so score must outlive the result and
            // stay unmodified while it is used.
            return {&score.lastcapsulebonusmap(), std::max(capsulesLeft, 0)};
        case proto::SINGLE_PLAY_TYPE_TIME_LIMIT:
            // Division drops the started second (12999 ms count as 12), and the clamp comes before
            // the cast so that a negative or very long time still fits the count.
            return {&score.lastsecondbonusmap(),
                    static_cast<std::int32_t>(std::clamp<std::int64_t>(remainingMilliseconds / 1000, 0, 0x7fffffff))};
        default:
            // The map is null here, so a caller has to test it before dereferencing it for
            // EndOfStageBonus.
            return {};
    }
}

std::int64_t StageTotalScore(std::int64_t endBonus, double gameScore, std::int64_t skillAndItemBonus) {
    return endBonus + TruncToInt64(gameScore) + skillAndItemBonus;
}

// ---- Continues --------------------------------------------------------------

std::int32_t ContinueLimit(const proto::DrQuilloBaseData::Game& game, proto::GameMapType mapType) {
    return mapType == proto::GAME_MAP_TYPE_BONUS_STAGE ? 0 : game.relaygamelimit();
}

std::optional<ContinueOffer> ContinueOfferText(const proto::DrQuilloBaseData::Game& game,
                                               proto::SinglePlayType playType) {
    switch (playType) {
        case proto::SINGLE_PLAY_TYPE_TIME_LIMIT:
            return ContinueOffer{"Continue_Time", "+" + std::to_string(game.relaygametimelimit()) + "s"};
        case proto::SINGLE_PLAY_TYPE_MOVE_COUNT:
            // Widened before the subtraction so that it cannot overflow; a table value of 6 shows
            // as "+5".
            return ContinueOffer{"Continue_Pill",
                                 "+" + std::to_string(std::int64_t{game.relaygamepillmovelimitcount()} - 1)};
        default:
            return std::nullopt;
    }
}

// ---- Last chapter -----------------------------------------------------------

std::int32_t LastStageMainIndex(std::int32_t lastChapterNumber) {
    // Multiplied in 64 bits and then saturated: chapter 30 gives 600, while chapter 107374183
    // would pass the 32-bit maximum and gives INT32_MAX.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{lastChapterNumber} * kStagesPerChapter, INT32_MIN, INT32_MAX));
}

proto::ErrorCode CheckLastChapterNumber(std::int32_t lastChapterNumber) {
    return lastChapterNumber <= 0 ? proto::UNKNOWN : proto::NONE;
}

std::int32_t ClampChapterToLast(std::int32_t chapter, std::int32_t lastChapterNumber) {
    return std::min(chapter, lastChapterNumber);
}

bool IsAtOrPastLastChapter(std::int32_t chapter, std::int32_t lastChapterNumber) {
    return chapter >= lastChapterNumber;
}

std::optional<std::string> LowerLastChapterNumber(proto::DrQuilloBaseData::Game& game, bool tableHasChapterL,
                                                  std::int32_t chapterCount) {
    const std::int32_t last = game.lastchapternumber();
    if (tableHasChapterL || chapterCount >= last) {
        return std::nullopt;
    }
    // Built from the old number before it is overwritten. With L = 12, ten chapters and no chapter
    // 12, the text names 12 and 10 and L becomes 10.
    std::string text = "last chapter number is bigger than the total count of chapters. last chapter:" +
                       std::to_string(last) + " chapter count:" + std::to_string(chapterCount);
    // A count of 0 is not stored, as CheckLastChapterNumber answers UNKNOWN for it.
    if (chapterCount >= 1) {
        game.set_lastchapternumber(chapterCount);
    }
    return text;
}

// ---- Hearts -----------------------------------------------------------------

bool IsHeartFreePlay(std::int32_t highestStage, std::int32_t heartUnlimitedStage) {
    return highestStage < heartUnlimitedStage;
}

bool ClearShowsHeartGained(bool firstClear, bool isEventStage, std::int32_t highestAfterClear,
                           std::int32_t heartUnlimitedStage) {
    // The comparison is strict: with H = 20, a first clear that reaches 20 on a normal stage shows
    // no heart, and one that reaches 21 does.
    return firstClear && (isEventStage || highestAfterClear > heartUnlimitedStage);
}

bool ClearStartsHeartCounting(std::int32_t highestBefore, std::int32_t highestAfter,
                              std::int32_t heartUnlimitedStage) {
    // The test on highestBefore keeps a replay at exactly H from triggering the switch a second
    // time.
    return highestBefore != heartUnlimitedStage && highestAfter == heartUnlimitedStage;
}

bool CanReceiveUnlimitedHeartMail(std::int32_t highestStage, std::int32_t heartUnlimitedStage) {
    return highestStage >= heartUnlimitedStage;
}

std::int32_t MailboxHeartThreshold(const proto::SystemBaseData* system) {
    return system != nullptr ? system->heartunlimitedstage() : 20;
}

std::string UnlimitedHeartMailRefusalText(std::string_view format, const proto::SystemBaseData* system) {
    return FormatText(format, std::int64_t{MailboxHeartThreshold(system)});
}

bool IsHeartShopFree(std::int32_t highestStage, std::int32_t unlimitedStage) {
    return highestStage < unlimitedStage;
}

HeartRegen TickHeartRegen(HeartRegen state, std::int64_t now, std::int32_t maxHeart, std::int32_t interval) {
    if (state.hearts >= maxHeart) {
        state.nextHeartAt = now + interval;
        return state;
    }
    if (now >= state.nextHeartAt) {
        state.hearts += 1;
        // Advances from the old due time, not from now, so late checks lose no time. With interval
        // 600, due 1000 and now 2300, three checks in a row add a heart each and leave the due
        // time at 2800.
        state.nextHeartAt += interval;
    }
    return state;
}

std::string HeartTimerText(std::int64_t secondsLeft) {
    const std::int64_t s = std::max<std::int64_t>(secondsLeft, 0);
    char buffer[48];
    // Minutes are not wrapped into hours: 3725 seconds show as "62:05".
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
    return buffer;
}

std::int64_t HeartsFullTimeMs(const HeartsFullInput& in, const proto::HeartBaseData& heart) {
    // The result 0 stands both for full hearts and for a time that cannot be given, so callers
    // cannot tell the two apart.
    if (!in.hasPlayerData || !in.multiOpenTutorialCleared || !in.serverClockSynchronised ||
        in.heartIntervalEventOpen || in.hearts >= heart.maxheart()) {
        return 0;
    }
    // A due time already passed counts as no wait rather than a negative one.
    const std::int64_t toNext = std::max<std::int64_t>(in.secondsToNextHeart, 0);
    // The heart already under way is covered by toNext, hence the -1. With a maximum of 5, 2
    // hearts, 100 s to the next and an interval of 600 s, the result is 100000 + 2 × 600000 =
    // 1300000 ms.
    const std::int64_t more = std::max<std::int64_t>(0, std::int64_t{heart.maxheart()} - in.hearts - 1);
    return toNext * 1000 + more * heart.timeinterval() * 1000;
}

bool CanTakeFriendHeart(std::int32_t hearts, std::int32_t maxHeart, bool unlimitedRunning) {
    return hearts < maxHeart && !unlimitedRunning;
}

bool HeartsWithinUserLimit(std::int32_t hearts, std::int32_t added, std::int32_t userHeartLimit) {
    // Added in 64 bits so that a large sum cannot wrap below the limit; landing exactly on the
    // limit is allowed.
    return std::int64_t{hearts} + added <= userHeartLimit;
}

std::string HeartPurchaseLimitText(std::string_view format, const proto::HeartBaseData& heart) {
    return FormatText(format, std::int64_t{heart.userheartlimit()});
}

// ---- Daily reset ------------------------------------------------------------

std::int32_t DailyResetSecondOfDay(std::int32_t countResetBaseTime) {
    // Base times that are negative or longer than a day wrap into 0 to 86399.
    return static_cast<std::int32_t>(FloorMod(countResetBaseTime, kSecondsPerDay));
}

UtcTime NextDailyReset(UtcTime serverNow, std::int32_t countResetBaseTime) {
    const auto day = std::chrono::floor<std::chrono::days>(serverNow);
    UtcTime candidate = day + std::chrono::seconds(DailyResetSecondOfDay(countResetBaseTime));
    // At the exact reset second this already moves to tomorrow, while DailyResetDue is true for
    // the stored time. Test the stored time first and recompute afterwards; a freshly computed
    // time is never due.
    if (candidate <= serverNow) {
        candidate += std::chrono::days(1);
    }
    return candidate;
}

bool DailyResetDue(UtcTime serverNow, UtcTime nextReset) { return serverNow >= nextReset; }

std::int32_t DailyResetLocalHour(std::int32_t countResetBaseTime, std::chrono::seconds localUtcOffset) {
    // The offset can push the time over midnight either way: a reset at 64800 (18:00 UTC) with an
    // offset of 9 hours gives 97200, wrapped to 10800, so hour 3.
    const std::int64_t local = FloorMod(DailyResetSecondOfDay(countResetBaseTime) + localUtcOffset.count(),
                                        kSecondsPerDay);
    return static_cast<std::int32_t>(local / 3600);
}

// ---- League box -------------------------------------------------------------

bool ShowsCooldownResetOffer(const proto::SystemBaseData& system, bool offerPresent) {
    return system.leagueboxcooltimeresetenable() && offerPresent;
}

std::string CooldownTimerText(std::int64_t secondsLeft) {
    const std::int64_t s = std::max<std::int64_t>(secondsLeft, 0);
    char buffer[64];
    // Hours are not wrapped into days, and two digits are a minimum width: 90000 seconds show as
    // "25:00:00".
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return buffer;
}

// ---- Bonus stage ------------------------------------------------------------

proto::ErrorCode CheckBonusStageAccess(const proto::SystemBaseData* system, bool hasProgress,
                                       std::int32_t highestStage) {
    // Has to come before the level check, which dereferences system.
    if (system == nullptr || !hasProgress) {
        return proto::INVALID_BASE_DATA;
    }
    return highestStage < system->bonusstageminlevel() ? proto::BONUS_STAGE_BELOW_MIN_LEVEL : proto::NONE;
}

std::int32_t BonusStageCoinsPerBlock(const proto::SystemBaseData& system, bool paidPlay) {
    return paidPlay ? system.bonusstagepaidratiotocoin() : system.bonusstagefreeratiotocoin();
}

std::string BonusStageRewardDetailsText(std::string_view format, const proto::SystemBaseData& system) {
    // The order of the arguments must match the placeholders of the text: coin base, coin ratio,
    // medal base, medal ratio.
    return FormatText(format, std::int64_t{system.bonusstagepaidvirusbasecoin()},
                      std::int64_t{system.bonusstagepaidratiotocoin()},
                      std::int64_t{system.bonusstagepaidvirusbasemedal()},
                      std::int64_t{system.bonusstagepaidratiotomedal()});
}

std::string BonusRatioText(const proto::SystemBaseData* system) {
    // The free ratio is checked as well because it becomes a divisor in paid / free. A paid ratio
    // of 0 passes and yields "0" by calculation.
    if (system == nullptr || system->bonusstagepaidvirusbasemedal() == 0 ||
        system->bonusstagefreevirusbasemedal() == 0 || system->bonusstagefreeratiotomedal() == 0) {
        return "0";
    }
    // Each division in single precision, as the figures are shown.
    const float paid = static_cast<float>(system->bonusstagepaidratiotomedal()) /
                       static_cast<float>(system->bonusstagepaidvirusbasemedal());
    const float free = static_cast<float>(system->bonusstagefreeratiotomedal()) /
                       static_cast<float>(system->bonusstagefreevirusbasemedal());
    const float ratio = paid / free;
    if (!std::isfinite(ratio)) {
        return "0";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, ratio);
    // std::to_chars writes no terminating null, so the end pointer sets the length. Paid 3 / 2
    // over free 1 / 2 gives "3".
    return std::string(buffer, result.ptr);
}

}  // namespace tavor
