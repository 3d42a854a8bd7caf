#pragma once
// The friend data that outlives the friend screens: the single-player and
// versus friends leaderboards with the player's rank in each, the notable
// friends, the friend counts of the last social sync, the invite token of a
// deep link waiting to become a friend request, and three change signals
// (each pulsed: true, then at once false). At each first login it checks the
// device's Facebook and messenger logins against the links the server knows
// and repairs them.
//
// The friend, ranking and social-login logic (requests, adapters, the invite
// popup) belongs to the social layer and comes as `Services`, every member
// required but the messenger adapter's pause handler (an unset one would do
// nothing: queries answer false or empty, requests never answer).
//
// Threading and re-entrancy: main thread only. Answers of the services may
// arrive later (from the request pump) or before the call returns; an answer
// that arrives after the store is gone is dropped. The invite task runs on
// the engine's task runner with the store as its owner and is stopped with it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Friends.pb.h"
#include "Rank.pb.h"
#include "proto/messages/RankMessages.h"
#include "app/Error.h"
#include "app/root/GlobalBase.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/PlayerDataAccess.h"
#include "foundation/RequiredHooks.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor {

using SingleFriendRankInfo = proto::SingleFriendRankData;
using MultiFriendRankInfo = proto::MultiFriendRankData;
using FriendInfo = proto::FriendData;

class GlobalFriend final : public GlobalBase, public ApplicationPauseHandler, public HookOwner {
public:
    static constexpr std::int32_t LEADERBAORD_READ_COUNT = 100;
    static constexpr std::int32_t MultiLeaderboardReadCount = 500;
    static constexpr std::int32_t RetryConnectTutorialEvent = 20091;
    static constexpr std::int32_t MaxRetryConnectCount = 3;
    static constexpr int POPUP_DEPTH_OVER_THE_TUTORIAL = 55;
    // The realtime library's reconnect time-out in the game's configuration.
    static constexpr int kInviteWaitSeconds = 15;
    // The token codes that mark a social login's token invalid.
    static constexpr int kFacebookTokenNotValidated = 1002;
    static constexpr int kZinnetNotAuthenticated = 9100;
    static constexpr int kZinnetInvalidToken = 9102;

    using ErrorCallback = std::function<void(const Error&)>;

    // One reply of a friends leaderboard: the entries with their keys in
    // arrival order, the notable friends only for the single-player one.
    template <class Entry>
    using LeaderboardReply = RankLeaderboard<Entry>;
    using SingleReply = LeaderboardReply<SingleFriendRankInfo>;
    using MultiReply = LeaderboardReply<MultiFriendRankInfo>;

    // One social login on the device (Facebook or the messenger).
    struct SocialAdapter {
        std::function<void()> init;
        // Answers with an error code, 0 for a good token.
        std::function<void(std::function<void(int code)>)> verifyAccessToken;
        std::function<void()> logout;
        // Only the Facebook adapter hears pause and resume.
        std::function<void(bool paused)> onApplicationPause;
    };

    struct Services {
        SocialAdapter facebook;
        SocialAdapter zinnet;
        // ---- Friends (the answer's error; the sync's friend count) ----
        std::function<void(SnsType, std::function<void(ErrorCode)>)> deleteSnsFriends;
        std::function<void(SnsType, std::function<void(ErrorCode, std::int32_t count)>)> syncSnsFriends;
        std::function<void(const std::string& token, std::function<void(const proto::FriendInfoByInviteTokenRes&)>)>
            inviteTokenFriendRequest;
        // ---- Ranking (page from 0, page size) ----
        std::function<void(std::int32_t page, std::int32_t size, std::function<void(const SingleReply&)>)>
            loadSingleFriendsLeaderboard;
        std::function<void(std::int32_t page, std::int32_t size, std::function<void(const MultiReply&)>)>
            loadMultiFriendsLeaderboard;
        // ---- Others ----
        std::function<bool(std::int32_t tutorialEvent)> isTutorialEventCleared;
        // The game server's socket is connected and its user agent logged in.
        std::function<bool()> isGameServerLoggedIn;
        std::function<std::int64_t()> myUserNo;
        // The system manager forgets its copy of the invite token.
        std::function<void()> resetInviteToken;
        std::function<bool()> isInvitePopupOpen;
        std::function<void(std::int64_t userNo, const std::string& nickname, const std::string& thumbnail, int depth)>
            openInvitePopup;

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    explicit GlobalFriend(Services services);
    ~GlobalFriend() override;
    GlobalFriend(const GlobalFriend&) = delete;
    GlobalFriend& operator=(const GlobalFriend&) = delete;

