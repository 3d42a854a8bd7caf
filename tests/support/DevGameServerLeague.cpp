// The development server's league adjustment: the versus lobby's question
// at each start, answered one-way (a push on the asker's sub id).
#include <algorithm>
#include <limits>

#include "MultiLeague.pb.h"
#include "support/DevGameServer.h"
#include "support/DevGameServerConstants.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using frames::Is;

// Keeps a 64-bit sum within what a wallet field can take: -5 becomes 0 and 3,000,000,000 becomes
// 2,147,483,647.
std::int32_t Clamped(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool DevGameServer::HandleLeagueAdjustment(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (!Is<devgame::MultiLeagueAdjustmentSigC>(frame)) return false;
    devgame::MultiLeagueAdjustmentSigS sig;
    // The answer unless a season change applies below, so the asker gets a push either way.
    sig.set_error(NoLeagueAdjustment);
    {
        std::lock_guard lock(mutex);
        ++stats.leagueAdjustmentAsks;
        const auto account = accounts.find(id);
        devgame::GameLoginRes* player = PlayerOf(id);
        // The insert has to stay last: it marks the account as done, and the tests before it keep
        // an ask that cannot be served from using up the account's single season change.
        if (script.seasonChange && player != nullptr && account != accounts.end() &&
            seasonChanged.insert(account->second).second) {
            auto& multi = *player->mutable_progressstate()->mutable_multiprogressstate();
            const std::int32_t before = multi.mmrpoints() > 0 ? multi.mmrpoints() : kStartMmr;
            const std::int32_t after = std::max(0, script.seasonChange->adjustedMmr);
            // Only lost points are paid. From 1500 down to 1200 at 10 coins a point gives 3000; a
            // rise gives 0. The 64-bit factor keeps the product from overflowing before it is
            // clamped.
            const std::int32_t gold =
                Clamped(std::int64_t{std::max(0, before - after)} * std::max(0, script.seasonChange->coinPerMmrPoint));
            sig.set_error(devgame::NONE);
            sig.set_oldmmrpoints(before);
            sig.set_adjustmentmmrpoints(after);
            sig.set_rewardgold(gold);
            sig.set_coinpermmrpoint(script.seasonChange->coinPerMmrPoint);
            // The server's record takes the season's figures; the client
            // sees them at its next login.
            multi.set_mmrpoints(after);
            auto& wallet = *player->mutable_propertydata();
            wallet.set_coins(Clamped(std::int64_t{wallet.coins()} + gold));
            ++stats.seasonChangesGiven;
        }
    }
    // Sent after the lock is released.
    p.Push(id, sig, GameServiceId, frame.SubId());
    return true;
}

}  // namespace tavor::test
