/*
 * Turns the rules engine's types into pooled view objects in two table steps: a type picks a view
 * kind, and the kind's numeric value picks a name that serves as asset name and, in lower case, as
 * part of the bundle name. A Get call does the lookup, then asks the family's pool; a pool that
 * needs a new object calls back into the matching Create function, which loads the template and
 * copies it. Enums, name tables and maps must therefore stay in step. The four pools are shared by
 * every board, so preloading and releasing act on common state, and a view must go back through
 * the Return function of its own family.
 */
#include "board/pieces/PuxGameBlockResource.h"

#include <algorithm>
#include <array>

#include "app/AsciiCase.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "board/pieces/PuxGameBlockStatusObj.h"
#include "board/pieces/PuxGameEdgeBaseObj.h"
#include "engine/Engine.h"

namespace tavor {

namespace {

using BT = proto::BlockType;
using BO = BlockObjectTypes;

// Indexed by the enum's numeric value, so the order must match BlockObjectTypes exactly: entry 14
// is BlockGimmickMask because that enumerator is 14. A swapped pair would still compile but load
// the wrong template. The names are asset names as well, so renaming one here changes what is
// loaded.
constexpr std::array<std::string_view, 26> kBlockNames = {
    "BlockPill",           "BlockVirus",            "BlockMoveVirus",         "BlockGimmickWall",
    "BlockGimmickRock",    "BlockGimmickBrick",     "BlockGimmickLock",       "BlockGimmickFlask",
    "BlockGimmickIceCube", "BlockGimmickWoodBox",   "BlockGimmickStarPiece",  "BlockGimmickColorBrick",
    "BlockGimmickSoap",    "BlockGimmickThorn",     "BlockGimmickMask",       "BlockMissionLightBulb",
    "BlockMissionKey",     "BlockMissionLockedDoor", "BlockHelpShell",        "BlockHelpMushroom",
    "BlockHelpFlower",     "BlockHelpBonusCntBox",  "BlockHelpRandom",        "BlockSpecialBigCoin",
    "BlockSpecialAsteroid", "Block",
};
constexpr std::array<std::string_view, 2> kEdgeNames = {"EdgeChain", "EdgeBase"};
// Same rule as the block names: the position is the enumerator's value. These are view kinds, not
// rules-engine statuses; the translation from one to the other is in BLOCK_STATUS_TYPE_MAP.
constexpr std::array<std::string_view, 8> kStatusNames = {
    "BlockStatusBubble", "BlockStatusBrick", "BlockStatusMask",  "BlockStatusIce",
    "BlockStatusDust",   "BlockStatusCloud", "BlockStatusLock", "BlockStatusBox",
};
// Seven still skins followed by seven moving ones, in the same colour order. VIRUS_TYPE_MAP
// computes the values from that layout, so a new colour means shifting the second half and the
// offset of 7 there too.
constexpr std::array<std::string_view, 14> kSkinNames = {
    "VirusRed",      "VirusBlue",      "VirusYellow",      "VirusGreen",     "VirusSky",
    "VirusPink",     "VirusPurple",    "MoveVirusRed",     "MoveVirusBlue",  "MoveVirusYellow",
    "MoveVirusGreen", "MoveVirusSky",  "MoveVirusPink",    "MoveVirusPurple",
};

template <class E, size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, E kind) {
    // A negative value becomes a huge size_t in this cast, so the single upper-bound test rejects
    // both ends. The resulting empty name makes LoadTemplate give none.
    const auto i = static_cast<size_t>(kind);
    return i < N ? names[i] : std::string_view();
}

// Uses just the length of the name table, not its contents: values 0 to N-1 are cast to the enum.
// That is right as long as the enumerators run from zero without gaps and the table has one name
// for each.
template <class E, size_t N>
std::vector<E> AllOf(const std::array<std::string_view, N>&) {
    std::vector<E> out;
    for (size_t i = 0; i < N; ++i) out.push_back(static_cast<E>(i));
    return out;
}

// The pool is built on the first call, not at program start, so it does not depend on the
// initialisation order of other static objects. The function passed in is how the pool makes a
// view of a kind; the three pools below follow the same pattern.
ObjectPool<BlockObjectTypes, PuxGameBaseObj>& BlockPool() {
    static ObjectPool<BlockObjectTypes, PuxGameBaseObj> pool(&PuxGameBlockResource::CreateBlockObject);
    return pool;
}
ObjectPool<EdgeObjectTypes, PuxGameEdgeBaseObj>& EdgePool() {
    static ObjectPool<EdgeObjectTypes, PuxGameEdgeBaseObj> pool(&PuxGameBlockResource::CreateEdgeObject);
    return pool;
}
ObjectPool<BlockStatusObjectTypes, PuxGameBlockStatusObj>& StatusPool() {
    static ObjectPool<BlockStatusObjectTypes, PuxGameBlockStatusObj> pool(
        &PuxGameBlockResource::CreateBlockStatusObject);
    return pool;
}
ObjectPool<ColoredVirusSkinObjectTypes, PoolableBase>& SkinPool() {
    static ObjectPool<ColoredVirusSkinObjectTypes, PoolableBase> pool(&PuxGameBlockResource::CreateVirusSkinObject);
    return pool;
}

// The pool hands out dead handles as none (a view the engine destroyed behind
// its back, for example with its scene); such entries are skipped. Bounded:
// every idle entry once, then one fresh batch.
template <class Pool, class Kind>
auto TakeLive(Pool& pool, Kind kind) {
    // The bound is fixed before the loop, since taking objects can change the idle count. With
    // three idle entries, all dead, tries is 4: three come back as none and the fourth call can
    // make a new view. With nothing idle there is a single try, so a template that does not load
    // cannot keep the loop going.
    const size_t tries = pool.IdleCount(kind) + 1;
    for (size_t i = 0; i < tries; ++i) {
        if (auto* obj = pool.GetObject(kind)) return obj;
    }
    // The cast gives this return the same pointer type as the one in the loop, which the deduced
    // return type requires; a bare nullptr would not compile.
    return static_cast<decltype(pool.GetObject(kind))>(nullptr);
}

// A copy of the template's view of class T, or none.
template <class T>
T* CopyOf(std::string_view name) {
    // The loaded view belongs to the template and is never handed out itself. LoadBlockAsset has
    // already reported a failure, so none is passed on here without a second report.
    T* view = PuxGameBlockResource::LoadBlockAsset<T>(name);
    return view ? engine::Instantiate(*view) : nullptr;
}

}  // namespace

