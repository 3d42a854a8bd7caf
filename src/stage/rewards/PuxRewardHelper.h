#pragma once
// Applies rewards the game server has granted to the player data at once
// (so screens show them before the next login) and announces what was
// applied to the subscribers of `ApplyItemRewardEventHandler`.
//
// Per reward, in list order: a character is always applied and announced,
// with `isNewCharacter` when the reward made the player its owner; any other
// kind that the inventory cannot take (the limit of 99: count hearts by the
// hearts held, items by the held quantity of the code) is skipped, neither
// applied nor announced; the rest is applied and announced. Each call raises
// the event exactly once, also for an empty list or when every reward was
// skipped.
//
// One helper lives for the whole run (the assembly owns it). Threading:
// `ApplyRewardItem` on the main thread; subscribing and unsubscribing from
// any thread (see SharedEvent.h). Handlers run inside `ApplyRewardItem`,
// before it returns; the arguments are theirs only for the call.
#include <cstdint>
#include <span>
#include <vector>

#include "Common.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "stage/rewards/SharedEvent.h"

namespace tavor {

struct ApplyItemRewardEventData {
    // The reward as it was passed in.
    proto::RewardData rewardData;
    bool isNewCharacter = false;
};

struct ApplyItemRewardEventArgs {
    std::vector<ApplyItemRewardEventData> applyItemRewardEventDataList;
};

class PuxRewardHelper {
public:
    // The player data must outlive the helper.
    explicit PuxRewardHelper(GlobalMyInfo& myInfo) : _myInfo(myInfo) {}
    PuxRewardHelper(const PuxRewardHelper&) = delete;
    PuxRewardHelper& operator=(const PuxRewardHelper&) = delete;

    // Raised with no sender once per `ApplyRewardItem`.
    SharedEvent<ApplyItemRewardEventArgs> ApplyItemRewardEventHandler;

    // `isRefreshGNB_CoinAndDiamond` goes on to the wallet: true shows added
    // coins and diamonds on the navigation bar at once, false keeps them for
    // the bar's gain animation.
    void ApplyRewardItem(std::span<const proto::RewardData> rewardList, bool isRefreshGNB_CoinAndDiamond);
    void ApplyRewardItem(const google::protobuf::RepeatedPtrField<proto::RewardData>& rewardList,
                         bool isRefreshGNB_CoinAndDiamond);

private:
    void ApplyOne(const proto::RewardData& reward, bool isRefreshGNB_CoinAndDiamond, ApplyItemRewardEventArgs& args);

    GlobalMyInfo& _myInfo;
};

}  // namespace tavor
