/*
 * Turns the server's ranking messages into plain records that the ranking views read. The two
 * friend records also look up a name and picture in the social friend cache, by friendship type
 * and network user id.
 */
#include "social/ranking/RankInfo.h"

namespace tavor::social {
namespace {

template <class Record>
void CopySocial(const std::optional<Record>& found, std::string& nickname, std::string& picture) {
    // Without a cached friend both strings stay as they were, so a failed lookup is no error.
    if (!found) return;
    nickname = found->NickName;
    picture = found->ProfileUrl;
}

// The friend's name and picture on the friendship's network, whether or not
// that account is linked now; nothing for GAME and NONE.
void LookUpSocial(FriendshipType friendship, const std::string& snsUserId, const SocialFriendCache& cache,
                  std::string& nickname, std::string& picture) {
    if (friendship == FriendshipType::FACEBOOK) {
        CopySocial(cache.FacebookFriend(snsUserId), nickname, picture);
    } else if (friendship == FriendshipType::ZINNET) {
        CopySocial(cache.ZinnetFriend(snsUserId), nickname, picture);
    }
}

template <class Data>
std::optional<proto::UserBadgeData> BadgeOf(const Data& data) {
    // An unset protobuf message field reads as a default instance, so presence is tested first. An
    // empty optional lets the views pass null to SetBadge instead of a blank badge.
    if (!data.has_badge()) return std::nullopt;
    return data.badge();
}

}  // namespace

SingleFriendRankInfo::SingleFriendRankInfo(const proto::SingleFriendRankData& data, const SocialFriendCache& cache)
    : userNo(data.userno()),
      nickname(data.nickname()),
      thumbnail(data.thumbnail()),
      badge(BadgeOf(data)),
      friendship(ConvertFriendshipStringToEnum(data.friendshiptype())),
      snsUserId(data.snsuserid()),
      isCooldownSendingHeart(data.iscooldownsendingheart()),
      totalStarCount(data.totalstarcount()),
      currentStage(data.currentstage()),
      isRankJump(data.isrankjump()),
      isMultipleFriendship(data.friendshiplist_size() > 1) {
    // Runs in the body because it reads friendship and snsUserId, which the initializers above
    // have set by then.
    LookUpSocial(friendship, snsUserId, cache, snsNickname, snsProfileImageUrl);
}

MultiUserRankInfo::MultiUserRankInfo(const proto::MultiUserRankData& data)
    : userNo(data.userno()),
      nickname(data.nickname()),
      thumbnail(data.thumbnail()),
      badge(BadgeOf(data)),
      mmrPoints(data.mmrpoints()),
      leagueGrade(data.leaguegrade()) {}

MultiFriendRankInfo::MultiFriendRankInfo(const proto::MultiFriendRankData& data, const SocialFriendCache& cache)
    : friendship(ConvertFriendshipStringToEnum(data.friendshiptype())),
      snsUserId(data.snsuserid()),
      isLeagueUpgrade(data.isleagueupgrade()) {
    userNo = data.userno();
    nickname = data.nickname();
    thumbnail = data.thumbnail();
    badge = BadgeOf(data);
    mmrPoints = data.mmrpoints();
    leagueGrade = data.leaguegrade();
    // Needs the friendship and user id from the initializer list, and fills just the two network
    // strings; the nickname from the message stays beside them.
    LookUpSocial(friendship, snsUserId, cache, snsNickname, snsProfileImageUrl);
}

}  // namespace tavor::social
