// The stage-map format. Sections, in this order: MapInfoReader: failing and
// element names; MapInfoReader: primitives and lists (the list count and
// the one list reader); MapInfoReader: composites; MapInfoParser: reading
// whole maps; MapInfoWriter; MapInfoParser: writing whole maps.
#include "rules/map/MapInfoParser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace tavor {

namespace {

// A cell without statuses: 32 bytes up to and including the status count, and 24 after it. Like
// the other sizes here, it is used to test a count against the bytes left before memory is
// allocated for it.
constexpr std::size_t kCellBytes = 56;
// uid, kind and direction.
constexpr std::size_t kEdgeBytes = 12;
constexpr std::size_t kStatusBytes = 8;
// One flag byte and four int32 values; the hidden form below has no flag and takes 16.
constexpr std::size_t kOutsizeBytes = 17;
constexpr std::size_t kHiddenBytes = 16;
// Also the least that a string or a nested list can take, since an empty one is just its count.
constexpr std::size_t kInt32Bytes = 4;
constexpr std::size_t kPairBytes = 8;
constexpr std::size_t kTableRowBytes = 12;
constexpr std::size_t kWeightBytes = 16;
// The mission kind and the count of its block list; the blocks themselves come on top.
constexpr std::size_t kMissionBytes = 8;
constexpr std::size_t kMissionBlockBytes = 16;

// A member check for the records read at once: small values from a table
// filled by the check itself, any other value through the check.
template <bool (*Check)(std::int32_t)>
bool IsMember(std::int32_t v) {
    // Built once for each check on first use and then kept, so a check used here must give the
    // same answer every time.
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (std::int32_t i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = Check(i);
        return t;
    }();
    // As unsigned, a negative value becomes larger than the table and goes to the check itself.
    return static_cast<std::uint32_t>(v) < table.size() ? table[static_cast<std::size_t>(v)] : Check(v);
}

// Appends the UTF-8 of `in`, each maximal invalid subsequence replaced by
// U+FFFD.
std::string SanitizeUtf8(const std::uint8_t* in, std::size_t n) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    // Only a starting size: one bad byte turns into the three bytes of U+FFFD, so the result can
    // be longer than the input.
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
        // Bounds for the second byte of a sequence, narrowed below for four lead bytes. Later
        // bytes use the full range 80 to BF.
        std::uint8_t lo = 0x80, hi = 0xBF;
        // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            // After E0, a second byte below A0 would be an overlong form; after ED, one above 9F
            // would encode a surrogate.
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            // After F0, a second byte below 90 would be overlong; after F4, one above 8F would
            // pass U+10FFFF, the last code point.
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            // A stray continuation byte or an impossible lead byte is replaced alone, and reading
            // goes on with the next byte.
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
            // The byte that does not fit is not consumed. For E2 82 41 the loop stops at 41, the
            // first two bytes become one U+FFFD, and 41 is then read afresh as "A".
            if (c < l || c > h) break;
            ++j;
            ++got;
        }
        if (got == need) {
            out.append(reinterpret_cast<const char*>(in + i), j - i);
        } else {
            out += kReplacement;
        }
        // Moves past what was accepted, at least the lead byte, so the loop ends on any input.
        i = j;
    }
    return out;
}

// The little-endian int32 at p.
std::int32_t Int32At(const std::uint8_t* p) {
    // Putting the value together byte by byte works for any host byte order and for an unaligned
    // p. The caller must have made sure that four bytes are there.
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}

float SingleAt(const std::uint8_t* p) {
    const auto bits = static_cast<std::uint32_t>(Int32At(p));
    float f;
    // Copies the bit pattern, so every float, NaN included, arrives as stored.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// True when `count` records of `bytes` each fit in `remaining`.
bool Fits(std::int64_t count, std::size_t bytes, std::size_t remaining) {
    if (count < 0) return false;
    // Divides instead of multiplying, so a huge count cannot overflow. With 100 bytes left and
    // records of 56, 100 / 56 is 1, so two records do not fit. The record size must not be 0.
    return static_cast<std::uint64_t>(count) <= remaining / bytes;
}

}  // namespace

// ---- MapInfoReader: failing and element names ------------------------------------

// Names the list or grid element being read while it is in scope.
class MapInfoReader::Element {
public:
    // An index of -1 means that there is none and is left out of the name.
    Element(MapInfoReader& reader, const char* name, std::int32_t i = -1, std::int32_t j = -1) : _reader(reader) {
        _reader._path.push_back({name, i, j});
    }
    // Removes the last entry, so elements must end in the reverse order of their start, which
    // block scope ensures. Copying is deleted because a copy would remove an entry twice.
    ~Element() { _reader._path.pop_back(); }
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

private:
    MapInfoReader& _reader;
};

// Joins the open elements and the field with dots. Inside cell (3, 5) of the start map, the field
// "hp" gives "startMap[3][5].hp". With a null field the name ends at the element, as in
// "nextId[2]".
std::string MapInfoReader::FieldName(const char* field) const {
    std::string name;
    for (const PathEntry& p : _path) {
        if (!name.empty()) name += '.';
        name += p.name;
        if (p.i >= 0) name += "[" + std::to_string(p.i) + "]";
        if (p.j >= 0) name += "[" + std::to_string(p.j) + "]";
    }
    if (field) {
        if (!name.empty()) name += '.';
        name += field;
    }
    return name;
}

void MapInfoReader::Fail(ResultCode code, const char* field, std::string text, std::size_t at) {
    // The first error wins. It is the one with the true cause and offset.
    if (_error) return;
    _error = MakeError(code, std::move(text), FieldName(field), at);
}

// The value is 64-bit so that list sizes and int32 limits can go through the same test. The offset
// must be that of the value itself, so callers note the position before they read. With "count "
// as the prefix, the message becomes "count 70 above 64".
void MapInfoReader::CheckRange(const char* field, std::int64_t value, std::int64_t min, std::int64_t max,
                               std::size_t at, const char* what) {
    if (Failed()) return;
    if (value < min) {
        Fail(ResultCode::OutOfRange, field, what + std::to_string(value) + " below " + std::to_string(min), at);
    } else if (value > max) {
        Fail(ResultCode::OutOfRange, field, what + std::to_string(value) + " above " + std::to_string(max), at);
    }
}

// ---- MapInfoReader: primitives and lists ---------------------------------------

