/*
 * Turns one game server message into a friend record in two steps: the message's own fields are
 * copied first, then the friendship and the social id just stored choose which network's cache is
 * searched and for whom. A lookup that finds nothing leaves the social fields empty and reports no
 * error. The profile variant makes one entry per connection instead of one record, and keys it by
 * friendship.
 */
#include "social/friends/FriendInfo.h"

namespace tavor::social {
namespace {

// A template, so one body serves the cached records of both networks; a record only needs
// `NickName` and `ProfileUrl`.
template <class Record>
void CopyFriend(const Record& found, FriendInfo& info) {
    info.snsNickname = found.NickName;
    info.snsProfileImageUrl = found.ProfileUrl;
}

// The social name and picture of a record from a game message: only the
// network of the friendship, only while its account is linked.
void CompleteFromLinkedCache(FriendInfo& info, const SocialFriendCache& cache) {
    if (info.friendship == FriendshipType::ZINNET) {
        if (!cache.ZinnetLoggedIn()) return;
        if (auto found = cache.ZinnetFriend(info.snsUserId)) CopyFriend(*found, info);
    } else if (info.friendship == FriendshipType::FACEBOOK && cache.FacebookLoggedIn()) {
        if (auto found = cache.FacebookFriend(info.snsUserId)) CopyFriend(*found, info);
    }
}

}  // namespace

FriendInfo::FriendInfo(const proto::FriendData& data, const SocialFriendCache& cache)
    : userNo(data.userno()),
      nickname(data.nickname()),
      thumbnail(data.thumbnail()),
      friendship(ConvertFriendshipStringToEnum(data.friendshiptype())),
      snsUserId(data.snsuserid()) {
    // Must come after `friendship` and `snsUserId` are set, because the lookup reads both from the
    // record itself.
    CompleteFromLinkedCache(*this, cache);
}

SnsFriendInfo::SnsFriendInfo(const proto::SnsFriendData& data, const SocialFriendCache& cache) {
    userNo = data.userno();
    nickname = data.nickname();
    friendship = ConvertFriendshipStringToEnum(data.friendshiptype());
    snsUserId = data.snsuserid();
    isCooldownGiveMeHeart = data.iscooldowngivemeheart();
    // One listed channel or none gives false, two or more give true.
    isMultipleFriendship = data.friendshiplist_size() > 1;
    // A logged-out account's cache is empty, so no logged-in test here.
    if (friendship == FriendshipType::FACEBOOK) {
        if (auto found = cache.FacebookFriend(snsUserId)) CopyFriend(*found, *this);
    } else if (friendship == FriendshipType::ZINNET) {
        if (auto found = cache.ZinnetFriend(snsUserId)) CopyFriend(*found, *this);
    }
}

FriendStageInfo::FriendStageInfo(const proto::FriendStageData& data, const SocialFriendCache& cache) {
    userNo = data.userno();
    nickname = data.nickname();
    thumbnail = data.thumbnail();
    friendship = ConvertFriendshipStringToEnum(data.friendshiptype());
    snsUserId = data.snsuserid();
    stage = data.stagemainindex();
    stageSubIndex = data.stagesubindex();
    CompleteFromLinkedCache(*this, cache);
}

// A friend who isn't cached still gets an entry, with two empty strings, so the presence of a key
// tells that the friendship exists. `emplace` keeps the first entry when a connection is listed
// twice.
ProfileFriendships::ProfileFriendships(const ProfileInfo& profile, const SocialFriendCache& cache) {
    zinnetUserId = profile.zinnetId;
    for (const ProfileConnection connection : profile.connections) {
        // Declared inside the loop so that a name found for one network can't carry over to the
        // next connection.
        std::pair<std::string, std::string> names;
        switch (connection) {
            case ProfileConnection::Game:
                friendshipInfos.emplace(FriendshipType::GAME, std::move(names));
                break;
            case ProfileConnection::Zinnet:
                if (auto found = cache.ZinnetFriend(profile.zinnetId)) names = {found->NickName, found->ProfileUrl};
                friendshipInfos.emplace(FriendshipType::ZINNET, std::move(names));
                break;
            case ProfileConnection::Facebook:
                if (auto found = cache.FacebookFriend(profile.facebookId)) names = {found->NickName, found->ProfileUrl};
                friendshipInfos.emplace(FriendshipType::FACEBOOK, std::move(names));
                break;
        }
    }
}

}  // namespace tavor::social
