#pragma once
// The process-wide factory of a board's piece views: it maps the rules
// engine's block types, edge types, block statuses and (virus type, colour)
// pairs to view kinds, keeps one keyed pool per family, makes a view from
// its template (asset "<Kind>" of bundle "block.<kind>") when a pool has no
// idle one, takes views back and destroys them all when a board goes away.
//
// Every view handed out is a copy of its kind's template; a kind whose
// template does not load is reported through the asset-bundle error door
// (once per attempt) and gives none.
//
// Threading: main thread only. The state is static and shared by every board
// of the process (the versus boards share the pools).
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "foundation/containers/ObjectPool.h"
#include "foundation/containers/PoolableBase.h"
#include "rules/RulesProto.h"
#include "rules/map/MapInfo.h"

namespace tavor {

class PuxGameBaseObj;
class PuxGameEdgeBaseObj;
class PuxGameBlockStatusObj;

enum class BlockObjectTypes : std::int32_t {
    BlockPill = 0,
    BlockVirus = 1,
    BlockMoveVirus = 2,
    BlockGimmickWall = 3,
    BlockGimmickRock = 4,
    BlockGimmickBrick = 5,
    BlockGimmickLock = 6,
    BlockGimmickFlask = 7,
    BlockGimmickIceCube = 8,
    BlockGimmickWoodBox = 9,
    BlockGimmickStarPiece = 10,
    BlockGimmickColorBrick = 11,
    BlockGimmickSoap = 12,
    BlockGimmickThorn = 13,
    BlockGimmickMask = 14,
    BlockMissionLightBulb = 15,
    BlockMissionKey = 16,
    BlockMissionLockedDoor = 17,
    BlockHelpShell = 18,
    BlockHelpMushroom = 19,
    BlockHelpFlower = 20,
    BlockHelpBonusCntBox = 21,
    BlockHelpRandom = 22,
    BlockSpecialBigCoin = 23,
    BlockSpecialAsteroid = 24,
    Block = 25,
};

enum class EdgeObjectTypes : std::int32_t { EdgeChain = 0, EdgeBase = 1 };

enum class BlockStatusObjectTypes : std::int32_t {
    BlockStatusBubble = 0,
    BlockStatusBrick = 1,
    BlockStatusMask = 2,
    BlockStatusIce = 3,
    BlockStatusDust = 4,
    BlockStatusCloud = 5,
    BlockStatusLock = 6,
    BlockStatusBox = 7,
};

enum class ColoredVirusSkinObjectTypes : std::int32_t {
    VirusRed = 0,
    VirusBlue = 1,
    VirusYellow = 2,
    VirusGreen = 3,
    VirusSky = 4,
    VirusPink = 5,
    VirusPurple = 6,
    MoveVirusRed = 7,
    MoveVirusBlue = 8,
    MoveVirusYellow = 9,
    MoveVirusGreen = 10,
    MoveVirusSky = 11,
    MoveVirusPink = 12,
    MoveVirusPurple = 13,
};

// The member names: the asset names of the kinds' templates.
std::string_view ToString(BlockObjectTypes kind);
std::string_view ToString(EdgeObjectTypes kind);
std::string_view ToString(BlockStatusObjectTypes kind);
std::string_view ToString(ColoredVirusSkinObjectTypes kind);

template <>
struct EnumValueList<BlockObjectTypes> {
    static std::vector<BlockObjectTypes> Values();
};
template <>
struct EnumValueList<EdgeObjectTypes> {
    static std::vector<EdgeObjectTypes> Values();
};
template <>
struct EnumValueList<BlockStatusObjectTypes> {
    static std::vector<BlockStatusObjectTypes> Values();
};
template <>
struct EnumValueList<ColoredVirusSkinObjectTypes> {
    static std::vector<ColoredVirusSkinObjectTypes> Values();
};

// Raised by the board when a change record names a block no piece shows: a
// programming error, not a fault of outside data.
class NotFoundBlockException : public std::runtime_error {
public:
    explicit NotFoundBlockException(const std::string& msg) : std::runtime_error(msg) {}
};

class PuxGameBlockResource {
public:
    static const std::map<proto::BlockType, BlockObjectTypes>& BLOCK_TYPE_MAP();
    static const std::map<proto::EdgeType, EdgeObjectTypes>& EDGE_TYPE_MAP();
    static const std::map<proto::BlockStatus, BlockStatusObjectTypes>& BLOCK_STATUS_TYPE_MAP();
    static const std::map<proto::BlockType, std::map<proto::ColorType, ColoredVirusSkinObjectTypes>>&
    VIRUS_TYPE_MAP();
    static constexpr std::string_view BLOCK_ASSETBUNDLE_PREFIX = "block";