std::string_view ToString(BlockObjectTypes kind) { return NameIn(kBlockNames, kind); }
std::string_view ToString(EdgeObjectTypes kind) { return NameIn(kEdgeNames, kind); }
std::string_view ToString(BlockStatusObjectTypes kind) { return NameIn(kStatusNames, kind); }
std::string_view ToString(ColoredVirusSkinObjectTypes kind) { return NameIn(kSkinNames, kind); }

// The kind list comes from the name table, so a kind added to the enum but not to the table is
// missing from this list and has an empty name.
std::vector<BlockObjectTypes> EnumValueList<BlockObjectTypes>::Values() {
    return AllOf<BlockObjectTypes>(kBlockNames);
}
std::vector<EdgeObjectTypes> EnumValueList<EdgeObjectTypes>::Values() { return AllOf<EdgeObjectTypes>(kEdgeNames); }
std::vector<BlockStatusObjectTypes> EnumValueList<BlockStatusObjectTypes>::Values() {
    return AllOf<BlockStatusObjectTypes>(kStatusNames);
}
std::vector<ColoredVirusSkinObjectTypes> EnumValueList<ColoredVirusSkinObjectTypes>::Values() {
    return AllOf<ColoredVirusSkinObjectTypes>(kSkinNames);
}

// Several types may share a view kind, and with it one set of pooled views: both pill types use
// BlockPill, and the three brick types use BlockGimmickBrick. The None entry must stay, because
// BlockKindOf falls back to it.
const std::map<proto::BlockType, BlockObjectTypes>& PuxGameBlockResource::BLOCK_TYPE_MAP() {
    static const std::map<BT, BO> map = {
        {proto::BLOCK_TYPE_PILL_TWO, BO::BlockPill},
        {proto::BLOCK_TYPE_PILL_ONE, BO::BlockPill},
        {proto::BLOCK_TYPE_VIRUS, BO::BlockVirus},
        {proto::BLOCK_TYPE_MOVE_VIRUS, BO::BlockMoveVirus},
        {proto::BLOCK_TYPE_GIMMICK_WALL, BO::BlockGimmickWall},
        {proto::BLOCK_TYPE_GIMMICK_ROCK, BO::BlockGimmickRock},
        {proto::BLOCK_TYPE_GIMMICK_BRICK, BO::BlockGimmickBrick},
        {proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, BO::BlockGimmickBrick},
        {proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK, BO::BlockGimmickBrick},
        {proto::BLOCK_TYPE_GIMMICK_LOCK, BO::BlockGimmickLock},
        {proto::BLOCK_TYPE_GIMMICK_VIRUS_FLASK, BO::BlockGimmickFlask},
        {proto::BLOCK_TYPE_GIMMICK_GIMMICK_FLASK, BO::BlockGimmickFlask},
        {proto::BLOCK_TYPE_GIMMICK_ICE_CUBE, BO::BlockGimmickIceCube},
        {proto::BLOCK_TYPE_GIMMICK_WOOD_BOX, BO::BlockGimmickWoodBox},
        {proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, BO::BlockMissionLightBulb},
        {proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK, BO::BlockGimmickColorBrick},
        {proto::BLOCK_TYPE_GIMMICK_MISSION_KEY, BO::BlockMissionKey},
        {proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR, BO::BlockMissionLockedDoor},
        {proto::BLOCK_TYPE_GIMMICK_OX, BO::BlockGimmickMask},
        {proto::BLOCK_TYPE_GIMMICK_STAR_PIECE, BO::BlockGimmickStarPiece},
        {proto::BLOCK_TYPE_GIMMICK_SOAP, BO::BlockGimmickSoap},
        {proto::BLOCK_TYPE_GIMMICK_THORN, BO::BlockGimmickThorn},
        {proto::BLOCK_TYPE_HELP_SHELL, BO::BlockHelpShell},
        {proto::BLOCK_TYPE_HELP_MUSHROOM, BO::BlockHelpMushroom},
        {proto::BLOCK_TYPE_HELP_FLOWER, BO::BlockHelpFlower},
        {proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, BO::BlockHelpBonusCntBox},
        {proto::BLOCK_TYPE_HELP_RANDOM, BO::BlockHelpRandom},
        {proto::BLOCK_TYPE_HELP_RANDOM_SHELL, BO::BlockHelpRandom},
        {proto::BLOCK_TYPE_HELP_RANDOM_MUSHROOM, BO::BlockHelpRandom},
        {proto::BLOCK_TYPE_HELP_RANDOM_FLOWER, BO::BlockHelpRandom},
        {proto::BLOCK_TYPE_SPECIAL_BIG_COIN, BO::BlockSpecialBigCoin},
        {proto::BLOCK_TYPE_SPECIAL_ASTEROID, BO::BlockSpecialAsteroid},
        {proto::BLOCK_TYPE_NONE, BO::Block},
    };
    return map;
}

