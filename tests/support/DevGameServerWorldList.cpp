// The development server's world list: the hidden-stage reward claim.
#include <algorithm>
#include <limits>

#include "User.pb.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using frames::BodyOf;
using frames::Is;

}  // namespace

// Grants the hidden-stage rewards of a world once per player. Returns false for other frames, and
// true after replying, whether the claim was granted or refused.
bool DevGameServer::HandleWorldList(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (!Is<devgame::HiddenStageRewardReq>(frame)) return false;
    const auto request = BodyOf<devgame::HiddenStageRewardReq>(frame);
    devgame::HiddenStageRewardRes res;
    {
        std::lock_guard lock(mutex);
        // Counts refused claims as well; `hiddenRewardsGiven` goes up only on a grant.
        ++stats.hiddenRewardClaims;
        devgame::GameLoginRes* player = PlayerOf(id);
        devgame::World* world = nullptr;
        if (player && request) {
            auto& worlds = *player->mutable_progressstate()->mutable_singleprogressstate()->mutable_worldmap();
            // Uses find rather than indexing, which would create an entry for a world the player
            // has not opened. The pointer is used only while the lock is held.
            if (const auto it = worlds.find(request->worldindex()); it != worlds.end()) world = &it->second;
        }
        // The order matters: `world` is also null when the request or the player is missing, so
        // those cases must be told apart before the world is tested.
        if (script.hiddenRewardError != devgame::NONE) {
            res.set_error(script.hiddenRewardError);
        } else if (!request) {
            res.set_error(devgame::INVALID_REQUEST_PARAMETER);
        } else if (player == nullptr) {
            res.set_error(devgame::USER_NOT_FOUND);
        } else if (world == nullptr) {
            res.set_error(devgame::NOT_OPENED_WORLD);
        } else if (!world->hiddenstageclear()) {
            res.set_error(devgame::NOT_CLEARED_STAGE);
        } else if (world->hiddenstagereward()) {
            res.set_error(devgame::ALREADY_RECEIVED_REWARD);
        } else {
            // Set under the same lock as the check above, so of two competing claims only one is
            // paid and the other gets ALREADY_RECEIVED_REWARD.
            world->set_hiddenstagereward(true);
            auto& items = *player->mutable_gameitemdatamap();
            auto& wallet = *player->mutable_propertydata();
            for (const devgame::RewardData& reward : script.hiddenStageRewards) {
                *res.add_rewardlist() = reward;
                if (reward.itemtype() == devgame::ITEM_TYPE_COIN) {
                    // Summed in 64 bits, then capped: 2147483000 plus 1000 is stored as
                    // 2147483647.
                    const std::int64_t coins = std::int64_t{wallet.coins()} + reward.quantity();
                    wallet.set_coins(static_cast<std::int32_t>(std::min<std::int64_t>(coins, std::numeric_limits<std::int32_t>::max())));
                }
                // Rewards of other types are listed in the reply but change no item stock.
                if (reward.itemtype() != devgame::ITEM_TYPE_GAME_ITEM) continue;
                // Indexing creates an empty entry for an item not yet held, so id and type are
                // filled in each time. Holding 2 and receiving 3 gives 5.
                devgame::ItemData& held = items[reward.itemid()];
                held.set_itemid(static_cast<devgame::ItemCode>(reward.itemid()));
                held.set_itemtype(devgame::ITEM_TYPE_GAME_ITEM);
                held.set_quantity(held.quantity() + reward.quantity());
            }
            *res.mutable_propertydata() = wallet;
            ++stats.hiddenRewardsGiven;
        }
    }
    p.Reply(id, frame, res);
    return true;
}

}  // namespace tavor::test
