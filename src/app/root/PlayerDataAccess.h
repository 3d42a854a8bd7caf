#pragma once
// What the root and the play session read and write of the player's data
// (the player-data store, `GlobalMyInfo`). The player-data store implements
// it; the root finds it on the store in its `MyInfo` slot.
//
// Main thread only. No call calls back.
#include <cstdint>
#include <vector>

#include "Common.pb.h"
#include "User.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PlayerDataAccess {
public:
    virtual ~PlayerDataAccess() = default;

    // ---- Read by the root ----
    // Milliseconds until the hearts are full; 0 when there is nothing to wait for.
    virtual std::int64_t GetRemainingHeartFullTimeMilliseconds() const = 0;
    virtual bool enableAppReview() const = 0;
    virtual std::int32_t multiReviewWinCount() const = 0;
    virtual bool bLastMultiWin() const = 0;
    // The single-player progress says that the review popup may show.
    virtual bool IsVisiableReviewPopup() const = 0;

    // ---- Characters ----
    // The characters equipped for a game mode, by slot (doctor first).
    virtual std::vector<proto::CharacterCode> GetAllCharacter(proto::GameMode mode) const = 0;
    // The rank of an owned character; 0 for one not owned.
    virtual std::int32_t CharacterRank(proto::CharacterCode code) const = 0;

    // ---- Written by a versus result ----
    virtual void SetMmrPoints(std::int32_t points) = 0;
    virtual void AddDiamonds(std::int32_t amount) = 0;
    virtual void AddHearts(std::int32_t amount) = 0;
    virtual void AddDoctorMedals(std::int32_t amount) = 0;
    // The item held under an item id, or null.
    virtual proto::ItemData* GameItem(std::int32_t itemId) = 0;
    virtual void AddGameItem(const proto::ItemData& item) = 0;
    virtual void AddGainBadge(const proto::UserBadgeData& badge) = 0;
    virtual void SetLeagueGrade(std::int32_t grade) = 0;
};

// A store that hears the application's pause and resume (the friend store).
class ApplicationPauseHandler {
public:
    virtual ~ApplicationPauseHandler() = default;
    virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace tavor
