/*
 * Both list overloads pass their rewards one by one through `ApplyOne`, which changes the player
 * data and collects what was applied. The event is raised after the loop, so handlers see the
 * player data with the whole list applied.
 */
#include "stage/rewards/PuxRewardHelper.h"

namespace tavor {

void PuxRewardHelper::ApplyRewardItem(std::span<const proto::RewardData> rewardList,
                                      bool isRefreshGNB_CoinAndDiamond) {
    ApplyItemRewardEventArgs args;
    for (const proto::RewardData& reward : rewardList) ApplyOne(reward, isRefreshGNB_CoinAndDiamond, args);
    ApplyItemRewardEventHandler.Raise(nullptr, args);
}

void PuxRewardHelper::ApplyRewardItem(const google::protobuf::RepeatedPtrField<proto::RewardData>& rewardList,
                                      bool isRefreshGNB_CoinAndDiamond) {
    ApplyItemRewardEventArgs args;
    for (const proto::RewardData& reward : rewardList) ApplyOne(reward, isRefreshGNB_CoinAndDiamond, args);
    ApplyItemRewardEventHandler.Raise(nullptr, args);
}

void PuxRewardHelper::ApplyOne(const proto::RewardData& reward, bool isRefreshGNB_CoinAndDiamond,
                               ApplyItemRewardEventArgs& args) {
    if (reward.itemtype() == proto::ITEM_TYPE_CHARACTER) {
        // Characters have no holding limit. A reward that could not make the
        // player an owner (a code without an entry, no copies) is no new
        // character, whatever was owned before.
        const auto code = static_cast<proto::CharacterCode>(reward.itemid());
        // Ownership must be read before applying, as afterwards old and new owners look alike. If
        // one list grants an unowned character twice, the first entry is marked new and the second
        // is not.
        const bool ownedBefore = _myInfo.HasCharacter(code);
        _myInfo.ApplyRewardItem(reward, isRefreshGNB_CoinAndDiamond);
        args.applyItemRewardEventDataList.push_back({reward, !ownedBefore && _myInfo.HasCharacter(code)});
        return;
    }
    // The check sees the data as earlier rewards in the list left it, so they can use up the room
    // a later one needs. A reward is skipped whole, never applied in part.
    if (_myInfo.GetIsFullItemInventory(reward.itemtype(), static_cast<proto::ItemCode>(reward.itemid()),
                                       reward.quantity())) {
        return;
    }
    _myInfo.ApplyRewardItem(reward, isRefreshGNB_CoinAndDiamond);
    args.applyItemRewardEventDataList.push_back({reward, false});
}

}  // namespace tavor
