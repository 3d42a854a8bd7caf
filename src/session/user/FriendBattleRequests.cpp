/*
 * Runs the friend-battle exchanges around one shared state: Invite moves it to MatchingWait and
 * remembers the friend's number, and Cancel acts only in that state, withdrawing with the
 * remembered number. RequestFriendList stores its callback so that Cancel can refresh the list
 * through it. The picture helpers are free functions that choose between a cached network picture
 * and a given thumbnail.
 */
#include "session/user/FriendBattleRequests.h"

#include <utility>

#include "proto/messages/ReplyErrors.h"

namespace tavor {

std::string LinkedFriendPicture(FriendshipType network, const std::string& snsUserId,
                                const FriendPictureSources& sources) {
    // The link must be on the friend's own network: a ZINNET friend with only links.facebook set
    // is not linked, gets an empty string here and falls back to the thumbnail in FriendPicture.
    const bool linked = (network == FriendshipType::FACEBOOK && sources.links.facebook) ||
                        (network == FriendshipType::ZINNET && sources.links.zinnet);
    return linked && sources.cachedPicture ? sources.cachedPicture(network, snsUserId) : std::string();
}

std::string FriendPicture(const std::string& friendshipType, const std::string& snsUserId,
                          const std::string& thumbnail, const FriendPictureSources& sources) {
    std::string picture = LinkedFriendPicture(ConvertFriendshipStringToEnum(friendshipType), snsUserId, sources);
    return picture.empty() ? thumbnail : picture;
}

FriendBattleRequests::FriendBattleRequests(GameServerRequests& server, GlobalMyInfo& myInfo,
                                           engine::ReactiveProperty<FRIEND_BATTLE_STATE>& state,
                                           std::function<SocialLinks()> links)
    : _server(server), _myInfo(myInfo), _state(state), _links(std::move(links)) {}

FriendBattleRequests::~FriendBattleRequests() { *_alive = false; }

void FriendBattleRequests::RequestFriendList(std::function<void(const FriendList&)> onList) {
    // Replaces the earlier callback at once, whether or not a good reply follows. If two requests
    // overlap, both replies go to the newer callback.
    _onList = std::move(onList);
    proto::ConnectedFriendListReq req;
    req.set_includezinnetfriends(true);
    req.set_includefbfriends(true);
    _server.Request<proto::ConnectedFriendListRes>(
        req,
        [this, alive = std::weak_ptr<bool>(_alive)](std::optional<proto::ConnectedFriendListRes> res) {
            if (alive.expired() || ReplyError(res) != proto::NONE) return;
            _friends.assign(res->connectedfriendlist().begin(), res->connectedfriendlist().end());
            if (_onList) _onList(_friends);
        },
        true);
}

bool FriendBattleRequests::Invite(const proto::ConnectedFriendData& friendData) {
    if (!CanInvite(friendData) || _state.Value() == FRIEND_BATTLE_STATE::MatchingWait) return false;
    // Set before the signal goes out, so a second call is refused by the check above without
    // waiting for any answer.
    _state.SetValue(FRIEND_BATTLE_STATE::MatchingWait);
    _myInfo.Location().SetValue(proto::MULTI_GAME_MATCHING);
    _invited = friendData.userno();
    const SocialLinks links = _links ? _links() : SocialLinks{};
    proto::FriendBattleSendSigC sig;
    sig.set_frienduserno(_invited);
    sig.set_islinkedzinnet(links.zinnet);
    sig.set_islinkedfacebook(links.facebook);
    _server.Send(sig);
    return true;
}

// _invited keeps its number after a withdrawal. The stored list callback is passed by value, so
// RequestFriendList moves a copy back into _onList and not the member into itself.
bool FriendBattleRequests::Cancel() {
    if (_state.Value() != FRIEND_BATTLE_STATE::MatchingWait) return false;
    _state.SetValue(FRIEND_BATTLE_STATE::None);
    proto::FriendBattleCancelSigC sig;
    sig.set_frienduserno(_invited);
    _server.Send(sig);
    // Idle again: the list may have changed meanwhile.
    RequestFriendList(_onList);
    return true;
}

// Leaves the friend-battle state, the location and _invited untouched; links are read at the
// moment of answering, both false without a hook.
void FriendBattleRequests::Answer(std::int64_t inviterUserNo, bool accept) {
    const SocialLinks links = _links ? _links() : SocialLinks{};
    proto::ReceiveFriendBattleSigC sig;
    sig.set_resultcode(accept ? 0 : 1);
    sig.set_frienduserno(inviterUserNo);
    sig.set_islinkedzinnet(links.zinnet);
    sig.set_islinkedfacebook(links.facebook);
    _server.Send(sig);
}

}  // namespace tavor
