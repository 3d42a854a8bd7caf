#pragma once
// The stage-map binary format: little-endian records, field after field, no
// header, no padding. MapInfoReader reads its elements, MapInfoParser reads
// whole maps, MapInfoWriter is the reader's inverse.
//
// Reading never throws and never crashes. Any of these gives no map:
// - data that ends before the last field (a short read moves to the end);
// - a string, int32 array or grid size that is negative;
// - a count or size asking for more records than the bytes left can hold
//   (checked before anything is allocated);
// - a board side (width, height) above MapInfo::MaxBoardSide or a reserve
//   row count above MapInfo::MaxRegenLine, or any of them negative, even when
//   width is 0 and no grid is read (the board allocates and walks grids of
//   those sizes);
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
#include <span>
#include <string>
#include <vector>

#include "rules/MapInfo.h"

namespace tavor {

class MapInfoReader {
public:
    explicit MapInfoReader(std::span<const std::uint8_t> data) : _data(data) {}

    // A failed read sets the sticky error; later reads give zeros and empty
    // values until ClearError.
    bool Failed() const { return _failed; }
    void ClearError() { _failed = false; }
    std::size_t Position() const { return _pos; }
    std::size_t Remaining() const { return _data.size() - _pos; }

    // ---- Primitives --------------------------------------------------------
    std::int32_t ReadInt32();
    float ReadSingle();
    // One unsigned byte, widened.
    std::int32_t ReadByte();
    // One byte: 0 is false.
    bool ReadBoolean();

    // ---- Composite elements ------------------------------------------------
    // int32 byte count, then UTF-8; invalid sequences become U+FFFD.
    std::string ReadMapString();
    std::vector<std::string> ReadNextMapID();
    // Row by row into [x][y]; absent when either count is 0.
    MapGrid<MapInfo::Block> ReadCellArray(std::int32_t columns, std::int32_t rows);
    MapGrid<MapInfo::Edge> ReadEdgeArray(std::int32_t columns, std::int32_t rows);
    std::shared_ptr<MapInfo::StatusList> ReadStatusInfoList();
    std::vector<MapInfo::OutsizeData> ReadOutsizeDataList();
    std::vector<MapInfo::LightBulbData> ReadLightBulbList();
    // A negative count fails.
    std::vector<std::int32_t> ReadArrayInt32();
    std::vector<MapInfo::ColorCount> ReadColorCountList();
    std::vector<MapInfo::FixedPill> ReadFixedPillList();
    std::vector<MapInfo::ProbabilityTable> ReadCreationTable();
    MapInfo::FlaskBlockData ReadFlaskBlockData();
    MapInfo::Rule::MapGeneration ReadRuleMapGeneration();
    std::vector<MapInfo::Mission> ReadMissionList();
    std::vector<MapInfo::MissionBlock> ReadMissionBlockList();
    // Not part of a stage map: count, then (x, y, size x, size y), isStartMap false.
    std::vector<MapInfo::OutsizeData> ReadHiddenList();

    // Marks the read as failed (a value out of its allowed range).
    void Fail() { _failed = true; }

private:
    bool Take(std::size_t n, const std::uint8_t*& out);
    // The list count, or 0 (empty, or failed) when it asks for more records
    // of at least minRecordBytes each than remain.
    std::int32_t ReadListCount(std::size_t minRecordBytes);
    MapInfo::Block ReadCell();
    MapInfo::Edge ReadEdge();
    MapInfo::OutsizeData ReadOutsize(bool withFlag);
    Point ReadFootprint();
    proto::BlockType ReadBlockType();
    proto::ColorType ReadColorType();
    proto::BlockStatus ReadBlockStatus();

    std::span<const std::uint8_t> _data;
    std::size_t _pos = 0;
    bool _failed = false;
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

    // One map from offset 0; null when unreadable. Trailing bytes are ignored.
    static std::shared_ptr<MapInfo> ReadMapFromBytes(std::span<const std::uint8_t> bytes);
    // One map from the reader's position (its error is cleared first); null
    // when unreadable, the reader left where the failure stopped it.
    static std::shared_ptr<MapInfo> ReadMapInfo(MapInfoReader& reader);
    // An int32 count, then that many maps back to back; an unreadable map is
    // a null entry and the next starts where it stopped. A count of 0 or less,
    // or one asking for more maps than the bytes left can hold, gives an
    // empty list.
    static std::vector<std::shared_ptr<MapInfo>> ReadAllMap(MapInfoReader& reader);

    // The whole map in the reader's layout (cells at CurrentCellVersion).
    static void WriteMapInfo(MapInfoWriter& writer, const MapInfo& map);
    static std::vector<std::uint8_t> WriteMapToBytes(const MapInfo& map);
};

}  // namespace tavor
