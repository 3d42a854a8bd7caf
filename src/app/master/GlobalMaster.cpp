/*
 * Holds the game's master data, loads it from an encrypted cache file at awake and merges the
 * parts the server sends. Cached and received bytes both pass through DecodePart, which reads the
 * key order and the message from the same encoding, and end in the ordered tables. Stage
 * definitions are derived from the map rows through an installed reader and are rebuilt when the
 * maps or the reader change. Change times are computed from the held rows on request.
 */
#include "app/master/GlobalMaster.h"

#include <algorithm>
#include <array>

#include "app/Error.h"
#include "foundation/prefs/Aes.h"
#include "foundation/logging/CLog.h"
#include "foundation/logging/ErrorReport.h"
#include "platform/device/NetworkInterfaces.h"
#include "platform/files/FileIo.h"
#include "proto/messages/MessageConventions.h"

namespace tavor {

namespace fs = std::filesystem;

GlobalMaster::GlobalMaster(fs::path persistentDataFolder, KeyTextSource keyText)
    : _dataFolder(std::move(persistentDataFolder)), _keyText(std::move(keyText)) {}

GlobalMaster::~GlobalMaster() {
    // The installed source captures `this`, so it must not outlive the object. The flag leaves the
    // slot alone when OnAwake never ran here.
    if (_installedErrorSource) Error::SetHeartUnlimitedStageSource(nullptr);
}

void GlobalMaster::OnAwake(Global* global) {
    GlobalBase::OnAwake(global);
    // The error text of code 7009 names the stage from which hearts are unlimited.
    Error::SetHeartUnlimitedStageSource([this]() -> std::optional<int> {
        // Returning none makes the error text fall back on its default stage until system data is
        // held.
        if (!MasterData().has_systembasedata()) return std::nullopt;
        return MasterData().systembasedata().heartunlimitedstage();
    });
    _installedErrorSource = true;
    // The order matters: old definitions go first, then the cache fills the tables, and only then
    // are definitions built from the loaded map rows. Without a reader the last step does nothing,
    // and SetStageMapReader makes up for it.
    ClearMapInfos();
    CreatePath(GetMasterFolder());
    LoadMater();
    SaveMapInfoFromMasterData();
}

// ---- Merge ----

std::optional<GlobalMaster::DecodedPart> GlobalMaster::DecodePart(std::span<const std::uint8_t> encoding) {
    // The order has to come from the raw bytes, because the parsed maps no longer have it. If
    // either the walk or the parser rejects the bytes, nothing is returned and the held tables
    // stay as they were.
    auto order = MasterKeyOrder::Read(encoding);
    if (!order) return std::nullopt;
    DecodedPart part{{}, std::move(*order)};
    if (!ParseMasterPart(part.message, encoding)) return std::nullopt;
    return part;
}

bool GlobalMaster::SaveMaster(std::span<const std::uint8_t> encoding) {
    auto part = DecodePart(encoding);
    if (!part) return false;
    SaveMaster(std::move(*part));
    return true;
}

void GlobalMaster::SaveMaster(const gameproto::MasterDataRes& serverData) {
    // An already parsed message carries no key order, so it is encoded again and the order of that
    // encoding is used.
    const auto encoding = EncodeMessage(serverData);
    auto part = DecodePart(encoding);
    if (part) SaveMaster(std::move(*part));  // our own encoding always decodes
}

void GlobalMaster::SaveMaster(DecodedPart&& part) {
    // Read first, because the merge below moves the message away.
    const bool last = part.message.datacode() == gameproto::DATA_CODE_MAX;
    // The callback rebuilds the stage definitions as soon as the maps are merged, before the
    // tables that follow them in the merge order.
    if (_tables.Merge(std::move(part.message), part.order, [this] { SaveMapInfoFromMasterData(); })) {
        _isAdd = true;
    }
    if (SaveFile && _isAdd && last) {
        SaveDataToFile(_tables.Data(), GetMasterPath(FileName));
    }
}

// ---- Stage definitions ----

void GlobalMaster::SetStageMapReader(StageMapReader reader) {
    // A new reader builds definitions from all maps held so far, so it may be installed before or
    // after the data arrives. An empty reader drops every definition.
    _reader = std::move(reader);
    if (!_reader) {
        ClearMapInfos();
        return;
    }
    SaveMapInfoFromMasterData();
}

// Returns null for an unknown map. The shared pointer keeps a definition alive for its holder even
// after a later merge replaces it.
std::shared_ptr<const MapInfo> GlobalMaster::GetMapInfo(const std::string& mapId) const {
    const auto it = _mapInfoIndex.find(mapId);
    return it == _mapInfoIndex.end() ? nullptr : _mapInfos[it->second].second;
}

void GlobalMaster::SaveMapInfoFromMasterData() {
    if (!_reader || _tables.Data().mapbasedata().empty()) return;
    // One unreadable map loses only its own definition: the held map table
    // and every other definition stay.
    _tables.ForEachRow<MasterTable::mapBaseData>([this](const std::string& mapId, const gameproto::MapBaseData& row) {
        const auto& bytes = row.mapdata();
        // The reader gets a view of the bytes inside the held row, without a copy.
        auto info = _reader(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                          bytes.size()));
        if (info) {
            PutMapInfo(mapId, std::move(info));
        } else {
            // The definition made from an earlier version of the row is dropped too, so GetMapInfo
            // returns null and not data that disagrees with the table.
            RemoveMapInfo(mapId);
            Report(gameproto::INVALID_BASE_DATA, "stage map cannot be read: " + mapId);
        }
    });
}

