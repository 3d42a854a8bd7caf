/*
 * Keeps the friend lists and repairs social logins by sending requests through the hooks in
 * `_services` and changing state when the answers come. Service answers pass through `Guarded`,
 * which drops them once the store is gone. A leaderboard request first stores its callback and
 * then calls the hook, because the answer may arrive inside that call; the reply handler updates
 * the list and only then calls back. Login checks share `VerifyLink`, which picks logout, unlink
 * or friend sync. A cached invite token waits in a coroutine for the game server login before it
 * is sent.
 */
#include "app/stores/GlobalFriend.h"

#include <algorithm>

#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"

namespace tavor {

// What differs between the two social logins.
struct GlobalFriend::SocialLink {
    SnsType type;
    const SocialAdapter& adapter;
    const char* invalidTokenKey;
    // A pointer to member, so one shared routine can write either login's friend count.
    std::int32_t GlobalFriend::*friendCount;
    // Separates codes that mean the token itself is bad from other failures, which log out but
    // leave no mark.
    bool (*marksInvalid)(int code);
};

namespace {

// Linear search by user number, giving `end()` when nobody matches. The auto return type yields a
// const or a mutable iterator to suit the list passed in.
template <class List>
auto FindUser(List& list, std::int64_t userNo) {
    return std::find_if(list.begin(), list.end(), [userNo](const auto& e) { return e.userno() == userNo; });
}

// Erases at most one row, so a second row with the same number would stay. False means there was
// nothing to erase.
template <class List>
bool RemoveFirst(List& list, std::int64_t userNo) {
    auto it = FindUser(list, userNo);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Clears the target first, so a false result leaves the caller with an empty list and not with
// rows from an earlier call.
template <class T>
bool CopyInto(const std::vector<T>& from, std::vector<T>& to) {
    to.clear();
    if (from.empty()) return false;
    to = from;
    return true;
}

}  // namespace

void GlobalFriend::Services::DeclareRequired(RequiredHooks& hooks) const {
    // The strings repeat the member paths in `Services`; a hook that becomes required needs its
    // own entry here.
    hooks.Need("facebook.init", facebook.init)
        .Need("facebook.verifyAccessToken", facebook.verifyAccessToken)
        .Need("facebook.logout", facebook.logout)
        .Need("facebook.onApplicationPause", facebook.onApplicationPause)
        .Need("zinnet.init", zinnet.init)
        .Need("zinnet.verifyAccessToken", zinnet.verifyAccessToken)
        .Need("zinnet.logout", zinnet.logout)
        .Need("deleteSnsFriends", deleteSnsFriends)
        .Need("syncSnsFriends", syncSnsFriends)
        .Need("inviteTokenFriendRequest", inviteTokenFriendRequest)
        .Need("loadSingleFriendsLeaderboard", loadSingleFriendsLeaderboard)
        .Need("loadMultiFriendsLeaderboard", loadMultiFriendsLeaderboard)
        .Need("isTutorialEventCleared", isTutorialEventCleared)
        .Need("isGameServerLoggedIn", isGameServerLoggedIn)
        .Need("myUserNo", myUserNo)
        .Need("resetInviteToken", resetInviteToken)
        .Need("isInvitePopupOpen", isInvitePopupOpen)
        .Need("openInvitePopup", openInvitePopup);
}

GlobalFriend::GlobalFriend(Services services) : _services(std::move(services)) {}

// The flag goes down before the tasks are stopped, so an answer that arrives during the teardown
// is already refused.
GlobalFriend::~GlobalFriend() {
    *_alive = false;
    // `_runnerAlive` is empty until the first invite task starts and expires with the runner.
    // Without this test a store that outlives the runner, or never used it, would still reach for
    // the engine here. `StopAll` finds the task by the owner given to `Start`.
    if (!_runnerAlive.expired()) engine::Engine::Instance().tasks().StopAll(this);
}

// A service answer runs only while the store lives.
template <class F>
auto GlobalFriend::Guarded(F f) {
    // Holds the flag weakly: once the store is destroyed the lock fails, and while it is being
    // destroyed the lock may succeed but the value is false. `keep` prolongs the life of the flag,
    // not of the store. This is what lets the wrapped functions capture `this`.
    return [alive = std::weak_ptr<bool>(_alive), f = std::move(f)](auto&&... args) {
        if (const auto keep = alive.lock(); keep && *keep) f(std::forward<decltype(args)>(args)...);
    };
}

// Ends at false, so the next pulse is again a change from false to true.
void GlobalFriend::Pulse(engine::ReactiveProperty<bool>& signal) {
    signal.SetValue(true);
    signal.SetValue(false);
}

// Only the lists are emptied; the ranks, friend counts and cached invite token keep their values.
void GlobalFriend::OnAwake(Global* global) {
    GlobalBase::OnAwake(global);
    SingleRankingList.clear();
    MultiRankingList.clear();
    NotableFriendList.clear();
    if (_services.facebook.init) _services.facebook.init();
    if (_services.zinnet.init) _services.zinnet.init();
}

void GlobalFriend::OnApplicationPause(bool paused) {
    if (_services.facebook.onApplicationPause) _services.facebook.onApplicationPause(paused);
}

// ---- Social-login repair ----

bool GlobalFriend::IsShowPopupRetryConnectSNS() const {
    // A missing hook counts as an event not yet cleared, so the popup stays away.
    if (!_services.isTutorialEventCleared || !_services.isTutorialEventCleared(RetryConnectTutorialEvent)) return false;
    const bool invalid = AdvancedPlayerPrefs::GetBool(PrefKeys::SNS_INVALID_TOKEN_FACEBOOK) ||
                         AdvancedPlayerPrefs::GetBool(PrefKeys::SNS_INVALID_TOKEN_ZINNET);
    // Counts 0, 1 and 2 still allow the popup and 3 ends it, until `VerifyLink` sets the count
    // back to 0 for a newly marked token.
    return invalid && AdvancedPlayerPrefs::GetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT) < MaxRetryConnectCount;
}

void GlobalFriend::VerifyGameServerLinkedFacebook(bool isLinked, bool bLegalRequestUser) {
    static constexpr auto marks = [](int code) { return code == kFacebookTokenNotValidated; };
    // The plus sign turns the captureless lambda into the plain function pointer that `SocialLink`
    // holds; a lambda with captures would not convert.
    VerifyLink({SnsType::FACEBOOK, _services.facebook, PrefKeys::SNS_INVALID_TOKEN_FACEBOOK,
                &GlobalFriend::FacebookFriendsCount, +marks},
               isLinked, bLegalRequestUser);
}

void GlobalFriend::VerifyGameServerLinkedZinnet(bool isLinked, bool bLegalRequestUser) {
    // Two codes mark this login's token, 9100 and 9102. Another nonzero code, such as 9101, only
    // logs out.
    static constexpr auto marks = [](int code) { return code == kZinnetNotAuthenticated || code == kZinnetInvalidToken; };
    VerifyLink({SnsType::ZINNET, _services.zinnet, PrefKeys::SNS_INVALID_TOKEN_ZINNET,
                &GlobalFriend::ZinnetFriendsCount, +marks},
               isLinked, bLegalRequestUser);
}

// Checks the token first and compares it with the server's link only when the code is 0. A good
// token without a link logs out, whatever `bLegalRequestUser` says; with a link, that flag chooses
// between removing the server's social friends and syncing them.
void GlobalFriend::VerifyLink(const SocialLink& link, bool isLinked, bool bLegalRequestUser) {
    if (!link.adapter.verifyAccessToken) return;
    // `link` is a temporary of the caller and may be gone when the answer arrives, so its fields
    // are copied out for the lambda to capture by value.
    const SnsType type = link.type;
    const char* invalidKey = link.invalidTokenKey;
    const auto count = link.friendCount;
    const auto marksInvalid = link.marksInvalid;
    const SocialAdapter* adapter = &link.adapter;  // a member of _services: lives with the store
    auto logout = [adapter] {
        if (adapter->logout) adapter->logout();
    };
    adapter->verifyAccessToken(Guarded([=, this](int code) {
        if (code != 0) {
            logout();
            // The retry count restarts only when the mark is new. If the mark is set and the count
            // is 2, another 1002 leaves it at 2; resetting it on each failure would keep the limit
            // of 3 from being reached.
            if (marksInvalid(code) && !AdvancedPlayerPrefs::GetBool(invalidKey)) {
                AdvancedPlayerPrefs::SetBool(invalidKey, true);
                AdvancedPlayerPrefs::SetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT, 0);
            }
            return;
        }
        if (!isLinked) {
            logout();
        } else if (bLegalRequestUser) {
            if (!_services.deleteSnsFriends) return;
            // The device logs out only after the server confirms the removal; on an error the
            // login stays as it was.
            _services.deleteSnsFriends(type, Guarded([logout](ErrorCode error) {
                if (error == proto::NONE) logout();
            }));
        } else {
            if (!_services.syncSnsFriends) return;
            _services.syncSnsFriends(type, Guarded([this, count](ErrorCode error, std::int32_t friends) {
                // A failed sync keeps the count of the last good one.
                if (error == proto::NONE) this->*count = friends;
            }));
        }
    }));
}

