/*
 * Turns the binary form of game maps into MapInfo objects and back. The reader walks a byte span
 * with one position and one sticky failure flag: after a failure the primitives give zeros and
 * loops stop, so the code checks for failure at a few points instead of after each field. Counts
 * are held against the bytes left before memory is reserved, and enums and sizes are checked as
 * they are read. The format has no field tags, so the reading and the writing functions must
 * handle the same fields in the same order. A map that fails anywhere comes out as null, never
 * half filled.
 */
#include "rules/MapInfoParser.h"

#include <cstring>
#include <limits>

namespace tavor {

namespace {

// The smallest encoded size of one record of each kind, used to bound counts before allocating. A
// cell is 14 four-byte values, 14 * 4 = 56, with the status list counted as its bare count. These
// must follow the read functions: a value set too high would refuse valid short files.
constexpr std::size_t kCellBytes = 56;
constexpr std::size_t kEdgeBytes = 12;
constexpr std::size_t kStatusBytes = 8;
// One flag byte and four int32 values, 1 + 16; the hidden list below has the same record without
// the flag.
constexpr std::size_t kOutsizeBytes = 17;
constexpr std::size_t kHiddenBytes = 16;
constexpr std::size_t kInt32Bytes = 4;
constexpr std::size_t kPairBytes = 8;
constexpr std::size_t kTableRowBytes = 12;
constexpr std::size_t kWeightBytes = 16;
// The mission type and the count of its block list, which may be 0.
constexpr std::size_t kMissionBytes = 8;
constexpr std::size_t kMissionBlockBytes = 16;

// Appends the UTF-8 of `in`, each maximal invalid subsequence replaced by
// U+FFFD.
std::string SanitizeUtf8(const std::uint8_t* in, std::size_t n) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    // Only a first estimate: an invalid byte grows to the three bytes of U+FFFD, so the result can
    // be up to three times as long as the input.
    out.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t b = in[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        std::size_t need = 0;
        // The range allowed for the second byte alone; later bytes always use 80 to BF. The
        // narrowed cases keep out overlong forms (after E0 and F0), surrogates (after ED) and
        // values above U+10FFFF (after F4).
        std::uint8_t lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            // A stray continuation byte, C0, C1 or anything from F5 up can start no sequence, so
            // each such byte is replaced by itself.
            out += kReplacement;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t got = 0;
        while (got < need && j < n) {
            const std::uint8_t c = in[j];
            const std::uint8_t l = got == 0 ? lo : 0x80;
            const std::uint8_t h = got == 0 ? hi : 0xBF;
            // The byte that breaks the sequence is not consumed, because it may start a character
            // of its own. For E2 82 41 the first two bytes become one U+FFFD and 41 is then read
            // as "A".
            if (c < l || c > h) break;
            ++j;
            ++got;
        }
        if (got == need) {
            out.append(reinterpret_cast<const char*>(in + i), j - i);
        } else {
            out += kReplacement;
        }
        // Moves past the accepted bytes only. `j` is at least i + 1, so the loop always advances,
        // even when the input ends inside a sequence.
        i = j;
    }
    return out;
}

// True when `count` records of `bytes` each fit in `remaining`.
bool Fits(std::int64_t count, std::size_t bytes, std::size_t remaining) {
    if (count < 0) return false;
    // Divides instead of multiplying, so a huge count cannot overflow. Three records of 8 bytes in
    // 20 bytes: 20 / 8 = 2, so they do not fit. `bytes` must not be 0.
    return static_cast<std::uint64_t>(count) <= remaining / bytes;
}

}  // namespace

// ---- MapInfoReader: primitives --------------------------------------------------

bool MapInfoReader::Take(std::size_t n, const std::uint8_t*& out) {
    // The one place where bytes are consumed. After a failure nothing more is handed out, and
    // `out` keeps the caller's value, which is why callers return 0 before touching the pointer.
    if (_failed) return false;
    if (Remaining() < n) {
        // Jumps to the end, so that even after the error is cleared no later read starts in the
        // middle of the value that was cut short.
        _pos = _data.size();
        _failed = true;
        return false;
    }
    out = _data.data() + _pos;
    _pos += n;
    return true;
}

std::int32_t MapInfoReader::ReadInt32() {
    const std::uint8_t* p = nullptr;
    if (!Take(4, p)) return 0;
    // Little-endian, put together byte by byte so that the host's byte order does not matter: 01
    // 02 00 00 gives 1 + 2 * 256 = 513. Each byte is widened to unsigned first, since shifting a
    // promoted int by 24 could reach the sign bit.
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}

float MapInfoReader::ReadSingle() {
    const auto bits = static_cast<std::uint32_t>(ReadInt32());
    float f;
    // Copies the bit pattern; a pointer cast would break the aliasing rules. A failed read gives
    // zero bits, which is 0.0f.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::int32_t MapInfoReader::ReadByte() {
    const std::uint8_t* p = nullptr;
    if (!Take(1, p)) return 0;
    return *p;
}

// Any byte but 0 counts as true, while the writer only produces 0 and 1. A failed read gives
// false.
bool MapInfoReader::ReadBoolean() { return ReadByte() != 0; }