bool MapInfoReader::Take(std::size_t n, const std::uint8_t*& out, const char* field) {
    // Once an error is set, nothing more is read. This is what lets callers read long runs of
    // fields and ask Failed() only at the end.
    if (Failed()) return false;
    if (Remaining() < n) {
        // Both values are needed for the message and must be taken before the position moves.
        const std::size_t at = _pos;
        const std::size_t left = Remaining();
        // Jumps to the end so that nothing remains, which also stops a loop that runs while bytes
        // are left, as in ReadAllMap.
        _pos = _data.size();
        Fail(ResultCode::Truncated, field,
             "needs " + std::to_string(n) + (n == 1 ? " byte" : " bytes") +
                 (left == 0 ? ", the data ends" : ", only " + std::to_string(left) + " left"),
             at);
        return false;
    }
    // Points straight into the reader's data without copying, and is set only on success.
    out = _data.data() + _pos;
    _pos += n;
    return true;
}

std::int32_t MapInfoReader::ReadInt32(const char* field) {
    const std::uint8_t* p = nullptr;
    // A failed read gives 0, the same as a stored 0; only Failed() tells them apart.
    if (!Take(4, p, field)) return 0;
    return Int32At(p);
}

float MapInfoReader::ReadSingle(const char* field) {
    const std::uint8_t* p = nullptr;
    if (!Take(4, p, field)) return 0.0f;
    return SingleAt(p);
}

std::int32_t MapInfoReader::ReadByte(const char* field) {
    const std::uint8_t* p = nullptr;
    if (!Take(1, p, field)) return 0;
    // Widened to an int32, so the result lies between 0 and 255.
    return *p;
}

// Any byte but 0 counts as true. The writer stores true as 1, so a map that held another value is
// written back with a different byte.
bool MapInfoReader::ReadBoolean(const char* field) { return ReadByte(field) != 0; }

// Reads a count and makes sure that so many records can still follow. A negative count is an error
// under the strict rule and an empty list otherwise. For records of varying length, recordBytes is
// the smallest size, so passing this test does not promise that the records fit.
std::int32_t MapInfoReader::ReadListCount(std::size_t recordBytes, const char* field, ListCount rule) {
    const std::size_t at = _pos;
    const std::int32_t count = ReadInt32(field);
    if (Failed()) return 0;
    const bool strict = rule == ListCount::Strict;
    if (strict && count < 0) {
        Fail(ResultCode::OutOfRange, field, "count " + std::to_string(count) + " below 0", at);
        return 0;
    }
    if (count <= 0) return 0;
    // Remaining() no longer includes the count itself. A count of 5 with 8-byte records needs 40
    // bytes and fails when 30 are left.
    if (!Fits(count, recordBytes, Remaining())) {
        Fail(ResultCode::OutOfRange, field,
             "count " + std::to_string(count) + (strict ? " needs " : " needs at least ") +
                 std::to_string(static_cast<std::uint64_t>(count) * recordBytes) + " bytes, only " +
                 std::to_string(Remaining()) + " left",
             at);
        return 0;
    }
    return count;
}

template <class T, class ReadOne>
std::vector<T> MapInfoReader::ReadList(const char* field, std::size_t recordBytes, const char* element,
                                       ReadOne readOne, ListCount rule) {
    // Comes back as 0 on failure, so the loop does not run and the list is empty.
    const auto count = ReadListCount(recordBytes, field, rule);
    std::vector<T> list;
    // The count is already bounded by the data, so this cannot ask for far more than the input
    // could fill.
    list.reserve(static_cast<std::size_t>(count));
    // Stops after the element that failed. That element is still in the list, so the result is of
    // use only when Failed() is false.
    for (std::int32_t i = 0; i < count && !Failed(); ++i) {
        // Lives for one round of the loop, so the element's name is gone before the next one is
        // added. It stays empty when no element name is given.
        std::optional<Element> scope;
        if (element) scope.emplace(*this, element, i);
        list.push_back(readOne());
    }
    return list;
}

std::int32_t MapInfoReader::ReadMember(const char* field, bool (*isMember)(std::int32_t), const char* kind) {
    const std::size_t at = _pos;
    const auto v = ReadInt32(field);
    if (Failed()) return 0;
    // Refusing here is what makes the casts to enumeration types in the callers give proper
    // members.
    if (!isMember(v)) {
        Fail(ResultCode::OutOfRange, field, std::to_string(v) + " is not " + kind, at);
        return 0;
    }
    return v;
}

proto::BlockType MapInfoReader::ReadBlockType(const char* field) {
    return static_cast<proto::BlockType>(ReadMember(field, IsMapBlockType, "a block kind"));
}

proto::ColorType MapInfoReader::ReadColorType(const char* field) {
    return static_cast<proto::ColorType>(ReadMember(field, IsMapColorType, "a colour"));
}

proto::BlockStatus MapInfoReader::ReadBlockStatus(const char* field) {
    return static_cast<proto::BlockStatus>(ReadMember(field, IsMapBlockStatus, "a status"));
}

Point MapInfoReader::ReadFootprint() {
    Point size;
    // Noted anew before each value so that an error points at the value that caused it. A side may
    // be 0.
    std::size_t at = _pos;
    size.x = ReadInt32("size.x");
    CheckRange("size.x", size.x, 0, MapInfo::MaxBoardSide, at);
    at = _pos;
    size.y = ReadInt32("size.y");
    CheckRange("size.y", size.y, 0, MapInfo::MaxBoardSide, at);
    return size;
}

// ---- MapInfoReader: composites ------------------------------------------------------

std::string MapInfoReader::ReadMapString(const char* field) {
    const std::size_t at = _pos;
    const std::int32_t n = ReadInt32(field);
    if (Failed()) return {};
    if (n < 0) {
        Fail(ResultCode::OutOfRange, field, "length " + std::to_string(n) + " below 0", at);
        return {};
    }
    // The cast is correct only because negative lengths have been refused above. The length counts
    // bytes, not characters.
    if (static_cast<std::size_t>(n) > Remaining()) {
        Fail(ResultCode::OutOfRange, field,
             "length " + std::to_string(n) + " above the " + std::to_string(Remaining()) + " bytes left", at);
        return {};
    }
    const std::uint8_t* p = nullptr;
    // Cannot run short, since the length was just compared with the bytes left.
    Take(static_cast<std::size_t>(n), p, field);
    // Invalid UTF-8 does not fail the map; it is replaced, so such a string is written back with
    // other bytes than it was read from.
    return SanitizeUtf8(p, static_cast<std::size_t>(n));
}