// ---- Invite token ----

void GlobalFriend::InviteTokenFriendRequest() {
    if (CachedFriendInviteToken.Value().empty()) return;
    // Returns before anything is reset, so the token stays cached and a later call can send it.
    if (_services.isInvitePopupOpen && _services.isInvitePopupOpen()) return;
    // This leaves `CachedFriendInviteToken` alone; the coroutine reads the token from there.
    if (_services.resetInviteToken) _services.resetInviteToken();
    auto& runner = engine::Engine::Instance().tasks();
    // Kept so that the destructor and `IsInviteTaskRunning` can tell whether the runner still
    // exists.
    _runnerAlive = runner.AliveToken();
    // A new call starts the wait anew.
    runner.Stop(_inviteTask);
    _inviteTask = runner.Start(CoInviteTokenFriendRequest(), this);
}

bool GlobalFriend::IsInviteTaskRunning() const {
    // The order matters: the handle is looked up only while its runner is alive.
    return !_runnerAlive.expired() && engine::Engine::Instance().tasks().IsRunning(_inviteTask);
}

// Polls the login about once a second. With the limit at 15 it checks at `elapsed` 0 to 16, so up
// to 16 waits pass before it gives up.
engine::Task GlobalFriend::CoInviteTokenFriendRequest() {
    for (int elapsed = 0;; ++elapsed) {
        if (_services.isGameServerLoggedIn && _services.isGameServerLoggedIn()) {
            co_await engine::NextFrame();
            if (!_services.inviteTokenFriendRequest) co_return;
            auto answer = Guarded([this](const proto::FriendInfoByInviteTokenRes& res) { OnInviteAnswer(res); });
            // The token is read at sending time, so one pushed during the wait replaces the one
            // that started it.
            _services.inviteTokenFriendRequest(CachedFriendInviteToken.Value(), std::move(answer));
            co_return;
        }
        // The token stays cached for the next call.
        if (elapsed > kInviteWaitSeconds) co_return;
        co_await engine::WaitForSeconds(1.0);
    }
}

