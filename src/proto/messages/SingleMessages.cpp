/*
 * Converts between play values and the single-player stage messages: reports and signals are
 * filled from plain values, and replies are read into optionals where unset means not granted. The
 * pill counter is the one piece of state, kept by its owner between launches; the other functions
 * work from their arguments alone.
 */
#include "proto/messages/SingleMessages.h"

#include <algorithm>
#include <limits>

#include "foundation/values/Truncate.h"
#include "proto/messages/ReplyErrors.h"

namespace tavor {
namespace {

std::int32_t SaturatingSum(std::initializer_list<std::int32_t> values) {
    // Adding in 64 bits keeps the running sum exact, so only the final value is clamped:
    // 2147483647 plus 1 stays 2147483647 instead of overflowing.
    std::int64_t sum = 0;
    for (std::int32_t v : values) sum += v;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t UsesOf(const GameEndReport& report, proto::ItemCode code) {
    if (!report.usedItemCounts) return 0;
    const auto it = report.usedItemCounts->find(code);
    return it == report.usedItemCounts->end() ? 0 : it->second;
}

}  // namespace

// The item map is read only during the call, so it has to live just until the return. The
// remaining time is clamped before it is narrowed to 32 bits; 61999 ms is sent as 61.
proto::GameEndSig FillGameEndSig(const GameEndReport& report) {
    proto::GameEndSig sig;
    sig.set_gameendtype(report.gameEndType);
    sig.set_score(TruncateToInt32(report.score));
    sig.set_bonusscore(SaturatingSum({report.remainingBonusScore, report.buddyBonusScore, report.itemBonusScore}));
    sig.set_totalscore(report.totalScore);
    // Integer division truncates toward zero.
    sig.set_remainingseconds(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(report.gameTimeMilliseconds / 1000, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max())));
    sig.set_remainingcapsulecount(report.moveCountLimit);
    sig.set_maxcombo(report.maxCombo);
    sig.set_maxchaincount(report.maxChain);
    sig.set_gainbonusbrickcoin(report.gainBrickCoin);
    sig.set_gaintotalskillpoint(TruncateToInt32(report.gainTotalSp));
    sig.set_mainskillactivecount(report.mainSkillActiveCount);
    sig.set_subskillactivecount_1(report.subSkillActiveCount1);
    sig.set_subskillactivecount_2(report.subSkillActiveCount2);
    sig.set_removeblockitemusecount(UsesOf(report, proto::ITEM_CODE_ONE_BLOCK_DEL));
    sig.set_removecapsuleitemusecount(UsesOf(report, proto::ITEM_CODE_CAPSULE_DEL));
    sig.set_skillmaxitemusecount(UsesOf(report, proto::ITEM_CODE_SKILL_FULL));
    sig.set_continueitemusecount(SaturatingSum(
        {UsesOf(report, proto::ITEM_CODE_CONTINUE_MOVECOUNT), UsesOf(report, proto::ITEM_CODE_CONTINUE_TIMEPLUS)}));
    sig.set_boomerangitemusecount(UsesOf(report, proto::ITEM_CODE_BOOMERANG));
    return sig;
}

proto::GamePillSig GamePillCounter::Launch(const proto::BlockInfo& pill) {
    // Counted up before it is sent, so the first pill is 1; at the 32-bit maximum the number stays
    // there.
    _launched = SaturatingSum({_launched, 1});
    proto::GamePillSig sig;
    sig.set_pillcount(_launched);
    *sig.mutable_blockinfo() = pill;
    return sig;
}

std::optional<proto::SkillSubSigC> AssistantSkillSig(std::int32_t rewardType, float rewardValue, float rewardTime,
                                                     bool timeLimitedStage) {
    std::int32_t amount = 0;
    switch (rewardType) {
        case proto::A_BONUS_PILL:
        case proto::A_CHECK_PILL_ADD:
        case proto::A_END_CHECK_PILL_ADD:
            // The three pill rewards share this branch and ignore the time; a value of 2.9 is sent
            // as 2.
            amount = TruncateToInt32(rewardValue);
            break;
        case proto::A_TIME_UP:
            // Outside a time-limited stage a time reward yields no signal at all, not one with
            // amount 0.
            if (!timeLimitedStage) return std::nullopt;
            amount = TruncateToInt32(rewardTime);
            break;
        default:
            return std::nullopt;
    }
    proto::SkillSubSigC sig;
    sig.set_rewardtype(rewardType);
    sig.set_rewardvalue(amount);
    return sig;
}

proto::StageReadyReq BuildStageReadyReq(std::string_view mapId, const std::vector<ReadyItemSlot>& slots) {
    proto::StageReadyReq request;
    request.set_gamemode(proto::GAME_MODE_SINGLE);
    request.set_selectstage(std::string(mapId));
    for (proto::UseItemData& item : BuildUseItemList(slots)) *request.add_useitemdata() = std::move(item);
    return request;
}

std::optional<proto::StageItemData> GrantedStageItem(bool present, const proto::StageItemData& item) {
    // Either of the two codes means no item, so a field that is present can still grant nothing.
    if (!present || item.itemid() == proto::ITEM_CODE_NONE || item.itemid() == proto::ITEM_CHARACTER_CODE_NONE) {
        return std::nullopt;
    }
    return item;
}

ContinueGrant ReadContinueGameRes(const proto::ContinueGameRes* reply) {
    ContinueGrant grant;
    grant.error = ReplyError(reply);
    // A null reply has INVALID_RESPONSE by now, so this return also keeps the reads below from
    // dereferencing null.
    if (grant.error != proto::NONE) return grant;
    // Zero means "not granted"; a negative count from the server grants
    // nothing rather than a clock or pill count below zero.
    if (reply->gametimelimit() > 0) {
        // A limit of 30 gives (30 + 1) × 1000 = 31000 ms; widening first keeps the arithmetic from
        // overflowing 32 bits.
        grant.playClockMilliseconds = (std::int64_t{reply->gametimelimit()} + 1) * 1000;
    } else if (reply->gametimelimit() == 0 && reply->pillmovelimitcount() > 0) {
        // Reached only with a time limit of exactly 0, so a negative limit grants no pills either,
        // and time wins when both are positive.
        grant.remainingPills = reply->pillmovelimitcount();
    }
    // The wallet and the transaction are taken even when neither time nor pills were granted.
    if (reply->has_propertydata()) grant.wallet = reply->propertydata();
    if (!reply->transactionid().empty()) grant.transactionToConfirm = reply->transactionid();
    return grant;
}

}  // namespace tavor