std::vector<std::string> MapInfoReader::ReadNextMapID() {
    // The string is read without a field name because the element already gives one, such as
    // "nextId[2]".
    return ReadList<std::string>("nextId", kInt32Bytes, "nextId", [this] { return ReadMapString(); });
}

std::shared_ptr<MapInfo::StatusList> MapInfoReader::ReadStatusInfoList() {
    // Gives a list even for a count of 0, so a block read this way has an empty list and not a
    // null one.
    return std::make_shared<MapInfo::StatusList>(
        ReadList<MapInfo::BlockStatusInfo>("statusInfoList", kStatusBytes, "statusInfoList", [this] {
            MapInfo::BlockStatusInfo s;
            s.status = ReadBlockStatus("status");
            s.value = ReadInt32("value");
            return s;
        }));
}

// Fast path for one cell. It checks the whole record first and changes neither the block, the list
// nor the position until everything has passed. On false the caller reads the same bytes again
// with ReadCell, which finds the fault and names the field. The two must therefore accept the same
// records and yield the same values.
bool MapInfoReader::ReadCellAtOnce(MapInfo::Block& b, const std::shared_ptr<MapInfo::StatusList>& list) {
    // uid, point, kind, two colours, rotation, status count: 32 bytes; then
    // 8 per status; then hp, attribute, two times and the footprint: 24.
    constexpr std::size_t kHead = 32;
    constexpr std::size_t kTail = 24;
    // The smallest cell is exactly head plus tail, so the subtraction in the status test further
    // down cannot go below 0.
    if (Failed() || Remaining() < kCellBytes) return false;
    const std::uint8_t* p = _data.data() + _pos;
    // Offsets follow the order of ReadCell: uid at 0, the point at 4 and 8, then the kind at 12.
    const std::int32_t type = Int32At(p + 12), color1 = Int32At(p + 16), color2 = Int32At(p + 20);
    const std::int32_t rot = Int32At(p + 24);
    if (!IsMember<IsMapBlockType>(type) || !IsMapColorType(color1) || !IsMapColorType(color2) ||
        !IsMember<IsMapRotationType>(rot)) {
        return false;
    }
    // A count of 0 or less is an empty list.
    const std::int32_t count = std::max(Int32At(p + 28), 0);
    if (!Fits(count, kStatusBytes, Remaining() - kHead - kTail)) return false;
    const std::uint8_t* statuses = p + kHead;
    // A separate pass before anything is stored; otherwise a bad status could leave the list half
    // filled for the next cell that uses it.
    for (std::int32_t i = 0; i < count; ++i) {
        if (!IsMember<IsMapBlockStatus>(Int32At(statuses + kStatusBytes * static_cast<std::size_t>(i)))) return false;
    }
    // The tail moves with the statuses. With two of them it starts at 32 + 16 = 48, and the cell
    // takes 72 bytes.
    const std::uint8_t* tail = statuses + kStatusBytes * static_cast<std::size_t>(count);
    const std::int32_t sizeX = Int32At(tail + 16), sizeY = Int32At(tail + 20);
    if (sizeX < 0 || sizeX > MapInfo::MaxBoardSide || sizeY < 0 || sizeY > MapInfo::MaxBoardSide) return false;

    b.uid = Int32At(p);
    b.point = {Int32At(p + 4), Int32At(p + 8)};
    b.blockType = static_cast<proto::BlockType>(type);
    b.colorType1 = static_cast<proto::ColorType>(color1);
    b.colorType2 = static_cast<proto::ColorType>(color2);
    b.rotType = static_cast<proto::RotationType>(rot);
    // Entries are appended, so the list handed in must be empty.
    list->reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* s = statuses + kStatusBytes * static_cast<std::size_t>(i);
        list->push_back({static_cast<proto::BlockStatus>(Int32At(s)), Int32At(s + 4)});
    }
    b.statusInfoList = list;
    b.hp = Int32At(tail);
    b.attribute = Int32At(tail + 4);
    b.cloudShowTime = SingleAt(tail + 8);
    b.cloudHideTime = SingleAt(tail + 12);
    b.size = {sizeX, sizeY};
    // The position moves only here, after the last point at which the record can be refused.
    _pos += kHead + kStatusBytes * static_cast<std::size_t>(count) + kTail;
    return true;
}

// Same agreement as for cells: false leaves the edge and the position untouched, and ReadEdge then
// reports the cause. An edge has a fixed size, so one length test covers it.
bool MapInfoReader::ReadEdgeAtOnce(MapInfo::Edge& e) {
    if (Failed() || Remaining() < kEdgeBytes) return false;
    const std::uint8_t* p = _data.data() + _pos;
    const std::int32_t type = Int32At(p + 4), dir = Int32At(p + 8);
    if (!IsMember<IsMapEdgeType>(type) || !IsMember<IsMapEdgeDirType>(dir)) return false;
    e.uid = Int32At(p);
    e.edgeType = static_cast<proto::EdgeType>(type);
    e.edgeDirType = static_cast<proto::EdgeDirType>(dir);
    _pos += kEdgeBytes;
    return true;
}

MapInfo::Block MapInfoReader::ReadCell() {
    // The order of these statements is the layout of a cell and must match ReadCellAtOnce and the
    // writer. After a failure the remaining reads return 0 and the half-filled block is dropped
    // with the map.
    MapInfo::Block b;
    b.uid = ReadInt32("uid");
    b.point.x = ReadInt32("point.x");
    b.point.y = ReadInt32("point.y");
    b.blockType = ReadBlockType("blockType");
    b.colorType1 = ReadColorType("colorType1");
    b.colorType2 = ReadColorType("colorType2");
    b.rotType = static_cast<proto::RotationType>(ReadMember("rotType", IsMapRotationType, "a rotation"));
    b.statusInfoList = ReadStatusInfoList();
    b.hp = ReadInt32("hp");
    b.attribute = ReadInt32("attribute");
    b.cloudShowTime = ReadSingle("cloudShowTime");
    b.cloudHideTime = ReadSingle("cloudHideTime");
    b.size = ReadFootprint();
    return b;
}