std::int32_t MapInfoReader::ReadListCount(std::size_t minRecordBytes) {
    const std::int32_t count = ReadInt32();
    // A negative count is taken as an empty list and is not an error here, unlike in
    // ReadArrayInt32. The result is therefore never negative, and callers may cast it to size_t.
    if (_failed || count <= 0) return 0;
    // Refuses the count before any caller reserves memory for it. A count of 1000 with 8-byte
    // records and 100 bytes left fails, as only 12 records could be there.
    if (!Fits(count, minRecordBytes, Remaining())) {
        Fail();
        return 0;
    }
    return count;
}

proto::BlockType MapInfoReader::ReadBlockType() {
    const auto v = ReadInt32();
    // The number is checked before it is cast, so no value outside the known block types reaches
    // the enum. The flag is tested instead of the check's result, so an earlier failure gives NONE
    // as well. The colour and status readers work the same way.
    if (!IsMapBlockType(v)) Fail();
    return _failed ? proto::BLOCK_TYPE_NONE : static_cast<proto::BlockType>(v);
}

proto::ColorType MapInfoReader::ReadColorType() {
    const auto v = ReadInt32();
    if (!IsMapColorType(v)) Fail();
    return _failed ? proto::COLOR_TYPE_NONE : static_cast<proto::ColorType>(v);
}

proto::BlockStatus MapInfoReader::ReadBlockStatus() {
    const auto v = ReadInt32();
    if (!IsMapBlockStatus(v)) Fail();
    return _failed ? proto::BLOCK_STATUS_NONE : static_cast<proto::BlockStatus>(v);
}

Point MapInfoReader::ReadFootprint() {
    Point size;
    size.x = ReadInt32();
    size.y = ReadInt32();
    // Each side may be 0 up to and including MaxBoardSide. The size is returned even when it is
    // out of range; the failure flag is what makes the map be dropped.
    if (size.x < 0 || size.y < 0 || size.x > MapInfo::MaxBoardSide || size.y > MapInfo::MaxBoardSide) Fail();
    return size;
}

// ---- MapInfoReader: composites ------------------------------------------------------

std::string MapInfoReader::ReadMapString() {
    const std::int32_t n = ReadInt32();
    if (_failed) return {};
    // The length counts bytes, not characters. The sign is tested first, because a negative number
    // cast to size_t would turn into a huge one.
    if (n < 0 || static_cast<std::size_t>(n) > Remaining()) {
        Fail();
        return {};
    }
    const std::uint8_t* p = nullptr;
    Take(static_cast<std::size_t>(n), p);
    // Invalid UTF-8 is repaired and does not fail the read. A repaired string can differ in length
    // from the stored one, so writing the map again need not give the same bytes.
    return SanitizeUtf8(p, static_cast<std::size_t>(n));
}

std::vector<std::string> MapInfoReader::ReadNextMapID() {
    // An empty string still takes its four length bytes, so that is the least size of one id.
    const auto count = ReadListCount(kInt32Bytes);
    std::vector<std::string> ids;
    ids.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) ids.push_back(ReadMapString());
    return ids;
}

std::shared_ptr<MapInfo::StatusList> MapInfoReader::ReadStatusInfoList() {
    const auto count = ReadListCount(kStatusBytes);
    // The list is always created, so a cell that was read has an empty list and not a null one
    // when it carries no status.
    auto list = std::make_shared<MapInfo::StatusList>();
    list->reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) {
        MapInfo::BlockStatusInfo s;
        s.status = ReadBlockStatus();
        s.value = ReadInt32();
        list->push_back(s);
    }
    return list;
}

MapInfo::Block MapInfoReader::ReadCell() {
    MapInfo::Block b;
    // The reads are separate statements because their order is the file layout. It is the layout
    // the writer produces for cell version 4 and later; the older one cannot be read here.
    b.uid = ReadInt32();
    b.point.x = ReadInt32();
    b.point.y = ReadInt32();
    b.blockType = ReadBlockType();
    b.colorType1 = ReadColorType();
    b.colorType2 = ReadColorType();
    // Checked in place, in the same manner as the other enums: an unknown rotation fails the map
    // and leaves the fallback value.
    const auto rot = ReadInt32();
    if (!IsMapRotationType(rot)) Fail();
    b.rotType = _failed ? proto::ROTATION_TYPE_0 : static_cast<proto::RotationType>(rot);
    // The only part of a cell whose length varies; with two statuses the cell takes 56 + 2 * 8 =
    // 72 bytes.
    b.statusInfoList = ReadStatusInfoList();
    b.hp = ReadInt32();
    b.attribute = ReadInt32();
    b.cloudShowTime = ReadSingle();
    b.cloudHideTime = ReadSingle();
    b.size = ReadFootprint();
    return b;
}

