/*
 * Saves a player's login data and game mode to a small binary file and restores them from it.
 * `SaveOfflineData` keeps the snapshot in memory, encodes it and replaces the file named after the
 * user number. `LoadOfflineData` reads and decodes such a file, and only a fully valid one
 * replaces the snapshot and is handed on to the player and play stores. `Encode` and `Decode` must
 * agree on the layout byte for byte.
 */
#include "app/stores/GlobalOfflineData.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

#include "app/player/GlobalMyInfo.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "foundation/logging/CLog.h"
#include "platform/files/FileIo.h"

namespace tavor {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'T', 'V', 'O', 'D'};
// `Decode` accepts this value alone, so a change to the layout needs a new number.
constexpr std::uint8_t kVersion = 1;
constexpr const char* kLogTag = "OfflineData: ";

// Lowest byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Does no bounds check; the caller must make sure that four bytes follow `at`. The byte is widened
// before the shift, as it would otherwise become a signed int and could reach the sign bit.
std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes[at + static_cast<std::size_t>(i)]} << (8 * i);
    return v;
}

// Refuses separators and the dot names, which could lead out of the data folder, and a zero
// character, which would end the path early in system calls.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

}  // namespace

GlobalOfflineData::GlobalOfflineData(std::filesystem::path persistentDataFolder)
    : _persistentDataFolder(std::move(persistentDataFolder)) {}

void GlobalOfflineData::OnAwake(Global* global) {
    GlobalBase::OnAwake(global);
    _offlineData.reset();
    // Without a base folder no directory is made, and `GetOfflineDataPath` gives no path, so
    // loading and saving return false.
    if (_persistentDataFolder.empty()) return;
    std::error_code ec;
    // The error code overload reports a failure of the file system without throwing; start-up goes
    // on with a warning.
    std::filesystem::create_directories(GetOfflineDataFolder(), ec);
    if (ec) CLog::WRN(std::string(kLogTag) + "cannot make " + GetOfflineDataFolder().string() + ": " + ec.message());
}

std::filesystem::path GlobalOfflineData::GetOfflineDataFolder() const { return _persistentDataFolder / _folder; }

std::optional<std::filesystem::path> GlobalOfflineData::GetOfflineDataPath(std::string_view name) const {
    if (_persistentDataFolder.empty() || !IsPlainFileName(name)) return std::nullopt;
    return GetOfflineDataFolder() / (std::string(name) + "." + std::string(_fileExt));
}

// Writes magic, version, length, the serialized info and the mode. Ten bytes of info make a file
// of 4 + 1 + 4 + 10 + 4 = 23 bytes.
std::vector<std::uint8_t> GlobalOfflineData::Encode(const OfflineData& snapshot) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.push_back(kVersion);
    const std::string myInfo = snapshot.MyInfo.SerializeAsString();
    PutU32(out, static_cast<std::uint32_t>(myInfo.size()));
    out.insert(out.end(), myInfo.begin(), myInfo.end());
    PutU32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(snapshot.PlayInfo.gameMode)));
    return out;
}

Result<OfflineData> GlobalOfflineData::Decode(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeader = kMagic.size() + 1;
    // At least 9 bytes are needed before the magic, version and length can be read.
    if (bytes.size() < kHeader + 4) return MakeError(ResultCode::Truncated, "ends inside the header", "header", 0);
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        return MakeError(ResultCode::Malformed, "not an offline-data file", "magic", 0);
    }
    if (bytes[kMagic.size()] != kVersion) {
        return MakeError(ResultCode::Unsupported, "version " + std::to_string(bytes[kMagic.size()]), "version",
                         kMagic.size());
    }
    const std::size_t length = GetU32(bytes, kHeader);
    const std::size_t start = kHeader + 4;
    // Subtracts instead of adding to `length`, so a huge stored length cannot wrap around. The
    // subtraction itself cannot go below zero after the first check.
    if (length > bytes.size() - start) {
        return MakeError(ResultCode::Truncated, "length " + std::to_string(length) + " beyond the file", "MyInfo",
                         kHeader);
    }
    OfflineData snapshot;
    if (!snapshot.MyInfo.ParseFromArray(bytes.data() + start, static_cast<int>(length))) {
        return MakeError(ResultCode::Malformed, "does not decode", "MyInfo", start);
    }
    const std::size_t modeAt = start + length;
    if (bytes.size() - modeAt < 4) return MakeError(ResultCode::Truncated, "ends inside", "PlayInfo.gameMode", modeAt);
    // Exactly four bytes must remain for the mode; extra ones make the file malformed.
    if (bytes.size() - modeAt > 4) return MakeError(ResultCode::Malformed, "bytes after the end", {}, modeAt + 4);
    const auto mode = static_cast<std::int32_t>(GetU32(bytes, modeAt));
    // Checked before the cast, so an unknown number never becomes a `GameMode`.
    if (!proto::GameMode_IsValid(mode)) {
        return MakeError(ResultCode::OutOfRange, "no game mode " + std::to_string(mode), "PlayInfo.gameMode", modeAt);
    }
    snapshot.PlayInfo.gameMode = static_cast<proto::GameMode>(mode);
    return snapshot;
}

// Each failure returns before `_offlineData` is assigned, so the previous snapshot survives a bad
// name or file.
bool GlobalOfflineData::LoadOfflineData(std::string_view name) {
    const auto path = GetOfflineDataPath(name);
    if (!path) {
        CLog::WRN(std::string(kLogTag) + "no file for the name \"" + std::string(name) + "\"");
        return false;
    }
    const auto bytes = platform::ReadWholeFile(*path, kMaxFileBytes);
    if (!bytes) {
        CLog::WRN(std::string(kLogTag) + bytes.Error().Describe());
        return false;
    }
    auto snapshot = Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!snapshot) {
        CLog::WRN(std::string(kLogTag) + path->string() + ": " + snapshot.Error().Describe());
        return false;
    }
    _offlineData = std::move(*snapshot);
    // Without a root the snapshot is still kept and the load counts as a success; only the
    // hand-over is skipped.
    if (Global* root = global()) {
        if (auto* myInfo = dynamic_cast<GlobalMyInfo*>(root->MyInfo())) {
            myInfo->SetLoginData(_offlineData->MyInfo, false, false);
        }
        if (GlobalPlayInfo* playInfo = root->PlayInfo()) playInfo->gameMode.SetValue(_offlineData->PlayInfo.gameMode);
    }
    return true;
}

bool GlobalOfflineData::SaveOfflineData(const OfflineData& snapshot) {
    // Set before the write, so the snapshot stays in memory even when this method returns false.
    _offlineData = snapshot;
    // The user number is the file's name, so user 42 is loaded again with the name "42".
    const auto path = GetOfflineDataPath(std::to_string(snapshot.MyInfo.userno()));
    if (!path) return false;
    const auto bytes = Encode(snapshot);
    const auto written =
        platform::ReplaceFileAtomically(*path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) {
        CLog::WRN(std::string(kLogTag) + written.Error().Describe());
        return false;
    }
    return true;
}

}  // namespace tavor