void GlobalFriend::OnInviteAnswer(const proto::FriendInfoByInviteTokenRes& answer) {
    // Emptied before the checks, so a token that was answered with an error or belongs to the
    // player is not sent again.
    CachedFriendInviteToken.SetValue(std::string());
    if (answer.error() != proto::NONE) return;
    // Players who open their own invitation get no popup.
    if (_services.myUserNo && answer.userno() == _services.myUserNo()) return;
    if (_services.openInvitePopup) {
        _services.openInvitePopup(answer.userno(), answer.nickname(), answer.thumbnail(), POPUP_DEPTH_OVER_THE_TUTORIAL);
    }
}

// ---- Leaderboards ----

void GlobalFriend::RequestSingleFriendsLeaderboard(ErrorCallback callback) {
    // Paging starts over at once, before the answer, so the getters report an empty list while the
    // request is under way.
    SingleRankingList.clear();
    NotableFriendList.clear();
    singleLeaderboardTotalCount = 0;
    currentLeaderboardPage = 0;
    SingleLeaderboardRecivedAll = false;
    onSingleRanking = std::move(callback);
    if (_services.loadSingleFriendsLeaderboard) {
        _services.loadSingleFriendsLeaderboard(
            0, LEADERBAORD_READ_COUNT, Guarded([this](const SingleReply& reply) { OnSingleFriendsLeaderboard(reply); }));
    }
}

void GlobalFriend::RequestNextSingleFriendsLeaderboard(ErrorCallback callback) {
    onSingleRanking = std::move(callback);
    // With all rows loaded nothing is sent, and the callback runs before this method returns.
    if (SingleLeaderboardRecivedAll) {
        if (onSingleRanking) onSingleRanking(Error(proto::NONE));
        return;
    }
    // Raised before the hook is called, since the answer may arrive inside it. After page 0 this
    // asks for page 1, again of 100 rows.
    ++currentLeaderboardPage;
    if (_services.loadSingleFriendsLeaderboard) {
        _services.loadSingleFriendsLeaderboard(
            currentLeaderboardPage, LEADERBAORD_READ_COUNT,
            Guarded([this](const SingleReply& reply) { OnSingleFriendsLeaderboard(reply); }));
    }
}