MapInfo::Edge MapInfoReader::ReadEdge() {
    MapInfo::Edge e;
    e.uid = ReadInt32("uid");
    e.edgeType = static_cast<proto::EdgeType>(ReadMember("edgeType", IsMapEdgeType, "an edge kind"));
    e.edgeDirType =
        static_cast<proto::EdgeDirType>(ReadMember("edgeDirType", IsMapEdgeDirType, "an edge direction"));
    return e;
}

template <class T, class ReadAtOnce, class ReadOne>
MapGrid<T> MapInfoReader::ReadGrid(std::int32_t columns, std::int32_t rows, std::size_t recordBytes,
                                   const char* field, ReadAtOnce readAtOnce, ReadOne readOne) {
    // With an error already set, the sizes may be meaningless, so no grid is made.
    if (Failed()) return {};
    if (columns < 0 || rows < 0) {
        Fail(ResultCode::OutOfRange, field,
             "size " + std::to_string(columns) + " x " + std::to_string(rows) + " below 0", _pos);
        return {};
    }
    if (columns == 0 || rows == 0) return {};
    // 64-bit, so the product of two int32 sides cannot overflow.
    const std::int64_t cells = static_cast<std::int64_t>(columns) * rows;
    // Tested before the grid is allocated, with the smallest record size. Longer cells can still
    // run out of data later and fail in their own read.
    if (!Fits(cells, recordBytes, Remaining())) {
        Fail(ResultCode::OutOfRange, field,
             std::to_string(columns) + " x " + std::to_string(rows) + " records need at least " +
                 std::to_string(static_cast<std::uint64_t>(cells) * recordBytes) + " bytes, only " +
                 std::to_string(Remaining()) + " left",
             _pos);
        return {};
    }
    MapGrid<T> grid(static_cast<std::size_t>(columns), std::vector<T>(static_cast<std::size_t>(rows)));
    // The grid is indexed [x][y], but the data runs row by row. For 3 x 2 the order is (0,0),
    // (1,0), (2,0), (0,1) and so on, so the loops must not be swapped.
    for (std::int32_t y = 0; y < rows && !Failed(); ++y) {
        for (std::int32_t x = 0; x < columns && !Failed(); ++x) {
            T& cell = grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            // The element is named only for the checked read, which may fail.
            if (readAtOnce(cell)) continue;
            const Element element(*this, field, x, y);
            // Reached only when the fast read refused the record and left the position at its
            // start. On failure both loops end, and the rest of the grid keeps its default values.
            cell = readOne();
        }
    }
    return grid;
}

MapGrid<MapInfo::Block> MapInfoReader::ReadCellArray(std::int32_t columns, std::int32_t rows, const char* field) {
    // Every cell has a status list of its own; those of the cells read at
    // once are held together, one allocation for the grid, each cell's
    // pointer sharing the ownership of the whole.
    std::shared_ptr<std::vector<MapInfo::StatusList>> lists;
    const std::int64_t cells = static_cast<std::int64_t>(columns) * rows;
    // The same test as in ReadGrid. If it does not hold, no lists are made and ReadGrid reports
    // the error or returns the absent grid.
    if (columns > 0 && rows > 0 && Fits(cells, kCellBytes, Remaining())) {
        lists = std::make_shared<std::vector<MapInfo::StatusList>>(static_cast<std::size_t>(cells));
    }
    // Index of the first unused list.
    std::size_t next = 0;
    return ReadGrid<MapInfo::Block>(
        columns, rows, kCellBytes, field,
        [&](MapInfo::Block& b) {
            if (!lists || next >= lists->size()) return false;
            // The pointer refers to one list but counts as an owner of the whole vector, so a
            // single block that lives on keeps the lists of its entire grid in memory. The vector
            // must not be resized, because the blocks point into it.
            const std::shared_ptr<MapInfo::StatusList> list(lists, &(*lists)[next]);
            // A refused cell leaves its list empty and unclaimed, so the next cell can take it.
            // The checked read makes a separate list for the refused one.
            if (!ReadCellAtOnce(b, list)) return false;
            ++next;
            return true;
        },
        [this] { return ReadCell(); });
}

MapGrid<MapInfo::Edge> MapInfoReader::ReadEdgeArray(std::int32_t columns, std::int32_t rows, const char* field) {
    return ReadGrid<MapInfo::Edge>(
        columns, rows, kEdgeBytes, field, [this](MapInfo::Edge& e) { return ReadEdgeAtOnce(e); },
        [this] { return ReadEdge(); });
}

// Reads one large object, with or without the leading flag byte. Without it, isStartMap is false.
MapInfo::OutsizeData MapInfoReader::ReadOutsize(bool withFlag) {
    MapInfo::OutsizeData o;
    o.isStartMap = withFlag ? ReadBoolean("isStartMap") : false;
    std::size_t at = _pos;
    o.position.x = ReadInt32("position.x");
    // Both coordinates may go up to 255, enough for the last of 256 reserve rows. They are not
    // compared with the width and height of this map.
    CheckRange("position.x", o.position.x, 0, MapInfo::MaxRegenLine - 1, at);
    at = _pos;
    o.position.y = ReadInt32("position.y");
    CheckRange("position.y", o.position.y, 0, MapInfo::MaxRegenLine - 1, at);
    o.size = ReadFootprint();
    return o;
}

std::vector<MapInfo::OutsizeData> MapInfoReader::ReadOutsizeDataList(const char* field) {
    // The field also names the elements; the fallback is for a null field, which cannot name
    // anything.
    return ReadList<MapInfo::OutsizeData>(field, kOutsizeBytes, field ? field : "outsize",
                                          [this] { return ReadOutsize(true); });
}

std::vector<MapInfo::OutsizeData> MapInfoReader::ReadHiddenList() {
    return ReadList<MapInfo::OutsizeData>("hidden", kHiddenBytes, "hidden", [this] { return ReadOutsize(false); });
}

std::vector<MapInfo::LightBulbData> MapInfoReader::ReadLightBulbList() {
    // A list of lists. The smallest group is one with no positions, which takes only the 4 bytes
    // of its count.
    return ReadList<MapInfo::LightBulbData>("lightBulb", kInt32Bytes, "lightBulb", [this] {
        MapInfo::LightBulbData data;
        data.positionList = ReadList<Point>("positionList", kPairBytes, "positionList", [this] {
            // Read into variables first because C++ does not fix the order in which function
            // arguments are evaluated; reading inside the call could swap x and y.
            const auto x = ReadInt32("x");
            const auto y = ReadInt32("y");
            return Point(x, y);
        });
        return data;
    });
}

