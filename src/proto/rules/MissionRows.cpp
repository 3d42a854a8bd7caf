/*
 * Decides how a mission row appears and books its claimed reward. MissionRowOpening compares the
 * opening time with the server clock, and the time left it returns is what MissionCountdownText
 * formats. ApplyMissionReward changes the caller's holdings in two stages, wallet first and reward
 * second.
 */
#include "proto/rules/MissionRows.h"

#include <algorithm>
#include <cstdio>

#include "foundation/values/Truncate.h"

namespace tavor {

bool IsMissionListed(const proto::MissionData& mission) { return mission.category() == 0; }

bool IsMissionRewardClaimable(const proto::MissionData& mission) { return mission.progress() >= mission.condition(); }

Result<MissionOpening> MissionRowOpening(std::string_view enabledAt, std::optional<ServerTime> serverNow,
                                          std::chrono::seconds localUtcOffset) {
    if (enabledAt.empty()) return MissionOpening{};
    const std::optional<ServerTime> opensAt = ParseClockText(enabledAt, localUtcOffset);
    // Checked before the clock, so a malformed text is reported even while the server time is
    // unknown.
    if (!opensAt) return MakeError(ResultCode::Malformed, "not a date and time: \"" + std::string(enabledAt) + "\"", "enabledAt");
    if (!serverNow) return MissionOpening{false, std::nullopt};
    const Ticks left = *opensAt - *serverNow;
    // At the exact opening instant the row is still closed, with a time left of zero.
    if (left < Ticks::zero()) return MissionOpening{};
    return MissionOpening{false, left};
}

std::string MissionCountdownText(Ticks timeLeft) {
    const std::int64_t seconds = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(timeLeft).count());
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

bool ApplyMissionReward(Holdings& holdings, const proto::ReceiveMissionRewardRes& reply, double unscaledSeconds,
                        const RankRowLookup& rankRow) {
    // Must run first, since GrantFits below reads the hearts of the updated wallet. The wallet
    // change stays even when the function later returns false.
    if (reply.has_propertydata()) {
        ApplyWallet(holdings.wallet, &reply.propertydata(), WalletApply::Update, unscaledSeconds);
    }
    if (!reply.has_rewarddata()) return false;
    const proto::RewardData& reward = reply.rewarddata();
    if (reward.itemtype() == proto::ITEM_TYPE_NONE) return false;
    // Looked up with find so that an item not yet held counts as 0 without an entry being created.
    const auto held = holdings.items.find(reward.itemid());
    const std::int32_t heldCount = held == holdings.items.end() ? 0 : held->second;
    if (!GrantFits(reward.itemtype(), reward.itemid(), reward.quantity(), holdings.wallet.hearts, heldCount)) {
        return false;
    }
    return ApplyGrant(holdings, reward.itemtype(), reward.itemid(), reward.quantity(), false,
                      TruncateToInt64(unscaledSeconds), rankRow);
}

}  // namespace tavor