// Unlike the single-player request this clears nothing: the old rows stay readable until a good
// answer replaces them.
void GlobalFriend::RequestMultiFriendsLeaderboard(ErrorCallback callback) {
    onMultiRanking = std::move(callback);
    if (_services.loadMultiFriendsLeaderboard) {
        _services.loadMultiFriendsLeaderboard(
            0, MultiLeaderboardReadCount,
            Guarded([this](const MultiReply& reply) { OnMultiFriendsLeaderboard(reply); }));
    }
}

void GlobalFriend::OnSingleFriendsLeaderboard(const SingleReply& reply) {
    if (reply.error != proto::NONE) {
        // Rows of earlier pages stay. With the flag down, the next page request goes to the server
        // and does not end early.
        SingleLeaderboardRecivedAll = false;
        singleLeaderboardTotalCount = 0;
    } else {
        singleLeaderboardTotalCount = reply.totalCount;
        MySingleRankingNo = reply.myRank;
        // Replaced by each good page, whereas the ranking rows below are appended.
        NotableFriendList = reply.notableFriends;
        for (const auto& entry : reply.entries) SingleRankingList.push_back(entry.value);
        // With a total of 250 the list grows to 100, 200 and 250 rows, and only the third page
        // sets the flag. A total of 0 sets it at once.
        SingleLeaderboardRecivedAll = static_cast<std::int64_t>(SingleRankingList.size()) >= singleLeaderboardTotalCount;
    }
    // The callback may ask for the next page, which replaces it.
    const ErrorCallback callback = onSingleRanking;
    if (callback) callback(Error(reply.error));
}

void GlobalFriend::OnMultiFriendsLeaderboard(const MultiReply& reply) {
    // An error leaves the previous rank and rows in place. On success a total of 620 is cut to
    // 500, while 40 stays 40.
    if (reply.error == proto::NONE) {
        MyMultiRankingNo = reply.myRank;
        // A total above the page asked for yields the page.
        MultiRankingList = RowsByPlace(reply.entries, std::min(reply.totalCount, MultiLeaderboardReadCount));
    }
    // Copied because the callback may start a new request, which assigns `onMultiRanking` while
    // the old function is still running.
    const ErrorCallback callback = onMultiRanking;
    if (callback) callback(Error(reply.error));
}

bool GlobalFriend::TryGetSingleFriendsLeaderboard(std::vector<SingleFriendRankInfo>& list) const {
    return CopyInto(SingleRankingList, list);
}

bool GlobalFriend::TryGetMultiFriendsLeaderboard(std::vector<MultiFriendRankInfo>& list) const {
    return CopyInto(MultiRankingList, list);
}

bool GlobalFriend::TryGetNotableFriends(std::vector<FriendInfo>& list) const {
    return CopyInto(NotableFriendList, list);
}

// Searches only the pages loaded so far, so nothing found does not prove that the user has no
// rank. The result is a copy, untouched by later removals.
std::optional<SingleFriendRankInfo> GlobalFriend::TryGetSingleMyUserInfo(std::int64_t userNo) const {
    auto it = FindUser(SingleRankingList, userNo);
    if (it == SingleRankingList.end()) return std::nullopt;
    return *it;
}

std::optional<MultiFriendRankInfo> GlobalFriend::TryGetMultiMyUserInfo(std::int64_t userNo) const {
    auto it = FindUser(MultiRankingList, userNo);
    if (it == MultiRankingList.end()) return std::nullopt;
    return *it;
}

void GlobalFriend::UpdateFriendCooldownHeart(std::int64_t userNo, bool IsCooldown) {
    if (auto it = FindUser(SingleRankingList, userNo); it != SingleRankingList.end()) {
        it->set_iscooldownsendingheart(IsCooldown);
    }
    // Sent even when no row matched.
    SignalUpdateFriendList();
}

void GlobalFriend::RemoveNotableFriend(std::int64_t userNo) {
    RemoveFirst(NotableFriendList, userNo);
    SignalUpdateFriendList();
}

void GlobalFriend::RemoveFriendSingleRankingList(std::int64_t userNo) {
    RemoveFirst(SingleRankingList, userNo);
    SignalUpdateFriendList();
}

void GlobalFriend::RemoveFriendMultiRankingList(std::int64_t userNo) {
    RemoveFirst(MultiRankingList, userNo);
    SignalUpdateFriendList();
}

// Each helper pulses the signal too, so subscribers hear four pulses. The first ones come while
// later lists may still hold the friend; the last comes when all three are done.
void GlobalFriend::RemoveFriendLocalInfo(std::int64_t userNo) {
    RemoveNotableFriend(userNo);
    RemoveFriendSingleRankingList(userNo);
    RemoveFriendMultiRankingList(userNo);
    SignalUpdateFriendList();
}

}  // namespace tavor