const std::map<proto::EdgeType, EdgeObjectTypes>& PuxGameBlockResource::EDGE_TYPE_MAP() {
    static const std::map<proto::EdgeType, EdgeObjectTypes> map = {
        {proto::EDGE_TYPE_CHAIN_GOLD, EdgeObjectTypes::EdgeChain},
        {proto::EDGE_TYPE_CHAIN_SILVER, EdgeObjectTypes::EdgeChain},
        {proto::EDGE_TYPE_NONE, EdgeObjectTypes::EdgeBase},
    };
    return map;
}

// Unlike the block and edge maps, this one has no None entry: a status not listed simply has no
// overlay. Both helmet states map to the same mask kind, so the kind alone does not tell them
// apart.
const std::map<proto::BlockStatus, BlockStatusObjectTypes>& PuxGameBlockResource::BLOCK_STATUS_TYPE_MAP() {
    using S = BlockStatusObjectTypes;
    static const std::map<proto::BlockStatus, BlockStatusObjectTypes> map = {
        {proto::BLOCK_STATUS_BUBBLE, S::BlockStatusBubble},  {proto::BLOCK_STATUS_VIRUS_BRICK, S::BlockStatusBrick},
        {proto::BLOCK_STATUS_HELMET, S::BlockStatusMask},    {proto::BLOCK_STATUS_HELMET_OFF, S::BlockStatusMask},
        {proto::BLOCK_STATUS_ICE, S::BlockStatusIce},        {proto::BLOCK_STATUS_DUST, S::BlockStatusDust},
        {proto::BLOCK_STATUS_CLOUD, S::BlockStatusCloud},    {proto::BLOCK_STATUS_LOCKED, S::BlockStatusLock},
        {proto::BLOCK_STATUS_BOX, S::BlockStatusBox},
    };
    return map;
}

