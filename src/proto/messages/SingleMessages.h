#pragma once
// How the client fills and reads the single-player stage messages: the end
// report, the pill-launch signal, the assistant-skill signal, the stage-ready
// request, the items granted for a play and the continue reply.
//
// Plain values and functions without state of their own; main thread only
// like the play session they read from.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Single.pb.h"
#include "proto/rules/WalletRules.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The values of a finished play that `GameEndSig` reports, as the play session
// and the board hold them. Counts are of the whole play, continues included.
struct GameEndReport {
    proto::GameEndType gameEndType = proto::GAME_END_TYPE_NONE;
    float score = 0.0f;  // the player's score
    std::int32_t remainingBonusScore = 0;
    std::int32_t buddyBonusScore = 0;
    std::int32_t itemBonusScore = 0;
    std::int32_t totalScore = 0;
    std::int64_t gameTimeMilliseconds = 0;  // left on the play clock
    std::int32_t moveCountLimit = 0;        // pills left
    std::int32_t maxCombo = 0;
    std::int32_t maxChain = 0;
    std::int32_t gainBrickCoin = 0;
    float gainTotalSp = 0.0f;
    std::int32_t mainSkillActiveCount = 0;
    std::int32_t subSkillActiveCount1 = 0;
    std::int32_t subSkillActiveCount2 = 0;
    // ItemCode -> uses; read in place (not owned), none when null.
    const std::map<proto::ItemCode, std::int32_t>* usedItemCounts = nullptr;
};

// A new `GameEndSig` from the report: score and skill points truncated toward
// zero, the remaining time in whole seconds (milliseconds / 1000, toward
// zero), the bonus score as the sum of the three bonuses, the continue count
// as the uses of both continue items; sums saturate. Field 9 stays 0.
proto::GameEndSig FillGameEndSig(const GameEndReport& report);

// Numbers the pills launched in one play for `GamePillSig`: 1 for the first.
// Reset when a play is prepared; a continue does not reset it.
class GamePillCounter {
public:
    void Reset() { _launched = 0; }
    // The signal of the next launched pill (its wire form at the launch
    // position). The end type stays unset.
    proto::GamePillSig Launch(const proto::BlockInfo& pill);
    std::int32_t Launched() const { return _launched; }

private:
    std::int32_t _launched = 0;
};

// `SkillSubSigC` for an assistant skill that adds pills (A_BONUS_PILL,
// A_CHECK_PILL_ADD, A_END_CHECK_PILL_ADD: the reward value) or time (A_TIME_UP,
// only on a time-limited stage: the reward time), truncated toward zero; none
// for every other skill, which is not reported.
std::optional<proto::SkillSubSigC> AssistantSkillSig(std::int32_t rewardType, float rewardValue, float rewardTime,
                                                     bool timeLimitedStage);

// The room payload that opens a stage: single-player mode, the stage's map
// id and the chosen items in slot order (`BuildUseItemList`).
proto::StageReadyReq BuildStageReadyReq(std::string_view mapId, const std::vector<ReadyItemSlot>& slots);

// An item that `StageReadyRes` grants for the play: none when the field is
// absent or names no item (ITEM_CODE_NONE, or 0).
std::optional<proto::StageItemData> GrantedStageItem(bool present, const proto::StageItemData& item);
inline std::optional<proto::StageItemData> RandomBoxItem(const proto::StageReadyRes& res) {
    return GrantedStageItem(res.has_randomboxitem(), res.randomboxitem());
}
inline std::optional<proto::StageItemData> FailBonusItem(const proto::StageReadyRes& res) {
    return GrantedStageItem(res.has_failbonusitem(), res.failbonusitem());
}

// What a continue reply grants. With an error (INVALID_RESPONSE for no
// reply) nothing else is set and the continue does not happen.
struct ContinueGrant {
    proto::ErrorCode error = proto::NONE;
    // (gameTimeLimit + 1) × 1000: one second more than granted. Set for a
    // positive gameTimeLimit.
    std::optional<std::int64_t> playClockMilliseconds;
    // Set for a positive pillMoveLimitCount when no time was granted.
    std::optional<std::int32_t> remainingPills;
    std::optional<proto::UserPropertyData> wallet;
    // The diamond transaction to confirm; set when the id is not empty.
    std::optional<std::string> transactionToConfirm;
};
ContinueGrant ReadContinueGameRes(const proto::ContinueGameRes* reply);

}  // namespace tavor
