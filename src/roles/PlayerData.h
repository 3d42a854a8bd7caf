#pragma once
// The player's own data as a component reads it: the user number, the
// nickname and thumbnail, the coin and diamond balances, and the location
// the player reports to the server (set, or worked out again from what is
// showing once a popup closes).
//
// Before login, and on a client without the player's store, the numbers are
// 0, the texts empty and the location calls do nothing.
//
// `StorePlayerData` reads the player's store (`GlobalMyInfo`) that its
// lookup finds at each call. `RecordingPlayerData` answers what a test sets
// and records the location calls.
//
// Main thread only. No call calls back, but a location write notifies the
// store's watchers before it returns.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Common.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PlayerData {
public:
    virtual ~PlayerData() = default;

    virtual std::int64_t UserNo() const = 0;
    virtual std::string Nickname() const = 0;
    // The profile picture's key.
    virtual std::string Thumbnail() const = 0;
    virtual std::int32_t Coins() const = 0;
    // Paid and free together.
    virtual std::int32_t Diamonds() const = 0;

    virtual void SetLocation(proto::UserLocationCode location) = 0;
    // Sets the location from the scene and popups showing now, as after a
    // popup closed.
    virtual void RestorePrevLocation() = 0;
};

// No player: the numbers 0, the texts empty, the location calls ignored.
PlayerData& NoPlayerData();

class GlobalMyInfo;

// The store the lookup gives; while it gives null, that of no player.
class StorePlayerData final : public PlayerData {
public:
    explicit StorePlayerData(std::function<GlobalMyInfo*()> store) : _store(std::move(store)) {}

    std::int64_t UserNo() const override;
    std::string Nickname() const override;
    std::string Thumbnail() const override;
    std::int32_t Coins() const override;
    std::int32_t Diamonds() const override;
    void SetLocation(proto::UserLocationCode location) override;
    void RestorePrevLocation() override;

private:
    GlobalMyInfo* Store() const { return _store ? _store() : nullptr; }

    std::function<GlobalMyInfo*()> _store;
};

class RecordingPlayerData final : public PlayerData {
public:
    std::int64_t UserNo() const override { return userNo; }
    std::string Nickname() const override { return nickname; }
    std::string Thumbnail() const override { return thumbnail; }
    std::int32_t Coins() const override { return coins; }
    std::int32_t Diamonds() const override { return diamonds; }
    void SetLocation(proto::UserLocationCode location) override { locations.push_back(location); }
    void RestorePrevLocation() override { ++restores; }

    std::int64_t userNo = 0;
    std::string nickname;
    std::string thumbnail;
    std::int32_t coins = 0;
    std::int32_t diamonds = 0;
    // Each `SetLocation`, in order.
    std::vector<proto::UserLocationCode> locations;
    int restores = 0;
};

}  // namespace tavor
