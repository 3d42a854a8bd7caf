#include "session/account/ProfileInfo.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "app/AsciiCase.h"

namespace tavor {

namespace {

std::optional<ProfileConnection> ConnectionOf(std::string_view key) {
    const std::string upper = AsciiUpper(key);
    if (upper == "GAME") return ProfileConnection::Game;
    if (upper == "ZINNET") return ProfileConnection::Zinnet;
    if (upper == "FACEBOOK") return ProfileConnection::Facebook;
    return std::nullopt;  // "NONE" and names this client does not know
}

}  // namespace

bool ProfileInfo::HasConnection(ProfileConnection c) const {
    return std::find(connections.begin(), connections.end(), c) != connections.end();
}

ProfileInfo ReadProfileRes(std::int64_t userNo, const proto::ProfileRes& res) {
    ProfileInfo info;
    info.userNo = userNo;
    info.nickname = res.nickname();
    info.thumbnail = res.thumbnail();
    if (res.has_badge()) info.badge = res.badge();
    // The map has no order on the wire (nor in memory): keys are read in byte
    // order, so that of keys differing only in case ("facebook", "FACEBOOK")
    // the same one gives the id every time; each connection is kept once and
    // the result is sorted.
    const std::map<std::string, std::string> ordered(res.friendshipmap().begin(), res.friendshipmap().end());
    for (const auto& [key, id] : ordered) {
        const auto connection = ConnectionOf(key);
        if (!connection) continue;
        if (!info.HasConnection(*connection)) info.connections.push_back(*connection);
        if (*connection == ProfileConnection::Zinnet && info.zinnetId.empty()) info.zinnetId = id;
        if (*connection == ProfileConnection::Facebook && info.facebookId.empty()) info.facebookId = id;
    }
    std::sort(info.connections.begin(), info.connections.end());
    info.isCooldownSendingHeart = res.iscooldownsendingheart();
    info.lastAccessTime = res.lastaccesstime();
    info.totalStars = res.totalstars();
    info.currentStage = res.currentstage();
    info.mmrPoints = res.mmrpoints();
    info.highestMmrPoints = res.highestmmrpoints();
    info.leagueGrade = res.leaguegrade();
    info.mostMultiModeStreakWins = res.mostmultimodestreakwins();
    info.lastSeasonMmrPoint = res.lastseasonmmrpoint();
    for (const auto& owned : res.ownedbadgelist()) {
        if (owned.badgetype() == 0) continue;
        proto::UserBadgeData shown = owned;
        shown.set_isnew(false);
        shown.set_isequip(false);
        info.ownedBadges.push_back(std::move(shown));
    }
    return info;
}

std::optional<std::chrono::seconds> LastAccessElapsed(const ProfileInfo& profile, ServerTime now,
                                                      std::chrono::seconds localUtcOffset) {
    if (profile.lastAccessTime.empty()) return std::nullopt;
    const auto at = ParseClockText(profile.lastAccessTime, localUtcOffset);
    if (!at) return std::nullopt;
    if (*at >= now) return std::chrono::seconds(0);
    return std::chrono::duration_cast<std::chrono::seconds>(now - *at);
}

}  // namespace tavor