const std::map<proto::BlockType, std::map<proto::ColorType, ColoredVirusSkinObjectTypes>>&
PuxGameBlockResource::VIRUS_TYPE_MAP() {
    // Built once by the lambda on first use, then shared read-only.
    static const auto map = [] {
        std::map<BT, std::map<proto::ColorType, ColoredVirusSkinObjectTypes>> m;
        for (int c = proto::COLOR_TYPE_RED; c <= proto::COLOR_TYPE_PURPLE; ++c) {
            // The colour's distance from red is the skin's position in its group of seven. Red
            // gives 0, hence VirusRed (0) and MoveVirusRed (7); a distance of 3 gives VirusGreen
            // (3) and MoveVirusGreen (10). This relies on the colour values from red to purple
            // being consecutive and in the skins' order.
            const int i = c - proto::COLOR_TYPE_RED;
            m[proto::BLOCK_TYPE_VIRUS][static_cast<proto::ColorType>(c)] = static_cast<ColoredVirusSkinObjectTypes>(i);
            m[proto::BLOCK_TYPE_MOVE_VIRUS][static_cast<proto::ColorType>(c)] =
                static_cast<ColoredVirusSkinObjectTypes>(i + 7);
        }
        return m;
    }();
    return map;
}

BlockObjectTypes PuxGameBlockResource::BlockKindOf(proto::BlockType blockType) {
    const auto& map = BLOCK_TYPE_MAP();
    auto it = map.find(blockType);
    // An unlisted type is shown with the plain Block view instead of failing. The at() call throws
    // if the None entry is ever removed from the map.
    return it != map.end() ? it->second : map.at(proto::BLOCK_TYPE_NONE);
}

EdgeObjectTypes PuxGameBlockResource::EdgeKindOf(proto::EdgeType edgeType) {
    const auto& map = EDGE_TYPE_MAP();
    auto it = map.find(edgeType);
    return it != map.end() ? it->second : map.at(proto::EDGE_TYPE_NONE);
}

PuxGameBaseObj* PuxGameBlockResource::GetBlockObject(proto::BlockType blockType) {
    return TakeLive(BlockPool(), BlockKindOf(blockType));
}

PuxGameEdgeBaseObj* PuxGameBlockResource::GetEdgeObject(proto::EdgeType edgeType) {
    return TakeLive(EdgePool(), EdgeKindOf(edgeType));
}

PuxGameBlockStatusObj* PuxGameBlockResource::GetBlockStatusObject(proto::BlockStatus status) {
    const auto& map = BLOCK_STATUS_TYPE_MAP();
    auto it = map.find(status);
    // A status without an entry never reaches the pool, so it causes no load and no error report;
    // none is an ordinary answer here.
    return it == map.end() ? nullptr : TakeLive(StatusPool(), it->second);
}