MapInfo::Edge MapInfoReader::ReadEdge() {
    MapInfo::Edge e;
    e.uid = ReadInt32();
    const auto type = ReadInt32();
    const auto dir = ReadInt32();
    // Both numbers are read before either is judged, and the members are only assigned once both
    // are valid. Otherwise the edge keeps its defaults.
    if (!IsMapEdgeType(type) || !IsMapEdgeDirType(dir)) Fail();
    if (!_failed) {
        e.edgeType = static_cast<proto::EdgeType>(type);
        e.edgeDirType = static_cast<proto::EdgeDirType>(dir);
    }
    return e;
}

namespace {

template <class T, class ReadOne>
MapGrid<T> ReadGrid(MapInfoReader& reader, std::int32_t columns, std::int32_t rows, std::size_t recordBytes,
                    ReadOne readOne) {
    // The checks run before the allocation, so the size of a grid is bounded by the bytes that are
    // really there. An empty grid consumes nothing and is no failure.
    if (reader.Failed()) return {};
    if (columns < 0 || rows < 0) {
        reader.Fail();
        return {};
    }
    if (columns == 0 || rows == 0) return {};
    // The product is formed in 64 bits, where two int32 values cannot overflow.
    if (!Fits(static_cast<std::int64_t>(columns) * rows, recordBytes, reader.Remaining())) {
        reader.Fail();
        return {};
    }
    MapGrid<T> grid(static_cast<std::size_t>(columns), std::vector<T>(static_cast<std::size_t>(rows)));
    // Records are stored row by row but the grid is indexed [x][y]. For 2 columns and 2 rows the
    // order is (0,0), (1,0), (0,1), (1,1); swapping the loops would transpose every board.
    for (std::int32_t y = 0; y < rows && !reader.Failed(); ++y) {
        for (std::int32_t x = 0; x < columns && !reader.Failed(); ++x) {
            grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = readOne();
        }
    }
    return grid;
}

}  // namespace

MapGrid<MapInfo::Block> MapInfoReader::ReadCellArray(std::int32_t columns, std::int32_t rows) {
    return ReadGrid<MapInfo::Block>(*this, columns, rows, kCellBytes, [this] { return ReadCell(); });
}

MapGrid<MapInfo::Edge> MapInfoReader::ReadEdgeArray(std::int32_t columns, std::int32_t rows) {
    return ReadGrid<MapInfo::Edge>(*this, columns, rows, kEdgeBytes, [this] { return ReadEdge(); });
}

MapInfo::OutsizeData MapInfoReader::ReadOutsize(bool withFlag) {
    MapInfo::OutsizeData o;
    // The flag is the first byte of the record when there is one; without it nothing is consumed
    // and the member is false.
    o.isStartMap = withFlag ? ReadBoolean() : false;
    o.position.x = ReadInt32();
    o.position.y = ReadInt32();
    o.size = ReadFootprint();
    // Positions run from 0 to MaxRegenLine - 1 on both axes. Only the origin and the size are
    // checked, each by itself, not whether the object stays inside this map's own width and
    // height.
    if (o.position.x < 0 || o.position.y < 0 || o.position.x >= MapInfo::MaxRegenLine ||
        o.position.y >= MapInfo::MaxRegenLine)
        Fail();
    return o;
}

std::vector<MapInfo::OutsizeData> MapInfoReader::ReadOutsizeDataList() {
    const auto count = ReadListCount(kOutsizeBytes);
    std::vector<MapInfo::OutsizeData> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) list.push_back(ReadOutsize(true));
    return list;
}

std::vector<MapInfo::OutsizeData> MapInfoReader::ReadHiddenList() {
    const auto count = ReadListCount(kHiddenBytes);
    std::vector<MapInfo::OutsizeData> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) list.push_back(ReadOutsize(false));
    return list;
}

std::vector<MapInfo::LightBulbData> MapInfoReader::ReadLightBulbList() {
    // A group is at least its own point count, four bytes. The points inside are bounded a second
    // time by their own ReadListCount.
    const auto count = ReadListCount(kInt32Bytes);
    std::vector<MapInfo::LightBulbData> groups;
    groups.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) {
        MapInfo::LightBulbData group;
        const auto points = ReadListCount(kPairBytes);
        group.positionList.reserve(static_cast<std::size_t>(points));
        for (std::int32_t k = 0; k < points && !_failed; ++k) {
            // Read into locals first: as two arguments of one call the reads could happen in
            // either order and swap x and y.
            const auto x = ReadInt32();
            const auto y = ReadInt32();
            group.positionList.emplace_back(x, y);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<std::int32_t> MapInfoReader::ReadArrayInt32() {
    const std::int32_t count = ReadInt32();
    if (_failed) return {};
    // Stricter than ReadListCount: Fits also refuses a negative count, so here it fails the map. A
    // count of 0 gives an empty array.
    if (!Fits(count, kInt32Bytes, Remaining())) {
        Fail();
        return {};
    }
    std::vector<std::int32_t> values;
    values.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) values.push_back(ReadInt32());
    return values;
}

std::vector<MapInfo::ColorCount> MapInfoReader::ReadColorCountList() {
    const auto count = ReadListCount(kPairBytes);
    std::vector<MapInfo::ColorCount> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) {
        MapInfo::ColorCount c;
        // The braces of an initializer would also keep the order, but the type must come before
        // the count in any form, since both are plain int32 values in the file.
        c.colorType = ReadColorType();
        c.count = ReadInt32();
        list.push_back(c);
    }
    return list;
}

