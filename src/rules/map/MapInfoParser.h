#pragma once
// The stage-map binary format: little-endian records, field after field, no
// header, no padding. MapInfoReader reads its elements, MapInfoParser reads
// whole maps, MapInfoWriter is the reader's inverse.
//
// Reading never throws and never crashes. A map that cannot be read gives a
// ResultError naming the field, what is wrong with it and the offset where
// its value starts ("blockColorWeight count 13 above 12 at offset 1234").
// These fail:
// - data that ends before the last field (a short read moves to the end);
// - a string, int32 array or grid size that is negative;
// - a count or size asking for more records than the bytes left can hold
//   (checked before anything is allocated);
// - when width is not 0: a board side (width, height) above
//   MapInfo::MaxBoardSide or a reserve row count above MapInfo::MaxRegenLine,
//   or any of them negative (the board allocates and walks grids of those
//   sizes). A map of width 0 has no grids and no board: its height and
//   regenLine are taken as read, whatever they say;
// - a cell or outsize footprint (`size`) outside [0, MaxBoardSide], an
//   outsize anchor outside [0, MaxRegenLine);
// - more asteroid sizes than MaxBoardSide, an asteroid count above the cells
//   of the largest board, more colour weights than colours, a random layout
//   line above MaxBoardSide or block count above the cells of the largest
//   board;
// - an enumeration value that is not a member a stage can use (kinds,
//   colours 0..11, statuses, rotations, edge kinds and directions, mission
//   kinds): those values index per-value tables later. The map type and the
//   world relation are taken as read.
// Lists with a count of 0 or less are empty, not failures. Bytes after the
// last field are not read.
//
// Threading: none; a reader or writer belongs to one caller.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/Result.h"
#include "rules/map/MapInfo.h"

namespace tavor {

class MapInfoReader {
public:
    explicit MapInfoReader(std::span<const std::uint8_t> data) : _data(data) {}

    // The first failed read is kept (sticky); later reads give zeros and
    // empty values until ClearError.
    bool Failed() const { return _error.has_value(); }
    const std::optional<ResultError>& Error() const { return _error; }
    void ClearError() {
        _error.reset();
        _path.clear();
    }
    std::size_t Position() const { return _pos; }
    std::size_t Remaining() const { return _data.size() - _pos; }

    // Every read takes the name of the field it reads, for the error; list
    // and grid elements add their indexes ("fixedPills[2].rightColor").

    // ---- Primitives --------------------------------------------------------
    std::int32_t ReadInt32(const char* field = nullptr);
    float ReadSingle(const char* field = nullptr);
    // One unsigned byte, widened.
    std::int32_t ReadByte(const char* field = nullptr);
    // One byte: 0 is false.
    bool ReadBoolean(const char* field = nullptr);

    // ---- Composite elements ------------------------------------------------
    // int32 byte count, then UTF-8; invalid sequences become U+FFFD.
    std::string ReadMapString(const char* field = nullptr);
    std::vector<std::string> ReadNextMapID();
    // Row by row into [x][y]; absent when either count is 0.
    MapGrid<MapInfo::Block> ReadCellArray(std::int32_t columns, std::int32_t rows, const char* field = "cells");
    MapGrid<MapInfo::Edge> ReadEdgeArray(std::int32_t columns, std::int32_t rows, const char* field = "edges");
    std::shared_ptr<MapInfo::StatusList> ReadStatusInfoList();
    std::vector<MapInfo::OutsizeData> ReadOutsizeDataList(const char* field = nullptr);
    std::vector<MapInfo::LightBulbData> ReadLightBulbList();
    // A negative count fails.
    std::vector<std::int32_t> ReadArrayInt32(const char* field = nullptr);
    std::vector<MapInfo::ColorCount> ReadColorCountList();
    std::vector<MapInfo::FixedPill> ReadFixedPillList();
    std::vector<MapInfo::ProbabilityTable> ReadCreationTable(const char* field = nullptr);
    MapInfo::FlaskBlockData ReadFlaskBlockData();
    MapInfo::Rule::MapGeneration ReadRuleMapGeneration();
    std::vector<MapInfo::Mission> ReadMissionList();
    std::vector<MapInfo::MissionBlock> ReadMissionBlockList();
    // Not part of a stage map: count, then (x, y, size x, size y), isStartMap false.
    std::vector<MapInfo::OutsizeData> ReadHiddenList();

    // ---- Failing ------------------------------------------------------------
    // Marks the read as failed; only the first failure is kept. `field` is
    // placed under the element being read; `at` is where its value starts.
    void Fail(ResultCode code, const char* field, std::string text, std::size_t at);
    // Fails with "V below MIN" / "V above MAX" (prefixed by `what`, e.g.
    // "count ") when `value` lies outside [min, max].
    void CheckRange(const char* field, std::int64_t value, std::int64_t min, std::int64_t max, std::size_t at,
                    const char* what = "");

private:
    // One level of the element being read: a list or grid and its indexes
    // (-1 when it has none). Formatted only when a read fails.
    struct PathEntry {
        const char* name;
        std::int32_t i;
        std::int32_t j;
    };
    class Element;

    // How a list count is checked. Lenient: a count of 0 or less is an empty
    // list, the records are of at least recordBytes each. Strict (int32
    // arrays): a negative count fails, the records are of recordBytes each.
    enum class ListCount { Lenient, Strict };