    // The kind of a type; the None entry's kind when the type has none.
    static BlockObjectTypes BlockKindOf(proto::BlockType blockType);
    static EdgeObjectTypes EdgeKindOf(proto::EdgeType edgeType);

    // A view from its family's pool (made from the template when none is
    // idle), or none when its template does not load. Not activated.
    static PuxGameBaseObj* GetBlockObject(proto::BlockType blockType);
    static PuxGameEdgeBaseObj* GetEdgeObject(proto::EdgeType edgeType);
    // None for a status without an entry (None included).
    static PuxGameBlockStatusObj* GetBlockStatusObject(proto::BlockStatus status);
    // None when the virus type or the colour has no entry.
    static PoolableBase* GetVirusSkinObject(proto::BlockType virusType, proto::ColorType colorType);

    // Back to the idle list of its kind; an object no active list of the
    // family holds is ignored.
    static void ReturnBlockObject(PuxGameBaseObj* obj);
    // Edge views have a pool of their own: returning one through the block
    // pool would leave it handed out for good.
    static void ReturnEdgeObject(PuxGameEdgeBaseObj* obj);
    static void ReturnBlockStatusObject(PuxGameBlockStatusObj* obj);
    static void ReturnColorVirusSkinObject(PoolableBase* obj);

    // Makes views ahead for a board playing `map`, so that play never grows
    // a pool: every kind of block, status overlay and virus skin the start
    // and regeneration layouts hold, one per cell, and the pills, one per
    // cell plus the launcher pill and the next-pill preview. The pools
    // count views of every board together; each kind gets at least that
    // many.
    static void PreloadForBoard(const MapInfo& map);

    // Every pool destroys its active and idle views; later uses load the
    // templates again.
    static void ReleaseAllObjects();

    // The pools' creation callbacks: a copy of the kind's template, or none.
    static PuxGameBaseObj* CreateBlockObject(BlockObjectTypes kind);
    static PuxGameEdgeBaseObj* CreateEdgeObject(EdgeObjectTypes kind);
    static PuxGameBlockStatusObj* CreateBlockStatusObject(BlockStatusObjectTypes kind);
    static PoolableBase* CreateVirusSkinObject(ColoredVirusSkinObjectTypes kind);

    // "block.<name in lower case>".
    static std::string BundleNameOf(std::string_view blockTypeString);
    // The template object of the asset named blockTypeString; none, after the
    // asset-bundle error report, when it does not load or lacks a view of
    // class T.
    template <class T>
    static T* LoadBlockAsset(std::string_view blockTypeString);

    // Counts of one kind, for tests and diagnostics.
    static size_t IdleCount(BlockObjectTypes kind);
    static size_t ActiveCount(BlockObjectTypes kind);
    static size_t IdleCount(EdgeObjectTypes kind);
    static size_t ActiveCount(EdgeObjectTypes kind);
    static size_t IdleCount(BlockStatusObjectTypes kind);
    static size_t ActiveCount(BlockStatusObjectTypes kind);
    static size_t IdleCount(ColoredVirusSkinObjectTypes kind);
    static size_t ActiveCount(ColoredVirusSkinObjectTypes kind);

private:
    static engine::GameObject* LoadTemplate(std::string_view blockTypeString);
    static void ReportLoadFailure(std::string_view blockTypeString);
};

template <class T>
T* PuxGameBlockResource::LoadBlockAsset(std::string_view blockTypeString) {
    engine::GameObject* asset = LoadTemplate(blockTypeString);
    T* view = asset ? asset->GetComponent<T>() : nullptr;
    if (!view) ReportLoadFailure(blockTypeString);
    return view;
}

}  // namespace tavor