std::vector<MapInfo::FixedPill> MapInfoReader::ReadFixedPillList() {
    const auto count = ReadListCount(kPairBytes);
    std::vector<MapInfo::FixedPill> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) {
        MapInfo::FixedPill p;
        p.leftColor = ReadColorType();
        p.rightColor = ReadColorType();
        list.push_back(p);
    }
    return list;
}

std::vector<MapInfo::ProbabilityTable> MapInfoReader::ReadCreationTable() {
    const auto count = ReadListCount(kTableRowBytes);
    std::vector<MapInfo::ProbabilityTable> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) {
        MapInfo::ProbabilityTable row;
        // The order in the file is lowY, y, probability. The values are taken as they stand; all
        // the creation and targeting tables share this row.
        row.lowY = ReadInt32();
        row.y = ReadInt32();
        row.probability = ReadInt32();
        rows.push_back(row);
    }
    return rows;
}

MapInfo::FlaskBlockData MapInfoReader::ReadFlaskBlockData() {
    MapInfo::FlaskBlockData flask;
    // Two lists, each with its own count, and then five single values. An unknown type or status
    // in either list fails the map.
    const auto types = ReadListCount(kInt32Bytes);
    flask.creationBlockTypeList.reserve(static_cast<std::size_t>(types));
    for (std::int32_t i = 0; i < types && !_failed; ++i) flask.creationBlockTypeList.push_back(ReadBlockType());
    const auto statuses = ReadListCount(kInt32Bytes);
    flask.creationBlockStatusList.reserve(static_cast<std::size_t>(statuses));
    for (std::int32_t i = 0; i < statuses && !_failed; ++i) flask.creationBlockStatusList.push_back(ReadBlockStatus());
    flask.virusCreationProb = ReadInt32();
    flask.moveVirusCreationProb = ReadInt32();
    flask.gimmickCreationProb = ReadInt32();
    flask.helpCreationProb = ReadInt32();
    flask.statusCreationProb = ReadInt32();
    return flask;
}

MapInfo::Rule::MapGeneration MapInfoReader::ReadRuleMapGeneration() {
    MapInfo::Rule::MapGeneration generation;
    auto& r = generation.randomInfo;
    // The weights come as a plain counted array, so the limit on their number has to be checked
    // afterwards.
    r.blockColorWeight = ReadArrayInt32();
    // The weights are indexed by colour number.
    if (r.blockColorWeight.size() > static_cast<std::size_t>(proto::COLOR_TYPE_MAX)) Fail();
    // For lines and for numbers the maximum is stored before the minimum.
    r.blockLineMax = ReadInt32();
    r.blockLineMin = ReadInt32();
    r.blockNumMax = ReadInt32();
    r.blockNumMin = ReadInt32();
    // The bottom line is a row; the block number is a count of placement
    // attempts: both stay within the largest board.
    if (r.blockLineMax > MapInfo::MaxBoardSide || r.blockLineMin > MapInfo::MaxBoardSide ||
        r.blockNumMax > MapInfo::MaxBoardCells || r.blockNumMin > MapInfo::MaxBoardCells)
        Fail();
    r.genNearSameColorPob = ReadInt32();
    const auto count = ReadListCount(kWeightBytes);
    r.blockWeightList.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) {
        MapInfo::Rule::MapGeneration::Random::BlockWeight w;
        // The status comes before the type here, the reverse of a mission block, where the type is
        // first and the status third.
        w.blockStatus = ReadBlockStatus();
        w.blockType = ReadBlockType();
        w.wMin = ReadInt32();
        w.wMax = ReadInt32();
        r.blockWeightList.push_back(w);
    }
    return generation;
}

std::vector<MapInfo::MissionBlock> MapInfoReader::ReadMissionBlockList() {
    const auto count = ReadListCount(kMissionBlockBytes);
    std::vector<MapInfo::MissionBlock> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) {
        // Type, colour, status and count, 16 bytes. NONE is accepted wherever the type checks
        // accept it.
        MapInfo::MissionBlock m;
        m.blockType = ReadBlockType();
        m.colorType = ReadColorType();
        m.statusType = ReadBlockStatus();
        m.count = ReadInt32();
        list.push_back(m);
    }
    return list;
}

std::vector<MapInfo::Mission> MapInfoReader::ReadMissionList() {
    const auto count = ReadListCount(kMissionBytes);
    std::vector<MapInfo::Mission> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !_failed; ++i) {
        MapInfo::Mission m;
        const auto type = ReadInt32();
        if (!IsMapMissionType(type)) Fail();
        // ALL_VIRUS is only a fallback that keeps the enum valid after a failure; the map is then
        // dropped, so no caller sees it as a real mission.
        m.missionType = _failed ? proto::MISSION_TYPE_ALL_VIRUS : static_cast<proto::MissionType>(type);
        // Runs after a bad type too, but then the failed reader yields an empty list and the loop
        // ends.
        m.blockList = ReadMissionBlockList();
        list.push_back(std::move(m));
    }
    return list;
}

