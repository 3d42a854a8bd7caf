#pragma once
// Offline data: a snapshot of the player data and the play session saved in
// one file per user below the persistent data folder
// ("<persistent>/OfflineData/<user number>.mst") and loaded back into the
// root's stores. Nothing in the game saves or loads one yet; the store only
// prepares its folder when it wakes.
//
// File format (little-endian): the magic "TVOD", a version byte (1), a
// 32-bit length and that many bytes of the player data encoded as a
// GameLoginRes (what the login fills the player data from), then the play
// session's game mode as a 32-bit value. Reading checks every length against
// the bytes there and refuses trailing bytes, so a damaged file is refused
// whole and changes no store.
//
// Failures of the folder and the file are logged and otherwise ignored (the
// callers have nothing to do about them); loads and saves report whether
// they succeeded.
//
// Threading: main thread only.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "User.pb.h"
#include "app/root/GlobalBase.h"
#include "foundation/Result.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct OfflineData {
    // The player data in the form of a login reply.
    proto::GameLoginRes MyInfo;
    struct PlayInfoData {
        proto::GameMode gameMode = proto::GAME_MODE_NONE;
        friend bool operator==(const PlayInfoData&, const PlayInfoData&) = default;
    } PlayInfo;
};

class GlobalOfflineData final : public GlobalBase {
public:
    static constexpr std::string_view _folder = "OfflineData";
    static constexpr std::string_view _fileExt = "mst";
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

    // An empty folder: no offline files at all.
    explicit GlobalOfflineData(std::filesystem::path persistentDataFolder);

    // Keeps the root, makes the folder when it is missing, holds no snapshot.
    void OnAwake(Global* global) override;

    std::filesystem::path GetOfflineDataFolder() const;
    // The file of a name; none for a name that is not a plain file name
    // (empty, a separator, "." or "..").
    std::optional<std::filesystem::path> GetOfflineDataPath(std::string_view name) const;

    // Reads the file of the name; on success holds the snapshot and fills
    // the root's player data and play session from it.
    bool LoadOfflineData(std::string_view name);
    // Holds the snapshot given and writes it to the file of its user number.
    bool SaveOfflineData(const OfflineData& snapshot);

    const std::optional<OfflineData>& offlineData() const { return _offlineData; }

    static std::vector<std::uint8_t> Encode(const OfflineData& snapshot);
    static Result<OfflineData> Decode(std::span<const std::uint8_t> bytes);

private:
    std::filesystem::path _persistentDataFolder;
    std::optional<OfflineData> _offlineData;
};

}  // namespace tavor
