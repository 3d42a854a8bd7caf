#pragma once
// The stage definition: identity of a stage, board size, start and reserve
// layouts, edges, multi-cell objects, light bulbs, rules of play and
// missions. Plain data with public fields; read from a stage map by
// MapInfoParser.
//
// `MapInfo::Block` is also the data record of every live block of the board,
// so its status stack (top = last entry) and its breakability predicates are
// shared by the whole rules engine. A copied Block refers to the same status
// list as its source (the list is held by shared pointer); `MapInfo::Clone`
// copies everything deeply.
//
// Layouts are indexed [x][y]; a layout with 0 columns or 0 rows is absent
// (an empty outer vector). Enumeration fields hold the protocol value; maps
// read by MapInfoParser only carry values that are members of their
// enumeration (see MapInfoParser.h), so they can index per-value tables.
//
// Threading: none; a MapInfo is owned by whoever holds it.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/containers/Point.h"
#include "rules/RulesProto.h"

namespace tavor {

// How a block answers a break by its status: none (no status), breakable
// (any status but Locked), non-breakable (Locked).
enum class BREAKABLE_TYPE : std::int32_t { None = 0, Breakable = 1, NonBreakable = 2 };

// A layout grid indexed [x][y]; absent when empty.
template <class T>
using MapGrid = std::vector<std::vector<T>>;

class MapInfo {
public:
    // Largest width and height a board may have; every size and footprint
    // read from a stage map is bounded by it.
    static constexpr std::int32_t MaxBoardSide = 64;
    // Largest number of reserve rows a stage may carry for new lines.
    static constexpr std::int32_t MaxRegenLine = 256;
    // Cells of the largest board: the bound of per-board counts.
    static constexpr std::int32_t MaxBoardCells = MaxBoardSide * MaxBoardSide;

    struct BlockStatusInfo {
        proto::BlockStatus status = proto::BLOCK_STATUS_NONE;
        std::int32_t value = 0;

        proto::BlockStatusInfo ToProto() const;
        friend bool operator==(const BlockStatusInfo&, const BlockStatusInfo&) = default;
    };

    // The status a block without statuses reports as its top.
    static const BlockStatusInfo emptyStatus;

    using StatusList = std::vector<BlockStatusInfo>;

    struct Block {
        proto::ColorType colorType1 = proto::COLOR_TYPE_NONE;
        proto::ColorType colorType2 = proto::COLOR_TYPE_NONE;
        std::int32_t uid = 0;
        Point point;
        proto::BlockType blockType = proto::BLOCK_TYPE_NONE;
        proto::RotationType rotType = proto::ROTATION_TYPE_0;
        // Status stack, top = last entry; null when absent. Shared by copies.
        std::shared_ptr<StatusList> statusInfoList;
        std::int32_t hp = 0;
        std::int32_t attribute = 0;
        float cloudShowTime = 0.0f;
        float cloudHideTime = 0.0f;
        Point size;

        // ---- Status stack --------------------------------------------------
        const BlockStatusInfo& TopStatus() const;
        // None: nothing. Otherwise replaces the top entry (if any) by (status, value).
        void SetTopStatus(proto::BlockStatus status, std::int32_t value);
        // None: nothing. Empty: pushes (status, 0). Otherwise replaces the top
        // entry's status and keeps its value.
        void SetTopStatus(proto::BlockStatus status);
        // None: nothing. A top entry of the same status is removed first.
        void AddStatus(proto::BlockStatus status, std::int32_t value);
        // As above, carrying the removed entry's value over (else 0).
        void AddStatus(proto::BlockStatus status);
        bool RemoveTopStatus();
        // Lowers the top entry's value by 1 (it may go below 0).
        bool TopStatusValueCountdown();
        void ClearStatus();

        // ---- Kind predicates -------------------------------------------------
        bool IsPill() const;
        bool IsVirus() const;
        bool IsHelpBlock() const;
        bool IsHelpRandomBlock() const;
        // The gimmicks a hit never wears down (walls, rocks, flasks, ice
        // cubes, mission keys and doors, soap, thorns): a hit only records them.
        static bool IsUnbreakableGimmickType(proto::BlockType type);
        // Any kind but those gimmicks and the big coin.
        bool IsBreakableBlockType() const;
        BREAKABLE_TYPE GetBreakableBlockStatus() const;
        bool IsBreakableBlock() const;
        bool IsBreakableGimmickBlock() const;
        bool IsBreakableByShellBlock() const;
        bool IsBreakableByBreakingOfAdjacentBlocks() const;

        // ---- Conversions -----------------------------------------------------
        // A copy of every field; the copy shares the status list.
        Block Clone() const { return *this; }
        // A copy with its own status list.
        Block DeepClone() const;
        proto::BlockInfo ToBlockInfo() const;

        // Field by field; status lists compare by content, absent == empty.
        friend bool operator==(const Block& a, const Block& b);