    // The base hook, the lists emptied, then both adapters initialised.
    void OnAwake(Global* global) override;
    void OnApplicationPause(bool paused) override;

    std::string HookOwnerName() const override { return "GlobalFriend"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // ---- Signals ----
    void SignalUpdateLinkSns() { Pulse(OnUpdatedLinkSNS); }
    void SignalUpdateFriendList() { Pulse(OnUpdatedFriendList); }
    void SignalSuggestedFriendState() { Pulse(OnUpdateSuggestedFriendState); }

    // ---- Social-login repair ----
    bool IsShowPopupRetryConnectSNS() const;
    void VerifyGameServerLinkedFacebook(bool isLinked, bool bLegalRequestUser);
    void VerifyGameServerLinkedZinnet(bool isLinked, bool bLegalRequestUser);

    // ---- Invite token ----
    void PushFriendInvitationToken(const std::string& token) { CachedFriendInviteToken.SetValue(token); }
    void InviteTokenFriendRequest();
    bool IsInviteTaskRunning() const;

    // ---- Leaderboards ----
    void RequestSingleFriendsLeaderboard(ErrorCallback callback);
    void RequestNextSingleFriendsLeaderboard(ErrorCallback callback);
    void RequestMultiFriendsLeaderboard(ErrorCallback callback);
    bool HasSingleFriendsLeaderboard() const { return !SingleRankingList.empty(); }
    bool HasMultiFriendsLeaderboard() const { return !MultiRankingList.empty(); }
    std::int32_t GetSingleFriendLeaderboardCount() const { return static_cast<std::int32_t>(SingleRankingList.size()); }
    std::int32_t GetMultiFriendLeaderboardCount() const { return static_cast<std::int32_t>(MultiRankingList.size()); }
    bool TryGetSingleFriendsLeaderboard(std::vector<SingleFriendRankInfo>& list) const;
    bool TryGetMultiFriendsLeaderboard(std::vector<MultiFriendRankInfo>& list) const;
    bool TryGetNotableFriends(std::vector<FriendInfo>& list) const;
    std::optional<SingleFriendRankInfo> TryGetSingleMyUserInfo(std::int64_t userNo) const;
    std::optional<MultiFriendRankInfo> TryGetMultiMyUserInfo(std::int64_t userNo) const;
    void UpdateFriendCooldownHeart(std::int64_t userNo, bool IsCooldown);
    void RemoveNotableFriend(std::int64_t userNo);
    void RemoveFriendSingleRankingList(std::int64_t userNo);
    void RemoveFriendMultiRankingList(std::int64_t userNo);
    void RemoveFriendLocalInfo(std::int64_t userNo);

    // The leaderboard replies (the ranking service's answers).
    void OnSingleFriendsLeaderboard(const SingleReply& reply);
    void OnMultiFriendsLeaderboard(const MultiReply& reply);

    std::int32_t MySingleRankingNo = 0;
    std::int32_t MyMultiRankingNo = 0;
    std::int32_t ZinnetFriendsCount = 0;
    std::int32_t FacebookFriendsCount = 0;
    std::vector<SingleFriendRankInfo> SingleRankingList;
    std::vector<MultiFriendRankInfo> MultiRankingList;
    std::vector<FriendInfo> NotableFriendList;
    ErrorCallback onSingleRanking;
    ErrorCallback onMultiRanking;
    engine::ReactiveProperty<bool> OnUpdatedLinkSNS{false};
    engine::ReactiveProperty<bool> OnUpdatedFriendList{false};
    engine::ReactiveProperty<bool> OnUpdateSuggestedFriendState{false};
    engine::ReactiveProperty<std::string> CachedFriendInviteToken{std::string()};
    bool SingleLeaderboardRecivedAll = false;
    std::int32_t singleLeaderboardTotalCount = 0;
    std::int32_t currentLeaderboardPage = 0;

private:
    struct SocialLink;
    static void Pulse(engine::ReactiveProperty<bool>& signal);
    void VerifyLink(const SocialLink& link, bool isLinked, bool bLegalRequestUser);
    engine::Task CoInviteTokenFriendRequest();
    void OnInviteAnswer(const proto::FriendInfoByInviteTokenRes& answer);
    template <class F>
    auto Guarded(F f);

    Services _services;
    engine::TaskHandle _inviteTask;
    std::weak_ptr<const bool> _runnerAlive;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