// The strict form: a negative count is an error. The numbers have no element name, so an error
// gives only the field.
std::vector<std::int32_t> MapInfoReader::ReadArrayInt32(const char* field) {
    return ReadList<std::int32_t>(
        field, kInt32Bytes, nullptr, [this, field] { return ReadInt32(field); }, ListCount::Strict);
}

std::vector<MapInfo::ColorCount> MapInfoReader::ReadColorCountList() {
    return ReadList<MapInfo::ColorCount>("possibleRandomVirus", kPairBytes, "possibleRandomVirus", [this] {
        MapInfo::ColorCount c;
        c.colorType = ReadColorType("colorType");
        c.count = ReadInt32("count");
        return c;
    });
}

std::vector<MapInfo::FixedPill> MapInfoReader::ReadFixedPillList() {
    return ReadList<MapInfo::FixedPill>("fixedPills", kPairBytes, "fixedPills", [this] {
        MapInfo::FixedPill p;
        p.leftColor = ReadColorType("leftColor");
        p.rightColor = ReadColorType("rightColor");
        return p;
    });
}

std::vector<MapInfo::ProbabilityTable> MapInfoReader::ReadCreationTable(const char* field) {
    return ReadList<MapInfo::ProbabilityTable>(field, kTableRowBytes, field ? field : "table", [this] {
        MapInfo::ProbabilityTable row;
        row.lowY = ReadInt32("lowY");
        row.y = ReadInt32("y");
        row.probability = ReadInt32("probability");
        return row;
    });
}

MapInfo::FlaskBlockData MapInfoReader::ReadFlaskBlockData() {
    MapInfo::FlaskBlockData flask;
    // Puts "flaskBlock" in front of each name below, as in "flaskBlock.virusCreationProb".
    const Element element(*this, "flaskBlock");
    // The items are read with a null field, so a bad one is reported by its index alone, as in
    // "flaskBlock.creationBlockTypeList[1]".
    flask.creationBlockTypeList = ReadList<proto::BlockType>(
        "creationBlockTypeList", kInt32Bytes, "creationBlockTypeList", [this] { return ReadBlockType(nullptr); });
    flask.creationBlockStatusList =
        ReadList<proto::BlockStatus>("creationBlockStatusList", kInt32Bytes, "creationBlockStatusList",
                                     [this] { return ReadBlockStatus(nullptr); });
    flask.virusCreationProb = ReadInt32("virusCreationProb");
    flask.moveVirusCreationProb = ReadInt32("moveVirusCreationProb");
    flask.gimmickCreationProb = ReadInt32("gimmickCreationProb");
    flask.helpCreationProb = ReadInt32("helpCreationProb");
    flask.statusCreationProb = ReadInt32("statusCreationProb");
    return flask;
}

MapInfo::Rule::MapGeneration MapInfoReader::ReadRuleMapGeneration() {
    MapInfo::Rule::MapGeneration generation;
    auto& r = generation.randomInfo;
    // Offset of the list's count, which is where a list that is too long gets reported.
    std::size_t at = _pos;
    r.blockColorWeight = ReadArrayInt32("blockColorWeight");
    // The weights are indexed by colour number.
    CheckRange("blockColorWeight", static_cast<std::int64_t>(r.blockColorWeight.size()), 0, proto::COLOR_TYPE_MAX,
               at, "count ");
    // The bottom line is a row; the block number is a count of placement
    // attempts: both stay within the largest board. Only the upper bound
    // matters: a value of 0 or less asks for nothing.
    const auto atMost = [this](const char* field, std::int32_t max) {
        const std::size_t at = _pos;
        const std::int32_t v = ReadInt32(field);
        // The smallest int32 as lower bound means that only the upper one can fail.
        CheckRange(field, v, std::numeric_limits<std::int32_t>::min(), max, at);
        return v;
    };
    // The data holds each maximum before its minimum. The two are not compared with each other.
    // The line limits may reach 64 and the block numbers 64 x 64 = 4096.
    r.blockLineMax = atMost("blockLineMax", MapInfo::MaxBoardSide);
    r.blockLineMin = atMost("blockLineMin", MapInfo::MaxBoardSide);
    r.blockNumMax = atMost("blockNumMax", MapInfo::MaxBoardCells);
    r.blockNumMin = atMost("blockNumMin", MapInfo::MaxBoardCells);
    r.genNearSameColorPob = ReadInt32("genNearSameColorPob");
    using BlockWeight = MapInfo::Rule::MapGeneration::Random::BlockWeight;
    r.blockWeightList = ReadList<BlockWeight>("blockWeightList", kWeightBytes, "blockWeightList", [this] {
        BlockWeight w;
        // Status before kind here; the mission blocks below are stored with the kind first.
        w.blockStatus = ReadBlockStatus("blockStatus");
        w.blockType = ReadBlockType("blockType");
        w.wMin = ReadInt32("wMin");
        w.wMax = ReadInt32("wMax");
        return w;
    });
    return generation;
}

std::vector<MapInfo::MissionBlock> MapInfoReader::ReadMissionBlockList() {
    return ReadList<MapInfo::MissionBlock>("blockList", kMissionBlockBytes, "blockList", [this] {
        MapInfo::MissionBlock m;
        m.blockType = ReadBlockType("blockType");
        m.colorType = ReadColorType("colorType");
        m.statusType = ReadBlockStatus("statusType");
        m.count = ReadInt32("count");
        return m;
    });
}

std::vector<MapInfo::Mission> MapInfoReader::ReadMissionList() {
    // The least a mission takes is 8 bytes, its kind and an empty block list.
    return ReadList<MapInfo::Mission>("mission", kMissionBytes, "mission", [this] {
        MapInfo::Mission m;
        m.missionType = static_cast<proto::MissionType>(ReadMember("missionType", IsMapMissionType, "a mission kind"));
        m.blockList = ReadMissionBlockList();
        return m;
    });
}

// ---- MapInfoParser: reading whole maps -------------------------------------------

