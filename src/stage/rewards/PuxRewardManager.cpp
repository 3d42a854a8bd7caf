/*
 * Looks up the download reward's index in the tutorial table and hands the claim to the requests
 * object.
 */
#include "stage/rewards/PuxRewardManager.h"

#include <string>

#include "engine/Debug.h"

namespace tavor {

std::optional<std::int32_t> PuxRewardManager::DownloadRewardIdx() const {
    const TutorialInfo* info = _tutorials ? _tutorials->GetTutorialInfo(ContentRewardTutorialId) : nullptr;
    // A null table and a missing row both end here; an index of 0 in a found row still counts as a
    // reward.
    if (info == nullptr) return std::nullopt;
    return info->baseData.rewardidx();
}

bool PuxRewardManager::OnAssetBundleDownloaded() {
    const std::optional<std::int32_t> rewardIdx = DownloadRewardIdx();
    if (!rewardIdx) {
        engine::Debug::LogWarning("content reward: no tutorial " + std::to_string(ContentRewardTutorialId) +
                                  "; nothing is claimed");
        return false;
    }
    return _requests.ReceiveContentReward(*rewardIdx);
}

}  // namespace tavor
