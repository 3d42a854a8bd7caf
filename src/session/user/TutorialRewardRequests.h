#pragma once
// The tutorial and reward exchanges of the user protocol:
// - tutorial completions reported for the tutorial table (`CompleteTutorialReq`),
//   and its notice above the tutorial layer;
// - world-map coins picked up one by one or a chapter at once;
// - the stage map of the scripted versus tutorial;
// - the reward box of a world's hidden stage;
// - the content reward of the additional-data download and its status.
//
// Threading and re-entrancy: main thread only. Replies arrive from the
// request API's pump; a reply that arrives after this object is gone is
// dropped. The request API, the boxes and the player data (with its
// single-player worlds) must outlive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "User.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/player/GlobalMyInfo.h"
#include "app/master/TutorialTable.h"
#include "foundation/RequiredHooks.h"
#include "roles/NotificationBadges.h"
#include "session/SessionUi.h"

namespace tavor {

// What the tutorial table needs of the server and the popups.
class TutorialServerServices final : public TutorialTableServices {
public:
    TutorialServerServices(GameServerRequests& server, SessionUi& boxes) : _server(server), _boxes(boxes) {}

    // One `CompleteTutorialReq` with the ids; its reply is not read.
    void CompleteTutorial(const std::vector<std::int32_t>& eventIds, bool blocking) override;
    // A message box above the tutorial layer: the title label of the common
    // file, the message label of the tutorial texts.
    void ShowNotice(std::string_view titleLabel, std::string_view messageLabel,
                    std::function<void()> onClosed) override;

private:
    GameServerRequests& _server;
    SessionUi& _boxes;
};

class TutorialRewardRequests final : public HookOwner {
public:
    struct Services {
        // The navigation badge after a world reward, the mailbox badge
        // after a tutorial reward.
        NotificationBadges& badges;

        void DeclareRequired(RequiredHooks& hooks) const { (void)hooks; }
    };

    TutorialRewardRequests(GameServerRequests& server, GlobalMyInfo& myInfo, SessionUi& boxes, Services services);
    ~TutorialRewardRequests();
    TutorialRewardRequests(const TutorialRewardRequests&) = delete;
    TutorialRewardRequests& operator=(const TutorialRewardRequests&) = delete;

    std::string HookOwnerName() const override { return "TutorialRewardRequests"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // ---- World-map coins ----
    // Coin n picked up: its bit set in the record, the whole record sent with
    // the coin's value and the input blocker. A coin without a bit (n below
    // 1 or above 32) sends nothing; false then.
    bool CollectWorldCoin(std::int32_t& record, std::int32_t coinNumber, std::int32_t coinValue);
    // A chapter's coins (number, value) at once, without the blocker: the
    // chapter's gain added to the coins, the record cleared to 0. Always one
    // request, also for a chapter with no coin left (`coinValue` 0).
    void CollectChapterCoins(std::int32_t& record, std::span<const std::pair<std::int32_t, std::int32_t>> coins,
                             std::int32_t chapterGain);

    // ---- Versus tutorial ----
    // Asks for the tutorial's stage map with the input blocker. A reply
    // without error and with a map starts the tutorial (`onStart` with the
    // map's bytes); an error, an empty map or no reply shows the error box
    // above the tutorial (INVALID_RESPONSE for the last two), then runs
    // `onFailed`, and the tutorial does not start.
    void StartMultiTutorial(const std::string& mapId, std::function<void(const std::string& mapData)> onStart,
                            std::function<void()> onFailed = {});

    // ---- Hidden-stage box ----
    // Opens the box of a cleared world's hidden stage with the input blocker.
    // On success the rewards go to the player data, the player's record of
    // that world (`singleGameInfo.worldInfo`, when there is one) marks the
    // reward received, `onOpened` gets the reply (the world list marks its
    // row and plays the opening) and
    // the navigation badge is refreshed; an error or no reply shows the error
    // box with the code and marks nothing.
    void OpenHiddenStageReward(std::int32_t worldIndex,
                               std::function<void(const proto::HiddenStageRewardRes&)> onOpened);

    // ---- Content reward ----
    // The indexes received in this run: no duplicates, in the order added.
    // The client keeps this one list; the reward manager of the stage reads
    // and edits it through the four calls below.
    const std::vector<std::int32_t>& ReceivedContentRewards() const { return _receivedRewards; }
    bool HasReceivedContentReward(std::int32_t rewardIdx) const;
    // Adds the index unless it is there already.
    void AddReceivedContentReward(std::int32_t rewardIdx);
    // Removes the index when present.
    void RemoveReceivedContentReward(std::int32_t rewardIdx);
    // Empties the list (a game restart).
    void ClearReceivedContentRewards() { _receivedRewards.clear(); }
    // Claims the reward unless received, with the input blocker; success adds
    // the reply's index to the received list and refreshes the mailbox
    // badge, an error shows the error box; no reply changes nothing. False
    // when the index is already received (nothing sent).
    bool ReceiveContentReward(std::int32_t rewardIdx);
    // The claim's reply handler; null when no reply came (nothing changes).
    void OnReceiveContentRewardRes(const proto::ReceiveContentRewardRes* reply);
    // The login's status question: the index leaves the received list, and
    // comes back when the reward was given as often as it can be. `onDone`
    // gets NONE, the reply's error, or INVALID_RESPONSE without a reply (the
    // login sequence stops on anything but NONE).
    void CheckContentRewardReceived(std::int32_t rewardIdx, std::function<void(proto::ErrorCode)> onDone);

private:
    template <class Res>
    void Ask(const google::protobuf::Message& req, bool blocking, std::function<void(std::optional<Res>)> onReply);
    void ShowError(proto::ErrorCode code, int depth);

    GameServerRequests& _server;
    GlobalMyInfo& _myInfo;
    SessionUi& _boxes;
    Services _services;
    std::vector<std::int32_t> _receivedRewards;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