    private:
        StatusList& EnsureList();
        bool IsDarkBulb() const;
        bool IsFreshOx() const;
        bool IsUnbreakableKindWithoutStatus() const;
    };

    struct Edge {
        std::int32_t uid = 0;
        proto::EdgeType edgeType = proto::EDGE_TYPE_NONE;
        proto::EdgeDirType edgeDirType = proto::EDGE_DIR_TYPE_NONE;

        Edge Clone() const { return *this; }
        friend bool operator==(const Edge&, const Edge&) = default;
    };

    struct OutsizeData {
        // True in the start layout, false in the reserve layout.
        bool isStartMap = false;
        // Anchor cell: lowest column and lowest row.
        Point position;
        // Columns and rows covered from the anchor.
        Point size;

        friend bool operator==(const OutsizeData&, const OutsizeData&) = default;
    };

    struct LightBulbData {
        std::vector<Point> positionList;

        friend bool operator==(const LightBulbData&, const LightBulbData&) = default;
    };

    struct ColorCount {
        proto::ColorType colorType = proto::COLOR_TYPE_NONE;
        std::int32_t count = 0;

        friend bool operator==(const ColorCount&, const ColorCount&) = default;
    };

    struct FixedPill {
        proto::ColorType leftColor = proto::COLOR_TYPE_NONE;
        proto::ColorType rightColor = proto::COLOR_TYPE_NONE;

        // "Red\tBlue"
        std::string ToString() const;
        friend bool operator==(const FixedPill&, const FixedPill&) = default;
    };

    struct ProbabilityTable {
        std::int32_t lowY = 0;
        std::int32_t y = 0;
        std::int32_t probability = 0;

        // "3 ~ 7\t25%"
        std::string ToString() const;
        friend bool operator==(const ProbabilityTable&, const ProbabilityTable&) = default;
    };

    struct FlaskBlockData {
        std::vector<proto::BlockType> creationBlockTypeList;
        std::vector<proto::BlockStatus> creationBlockStatusList;
        std::int32_t virusCreationProb = 0;
        std::int32_t moveVirusCreationProb = 0;
        std::int32_t gimmickCreationProb = 0;
        std::int32_t helpCreationProb = 0;
        std::int32_t statusCreationProb = 0;

        friend bool operator==(const FlaskBlockData&, const FlaskBlockData&) = default;
    };

    struct MissionBlock {
        proto::BlockType blockType = proto::BLOCK_TYPE_NONE;
        proto::ColorType colorType = proto::COLOR_TYPE_NONE;
        proto::BlockStatus statusType = proto::BLOCK_STATUS_NONE;
        std::int32_t count = 0;

        friend bool operator==(const MissionBlock&, const MissionBlock&) = default;
    };

    struct Mission {
        proto::MissionType missionType = proto::MISSION_TYPE_ALL_VIRUS;
        std::vector<MissionBlock> blockList;

        friend bool operator==(const Mission&, const Mission&) = default;
    };

    struct Rule {
        struct MapGeneration {
            struct Random {
                struct BlockWeight {
                    proto::BlockType blockType = proto::BLOCK_TYPE_NONE;
                    proto::BlockStatus blockStatus = proto::BLOCK_STATUS_NONE;
                    std::int32_t wMin = 0;
                    std::int32_t wMax = 0;

                    friend bool operator==(const BlockWeight&, const BlockWeight&) = default;
                };

                std::int32_t blockLineMin = 0;
                std::int32_t blockLineMax = 0;
                std::int32_t blockNumMin = 0;
                std::int32_t blockNumMax = 0;
                std::vector<BlockWeight> blockWeightList;
                // Percent.
                std::int32_t genNearSameColorPob = 0;
                // Weight per colour number (index 0 is None); at most
                // proto::COLOR_TYPE_MAX entries in a map that was read.
                std::vector<std::int32_t> blockColorWeight;

                friend bool operator==(const Random&, const Random&) = default;
            };

            Random randomInfo;

            friend bool operator==(const MapGeneration&, const MapGeneration&) = default;
        };

