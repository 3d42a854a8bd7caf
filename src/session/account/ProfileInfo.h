#pragma once
// How the client reads another player's profile (`ProfileRes`): the worn
// badge, the ways the asker is connected to the player, the figures, and the
// owned badges the profile shows.
//
// Plain values and functions without state.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "User.pb.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// A way the asker is connected to the player; "NONE" is no connection.
enum class ProfileConnection : std::int32_t { Game = 1, Zinnet = 2, Facebook = 3 };

struct ProfileInfo {
    std::int64_t userNo = 0;
    std::string nickname;
    // A picture address or a decimal CharacterCode value.
    std::string thumbnail;
    std::optional<proto::UserBadgeData> badge;  // none: no badge worn
    // Each connection once, in the order Game, Zinnet, Facebook.
    std::vector<ProfileConnection> connections;
    // The player's ids on the two social networks; empty without that
    // connection.
    std::string zinnetId;
    std::string facebookId;
    bool isCooldownSendingHeart = false;
    std::string lastAccessTime;  // as the server wrote it; empty: unknown
    std::int32_t totalStars = 0;
    std::int32_t currentStage = 0;
    std::int32_t mmrPoints = 0;
    std::int32_t highestMmrPoints = 0;
    std::int32_t leagueGrade = 0;
    std::int32_t mostMultiModeStreakWins = 0;
    std::int32_t lastSeasonMmrPoint = 0;
    // Owned badges of a type other than 0, in the reply's order, without
    // their new and equipped marks.
    std::vector<proto::UserBadgeData> ownedBadges;

    bool HasConnection(ProfileConnection c) const;
};

// The profile of player `userNo` from a reply without error. Connection keys
// are matched without regard to ASCII letter case, in byte order (the first
// of one connection gives its id); unknown keys and "NONE" are skipped.
ProfileInfo ReadProfileRes(std::int64_t userNo, const proto::ProfileRes& res);

// Time since the player's last access at server time `now`: none when the
// text is empty or unreadable; never negative (a time ahead of the clock
// gives zero). A text without a zone is device-local, `localUtcOffset` east
// of UTC.
std::optional<std::chrono::seconds> LastAccessElapsed(const ProfileInfo& profile, ServerTime now,
                                                      std::chrono::seconds localUtcOffset);

}  // namespace tavor
