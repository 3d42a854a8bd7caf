/*
 * Sends tutorial, coin and reward requests to the game server and turns the replies into changes
 * of the player data, popups and badge refreshes. The request class sends through Ask, which drops
 * a reply once the object is destroyed, so its handlers can capture the object directly. Coin
 * replies carry a wallet total that replaces the local one, while box and claim replies are
 * checked for an error code before anything is marked. The claim and the status question share the
 * list of received rewards, which decides whether a claim is sent at all.
 */
#include "session/user/TutorialRewardRequests.h"

#include <algorithm>

#include "app/player/SaturatingInt.h"
#include "proto/messages/UserMessages.h"

namespace tavor {

// ---- Tutorial table ----

void TutorialServerServices::CompleteTutorial(const std::vector<std::int32_t>& eventIds, bool blocking) {
    // Nothing is read from the reply: the table marked the ids already.
    _server.Request(BuildCompleteTutorialReq(eventIds), proto::CompleteTutorialRes::descriptor()->full_name(),
                    [](std::optional<GameServerRequests::Bytes>) {}, blocking);
}

void TutorialServerServices::ShowNotice(std::string_view titleLabel, std::string_view messageLabel,
                                        std::function<void()> onClosed) {
    SessionMessageBox box;
    box.titleLabel = std::string(titleLabel);
    box.titleFile = MS_FILE_TYPE::Base_Common;
    box.messageLabel = std::string(messageLabel);
    box.messageFile = MS_FILE_TYPE::Tutorial_Explain;
    box.depth = kPopupDepthOverTheTutorial;
    _boxes.ShowMessageBox(box, [done = std::move(onClosed)](SessionBoxResult) {
        if (done) done();
    });
}

// ---- Requests ----

TutorialRewardRequests::TutorialRewardRequests(GameServerRequests& server, GlobalMyInfo& myInfo,
                                               SessionUi& boxes, Services services)
    : _server(server), _myInfo(myInfo), _boxes(boxes), _services(std::move(services)) {}

// Lowers the flag before the members are destroyed, so a handler that runs while they go still
// sees false; afterwards the weak pointer held by Ask no longer locks.
TutorialRewardRequests::~TutorialRewardRequests() { *_alive = false; }

// Wraps the typed handler in a life check. The request holds only a weak pointer, so a pending
// reply does not prolong the flag's life, and an empty handler is skipped.
template <class Res>
void TutorialRewardRequests::Ask(const google::protobuf::Message& req, bool blocking,
                                 std::function<void(std::optional<Res>)> onReply) {
    _server.Request<Res>(
        req,
        [alive = std::weak_ptr<bool>(_alive), cb = std::move(onReply)](std::optional<Res> reply) {
            if (auto live = alive.lock(); live && *live && cb) cb(std::move(reply));
        },
        blocking);
}

void TutorialRewardRequests::ShowError(proto::ErrorCode code, int depth) { _boxes.ShowErrorBox(Error(code), depth, {}); }

// ---- World-map coins ----

bool TutorialRewardRequests::CollectWorldCoin(std::int32_t& record, std::int32_t coinNumber, std::int32_t coinValue) {
    // The qualifier is needed: inside the member of the same name, an unqualified call would find
    // the member and not the free function that builds the request.
    const auto req = tavor::CollectWorldCoin(record, coinNumber, coinValue);
    if (!req) return false;
    Ask<proto::CollectWorldMapRewardRes>(*req, true, [this](std::optional<proto::CollectWorldMapRewardRes> reply) {
        // An error, or a reply without the wallet, changes and shows nothing.
        if (!reply || reply->error() != proto::NONE || !reply->has_propertydata()) return;
        // The reply's total replaces the local one; the coin's value is not added here, so the
        // player's coins stay unchanged until this reply.
        _myInfo.SetCoinTotal(reply->propertydata().coins());
    });
    return true;
}

void TutorialRewardRequests::CollectChapterCoins(std::int32_t& record,
                                                 std::span<const std::pair<std::int32_t, std::int32_t>> coins,
                                                 std::int32_t chapterGain) {
    // The request is built from the record before the record is cleared below; the other order
    // would send an empty record.
    Ask<proto::CollectWorldMapRewardRes>(CollectWorldCoins(record, coins), false, [this](std::optional<proto::CollectWorldMapRewardRes> reply) {
        if (!reply || reply->error() != proto::NONE || !reply->has_propertydata()) return;
        _myInfo.SetCoinTotal(reply->propertydata().coins());
    });
    // The gain shows at once, and the reply later sets the total instead of adding to it, so
    // nothing counts twice: 500 coins and a gain of 30 give 530 here, and a reply of 530 leaves
    // 530. Without a usable reply the local sum stands.
    _myInfo.SetCoinTotal(SaturatingAdd(_myInfo.coins.Value(), chapterGain));
    record = 0;
}

// ---- Versus tutorial ----

void TutorialRewardRequests::StartMultiTutorial(const std::string& mapId,
                                                std::function<void(const std::string& mapData)> onStart,
                                                std::function<void()> onFailed) {
    proto::StartMultiTutorialReq req;
    req.set_mapid(mapId);
    Ask<proto::StartMultiTutorialRes>(
        req, true,
        [this, start = std::move(onStart), failed = std::move(onFailed)](std::optional<proto::StartMultiTutorialRes> reply) {
            // A missing reply is passed as null and comes back as an error, so the one test below
            // covers it too. The map lives only for this call, so a start handler that needs the
            // bytes later must copy them.
            const MultiTutorialMap map = ReadStartMultiTutorialRes(reply ? &*reply : nullptr);
            if (map.error != proto::NONE) {
                ShowError(map.error, kPopupDepthOverTheTutorial);
                if (failed) failed();
                return;
            }
            if (start) start(map.mapData);
        });
}

// ---- Hidden-stage box ----

void TutorialRewardRequests::OpenHiddenStageReward(std::int32_t worldIndex,
                                                   std::function<void(const proto::HiddenStageRewardRes&)> onOpened) {
    proto::HiddenStageRewardReq req;
    req.set_worldindex(worldIndex);
    Ask<proto::HiddenStageRewardRes>(
        req, true,
        [this, worldIndex, opened = std::move(onOpened)](std::optional<proto::HiddenStageRewardRes> reply) {
            // A missing reply becomes an error code, so past the check below the reply can be
            // dereferenced.
            const proto::ErrorCode error = reply ? reply->error() : proto::INVALID_RESPONSE;
            if (error != proto::NONE) {
                ShowError(error, kPopupDepthDefault);
                return;
            }
            for (const proto::RewardData& reward : reply->rewardlist()) _myInfo.ApplyRewardItem(reward, false);
            // A world the player has no record of gets none made for it.
            auto& worlds = _myInfo.singleGameInfo.worldInfo;
            if (const auto world = worlds.find(worldIndex); world != worlds.end()) {
                world->second.set_hiddenstagereward(true);
            }
            if (opened) opened(*reply);
            _services.badges.Refresh(proto::NOTIFICATION_TYPE_NAVIGATION);
        });
}

// ---- Content reward ----

bool TutorialRewardRequests::HasReceivedContentReward(std::int32_t rewardIdx) const {
    return std::find(_receivedRewards.begin(), _receivedRewards.end(), rewardIdx) != _receivedRewards.end();
}

void TutorialRewardRequests::AddReceivedContentReward(std::int32_t rewardIdx) {
    if (!HasReceivedContentReward(rewardIdx)) _receivedRewards.push_back(rewardIdx);
}

void TutorialRewardRequests::RemoveReceivedContentReward(std::int32_t rewardIdx) {
    _receivedRewards.erase(std::remove(_receivedRewards.begin(), _receivedRewards.end(), rewardIdx),
                           _receivedRewards.end());
}

bool TutorialRewardRequests::ReceiveContentReward(std::int32_t rewardIdx) {
    // The index enters the list when a successful reply arrives, not when the claim is sent, so a
    // failed claim can be made again.
    if (HasReceivedContentReward(rewardIdx)) return false;
    proto::ReceiveContentRewardReq req;
    req.set_rewardidx(rewardIdx);
    Ask<proto::ReceiveContentRewardRes>(req, true, [this](std::optional<proto::ReceiveContentRewardRes> reply) {
        OnReceiveContentRewardRes(reply ? &*reply : nullptr);
    });
    return true;
}

void TutorialRewardRequests::OnReceiveContentRewardRes(const proto::ReceiveContentRewardRes* reply) {
    if (reply == nullptr) return;
    if (reply->error() != proto::NONE) {
        ShowError(reply->error(), kPopupDepthDefault);
        return;
    }
    // The reply's wallet and reward list are left alone: the mailbox badge
    // announces the reward.
    AddReceivedContentReward(reply->rewardidx());
    _services.badges.Refresh(proto::NOTIFICATION_TYPE_MAILBOX);
}

void TutorialRewardRequests::CheckContentRewardReceived(std::int32_t rewardIdx,
                                                        std::function<void(proto::ErrorCode)> onDone) {
    // Removed before asking, so an error or a missing reply leaves the index out. With the list 3,
    // 7, asking about 3 leaves 7, and a positive reply for 3 makes it 7, 3.
    RemoveReceivedContentReward(rewardIdx);
    proto::ContentRewardReceivedStatusReq req;
    req.set_rewardidx(rewardIdx);
    Ask<proto::ContentRewardReceivedStatusRes>(
        req, true, [this, done = std::move(onDone)](std::optional<proto::ContentRewardReceivedStatusRes> reply) {
            const proto::ErrorCode error = reply ? reply->error() : proto::INVALID_RESPONSE;
            if (error == proto::NONE && IsContentRewardReceived(*reply)) AddReceivedContentReward(reply->rewardidx());
            // Runs last, so the handler finds the list already settled.
            if (done) done(error);
        });
}

}  // namespace tavor