// ---- MapInfoParser ---------------------------------------------------------------

namespace {

void ReadAsteroidCounts(MapInfoReader& reader, std::vector<std::int32_t>& out) {
    // For {2, 0, 1} the map asks for two asteroids of side 1 and one of side 3, so the array may
    // have no more entries than the largest board has sides.
    out = reader.ReadArrayInt32();
    // Index i places asteroids of side i + 1; each count places that many.
    if (out.size() > static_cast<std::size_t>(MapInfo::MaxBoardSide)) reader.Fail();
    for (const auto n : out) {
        if (n > MapInfo::MaxBoardCells) reader.Fail();
    }
}

void ReadRule(MapInfoReader& reader, MapInfo::Rule& rule) {
    // The order of these lines is the file layout and must match the rule part of WriteMapInfo. No
    // check is needed in between: once the reader has failed, the remaining reads give zeros or
    // empty lists, and ReadMapInfo looks at the flag at the end.
    rule.pillMoveLineTime = reader.ReadSingle();
    rule.pillBreakAfterSpeed = reader.ReadSingle();
    rule.pillCreateCoolTime = reader.ReadSingle();
    rule.regenTime = reader.ReadInt32();
    rule.regenDownLineCount = reader.ReadInt32();
    rule.regenMinVirusCount = reader.ReadInt32();
    rule.regenUsePillCount = reader.ReadInt32();
    rule.playableCharacter = reader.ReadInt32();
    rule.playDifficulty = reader.ReadInt32();
    rule.playType = reader.ReadInt32();
    rule.goalScore = reader.ReadArrayInt32();
    rule.pillMoveLimitCount = reader.ReadInt32();
    rule.gameTimeLimit = reader.ReadInt32();
    rule.grayScale = reader.ReadBoolean();
    rule.possibleRandomVirus = reader.ReadColorCountList();
    rule.statusCloudShowMin = reader.ReadSingle();
    rule.statusCloudShowMax = reader.ReadSingle();
    rule.statusCloudHideMin = reader.ReadSingle();
    rule.statusCloudHideMax = reader.ReadSingle();
    rule.bonusBlockCoinMin = reader.ReadInt32();
    rule.bonusBlockCoinMax = reader.ReadInt32();
    rule.bonusBlockRandomCount = reader.ReadInt32();
    rule.missionCoinMin = reader.ReadInt32();
    rule.missionCoinMax = reader.ReadInt32();
    rule.missionCoinRandomCount = reader.ReadInt32();
    rule.fixedPills = reader.ReadFixedPillList();
    // Five tables with the same layout follow each other. Swapping two of them would still parse
    // without an error and only show up as wrong play, so keep the order in step with the writer.
    rule.moveVirusCreationTable = reader.ReadCreationTable();
    rule.gimmickFlaskCreatoinTable = reader.ReadCreationTable();
    rule.iceCubeTargetingTable = reader.ReadCreationTable();
    rule.soapTargetingTable = reader.ReadCreationTable();
    rule.asteroidCreationTable = reader.ReadCreationTable();
    rule.flaskBlock = reader.ReadFlaskBlockData();
    rule.mapGeneration = reader.ReadRuleMapGeneration();
}

// Both ends belong to the range, so a width of 0 and one of exactly the maximum pass.
bool InRange(std::int32_t v, std::int32_t max) { return v >= 0 && v <= max; }

}  // namespace

std::shared_ptr<MapInfo> MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t> bytes) {
    // Reads one map from the start of the span. Bytes after it are ignored, and a map that cannot
    // be read gives null.
    MapInfoReader reader(bytes);
    return ReadMapInfo(reader);
}