PoolableBase* PuxGameBlockResource::GetVirusSkinObject(proto::BlockType virusType, proto::ColorType colorType) {
    // Both levels are searched with find, so an unknown virus type or colour leaves the shared
    // table as it was and ends in none before a pool is touched.
    const auto& map = VIRUS_TYPE_MAP();
    auto type = map.find(virusType);
    if (type == map.end()) return nullptr;
    auto colour = type->second.find(colorType);
    return colour == type->second.end() ? nullptr : TakeLive(SkinPool(), colour->second);
}

// No kind is passed to these four: the pool has to recognise the object among those it handed out,
// which is why the family must be the right one.
void PuxGameBlockResource::ReturnBlockObject(PuxGameBaseObj* obj) { BlockPool().ReturnObject(obj); }
void PuxGameBlockResource::ReturnEdgeObject(PuxGameEdgeBaseObj* obj) { EdgePool().ReturnObject(obj); }
void PuxGameBlockResource::ReturnBlockStatusObject(PuxGameBlockStatusObj* obj) { StatusPool().ReturnObject(obj); }
void PuxGameBlockResource::ReturnColorVirusSkinObject(PoolableBase* obj) { SkinPool().ReturnObject(obj); }

void PuxGameBlockResource::PreloadForBoard(const MapInfo& map) {
    // A negative size would turn into an enormous count in the casts below, and an empty board
    // needs no views.
    if (map.width <= 0 || map.height <= 0) return;
    // Widened before multiplying, so the product is not computed in int. A board of 8 by 16 gives
    // 128 cells and so 130 pills.
    const auto cells = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    BlockPool().Preload(BlockObjectTypes::BlockPill, cells + 2);
    std::vector<BlockObjectTypes> kinds;
    std::vector<BlockStatusObjectTypes> statuses;
    std::vector<ColoredVirusSkinObjectTypes> skins;
    // Keeps each list free of duplicates, so a kind is preloaded once however many cells hold it
    // or however many types map to it. The linear search is cheap because a list can grow no
    // longer than its enum.
    const auto note = [](auto& list, auto kind) {
        if (std::find(list.begin(), list.end(), kind) == list.end()) list.push_back(kind);
    };
    // The regeneration layout counts too, as its blocks may be of kinds the start layout does not
    // contain.
    for (const MapGrid<MapInfo::Block>* grid : {&map.startMap, &map.regenMap}) {
        for (const auto& column : *grid) {
            for (const MapInfo::Block& b : column) {
                // BlockKindOf would turn an empty cell into the plain Block kind and preload a
                // full board of views for it.
                if (b.blockType == proto::BLOCK_TYPE_NONE) continue;
                note(kinds, BlockKindOf(b.blockType));
                const auto& virus = VIRUS_TYPE_MAP();
                if (auto type = virus.find(b.blockType); type != virus.end()) {
                    // Skins are chosen by the first colour. A block that is not a virus, or has a
                    // colour without a skin, adds nothing.
                    if (auto colour = type->second.find(b.colorType1); colour != type->second.end())
                        note(skins, colour->second);
                }
                // The list is optional: a block without one has no overlays to prepare.
                if (!b.statusInfoList) continue;
                const auto& byStatus = BLOCK_STATUS_TYPE_MAP();
                for (const MapInfo::BlockStatusInfo& s : *b.statusInfoList) {
                    if (auto it = byStatus.find(s.status); it != byStatus.end()) note(statuses, it->second);
                }
            }
        }
    }
    for (BlockObjectTypes kind : kinds) {
        // Pills were already preloaded above with the larger count. Other kinds get one view per
        // cell even if the layout holds a single such block: one wall on the 128-cell board still
        // asks for 128.
        if (kind != BlockObjectTypes::BlockPill) BlockPool().Preload(kind, cells);
    }
    for (BlockStatusObjectTypes kind : statuses) StatusPool().Preload(kind, cells);
    for (ColoredVirusSkinObjectTypes kind : skins) SkinPool().Preload(kind, cells);
}