namespace {

void ReadAsteroidCounts(MapInfoReader& reader, const char* field, std::vector<std::int32_t>& out) {
    // Kept as the base for the offsets of the single counts further down.
    const std::size_t at = reader.Position();
    out = reader.ReadArrayInt32(field);
    // Index i places asteroids of side i + 1; each count places that many.
    reader.CheckRange(field, static_cast<std::int64_t>(out.size()), 0, MapInfo::MaxBoardSide, at, "count ");
    for (std::size_t i = 0; i < out.size() && !reader.Failed(); ++i) {
        // Skips good values before the name is built, so text is made only for an error. Negative
        // counts pass.
        if (out[i] <= MapInfo::MaxBoardCells) continue;
        const std::string name = std::string(field) + "[" + std::to_string(i) + "]";
        // The list starts with its 4-byte count and each entry takes 4 more, so index 2 lies 4 + 8
        // = 12 bytes after the start.
        reader.CheckRange(name.c_str(), out[i], std::numeric_limits<std::int32_t>::min(), MapInfo::MaxBoardCells,
                          at + 4 + 4 * i);
    }
}

void ReadRule(MapInfoReader& reader, MapInfo::Rule& rule) {
    // The data carries no names or tags, so this order is the format. A field added or moved here
    // needs the same change in WriteMapInfo. Apart from the checks inside the list and composite
    // readers, the values are taken as they are.
    rule.pillMoveLineTime = reader.ReadSingle("pillMoveLineTime");
    rule.pillBreakAfterSpeed = reader.ReadSingle("pillBreakAfterSpeed");
    rule.pillCreateCoolTime = reader.ReadSingle("pillCreateCoolTime");
    rule.regenTime = reader.ReadInt32("regenTime");
    rule.regenDownLineCount = reader.ReadInt32("regenDownLineCount");
    rule.regenMinVirusCount = reader.ReadInt32("regenMinVirusCount");
    rule.regenUsePillCount = reader.ReadInt32("regenUsePillCount");
    rule.playableCharacter = reader.ReadInt32("playableCharacter");
    rule.playDifficulty = reader.ReadInt32("playDifficulty");
    rule.playType = reader.ReadInt32("playType");
    rule.goalScore = reader.ReadArrayInt32("goalScore");
    rule.pillMoveLimitCount = reader.ReadInt32("pillMoveLimitCount");
    rule.gameTimeLimit = reader.ReadInt32("gameTimeLimit");
    rule.grayScale = reader.ReadBoolean("grayScale");
    rule.possibleRandomVirus = reader.ReadColorCountList();
    rule.statusCloudShowMin = reader.ReadSingle("statusCloudShowMin");
    rule.statusCloudShowMax = reader.ReadSingle("statusCloudShowMax");
    rule.statusCloudHideMin = reader.ReadSingle("statusCloudHideMin");
    rule.statusCloudHideMax = reader.ReadSingle("statusCloudHideMax");
    rule.bonusBlockCoinMin = reader.ReadInt32("bonusBlockCoinMin");
    rule.bonusBlockCoinMax = reader.ReadInt32("bonusBlockCoinMax");
    rule.bonusBlockRandomCount = reader.ReadInt32("bonusBlockRandomCount");
    rule.missionCoinMin = reader.ReadInt32("missionCoinMin");
    rule.missionCoinMax = reader.ReadInt32("missionCoinMax");
    rule.missionCoinRandomCount = reader.ReadInt32("missionCoinRandomCount");
    rule.fixedPills = reader.ReadFixedPillList();
    rule.moveVirusCreationTable = reader.ReadCreationTable("moveVirusCreationTable");
    rule.gimmickFlaskCreatoinTable = reader.ReadCreationTable("gimmickFlaskCreatoinTable");
    rule.iceCubeTargetingTable = reader.ReadCreationTable("iceCubeTargetingTable");
    rule.soapTargetingTable = reader.ReadCreationTable("soapTargetingTable");
    rule.asteroidCreationTable = reader.ReadCreationTable("asteroidCreationTable");
    rule.flaskBlock = reader.ReadFlaskBlockData();
    rule.mapGeneration = reader.ReadRuleMapGeneration();
}

// Width, height and reserve rows. A map without columns has no grids and no
// board, so its other sides are taken as read.
void ReadBoardSize(MapInfoReader& reader, MapInfo& m) {
    // The offsets are kept because the checks run only after all three sides are read, when it is
    // known whether the width is 0.
    const std::size_t atWidth = reader.Position();
    m.width = reader.ReadInt32("width");
    const std::size_t atHeight = reader.Position();
    m.height = reader.ReadInt32("height");
    const std::size_t atRegen = reader.Position();
    m.regenLine = reader.ReadInt32("regenLine");
    if (m.width == 0) return;
    // The board allocates and walks grids of these sizes.
    reader.CheckRange("width", m.width, 0, MapInfo::MaxBoardSide, atWidth);
    // A height or reserve of 0 is allowed and leads to absent cell layouts.
    reader.CheckRange("height", m.height, 0, MapInfo::MaxBoardSide, atHeight);
    reader.CheckRange("regenLine", m.regenLine, 0, MapInfo::MaxRegenLine, atRegen);
}

}  // namespace

Result<MapInfo> MapInfoParser::ReadMap(std::span<const std::uint8_t> bytes) {
    // The reader lives only for this call. Bytes that follow the map are left unread and are not
    // an error.
    MapInfoReader reader(bytes);
    return ReadMap(reader);
}