std::shared_ptr<MapInfo> MapInfoParser::ReadMapInfo(MapInfoReader& reader) {
    // One reader may serve several maps, as in ReadAllMap, so a failure of the map before must not
    // count against this one.
    reader.ClearError();
    auto map = std::make_shared<MapInfo>();
    auto& m = *map;
    m.id = reader.ReadMapString();
    m.mapType = static_cast<proto::GameMapType>(reader.ReadInt32());
    m.mainIndex = reader.ReadInt32();
    m.subIndex = reader.ReadInt32();
    m.worldIndex = reader.ReadInt32();
    m.chapterIndex = reader.ReadInt32();
    m.chapterNumber = reader.ReadInt32();
    // The relation takes a single byte, while the map type above takes four.
    m.worldRelationType = static_cast<proto::WorldRelationType>(reader.ReadByte());
    m.nextId = reader.ReadNextMapID();
    m.title = reader.ReadMapString();
    m.width = reader.ReadInt32();
    m.height = reader.ReadInt32();
    m.regenLine = reader.ReadInt32();
    // The board allocates and walks grids of these sizes whether or not the
    // map carries layouts for them.
    if (!InRange(m.width, MapInfo::MaxBoardSide) || !InRange(m.height, MapInfo::MaxBoardSide) ||
        !InRange(m.regenLine, MapInfo::MaxRegenLine))
        reader.Fail();
    m.isIncreaseCleanLevel = reader.ReadBoolean();
    m.mapVirusCount = reader.ReadInt32();
    m.regenVirusCount = reader.ReadInt32();
    // Stops before the grids, so the sizes used below are known to be in range and additions such
    // as height + 1 cannot overflow.
    if (reader.Failed()) return nullptr;

    // With width 0 the file holds no grid at all, not even the one column of vertical edges that
    // width + 1 would give. The writer makes the same test.
    if (m.width != 0) {
        m.startMap = reader.ReadCellArray(m.width, m.height);
        m.regenMap = reader.ReadCellArray(m.width, m.regenLine);
        // Edges lie around the cells: a start map of 9 x 10 has 9 x 11 horizontal and 10 x 10
        // vertical ones. The regen part has the extra column of vertical edges but no extra row of
        // horizontal ones.
        m.startMapHEdge = reader.ReadEdgeArray(m.width, m.height + 1);
        m.startMapVEdge = reader.ReadEdgeArray(m.width + 1, m.height);
        m.regenMapHEdge = reader.ReadEdgeArray(m.width, m.regenLine);
        m.regenMapVEdge = reader.ReadEdgeArray(m.width + 1, m.regenLine);
    }

    m.bigCoin = reader.ReadOutsizeDataList();
    m.specialAsteroid = reader.ReadOutsizeDataList();
    ReadAsteroidCounts(reader, m.specialAsteroidRandomCount);
    ReadAsteroidCounts(reader, m.specialAsteroidRandomRegenCount);
    m.lightBulb = reader.ReadLightBulbList();
    ReadRule(reader, m.rule);
    m.mission = reader.ReadMissionList();
    // Covers everything read since the first check. One bad value anywhere gives null for the
    // whole map.
    if (reader.Failed()) return nullptr;
    return map;
}

std::vector<std::shared_ptr<MapInfo>> MapInfoParser::ReadAllMap(MapInfoReader& reader) {
    std::vector<std::shared_ptr<MapInfo>> maps;
    const std::int32_t count = reader.ReadInt32();
    // MinMapBytes bounds the count before the reserve. A count that is unreadable, not positive or
    // too large gives an empty list, which the caller cannot tell from a file without maps.
    if (reader.Failed() || count <= 0 || !Fits(count, MinMapBytes, reader.Remaining())) return maps;
    maps.reserve(static_cast<std::size_t>(count));
    // A map that fails is kept as a null entry, so the positions match the file and callers must
    // test each entry. When the data runs out inside a map, the reader stays at the end and the
    // entries after it are null too.
    for (std::int32_t i = 0; i < count; ++i) maps.push_back(ReadMapInfo(reader));
    return maps;
}

// ---- MapInfoWriter -------------------------------------------------------------------

void MapInfoWriter::WriteInt32(std::int32_t value) {
    // Lowest byte first, the inverse of ReadInt32: 513 becomes 01 02 00 00. The shifts work on the
    // unsigned value, so negative numbers keep their two's complement bytes.
    const auto v = static_cast<std::uint32_t>(value);
    _out.push_back(static_cast<std::uint8_t>(v));
    _out.push_back(static_cast<std::uint8_t>(v >> 8));
    _out.push_back(static_cast<std::uint8_t>(v >> 16));
    _out.push_back(static_cast<std::uint8_t>(v >> 24));
}

void MapInfoWriter::WriteSingle(float value) {
    std::uint32_t bits;
    // The bits are written unchanged, so a float comes back exactly, with no rounding.
    std::memcpy(&bits, &value, sizeof bits);
    WriteInt32(static_cast<std::int32_t>(bits));
}

void MapInfoWriter::WriteByte(std::uint8_t value) { _out.push_back(value); }

void MapInfoWriter::WriteFlag(bool value) { WriteByte(value ? 1 : 0); }

void MapInfoWriter::WriteCount(std::size_t n) {
    // Lists beyond the int32 range cannot be represented; the reader bounds
    // them far lower anyway.
    WriteInt32(n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
                   ? std::numeric_limits<std::int32_t>::max()
                   : static_cast<std::int32_t>(n));
}

void MapInfoWriter::Write(const std::string& value, bool /*unused*/) {
    // The length is the number of bytes, with no terminator after the text: a character that takes
    // two bytes in UTF-8 counts as 2.
    WriteCount(value.size());
    _out.insert(_out.end(), value.begin(), value.end());
}

void MapInfoWriter::Write(const std::vector<std::string>& values) {
    WriteCount(values.size());
    for (const auto& v : values) Write(v);
}

