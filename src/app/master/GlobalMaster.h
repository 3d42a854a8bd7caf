#pragma once
// The master-data store: every part of the master-data exchange merged into
// one `MasterDataRes`, its map tables kept in row-arrival order, and the
// stage definitions read from its stage maps.
//
// Merge rules (`SaveMaster`): each map table a part carries with at least one
// row is merged row by row (a held key is replaced in place, a new key goes to
// the end, nothing is removed); each single table (`drQuilloBaseData`,
// `systemBaseData`, `heartBaseData`) the part carries replaces the held one
// whole; the part's `dataCode` is not kept.
//
// Stage definitions: the stage-map reader is a seam set by whoever owns the
// stage-map format. After every merge that brought map rows (and at awake,
// and when a reader is set) every held map is read again; a map that cannot
// be read is reported (`INVALID_BASE_DATA`) and has no definition, while the
// other maps and the held map table stay. Without a reader there are no
// definitions.
//
// Cache file: read at awake from "<data folder>/Master/MasterFile.mst", a
// 32-bit little-endian length and that many bytes of AES ciphertext of a
// `MasterDataRes` encoding, keyed by a device-bound key text (the hardware
// address of the device's first network interface; no key is built in). The
// file is outside data: its length is checked against the file and a size
// bound before anything is allocated, and any failure gives an empty store.
// A file that is there but cannot be used is reported (`INVALID_BASE_DATA`);
// a missing file or a device without a network interface is not. The cache
// is never written.
//
// Main thread only. No call calls back except the reader and the report sink,
// which run inside `SaveMaster`, `OnAwake`, `SetStageMapReader` and
// `SaveMapInfoFromMasterData`; they must not call back into the store.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GameBase.pb.h"
#include "Result.pb.h"
#include "app/root/GlobalBase.h"
#include "app/master/OrderedMasterTables.h"
#include "foundation/Result.h"

namespace tavor {

// One stage definition read from a stage map; defined by the rules engine.
// The store only holds and hands out these, never looks inside.
class MapInfo;

class GlobalMaster final : public GlobalBase {
public:
    static constexpr std::string_view Folder = "Master";
    static constexpr std::string_view FileName = "MasterFile";
    static constexpr std::string_view FileExt = "mst";

    // The cache file's key text (the text form of the first network
    // interface's hardware address), or nothing when the device lists none.
    using KeyTextSource = std::function<std::optional<std::string>()>;
    // Reads one stage map; null when the bytes cannot be read.
    using StageMapReader = std::function<std::shared_ptr<const MapInfo>(std::span<const std::uint8_t> mapData)>;
    // Receives faults worth reporting: code and text.
    using ReportSink = std::function<void(gameproto::ErrorCode code, const std::string& message)>;

    // A part decoded together with the wire order of its map rows.
    struct DecodedPart {
        gameproto::MasterDataRes message;
        MasterKeyOrder order;
    };

    // Largest payload the cache reader accepts; a longer one is refused
    // before it is read.
    static constexpr std::size_t kMaxCachePayloadBytes = 64u * 1024u * 1024u;

    // `keyText` defaults to `DeviceKeyText`.
    explicit GlobalMaster(std::filesystem::path persistentDataFolder, KeyTextSource keyText = DeviceKeyText);
    ~GlobalMaster() override;

    // Remembers the root, clears the stage definitions, makes sure the master
    // folder exists, loads the cache file and reads the stage definitions.
    void OnAwake(Global* global) override;

    // Whether the merged data goes to the cache writer after the last part.
    bool SaveFile = true;

    // The merged master data; every master lookup reads it.
    const gameproto::MasterDataRes& MasterData() const { return _tables.Data(); }
    // The same data with row order: lookups that take "the first row that
    // matches" walk these.
    const OrderedMasterTables& Tables() const { return _tables; }