Result<MapInfo> MapInfoParser::ReadMap(MapInfoReader& reader) {
    // Lets one reader go on to the next map after a failed one. The position is not reset, so the
    // map is read from where the reader stands.
    reader.ClearError();
    MapInfo m;
    m.id = reader.ReadMapString("id");
    // Not compared with the enumeration. SetMapIndex and GetNextMainMapID have a fallback for
    // types they do not name.
    m.mapType = static_cast<proto::GameMapType>(reader.ReadInt32("mapType"));
    m.mainIndex = reader.ReadInt32("mainIndex");
    m.subIndex = reader.ReadInt32("subIndex");
    m.worldIndex = reader.ReadInt32("worldIndex");
    m.chapterIndex = reader.ReadInt32("chapterIndex");
    m.chapterNumber = reader.ReadInt32("chapterNumber");
    // Takes a single byte, unlike the other enumeration values of a map, which take four.
    m.worldRelationType = static_cast<proto::WorldRelationType>(reader.ReadByte("worldRelationType"));
    m.nextId = reader.ReadNextMapID();
    m.title = reader.ReadMapString("title");
    ReadBoardSize(reader, m);
    m.isIncreaseCleanLevel = reader.ReadBoolean("isIncreaseCleanLevel");
    m.mapVirusCount = reader.ReadInt32("mapVirusCount");
    m.regenVirusCount = reader.ReadInt32("regenVirusCount");
    // Has to come before the grids. Past this point a map with columns has a height of at most 64,
    // so adding 1 to its sides cannot overflow.
    if (reader.Failed()) return *reader.Error();

    // A map of width 0 has no grid data at all, not even counts. The writer leaves the grids out
    // under the same condition.
    if (m.width != 0) {
        m.startMap = reader.ReadCellArray(m.width, m.height, "startMap");
        m.regenMap = reader.ReadCellArray(m.width, m.regenLine, "regenMap");
        // One more row than the cells, and one more column for the vertical edges. Grids carry no
        // size of their own in the data, so a wrong side here would shift everything read after
        // it.
        m.startMapHEdge = reader.ReadEdgeArray(m.width, m.height + 1, "startMapHEdge");
        m.startMapVEdge = reader.ReadEdgeArray(m.width + 1, m.height, "startMapVEdge");
        m.regenMapHEdge = reader.ReadEdgeArray(m.width, m.regenLine, "regenMapHEdge");
        m.regenMapVEdge = reader.ReadEdgeArray(m.width + 1, m.regenLine, "regenMapVEdge");
    }

    // No test between these reads: after an error they return empty values without moving on, and
    // the test at the end catches it.
    m.bigCoin = reader.ReadOutsizeDataList("bigCoin");
    m.specialAsteroid = reader.ReadOutsizeDataList("specialAsteroid");
    ReadAsteroidCounts(reader, "specialAsteroidRandomCount", m.specialAsteroidRandomCount);
    ReadAsteroidCounts(reader, "specialAsteroidRandomRegenCount", m.specialAsteroidRandomRegenCount);
    m.lightBulb = reader.ReadLightBulbList();
    ReadRule(reader, m.rule);
    m.mission = reader.ReadMissionList();
    // A map that failed anywhere is dropped whole; callers get the first error, not a partly
    // filled map.
    if (reader.Failed()) return *reader.Error();
    return m;
}

std::shared_ptr<MapInfo> MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t> bytes) {
    MapInfoReader reader(bytes);
    // The error is lost together with the local reader. Callers who need the cause should use
    // ReadMap.
    return ReadMapInfo(reader);
}

std::shared_ptr<MapInfo> MapInfoParser::ReadMapInfo(MapInfoReader& reader) {
    auto map = ReadMap(reader);
    // The error stays in the reader, so the caller can still ask for it until the next map is
    // read.
    if (!map) return nullptr;
    return std::make_shared<MapInfo>(std::move(map).Value());
}

std::vector<std::shared_ptr<MapInfo>> MapInfoParser::ReadAllMap(MapInfoReader& reader) {
    std::vector<std::shared_ptr<MapInfo>> maps;
    const std::int32_t count = reader.ReadInt32("map count");
    // An empty result stands both for a failed read and for a count of 0 or less; the reader's
    // error tells them apart.
    if (reader.Failed() || count <= 0) return maps;
    // A count above what the data holds is not trusted for the allocation;
    // the list grows with the records actually read.
    maps.reserve(std::min(static_cast<std::size_t>(count), reader.Remaining() / MinMapBytes));
    // A map that fails is added as a null pointer, so callers must test each entry. A truncated
    // map moves the reader to the end and so ends the loop, which can leave fewer entries than the
    // count announced.
    for (std::int32_t i = 0; i < count && reader.Remaining() > 0; ++i) maps.push_back(ReadMapInfo(reader));
    return maps;
}

// ---- MapInfoWriter -------------------------------------------------------------------

void MapInfoWriter::WriteInt32(std::int32_t value) {
    // Shifting an unsigned value and sending the low byte first matches Int32At on any host: 258
    // is written as 02 01 00 00.
    const auto v = static_cast<std::uint32_t>(value);
    _out.push_back(static_cast<std::uint8_t>(v));
    _out.push_back(static_cast<std::uint8_t>(v >> 8));
    _out.push_back(static_cast<std::uint8_t>(v >> 16));
    _out.push_back(static_cast<std::uint8_t>(v >> 24));
}

void MapInfoWriter::WriteSingle(float value) {
    std::uint32_t bits;
    // The counterpart of SingleAt: the bits go out unchanged, so a float survives a round trip
    // exactly.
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
    // The length in bytes: "é" in UTF-8 is written as 2 followed by two bytes. The text is not
    // checked here, whereas the reader repairs invalid UTF-8.
    WriteCount(value.size());
    _out.insert(_out.end(), value.begin(), value.end());
}

void MapInfoWriter::Write(const std::vector<std::string>& values) {
    WriteCount(values.size());
    for (const auto& v : values) Write(v);
}

void MapInfoWriter::Write(const MapGrid<MapInfo::Block>& grid, std::int32_t columns, std::int32_t rows,
                          std::int32_t version) {
    // Stands in for cells the grid does not have. The reader expects exactly columns x rows
    // records, so an absent 8 x 10 layout is still written as 80 cells.
    const MapInfo::Block empty;
    // Rows outside and columns inside, the order in which ReadGrid takes the records.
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
            // From version 4 on, a cell holds its whole status list, and this is the only form
            // ReadCell understands. The older form keeps just the top status, with hp between
            // status and value, and drops the attribute and any lower entries. The version itself
            // is not written.
            if (version >= 4) {
                Write(b.statusInfoList);
                WriteInt32(b.hp);
                WriteInt32(b.attribute);
            } else {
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
    // Missing edges are filled in as for cells. Such an edge has direction None, not the direction
    // of its grid.
    const MapInfo::Edge empty;
    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::int32_t x = 0; x < columns; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            const auto uy = static_cast<std::size_t>(y);
            const auto& e = ux < grid.size() && uy < grid[ux].size() ? grid[ux][uy] : empty;
            WriteInt32(e.uid);
            WriteInt32(e.edgeType);
            WriteInt32(e.edgeDirType);
        }
    }
}