// The vector keeps the definitions in the order they were first added, and the index maps an id to
// its position there. Replacing a definition leaves both the position and the index as they are.
void GlobalMaster::PutMapInfo(const std::string& mapId, std::shared_ptr<const MapInfo> info) {
    const auto it = _mapInfoIndex.find(mapId);
    if (it != _mapInfoIndex.end()) {
        _mapInfos[it->second].second = std::move(info);
        return;
    }
    // The size before the append is the position of the new element, so the index entry must be
    // made first.
    _mapInfoIndex.emplace(mapId, _mapInfos.size());
    _mapInfos.emplace_back(mapId, std::move(info));
}

void GlobalMaster::RemoveMapInfo(const std::string& mapId) {
    const auto it = _mapInfoIndex.find(mapId);
    if (it == _mapInfoIndex.end()) return;
    _mapInfos.erase(_mapInfos.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing moves every later element down by one, so the positions are worked out anew: after
    // removing position 1 of three, the element at 2 is found at 1.
    _mapInfoIndex.clear();
    for (std::size_t i = 0; i < _mapInfos.size(); ++i) _mapInfoIndex.emplace(_mapInfos[i].first, i);
}

void GlobalMaster::ClearMapInfos() {
    _mapInfos.clear();
    _mapInfoIndex.clear();
}

// Logs every report, then passes it to the installed reporter, or to ErrorReport when there is
// none.
void GlobalMaster::Report(gameproto::ErrorCode code, const std::string& message) const {
    CLog::WRN("[GlobalMaster] ", static_cast<int>(code), " ", message);
    if (_report)
        _report(code, message);
    else
        ErrorReport::Send(static_cast<int>(code), message);
}

// ---- Change times ----

namespace {

template <MasterTable T, class Time>
std::int32_t NewestTime(const OrderedMasterTables& tables, Time time) {
    // Starting from 0 means that an empty table, or one with no positive time, reports 0.
    std::int32_t newest = 0;
    tables.ForEachRow<T>([&](const auto&, const auto& row) { newest = std::max(newest, time(row)); });
    return newest;
}

}  // namespace

// Recomputes all times on each call and returns a reference to the member map, so a result kept by
// the caller changes with the next call.
const std::map<std::int32_t, std::int32_t>& GlobalMaster::GetGameMasterUnixTime() {
    _dicMasterTime.clear();
    // Codes 0 to 17 all get an entry, and those not assigned below stay 0.
    for (std::int32_t code = 0; code < 18; ++code) _dicMasterTime[code] = 0;
    // The tables store their change time under one of two field names. The generic lambdas let one
    // template serve all row types; a new table needs the accessor its row type has.
    const auto update = [](const auto& row) { return row.updateymdtunix(); };
    const auto modify = [](const auto& row) { return row.modifyymdtunix(); };
    _dicMasterTime[gameproto::MAP_DATA] = NewestTime<MasterTable::mapBaseData>(_tables, update);
    _dicMasterTime[gameproto::CHARACTER_DATA] = NewestTime<MasterTable::characterBaseData>(_tables, modify);
    _dicMasterTime[gameproto::CHARACTER_RANK_DATA] = NewestTime<MasterTable::characterRankBaseData>(_tables, update);
    _dicMasterTime[gameproto::STAGE_DATA] = NewestTime<MasterTable::stageBaseData>(_tables, modify);
    _dicMasterTime[gameproto::STAGE_ITEM_DATA] = NewestTime<MasterTable::stageItemBaseData>(_tables, modify);
    _dicMasterTime[gameproto::SKILL_DATA] = NewestTime<MasterTable::skillBaseData>(_tables, update);
    _dicMasterTime[gameproto::SKILL_POINT_DATA] = NewestTime<MasterTable::skillPointBaseData>(_tables, update);
    _dicMasterTime[gameproto::TUTORIAL_DATA] = NewestTime<MasterTable::tutorialBaseData>(_tables, update);
    _dicMasterTime[gameproto::TUTORIAL_DETAIL_DATA] = NewestTime<MasterTable::tutorialDetailBaseData>(_tables, update);
    _dicMasterTime[gameproto::ITEM_DATA] = NewestTime<MasterTable::inReadyGameItemBaseData>(_tables, update);
    _dicMasterTime[gameproto::REWARD_DATA] = NewestTime<MasterTable::rewardBaseData>(_tables, update);
    _dicMasterTime[gameproto::MULTI_STAT_DATA] = NewestTime<MasterTable::multiStatBaseData>(_tables, update);
    _dicMasterTime[gameproto::LEAGUE_DATA] = NewestTime<MasterTable::leagueBaseData>(_tables, update);
    _dicMasterTime[gameproto::LEAGUE_BOX_DATA] = NewestTime<MasterTable::leageBoxData>(_tables, modify);
    _dicMasterTime[gameproto::BADGE_DATA] = NewestTime<MasterTable::badgeBaseData>(_tables, update);
    return _dicMasterTime;
}

// ---- Cache file ----

fs::path GlobalMaster::GetMasterFolder() const { return _dataFolder / std::string(Folder); }

fs::path GlobalMaster::GetMasterPath(std::string_view name) const {
    return GetMasterFolder() / (std::string(name) + "." + std::string(FileExt));
}

void GlobalMaster::CreatePath(const fs::path& folder) {
    // The error-code overloads report a failure through `ec` and do not throw. The result is not
    // checked, so a missing folder shows up only when a file in it is opened.
    std::error_code ec;
    if (!fs::exists(folder, ec)) fs::create_directories(folder, ec);
}

void GlobalMaster::LoadMater() {
    // Emptied before reading, so a cache that cannot be used leaves empty tables and not a mix
    // with older rows.
    _tables.Clear();
    auto cached = LoadDataFromFile(GetMasterPath(FileName));
    if (cached) {
        // No callback is passed here; OnAwake builds the stage definitions once loading is done.
        _tables.Merge(std::move(cached->message), cached->order);
        return;
    }
    // No file (or no key) is the normal first start; a file that is there
    // but unusable is worth knowing about.
    if (cached.Error().code != ResultCode::NotFound) {
        Report(gameproto::INVALID_BASE_DATA, "master cache file not used: " + cached.Error().Describe());
    }
}

namespace {

constexpr std::size_t kLengthBytes = 4;

// The payload length of a cache file whose length field is `field`, with
// `available` bytes after the field.
Result<std::size_t> CachePayloadLength(std::span<const std::uint8_t, kLengthBytes> field, std::uintmax_t available) {
    // The length is stored with its lowest byte first: the bytes 44, 1, 0, 0 give 44 + 256 = 300.
    const auto length = static_cast<std::int32_t>(static_cast<std::uint32_t>(field[0]) |
                                                  static_cast<std::uint32_t>(field[1]) << 8 |
                                                  static_cast<std::uint32_t>(field[2]) << 16 |
                                                  static_cast<std::uint32_t>(field[3]) << 24);
    // Checked while still signed. Four bytes of 255 read as -1, which would turn into a huge size
    // once converted.
    if (length < 0) {
        return MakeError(ResultCode::OutOfRange, "negative length " + std::to_string(length), "length", 0);
    }
    const auto size = static_cast<std::size_t>(length);
    // The bound holds even if the file really is that large, and so limits the buffer allocated
    // for the payload.
    if (size > GlobalMaster::kMaxCachePayloadBytes) {
        return MakeError(ResultCode::OutOfRange,
                         "length " + std::to_string(size) + " above the bound " +
                             std::to_string(GlobalMaster::kMaxCachePayloadBytes),
                         "length", 0);
    }
    if (size > available) {
        return MakeError(ResultCode::Truncated,
                         "length " + std::to_string(size) + " but only " + std::to_string(available) + " bytes follow",
                         "length", 0);
    }
    return size;
}

Result<GlobalMaster::DecodedPart> DecodeCachePayload(std::span<const std::uint8_t> payload, std::string_view keyText) {
    // Decryption and decoding failures both come back as Malformed at the payload's offset, and
    // the message text tells them apart.
    const auto plain = Security::Aes::Decrypt(payload, keyText);
    if (!plain.ok()) {
        return MakeError(ResultCode::Malformed, std::string("does not decrypt: ") + Security::ToString(plain.error),
                         "payload", kLengthBytes);
    }
    auto part = GlobalMaster::DecodePart(plain.bytes);
    if (!part) {
        return MakeError(ResultCode::Malformed, "decrypted bytes are not a MasterDataRes", "payload", kLengthBytes);
    }
    return std::move(*part);
}

}  // namespace

// Decodes a whole cache file already in memory, with the same checks as LoadDataFromFile. Bytes
// after the stated payload are ignored.
Result<GlobalMaster::DecodedPart> GlobalMaster::ReadCacheImage(std::span<const std::uint8_t> image,
                                                               std::string_view keyText) {
    // first<kLengthBytes>() and the subtraction below both need at least four bytes.
    if (image.size() < kLengthBytes) {
        return MakeError(ResultCode::Truncated, "file ends inside the length field", "length", 0);
    }
    const auto length = CachePayloadLength(image.first<kLengthBytes>(), image.size() - kLengthBytes);
    if (!length) return length.Error();
    return DecodeCachePayload(image.subspan(kLengthBytes, *length), keyText);
}

namespace {

// Fills `into` from the file's current position; a file that ends first is
// Truncated at `offset`, the start of `field`.
Result<void> ReadExactly(platform::ReadableFile& file, std::span<std::uint8_t> into, const char* field,
                         std::size_t offset) {
    // One read may deliver fewer bytes than asked for, so reading goes on until the span is full;
    // zero bytes means the end of the file.
    std::size_t filled = 0;
    while (filled < into.size()) {
        const auto got = file.Read(into.subspan(filled));
        // Keeps the file's own code and text and adds the field and offset at which reading
        // stopped.
        if (!got) return MakeError(got.Error().code, got.Error().text, field, offset);
        if (*got == 0) return MakeError(ResultCode::Truncated, "file ends inside the " + std::string(field), field, offset);
        filled += *got;
    }
    return {};
}

}  // namespace

Result<GlobalMaster::DecodedPart> GlobalMaster::LoadDataFromFile(const fs::path& path) const {
    auto file = platform::ReadableFile::Open(path);
    if (!file) return file.Error();
    // The key text is asked for only once the file is open, so a first start without a cache never
    // calls the source.
    const auto keyText = _keyText ? _keyText() : std::nullopt;
    // NotFound is chosen on purpose: LoadMater treats it as a normal start and sends no report.
    if (!keyText) return MakeError(ResultCode::NotFound, "no network interface to key the cache", "key text");

    std::array<std::uint8_t, kLengthBytes> field{};
    if (auto read = ReadExactly(*file, field, "length", 0); !read) return read.Error();
    // The length comes from the file: it is checked against what the file
    // holds and the bound before anything is allocated.
    const auto available = file->Size() > kLengthBytes ? file->Size() - kLengthBytes : 0;
    const auto length = CachePayloadLength(field, available);
    if (!length) return length.Error();
    // Allocated only after the length has passed all checks, so it is no larger than the bytes
    // that follow the field.
    std::vector<std::uint8_t> payload(*length);
    if (auto read = ReadExactly(*file, payload, "payload", kLengthBytes); !read) return read.Error();
    return DecodeCachePayload(payload, *keyText);
}

// The key text is the hardware address of the first interface listed, so it depends on the order
// of that list. With no interface there is no key text.
std::optional<std::string> GlobalMaster::DeviceKeyText() {
    const auto interfaces = platform::NetworkInterfaces().List();
    if (interfaces.empty()) return std::nullopt;
    return platform::HardwareAddressText(interfaces.front().hardwareAddress);
}

void GlobalMaster::SaveDataToFile(const gameproto::MasterDataRes&, const fs::path&) const {}

// Deletes the folder with everything in it. The tables and stage definitions in memory are
// untouched, and a failure is not reported.
void GlobalMaster::ClearMaster() const {
    std::error_code ec;
    fs::remove_all(GetMasterFolder(), ec);
}

}  // namespace tavor