    // Merges a received part from its encoding, rows in wire order. False,
    // with nothing merged, when the bytes do not decode.
    bool SaveMaster(std::span<const std::uint8_t> encoding);
    // Merges a part built in code. Its rows arrive in the order of its
    // encoding (`EncodeMessage` writes map entries by ascending key).
    void SaveMaster(const gameproto::MasterDataRes& serverData);
    // Merges a decoded part (its rows are moved in).
    void SaveMaster(DecodedPart&& part);

    // Decodes a part and the wire order of its map rows.
    static std::optional<DecodedPart> DecodePart(std::span<const std::uint8_t> encoding);

    // Setting a reader reads every held map with it at once; null clears the
    // definitions.
    void SetStageMapReader(StageMapReader reader);
    void SetReportSink(ReportSink sink) { _report = std::move(sink); }

    // ---- Lookups ----
    // Each scans its tables in row order and takes the first row that
    // matches; a list lookup gives every match in that order. Null (or an
    // empty optional for a list) is "none": an empty or missing table and no
    // match alike. Rows point into the store and stay valid until the next
    // merge; they are read-only. The character row of a lookup is
    // `GetCharacterData`; without it the lookup gives none. Skill and skill-
    // point lookups count rank 0 as rank 1; the rank-up lookup takes the rank
    // as given. Mode `GAME_MODE_SINGLE` selects a character's adventure skill
    // and points, `GAME_MODE_MULTI` its versus ones; other modes, and a
    // selected number of 0, give none.
    template <class Row>
    using RowList = std::optional<std::vector<const Row*>>;

    // Mission targets of a stage: 1 for each mission of kind all-virus, big
    // coin, light bulb or door, the length of the block list for the others;
    // 0 for no map.
    static std::int32_t GetMissionCount(const MapInfo* map);
    const gameproto::CharacterBaseData* GetCharacterData(gameproto::CharacterCode code) const;
    const gameproto::MultiStatBaseData* GetMultiStatData(gameproto::CharacterCode code) const;
    // The mean of the four defence lines, truncated; 0 without a statistics row.
    std::int32_t GetMultiDefAverage(gameproto::CharacterCode code) const;
    const gameproto::SkillBaseData* GetSkillData(gameproto::GameMode mode, gameproto::CharacterCode code,
                                                 std::int32_t rank) const;
    // An empty list when the character's skill number matches no skill row.
    RowList<gameproto::SkillBaseData> GetSkillDataList(gameproto::GameMode mode, gameproto::CharacterCode code,
                                                        std::int32_t rank) const;
    const gameproto::SkillPointBaseData* GetSP(gameproto::GameMode mode, gameproto::CharacterCode code,
                                               std::int32_t rank) const;
    const gameproto::CharacterRankBaseData* GetRankUpData(gameproto::CharacterCode code, std::int32_t rank) const;
    const gameproto::InReadyGameItemBaseData* GetItemDataFromItemCode(gameproto::ItemCode code) const;
    // The items offered before a stage, one entry per member of the stage's
    // equip group; an entry is null where no item row has the member's code
    // (the slot stays empty). None when a table is empty or the stage is unknown.
    RowList<gameproto::InReadyGameItemBaseData> GetEquipItemDataFromStageData(const std::string& mapId) const;
    // The items usable during a stage: the item rows of the active group's
    // members, each item once. None as above.
    RowList<gameproto::InReadyGameItemBaseData> GetActiveItemDataFromStageData(const std::string& mapId) const;
    // The reward group of a stage by its definition: a stage's sub-stage
    // reward or chapter-clear reward, a hidden stage's reward; none for other
    // map types, a group of -1, an unknown stage or a stage without a definition.
    RowList<gameproto::RewardBaseData> GetStageExtraRewardFromStageData(const std::string& mapId) const;
    // Every reward row of the group; none when the reward table is empty.
    RowList<gameproto::RewardBaseData> GetRewardListData(std::int32_t group) const;
    const gameproto::RewardBaseData* GetRewardData(std::int32_t group) const;
    // The stage is held, has a definition, and its chapter-clear reward is above 0.
    bool IsExistChapterClearReward(const std::string& mapId) const;
    const gameproto::LeagueBaseData* GetLeagueInfoFromGrade(std::int32_t grade) const;
    const gameproto::LeageBoxData* GetLeagueBoxData(std::int32_t boxType) const;
    // The scout group 101.
    const gameproto::ScoutGroup* GetMyScoutGroup() const;
    const gameproto::BadgeBaseData* GetBadgeData(std::int32_t badgeType, std::int32_t badgeGradeType) const;