// Views in use are destroyed as well, and the pools are common to the boards, so no board may
// still be using a view when this runs. The pools themselves remain and can be filled again.
void PuxGameBlockResource::ReleaseAllObjects() {
    BlockPool().Clear();
    EdgePool().Clear();
    StatusPool().Clear();
    SkinPool().Clear();
}

// Runs for preloaded views as well as for those made on demand, so the cost of MakeParts is paid
// before play when the preload was large enough. The other three Create functions only copy their
// template.
PuxGameBaseObj* PuxGameBlockResource::CreateBlockObject(BlockObjectTypes kind) {
    PuxGameBaseObj* view = CopyOf<PuxGameBaseObj>(ToString(kind));
    if (view) {
        // Parked as the pool keeps it, then with every part it will show.
        view->gameObject().SetActive(false);
        view->MakeParts();
    }
    return view;
}
PuxGameEdgeBaseObj* PuxGameBlockResource::CreateEdgeObject(EdgeObjectTypes kind) {
    return CopyOf<PuxGameEdgeBaseObj>(ToString(kind));
}
PuxGameBlockStatusObj* PuxGameBlockResource::CreateBlockStatusObject(BlockStatusObjectTypes kind) {
    return CopyOf<PuxGameBlockStatusObj>(ToString(kind));
}
PoolableBase* PuxGameBlockResource::CreateVirusSkinObject(ColoredVirusSkinObjectTypes kind) {
    return CopyOf<PoolableBase>(ToString(kind));
}

std::string PuxGameBlockResource::BundleNameOf(std::string_view blockTypeString) {
    // The whole string is lowered, prefix included: "BlockPill" gives "block.blockpill". The asset
    // name inside the bundle keeps its capitals.
    return AsciiLower(std::string(BLOCK_ASSETBUNDLE_PREFIX) + "." + std::string(blockTypeString));
}

engine::GameObject* PuxGameBlockResource::LoadTemplate(std::string_view blockTypeString) {
    // A kind outside its name table arrives here as an empty name. Stopping now avoids asking for
    // a bundle called "block."; LoadBlockAsset still reports the failure.
    if (blockTypeString.empty()) return nullptr;
    return AssetBundleLoader::Inst()->LoadAsset<engine::GameObject*>(blockTypeString, BundleNameOf(blockTypeString));
}

// Reached both when the template did not load and when it lacks the requested view class, so the
// message alone does not tell the two apart.
void PuxGameBlockResource::ReportLoadFailure(std::string_view blockTypeString) {
    AssetBundleUtils::HandleAssetBundleError("Failed to load requested block asset.(BundleName: " +
                                                 BundleNameOf(blockTypeString) +
                                                 ", AssetName: " + std::string(blockTypeString) + ")",
                                             ErrorCode::ASSET_BUNDLE_ERROR);
}

// These counts cover the whole process, not one board, and go by view kind: the BlockPill figure
// includes views taken for either pill type.
size_t PuxGameBlockResource::IdleCount(BlockObjectTypes kind) { return BlockPool().IdleCount(kind); }
size_t PuxGameBlockResource::ActiveCount(BlockObjectTypes kind) { return BlockPool().ActiveCount(kind); }
size_t PuxGameBlockResource::IdleCount(EdgeObjectTypes kind) { return EdgePool().IdleCount(kind); }
size_t PuxGameBlockResource::ActiveCount(EdgeObjectTypes kind) { return EdgePool().ActiveCount(kind); }
size_t PuxGameBlockResource::IdleCount(BlockStatusObjectTypes kind) { return StatusPool().IdleCount(kind); }
size_t PuxGameBlockResource::ActiveCount(BlockStatusObjectTypes kind) { return StatusPool().ActiveCount(kind); }
size_t PuxGameBlockResource::IdleCount(ColoredVirusSkinObjectTypes kind) { return SkinPool().IdleCount(kind); }
size_t PuxGameBlockResource::ActiveCount(ColoredVirusSkinObjectTypes kind) { return SkinPool().ActiveCount(kind); }

}  // namespace tavor