        float pillMoveLineTime = 0.0f;
        float pillBreakAfterSpeed = 0.0f;
        float pillCreateCoolTime = 0.0f;
        std::int32_t regenTime = 0;
        std::int32_t regenDownLineCount = 0;
        std::int32_t regenMinVirusCount = 0;
        std::int32_t regenUsePillCount = 0;
        // A character code, kept uninterpreted.
        std::int32_t playableCharacter = 0;
        std::int32_t playDifficulty = 0;
        // 1: limited by gameTimeLimit; 2: limited by pillMoveLimitCount.
        std::int32_t playType = 0;
        std::vector<std::int32_t> goalScore;
        std::int32_t pillMoveLimitCount = 0;
        std::int32_t gameTimeLimit = 0;
        bool grayScale = false;
        std::vector<ColorCount> possibleRandomVirus;
        float statusCloudShowMin = 0.0f;
        float statusCloudShowMax = 0.0f;
        float statusCloudHideMin = 0.0f;
        float statusCloudHideMax = 0.0f;
        std::int32_t bonusBlockCoinMin = 0;
        std::int32_t bonusBlockCoinMax = 0;
        std::int32_t bonusBlockRandomCount = 0;
        std::int32_t missionCoinMin = 0;
        std::int32_t missionCoinMax = 0;
        std::int32_t missionCoinRandomCount = 0;
        std::vector<FixedPill> fixedPills;
        std::vector<ProbabilityTable> moveVirusCreationTable;
        std::vector<ProbabilityTable> gimmickFlaskCreatoinTable;
        std::vector<ProbabilityTable> iceCubeTargetingTable;
        std::vector<ProbabilityTable> soapTargetingTable;
        std::vector<ProbabilityTable> asteroidCreationTable;
        FlaskBlockData flaskBlock;
        MapGeneration mapGeneration;

        friend bool operator==(const Rule&, const Rule&) = default;
    };

    // ---- Fields ----------------------------------------------------------------
    bool isTest = false;
    std::string id;
    proto::GameMapType mapType = proto::GAME_MAP_TYPE_NONE;
    std::int32_t mainIndex = 0;
    std::int32_t subIndex = 0;
    std::int32_t worldIndex = 0;
    std::int32_t chapterIndex = 0;
    std::int32_t chapterNumber = 0;
    proto::WorldRelationType worldRelationType = proto::WORLD_RELATION_TYPE_NONE;
    std::vector<std::string> nextId;
    std::string title;
    bool isIncreaseCleanLevel = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t regenLine = 0;
    std::int32_t mapVirusCount = 0;
    std::int32_t regenVirusCount = 0;
    MapGrid<Block> startMap;        // [width][height]
    MapGrid<Block> regenMap;        // [width][regenLine]
    MapGrid<Edge> startMapHEdge;    // [width][height + 1]
    MapGrid<Edge> startMapVEdge;    // [width + 1][height]
    MapGrid<Edge> regenMapHEdge;    // [width][regenLine]
    MapGrid<Edge> regenMapVEdge;    // [width + 1][regenLine]
    std::vector<OutsizeData> bigCoin;
    std::vector<OutsizeData> specialAsteroid;
    std::vector<std::int32_t> specialAsteroidRandomCount;
    std::vector<std::int32_t> specialAsteroidRandomRegenCount;
    std::vector<LightBulbData> lightBulb;
    Rule rule;
    std::vector<Mission> mission;

    // ---- Queries -------------------------------------------------------------
    bool IsEventStage() const { return mapType == proto::GAME_MAP_TYPE_EVENT_STAGE; }
    bool IsEventWorld() const { return mapType == proto::GAME_MAP_TYPE_EVENT_WORLD; }

    // "{mapType}-{mainIndex}-{subIndex}", e.g. "1-12-0".
    std::string GetMapID() const;
    std::string GetSubMapID(std::int32_t index) const;
    // The first sub-stage of the next main stage: type 1 for Stage,
    // HiddenStage and Tutorial, 3 for Multi, 0 otherwise.
    std::string GetNextMainMapID() const;
    // World, chapter and chapter number from mainIndex (Stage, HiddenStage);
    // all 0 for other types.
    void SetMapIndex();

    // Colours used by blocks of the given kinds (start map, then reserve),
    // with Random replaced by the rule's possible random colours; ascending.
    std::vector<proto::ColorType> GetAllColors(std::span<const proto::BlockType> blockTypes) const;
    std::vector<proto::ColorType> GetAllColors() const;

    std::optional<Block> GetStartMap(std::int32_t x, std::int32_t y) const;
    std::optional<Block> GetRegenMap(std::int32_t x, std::int32_t y) const;

    // A deep copy: every list, including every block's status list, is new.
    MapInfo Clone() const;
    // Sizes every layout from width, height and regenLine: empty cells that
    // carry their own points, edges that carry their direction. A width of 0
    // leaves the layouts empty.
    void MakeEmptyLayouts();

    static std::vector<BlockStatusInfo> GetBlockStatusInfoByProto(
        const google::protobuf::RepeatedPtrField<proto::BlockStatusInfo>& list);

    friend bool operator==(const MapInfo&, const MapInfo&) = default;

    // Text of a map id.
    static std::string MakeMapID(std::int32_t type, std::int32_t mainIndex, std::int32_t subIndex);
};

// Whether a value is a member of its enumeration that a stage may use:
// the Max markers are not kinds, colours or statuses.
bool IsMapBlockType(std::int32_t value);
bool IsMapColorType(std::int32_t value);
bool IsMapBlockStatus(std::int32_t value);
bool IsMapRotationType(std::int32_t value);
bool IsMapEdgeType(std::int32_t value);
bool IsMapEdgeDirType(std::int32_t value);
bool IsMapMissionType(std::int32_t value);

}  // namespace tavor