    std::string FieldName(const char* field) const;
    bool Take(std::size_t n, const std::uint8_t*& out, const char* field);
    // The list count, or 0 (empty, or failed) when it fails its rule or asks
    // for more records than the bytes left can hold.
    std::int32_t ReadListCount(std::size_t recordBytes, const char* field, ListCount rule);
    // Every list field: the count under `field`, then that many readOne()
    // records, each read as element `element`[i] (no element name when
    // null); nothing is read past a failure.
    template <class T, class ReadOne>
    std::vector<T> ReadList(const char* field, std::size_t recordBytes, const char* element, ReadOne readOne,
                            ListCount rule = ListCount::Lenient);
    // An int32 that must satisfy isMember; `kind` names the set in the error.
    std::int32_t ReadMember(const char* field, bool (*isMember)(std::int32_t), const char* kind);
    MapInfo::Block ReadCell();
    MapInfo::Edge ReadEdge();
    // The same records read in one go while every byte they need is there
    // and every value is one the checked reads accept; false, with nothing
    // read, for anything else (the checked reads then read the record and
    // name what failed). A cell's statuses go to `list`, an empty list of
    // its own.
    bool ReadCellAtOnce(MapInfo::Block& b, const std::shared_ptr<MapInfo::StatusList>& list);
    bool ReadEdgeAtOnce(MapInfo::Edge& e);
    MapInfo::OutsizeData ReadOutsize(bool withFlag);
    Point ReadFootprint();
    proto::BlockType ReadBlockType(const char* field);
    proto::ColorType ReadColorType(const char* field);
    proto::BlockStatus ReadBlockStatus(const char* field);
    // Row by row; each record by readAtOnce(record) when it can, else by
    // readOne() under the element's name.
    template <class T, class ReadAtOnce, class ReadOne>
    MapGrid<T> ReadGrid(std::int32_t columns, std::int32_t rows, std::size_t recordBytes, const char* field,
                        ReadAtOnce readAtOnce, ReadOne readOne);

    std::span<const std::uint8_t> _data;
    std::size_t _pos = 0;
    std::optional<ResultError> _error;
    std::vector<PathEntry> _path;
};

class MapInfoWriter {
public:
    const std::vector<std::uint8_t>& Bytes() const { return _out; }
    std::vector<std::uint8_t> Take() { return std::move(_out); }

    // ---- Primitives --------------------------------------------------------
    void WriteInt32(std::int32_t value);
    void WriteSingle(float value);
    void WriteByte(std::uint8_t value);
    // 1 or 0.
    void WriteFlag(bool value);

    // ---- Composite elements (each the inverse of the matching read) ---------
    // The flag has no effect.
    void Write(const std::string& value, bool unused = false);
    void Write(const std::vector<std::string>& values);
    // Cells row by row; missing entries are written as default cells. From
    // format version 4 on the current cell layout; up to 3 the older one (top
    // status, hp, top status value, no list, no attribute), which the reader
    // does not read.
    void Write(const MapGrid<MapInfo::Block>& grid, std::int32_t columns, std::int32_t rows, std::int32_t version);
    void Write(const MapGrid<MapInfo::Edge>& grid, std::int32_t columns, std::int32_t rows);
    void Write(const std::shared_ptr<MapInfo::StatusList>& list);
    void Write(const std::vector<MapInfo::OutsizeData>& list);
    void Write(const std::vector<MapInfo::LightBulbData>& list);
    // `size`, then that many values: the array's, then 0 past its end.
    void Write(const std::vector<std::int32_t>& values, std::int32_t size);
    void Write(const std::vector<MapInfo::ColorCount>& list);
    void Write(const std::vector<MapInfo::FixedPill>& list);
    void Write(const std::vector<MapInfo::ProbabilityTable>& list);
    void Write(const MapInfo::FlaskBlockData& flask);
    void Write(const MapInfo::Rule::MapGeneration& generation);
    void Write(const std::vector<MapInfo::Mission>& list);
    void Write(const std::vector<MapInfo::MissionBlock>& list);

private:
    void WriteCount(std::size_t n);

    std::vector<std::uint8_t> _out;
};

class MapInfoParser {
public:
    // Cell layout version the whole-map writer uses.
    static constexpr std::int32_t CurrentCellVersion = 4;
    // Bytes of the smallest stage map.
    static constexpr std::size_t MinMapBytes = 259;

    // One map from offset 0, or what made it unreadable. Trailing bytes are
    // ignored.
    static Result<MapInfo> ReadMap(std::span<const std::uint8_t> bytes);
    // One map from the reader's position (its error is cleared first); on
    // failure the reader is left where the failure stopped it.
    static Result<MapInfo> ReadMap(MapInfoReader& reader);

    // The same, null when unreadable.
    static std::shared_ptr<MapInfo> ReadMapFromBytes(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<MapInfo> ReadMapInfo(MapInfoReader& reader);

    // An int32 count, then that many maps back to back; an unreadable map is
    // a null entry and the next starts where it stopped. A count of 0 or less
    // gives an empty list. Reading stops when the data ends, so a count above
    // what the data holds keeps every map that is there; entries are only
    // made for records actually read.
    static std::vector<std::shared_ptr<MapInfo>> ReadAllMap(MapInfoReader& reader);

    // The whole map in the reader's layout (cells at CurrentCellVersion).
    static void WriteMapInfo(MapInfoWriter& writer, const MapInfo& map);
    static std::vector<std::uint8_t> WriteMapToBytes(const MapInfo& map);
};

}  // namespace tavor