    // True when the game table's last chapter number is above 0. Otherwise
    // (also without the table) the fault handler gets `UNKNOWN`, which it
    // shows in an error box that restarts the game when closed; the call
    // answers false at once, without waiting for the box.
    bool CheckLastChapterNumber() const;
    // Receives the fault of `CheckLastChapterNumber`; without one it is logged.
    using FaultHandler = std::function<void(gameproto::ErrorCode code)>;
    void SetLastChapterFaultHandler(FaultHandler handler) { _lastChapterFault = std::move(handler); }

    // Stage definitions by map id, in the order their ids were first added.
    const std::vector<std::pair<std::string, std::shared_ptr<const MapInfo>>>& MapInfoFromMasterData() const {
        return _mapInfos;
    }
    // The definition held under a map id, or null.
    std::shared_ptr<const MapInfo> GetMapInfo(const std::string& mapId) const;
    // Reads every held stage map again into the definitions.
    void SaveMapInfoFromMasterData();

    // Per part code 0..17, the newest change time of the held rows (0 when
    // none; hearts and scout tables always 0). Recomputed on each call.
    const std::map<std::int32_t, std::int32_t>& GetGameMasterUnixTime();
    const std::map<std::int32_t, std::int32_t>& DicMasterTime() const { return _dicMasterTime; }

    // Set once any part has brought a table; never cleared.
    bool isAdd() const { return _isAdd; }

    // ---- Cache file ----
    std::filesystem::path GetMasterFolder() const;
    std::filesystem::path GetMasterPath(std::string_view name) const;
    // Creates the folder when missing; failures are ignored.
    static void CreatePath(const std::filesystem::path& folder);
    // Replaces the held data with the cache file's, or with empty data.
    void LoadMater();
    // The cache file's content. Errors: `NotFound` for a missing file or a
    // device without a network interface; `IoFailed` when it cannot be read;
    // otherwise those of `ReadCacheImage`.
    Result<DecodedPart> LoadDataFromFile(const std::filesystem::path& path) const;
    // Reads a whole cache file held in memory (bytes after the payload are
    // ignored). Errors name the field ("length", "payload") and its offset:
    // `Truncated` for a file shorter than its length field or its length,
    // `OutOfRange` for a negative length or one above the payload bound,
    // `Malformed` for a payload that does not decrypt with the key text or
    // does not decode as a `MasterDataRes`.
    static Result<DecodedPart> ReadCacheImage(std::span<const std::uint8_t> image, std::string_view keyText);
    // The text form of the hardware address of the first network interface
    // the platform lists (`platform::NetworkInterfaces`), or nothing.
    static std::optional<std::string> DeviceKeyText();
    // The cache writer: writes nothing.
    void SaveDataToFile(const gameproto::MasterDataRes& data, const std::filesystem::path& path) const;
    // Deletes the master folder; failures are ignored; held data stays.
    void ClearMaster() const;

private:
    void PutMapInfo(const std::string& mapId, std::shared_ptr<const MapInfo> info);
    void RemoveMapInfo(const std::string& mapId);
    void ClearMapInfos();
    void Report(gameproto::ErrorCode code, const std::string& message) const;

    std::filesystem::path _dataFolder;
    KeyTextSource _keyText;
    StageMapReader _reader;
    ReportSink _report;
    FaultHandler _lastChapterFault;
    bool _installedErrorSource = false;
    OrderedMasterTables _tables;
    std::vector<std::pair<std::string, std::shared_ptr<const MapInfo>>> _mapInfos;
    std::unordered_map<std::string, std::size_t> _mapInfoIndex;
    std::map<std::int32_t, std::int32_t> _dicMasterTime;
    bool _isAdd = false;
};

}  // namespace tavor