void MapInfoWriter::Write(const MapGrid<MapInfo::Block>& grid, std::int32_t columns, std::int32_t rows,
                          std::int32_t version) {
    // Written for each position the grid lacks. The reader expects exactly columns * rows records,
    // so a grid that is too small or empty must be filled up, or all later fields would shift.
    const MapInfo::Block empty;
    // Row by row, as ReadGrid expects, although the grid is indexed [x][y].
    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::int32_t x = 0; x < columns; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            const auto uy = static_cast<std::size_t>(y);
            const auto& b = ux < grid.size() && uy < grid[ux].size() ? grid[ux][uy] : empty;
            WriteInt32(b.uid);
            WriteInt32(b.point.x);
            WriteInt32(b.point.y);
            WriteInt32(b.blockType);
            WriteInt32(b.colorType1);
            WriteInt32(b.colorType2);
            WriteInt32(b.rotType);
            // From version 4 a cell carries its whole status list and an attribute. ReadCell
            // understands only this form.
            if (version >= 4) {
                Write(b.statusInfoList);
                WriteInt32(b.hp);
                WriteInt32(b.attribute);
            } else {
                // The older form has room for one status, so just the top one is kept, with hp
                // between its type and its value. The attribute is not written.
                WriteInt32(b.TopStatus().status);
                WriteInt32(b.hp);
                WriteInt32(b.TopStatus().value);
            }
            WriteSingle(b.cloudShowTime);
            WriteSingle(b.cloudHideTime);
            WriteInt32(b.size.x);
            WriteInt32(b.size.y);
        }
    }
}

void MapInfoWriter::Write(const MapGrid<MapInfo::Edge>& grid, std::int32_t columns, std::int32_t rows) {
    const MapInfo::Edge empty;
    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::int32_t x = 0; x < columns; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            const auto uy = static_cast<std::size_t>(y);
            // As with cells, a missing edge is written as a default one to keep the record count
            // right.
            const auto& e = ux < grid.size() && uy < grid[ux].size() ? grid[ux][uy] : empty;
            WriteInt32(e.uid);
            WriteInt32(e.edgeType);
            WriteInt32(e.edgeDirType);
        }
    }
}

