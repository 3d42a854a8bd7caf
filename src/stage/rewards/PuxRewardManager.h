#pragma once
// The content rewards received in this run, and the claim of the
// data-download content reward once the download has finished.
//
// The received list is the one the content-reward requests keep (the login's
// status check edits it there); this manager is the screens' door to it, so
// the client holds a single list. The reward in use is the one named by the
// tutorial entry 20400 (`RewardIdx` of its row).
//
// Threading: main thread only. The claim's reply arrives from the request
// API's pump. The requests and the tutorial table must outlive the manager.
#include <cstdint>
#include <optional>

#include "User.pb.h"
#include "app/master/TutorialTable.h"
#include "session/user/TutorialRewardRequests.h"

namespace tavor {

class PuxRewardManager {
public:
    static constexpr std::int32_t ContentRewardTutorialId = 20400;

    // `tutorials` may be null (no master data yet): then no reward is known.
    PuxRewardManager(TutorialRewardRequests& requests, const TutorialTable* tutorials)
        : _requests(requests), _tutorials(tutorials) {}
    PuxRewardManager(const PuxRewardManager&) = delete;
    PuxRewardManager& operator=(const PuxRewardManager&) = delete;

    bool ContainsReceivedRewardList(std::int32_t item) const { return _requests.HasReceivedContentReward(item); }
    void AddReceivedRewardList(std::int32_t item) { _requests.AddReceivedContentReward(item); }
    void RemoveReceivedRewardList(std::int32_t item) { _requests.RemoveReceivedContentReward(item); }
    // A game restart empties the list.
    void ClearReceivedRewardList() { _requests.ClearReceivedContentRewards(); }

    // The reward index of tutorial 20400; none while the table has no such
    // entry.
    std::optional<std::int32_t> DownloadRewardIdx() const;

    // Claims the data-download reward with the input blocker, unless it is
    // received already or no reward is known (logged; nothing is sent).
    // True when a claim went out. Its reply goes to
    // `OnReceiveContentRewardRes`.
    bool OnAssetBundleDownloaded();

    // The claim's reply; null when none came (nothing changes). An error
    // opens the error box of its code at the default depth and leaves the
    // list, so the next download completion claims again; success adds the
    // reply's index and refreshes the mailbox badge.
    void OnReceiveContentRewardRes(const proto::ReceiveContentRewardRes* msg) {
        _requests.OnReceiveContentRewardRes(msg);
    }

private:
    TutorialRewardRequests& _requests;
    const TutorialTable* _tutorials;
};

}  // namespace tavor
