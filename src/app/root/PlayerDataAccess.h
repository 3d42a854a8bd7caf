#pragma once
// What the root and the play session read and write of the player's data.
// The player-data store (`GlobalMyInfo`) implements it on its own fields;
// the root finds it on the store in its `MyInfo` slot. Names follow the
// store's: where the store keeps a field of the same name (`enableAppReview`,
// `mmrPoints`, `hearts`, ...), the door is a verb around it.
//
// Main thread only. No call calls back, but writes notify the watchers of
// the store's observable properties before they return.
#include <array>
#include <cstdint>

#include "Common.pb.h"
#include "User.pb.h"
#include "engine/tasks/Observable.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The equip slots of one game mode, by CharacterSlotType: the doctor, then
// the two assistants; an empty slot holds CHARACTER_CODE_NONE.
struct CharacterEquip {
    std::array<engine::ReactiveProperty<proto::CharacterCode>, 3> code;
};

class PlayerDataAccess {
public:
    virtual ~PlayerDataAccess() = default;

    // ---- Read by the root ----
    // Milliseconds until the hearts are full; 0 when there is nothing to wait for.
    virtual std::int64_t GetRemainingHeartFullTimeMilliseconds() const = 0;
    // The server allows the app-review prompt (`enableAppReview`).
    virtual bool IsEnableAppReview() const = 0;
    // More than two versus wins counted and the last game won.
    virtual bool IsConditionAppReviewMultiWinCount() const = 0;
    // The single-player progress says that the review popup may show.
    virtual bool IsVisiableReviewPopup() const = 0;

    // ---- Characters ----
    // The mode's equip slots; null for a mode out of range.
    virtual const CharacterEquip* GetAllCharacter(proto::GameMode mode) const = 0;
    // The rank of a character; 0 for one not owned or without an entry.
    virtual std::int32_t GetCharacterRank(proto::CharacterCode code) const = 0;

    // ---- Items ----
    // The item held under a code, or null.
    virtual const proto::ItemData* GetItem(proto::ItemCode code) const = 0;
    // Inserts the item, or replaces the held one's quantity.
    virtual void AddItem(proto::ItemCode code, const proto::ItemData& item) = 0;

    // ---- Written by a versus result ----
    virtual void SetMmrPoints(std::int32_t points) = 0;
    // Rewarded diamonds: the total and the free part rise together.
    virtual void AddDiamonds(std::int32_t amount) = 0;
    virtual void AddHearts(std::int32_t amount) = 0;
    virtual void AddDoctorMedals(std::int32_t amount) = 0;
    // Appends to the badges waiting to be shown (`gainBadgeList`).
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