void MapInfoWriter::Write(const std::shared_ptr<MapInfo::StatusList>& list) {
    // Null and empty lists look the same in the file; both are read back as an empty list.
    if (!list) {
        WriteInt32(0);
        return;
    }
    WriteCount(list->size());
    for (const auto& s : *list) {
        WriteInt32(s.status);
        WriteInt32(s.value);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::OutsizeData>& list) {
    WriteCount(list.size());
    for (const auto& o : list) {
        // The flag is always written, which makes the 17-byte record of ReadOutsizeDataList.
        // ReadHiddenList expects records without it.
        WriteFlag(o.isStartMap);
        WriteInt32(o.position.x);
        WriteInt32(o.position.y);
        WriteInt32(o.size.x);
        WriteInt32(o.size.y);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::LightBulbData>& list) {
    WriteCount(list.size());
    for (const auto& group : list) {
        // Each group has its own count in front, so an empty group still takes four bytes and
        // keeps its place in the list.
        WriteCount(group.positionList.size());
        for (const auto& p : group.positionList) {
            WriteInt32(p.x);
            WriteInt32(p.y);
        }
    }
}

void MapInfoWriter::Write(const std::vector<std::int32_t>& values, std::int32_t size) {
    // `size` rules, not the length of the vector: {7, 8} with size 3 writes 3, 7, 8, 0, and with
    // size 1 it writes 1, 7. The calls in WriteMapInfo pass the vector's own length.
    WriteInt32(size);
    for (std::int32_t i = 0; i < size; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        WriteInt32(ui < values.size() ? values[ui] : 0);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::ColorCount>& list) {
    WriteCount(list.size());
    for (const auto& c : list) {
        WriteInt32(c.colorType);
        WriteInt32(c.count);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::FixedPill>& list) {
    WriteCount(list.size());
    for (const auto& p : list) {
        WriteInt32(p.leftColor);
        WriteInt32(p.rightColor);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::ProbabilityTable>& list) {
    WriteCount(list.size());
    for (const auto& row : list) {
        WriteInt32(row.lowY);
        WriteInt32(row.y);
        WriteInt32(row.probability);
    }
}

void MapInfoWriter::Write(const MapInfo::FlaskBlockData& flask) {
    // Mirrors ReadFlaskBlockData: both counted lists first, then the five probabilities.
    WriteCount(flask.creationBlockTypeList.size());
    for (const auto t : flask.creationBlockTypeList) WriteInt32(t);
    WriteCount(flask.creationBlockStatusList.size());
    for (const auto s : flask.creationBlockStatusList) WriteInt32(s);
    WriteInt32(flask.virusCreationProb);
    WriteInt32(flask.moveVirusCreationProb);
    WriteInt32(flask.gimmickCreationProb);
    WriteInt32(flask.helpCreationProb);
    WriteInt32(flask.statusCreationProb);
}

void MapInfoWriter::Write(const MapInfo::Rule::MapGeneration& generation) {
    const auto& r = generation.randomInfo;
    // The length goes out through the array overload, in the form ReadArrayInt32 takes back.
    Write(r.blockColorWeight, static_cast<std::int32_t>(r.blockColorWeight.size()));
    WriteInt32(r.blockLineMax);
    WriteInt32(r.blockLineMin);
    WriteInt32(r.blockNumMax);
    WriteInt32(r.blockNumMin);
    WriteInt32(r.genNearSameColorPob);
    WriteCount(r.blockWeightList.size());
    for (const auto& w : r.blockWeightList) {
        WriteInt32(w.blockStatus);
        WriteInt32(w.blockType);
        WriteInt32(w.wMin);
        WriteInt32(w.wMax);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::MissionBlock>& list) {
    WriteCount(list.size());
    for (const auto& m : list) {
        WriteInt32(m.blockType);
        WriteInt32(m.colorType);
        WriteInt32(m.statusType);
        WriteInt32(m.count);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::Mission>& list) {
    WriteCount(list.size());
    for (const auto& m : list) {
        // The type and then the nested block list, whose own count follows at once; together they
        // are at least the 8 bytes the reader assumes for a mission.
        WriteInt32(m.missionType);
        Write(m.blockList);
    }
}

// ---- Whole map -------------------------------------------------------------------------

void MapInfoParser::WriteMapInfo(MapInfoWriter& w, const MapInfo& m) {
    // The mirror of ReadMapInfo. A field added, removed or moved here needs the same change there
    // at the same place, or everything after it is misread. Ranges are not checked on this side;
    // they are enforced when the map is read.
    w.Write(m.id);
    w.WriteInt32(m.mapType);
    w.WriteInt32(m.mainIndex);
    w.WriteInt32(m.subIndex);
    w.WriteInt32(m.worldIndex);
    w.WriteInt32(m.chapterIndex);
    w.WriteInt32(m.chapterNumber);
    w.WriteByte(static_cast<std::uint8_t>(m.worldRelationType));
    w.Write(m.nextId);
    w.Write(m.title);
    w.WriteInt32(m.width);
    w.WriteInt32(m.height);
    w.WriteInt32(m.regenLine);
    w.WriteFlag(m.isIncreaseCleanLevel);
    w.WriteInt32(m.mapVirusCount);
    w.WriteInt32(m.regenVirusCount);
    // The same condition and the same grid sizes as in the reader, which has nothing but the
    // width, height and regen line to tell how many records follow.
    if (m.width != 0) {
        w.Write(m.startMap, m.width, m.height, CurrentCellVersion);
        w.Write(m.regenMap, m.width, m.regenLine, CurrentCellVersion);
        w.Write(m.startMapHEdge, m.width, m.height + 1);
        w.Write(m.startMapVEdge, m.width + 1, m.height);
        w.Write(m.regenMapHEdge, m.width, m.regenLine);
        w.Write(m.regenMapVEdge, m.width + 1, m.regenLine);
    }
    w.Write(m.bigCoin);
    w.Write(m.specialAsteroid);
    w.Write(m.specialAsteroidRandomCount, static_cast<std::int32_t>(m.specialAsteroidRandomCount.size()));
    w.Write(m.specialAsteroidRandomRegenCount, static_cast<std::int32_t>(m.specialAsteroidRandomRegenCount.size()));
    w.Write(m.lightBulb);

    // From here to the map generation the order is that of ReadRule.
    const auto& r = m.rule;
    w.WriteSingle(r.pillMoveLineTime);
    w.WriteSingle(r.pillBreakAfterSpeed);
    w.WriteSingle(r.pillCreateCoolTime);
    w.WriteInt32(r.regenTime);
    w.WriteInt32(r.regenDownLineCount);
    w.WriteInt32(r.regenMinVirusCount);
    w.WriteInt32(r.regenUsePillCount);
    w.WriteInt32(r.playableCharacter);
    w.WriteInt32(r.playDifficulty);
    w.WriteInt32(r.playType);
    w.Write(r.goalScore, static_cast<std::int32_t>(r.goalScore.size()));
    w.WriteInt32(r.pillMoveLimitCount);
    w.WriteInt32(r.gameTimeLimit);
    w.WriteFlag(r.grayScale);
    w.Write(r.possibleRandomVirus);
    w.WriteSingle(r.statusCloudShowMin);
    w.WriteSingle(r.statusCloudShowMax);
    w.WriteSingle(r.statusCloudHideMin);
    w.WriteSingle(r.statusCloudHideMax);
    w.WriteInt32(r.bonusBlockCoinMin);
    w.WriteInt32(r.bonusBlockCoinMax);
    w.WriteInt32(r.bonusBlockRandomCount);
    w.WriteInt32(r.missionCoinMin);
    w.WriteInt32(r.missionCoinMax);
    w.WriteInt32(r.missionCoinRandomCount);
    w.Write(r.fixedPills);
    w.Write(r.moveVirusCreationTable);
    w.Write(r.gimmickFlaskCreatoinTable);
    w.Write(r.iceCubeTargetingTable);
    w.Write(r.soapTargetingTable);
    w.Write(r.asteroidCreationTable);
    w.Write(r.flaskBlock);
    w.Write(r.mapGeneration);
    // The missions belong to the map and not to its rule, but they are stored after the rule, as
    // the last part of the map.
    w.Write(m.mission);
}

std::vector<std::uint8_t> MapInfoParser::WriteMapToBytes(const MapInfo& map) {
    MapInfoWriter writer;
    WriteMapInfo(writer, map);
    // The bytes hold just this one map, without the leading count that ReadAllMap expects, so they
    // are meant for ReadMapFromBytes.
    return writer.Take();
}

}  // namespace tavor