void MapInfoWriter::Write(const std::shared_ptr<MapInfo::StatusList>& list) {
    if (!list) {
        // A null list looks the same as an empty one in the data and comes back empty; comparing
        // blocks treats the two as equal.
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
        // The flag is written for every entry, which gives the 17-byte records that
        // ReadOutsizeDataList expects. The hidden form without a flag has no counterpart here.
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
        // Each group has its own count in front of its points, so a group without points is still
        // written and keeps its place.
        WriteCount(group.positionList.size());
        for (const auto& p : group.positionList) {
            WriteInt32(p.x);
            WriteInt32(p.y);
        }
    }
}

void MapInfoWriter::Write(const std::vector<std::int32_t>& values, std::int32_t size) {
    // Writes exactly `size` numbers, whatever the vector holds: {5, 7} with size 3 becomes 3, 5,
    // 7, 0, and a longer vector is cut. The size must not be negative, since the strict reader
    // refuses such a count.
    WriteInt32(size);
    for (std::int32_t i = 0; i < size; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        WriteInt32(ui < values.size() ? values[ui] : 0);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::ColorCount>& list) {
    WriteCount(list.size());
    for (const auto& c : list) {
        // Colour before count, 8 bytes in all, as ReadColorCountList reads them.
        WriteInt32(c.colorType);
        WriteInt32(c.count);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::FixedPill>& list) {
    WriteCount(list.size());
    for (const auto& p : list) {
        // Left before right; swapping them would still read back without an error, only as a
        // mirrored pill.
        WriteInt32(p.leftColor);
        WriteInt32(p.rightColor);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::ProbabilityTable>& list) {
    WriteCount(list.size());
    for (const auto& row : list) {
        // Three plain numbers in a row, so a mix-up in their order would pass the reader
        // unnoticed.
        WriteInt32(row.lowY);
        WriteInt32(row.y);
        WriteInt32(row.probability);
    }
}

void MapInfoWriter::Write(const MapInfo::FlaskBlockData& flask) {
    // Two lists with their own counts come first, then the five numbers without one, in the order
    // of ReadFlaskBlockData.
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
    // The reader accepts at most COLOR_TYPE_MAX weights, so a longer list would be written here
    // but refused on reading.
    Write(r.blockColorWeight, static_cast<std::int32_t>(r.blockColorWeight.size()));
    // Maximum before minimum, as the reader expects; these fields are declared the other way round
    // in the struct.
    WriteInt32(r.blockLineMax);
    WriteInt32(r.blockLineMin);
    WriteInt32(r.blockNumMax);
    WriteInt32(r.blockNumMin);
    WriteInt32(r.genNearSameColorPob);
    WriteCount(r.blockWeightList.size());
    for (const auto& w : r.blockWeightList) {
        // Status before kind, again as in the reader and not as in the struct.
        WriteInt32(w.blockStatus);
        WriteInt32(w.blockType);
        WriteInt32(w.wMin);
        WriteInt32(w.wMax);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::MissionBlock>& list) {
    WriteCount(list.size());
    for (const auto& m : list) {
        // Here the kind comes first, followed by colour, status and count.
        WriteInt32(m.blockType);
        WriteInt32(m.colorType);
        WriteInt32(m.statusType);
        WriteInt32(m.count);
    }
}

void MapInfoWriter::Write(const std::vector<MapInfo::Mission>& list) {
    WriteCount(list.size());
    for (const auto& m : list) {
        WriteInt32(m.missionType);
        // The nested list writes its own count, also when it is empty, so the next mission starts
        // where the reader looks for it.
        Write(m.blockList);
    }
}

// ---- MapInfoParser: writing whole maps -------------------------------------------

void MapInfoParser::WriteMapInfo(MapInfoWriter& w, const MapInfo& m) {
    // Mirrors ReadMap field by field, and any change to one has to be made in the other. Nothing
    // is checked against the limits of the reader: a map with a width of 70 is written, but
    // ReadMap refuses it. The isTest flag is not part of the data and reads back as false.
    w.Write(m.id);
    w.WriteInt32(m.mapType);
    w.WriteInt32(m.mainIndex);
    w.WriteInt32(m.subIndex);
    w.WriteInt32(m.worldIndex);
    w.WriteInt32(m.chapterIndex);
    w.WriteInt32(m.chapterNumber);
    // Must stay a single byte to match ReadByte; only the low 8 bits are kept.
    w.WriteByte(static_cast<std::uint8_t>(m.worldRelationType));
    w.Write(m.nextId);
    w.Write(m.title);
    w.WriteInt32(m.width);
    w.WriteInt32(m.height);
    w.WriteInt32(m.regenLine);
    w.WriteFlag(m.isIncreaseCleanLevel);
    w.WriteInt32(m.mapVirusCount);
    w.WriteInt32(m.regenVirusCount);
    // The same condition as in ReadMap, which looks for grid data only when the width is not 0.
    if (m.width != 0) {
        w.Write(m.startMap, m.width, m.height, CurrentCellVersion);
        // The sides come from the map's own width, height and regenLine, not from the grids,
        // because the reader has only those numbers to go by. Cells beyond them are not written.
        w.Write(m.regenMap, m.width, m.regenLine, CurrentCellVersion);
        w.Write(m.startMapHEdge, m.width, m.height + 1);
        w.Write(m.startMapVEdge, m.width + 1, m.height);
        w.Write(m.regenMapHEdge, m.width, m.regenLine);
        w.Write(m.regenMapVEdge, m.width + 1, m.regenLine);
    }
    w.Write(m.bigCoin);
    w.Write(m.specialAsteroid);
    // These lists go out with their true length, so nothing is padded or cut.
    w.Write(m.specialAsteroidRandomCount, static_cast<std::int32_t>(m.specialAsteroidRandomCount.size()));
    w.Write(m.specialAsteroidRandomRegenCount, static_cast<std::int32_t>(m.specialAsteroidRandomRegenCount.size()));
    w.Write(m.lightBulb);

    // From here to the flask data and map generation, the order is that of ReadRule.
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
    // One byte between four-byte values; written as an int32 it would shift the rest of the map.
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
    // The missions come after the rule although they belong to the map, and they end the record.
    w.Write(m.mission);
}

std::vector<std::uint8_t> MapInfoParser::WriteMapToBytes(const MapInfo& map) {
    // A fresh writer for each call, so the result holds this one map, without the leading map
    // count that ReadAllMap expects.
    MapInfoWriter writer;
    WriteMapInfo(writer, map);
    return writer.Take();
}

}  // namespace tavor
