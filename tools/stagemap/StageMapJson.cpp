/*
 * Converts a stage map between its readable JSON form and MapInfo. On the way in, FromJsonText
 * parses the text and FromJson walks the object with small readers that share one Source, which
 * tracks the current element and keeps the first failure. Readers may carry on after a failure,
 * since FromJson checks at the end and returns the error in place of the map. The board size must
 * be read before the layouts, and text rows before single cells. On the way out, ToJson writes map
 * and rule fields in full but skips empty cells and default cell values.
 */
#include "StageMapJson.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <google/protobuf/generated_enum_reflection.h>

#include "JsonSource.h"
#include "proto/messages/EnumNames.h"

namespace tavor::stagemap {

using json = nlohmann::ordered_json;

namespace {

// The baseline for a cell with nothing in it: a default block whose point is its own slot.
// LetterCell starts from it, and CellsJson compares against it to decide what to leave out, so a
// change here alters both directions.
MapInfo::Block EmptyCell(std::int32_t x, std::int32_t y) {
    MapInfo::Block b;
    b.point = {x, y};
    return b;
}

// ---- Reading: the element being read and the first failure -----------------------

using Source = tools::JsonSource;
using Keys = tools::JsonKeys;

// A false result tells the caller to stop reading this value. The optional key names the value in
// a message when its own element has not been opened yet.
bool Object(Source& in, const json& v, Keys allowed, const std::string& key = {}) {
    return tools::JsonObject(in, v, allowed, key);
}

// Gives null when there is no value to read. The Read functions below then leave their output
// alone, which is how an omitted key keeps the default from MapInfo.
const json* Field(const json& object, const char* key) { return tools::JsonField(object, key); }

// ---- Reading: scalars -------------------------------------------------------------

std::int32_t Int(Source& in, const json& v, const std::string& key) { return tools::JsonInt32(in, v, key); }

// Takes whole numbers as well as fractions, so both 2 and 2.5 are accepted.
float Float(Source& in, const json& v, const std::string& key) {
    if (!v.is_number()) {
        in.Fail(ResultCode::WrongType, "is not a number", key);
        return 0.0f;
    }
    const double d = v.get<double>();
    // The range is tested while the value is still a double, because narrowing a double beyond the
    // float range is undefined. For example, 1e39 is refused, as the largest float is about
    // 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        in.Fail(ResultCode::OutOfRange, v.dump() + " is outside the float range", key);
        return 0.0f;
    }
    return static_cast<float>(d);
}

template <class E>
E Enum(Source& in, const json& v, const std::string& key) {
    // A whole number is taken as it is, without a check that the enum has such a member. EnumJson
    // writes unnamed values as numbers, and this line lets them come back in.
    if (v.is_number_integer()) return static_cast<E>(Int(in, v, key));
    const auto* descriptor = google::protobuf::GetEnumDescriptor<E>();
    if (!v.is_string()) {
        in.Fail(ResultCode::WrongType, "is not a " + descriptor->name() + " member name or number", key);
        return static_cast<E>(0);
    }
    const auto text = v.get<std::string>();
    // Compares with the names from EnumMemberName rather than the raw descriptor names, so the
    // spelling accepted here follows that function. The match is exact, including case.
    for (int i = 0; i < descriptor->value_count(); ++i) {
        const auto number = descriptor->value(i)->number();
        if (EnumMemberName(*descriptor, number) == text) return static_cast<E>(number);
    }
    in.Fail(ResultCode::OutOfRange, "\"" + text + "\" is not a " + descriptor->name() + " member", key);
    // The zero is only a filler to return; the recorded failure makes FromJson drop the whole map.
    return static_cast<E>(0);
}

// An absent key leaves out as it was, so callers can layer a partial entry over values that are
// already set.
void ReadInt(Source& in, const json& o, const char* key, std::int32_t& out) {
    if (const auto* v = Field(o, key)) out = Int(in, *v, key);
}

void ReadFloat(Source& in, const json& o, const char* key, float& out) {
    if (const auto* v = Field(o, key)) out = Float(in, *v, key);
}

// Only JSON true and false are accepted, not 0 or 1. On a wrong type the old value stays and the
// failure is recorded.
void ReadBool(Source& in, const json& o, const char* key, bool& out) {
    if (const auto* v = Field(o, key)) {
        if (!v->is_boolean()) {
            in.Fail(ResultCode::WrongType, "is not true or false", key);
            return;
        }
        out = v->get<bool>();
    }
}

// Numbers are not turned into text, so an id such as 12 has to be quoted in the source.
void ReadString(Source& in, const json& o, const char* key, std::string& out) {
    if (const auto* v = Field(o, key)) {
        if (!v->is_string()) {
            in.Fail(ResultCode::WrongType, "is not a text", key);
            return;
        }
        out = v->get<std::string>();
    }
}

template <class E>
void ReadEnum(Source& in, const json& o, const char* key, E& out) {
    if (const auto* v = Field(o, key)) out = Enum<E>(in, *v, key);
}

const json* List(Source& in, const json& o, const char* key) { return tools::JsonList(in, o, key); }

template <class ReadOne>
void EachOf(Source& in, const json& o, const char* key, ReadOne read) {
    tools::JsonEachOf(in, o, key, read);
}

// A list in the source replaces the old contents instead of adding to them. Without a list the
// function returns before the clear, so the defaults survive.
void ReadInts(Source& in, const json& o, const char* key, std::vector<std::int32_t>& out) {
    if (!List(in, o, key)) return;
    out.clear();
    EachOf(in, o, key, [&](const json& e) { out.push_back(Int(in, e, {})); });
}

// Works as ReadInts does, with each entry given as a member name or a number.
template <class E>
void ReadEnums(Source& in, const json& o, const char* key, std::vector<E>& out) {
    if (!List(in, o, key)) return;
    out.clear();
    EachOf(in, o, key, [&](const json& e) { out.push_back(Enum<E>(in, e, {})); });
}

// Accepts exactly two entries, so [3] and [3, 4, 5] both fail.
Point PointOf(Source& in, const json& v, const std::string& key) {
    if (!v.is_array() || v.size() != 2) {
        in.Fail(ResultCode::WrongType, "is not [x, y]", key);
        return {};
    }
    // Opened only after the shape check, since the failure above passes the key itself. From here
    // on, a bad coordinate is reported inside this element as [0] or [1].
    const Source::Element element(in, key);
    // A braced list is evaluated from left to right, so x is read first and its failure is the one
    // kept when both are bad.
    return {Int(in, v[0], "[0]"), Int(in, v[1], "[1]")};
}

void ReadPoint(Source& in, const json& o, const char* key, Point& out) {
    if (const auto* v = Field(o, key)) out = PointOf(in, *v, key);
}

// ---- Reading: layouts ---------------------------------------------------------------

// The slot an entry's "x" and "y" name; none (failed) when they lie outside.
template <class T>
T* Slot(Source& in, MapGrid<T>& grid, const json& entry) {
    // Both coordinates are required, because an entry without them has no slot to change.
    const auto* jx = Field(entry, "x");
    const auto* jy = Field(entry, "y");
    if (!jx || !jy) {
        in.Fail(ResultCode::Malformed, "has no x and y");
        return nullptr;
    }
    const auto x = Int(in, *jx, "x");
    const auto y = Int(in, *jy, "y");
    // After a failure the numbers may be fillers, so they must not be used to choose a slot.
    if (in.Failed()) return nullptr;
    const std::size_t columns = grid.size();
    // Takes the row count from the first column, as all columns are expected to be equally long.
    // An empty grid counts as 0 x 0, which refuses every coordinate and avoids touching grid[0].
    const std::size_t rows = columns == 0 ? 0 : grid[0].size();
    // Negative values are tested before the casts, which would turn them into huge unsigned
    // numbers. In a layout of 9 columns, x may run from 0 to 8, and 9 is refused.
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= columns || static_cast<std::size_t>(y) >= rows) {
        in.Fail(ResultCode::OutOfRange,
                "(" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the " + std::to_string(columns) +
                    " x " + std::to_string(rows) + " layout");
        return nullptr;
    }
    // The pointer refers into the grid and holds only as long as the grid is not resized.
    return &grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

// Changes only the fields the entry names and leaves the others as the empty layout, a text row or
// an earlier entry set them.
void ReadCell(Source& in, const json& e, MapInfo::Block& b) {
    ReadEnum(in, e, "blockType", b.blockType);
    ReadEnum(in, e, "colorType1", b.colorType1);
    ReadEnum(in, e, "colorType2", b.colorType2);
    ReadInt(in, e, "uid", b.uid);
    ReadPoint(in, e, "point", b.point);
    ReadEnum(in, e, "rotType", b.rotType);
    if (List(in, e, "statusInfoList")) {
        // Starts a new list instead of adding to the old one, so an entry replaces earlier
        // statuses. The list is held through a shared pointer, and a new one also leaves alone any
        // block copy that still points to the old list.
        b.statusInfoList = std::make_shared<MapInfo::StatusList>();
        EachOf(in, e, "statusInfoList", [&](const json& v) {
            if (!Object(in, v, {"status", "value"})) return;
            MapInfo::BlockStatusInfo status;
            ReadEnum(in, v, "status", status.status);
            ReadInt(in, v, "value", status.value);
            b.statusInfoList->push_back(status);
        });
    }
    ReadInt(in, e, "hp", b.hp);
    ReadInt(in, e, "attribute", b.attribute);
    ReadFloat(in, e, "cloudShowTime", b.cloudShowTime);
    ReadFloat(in, e, "cloudHideTime", b.cloudHideTime);
    ReadPoint(in, e, "size", b.size);
}

// Gives no value for an unknown letter, which ReadRows reports with its column. The point is set
// from x and y, so the result fits only the slot it was made for.
std::optional<MapInfo::Block> LetterCell(char letter, std::int32_t x, std::int32_t y) {
    auto b = EmptyCell(x, y);
    switch (letter) {
        case '.': return b;
        case '#': b.blockType = proto::BLOCK_TYPE_GIMMICK_WALL; return b;
        case '%': b.blockType = proto::BLOCK_TYPE_GIMMICK_ROCK; return b;
        case '*': b.blockType = proto::BLOCK_TYPE_VIRUS; b.colorType1 = proto::COLOR_TYPE_RAINBOW; return b;
        case '?': b.blockType = proto::BLOCK_TYPE_VIRUS; b.colorType1 = proto::COLOR_TYPE_RANDOM; return b;
        default: break;
    }
    static constexpr std::pair<char, proto::ColorType> colours[] = {
        {'R', proto::COLOR_TYPE_RED},    {'B', proto::COLOR_TYPE_BLUE},   {'Y', proto::COLOR_TYPE_YELLOW},
        {'G', proto::COLOR_TYPE_GREEN},  {'S', proto::COLOR_TYPE_SKY},    {'P', proto::COLOR_TYPE_PINK},
        {'U', proto::COLOR_TYPE_PURPLE}, {'W', proto::COLOR_TYPE_WHITE},  {'K', proto::COLOR_TYPE_BLACK},
    };
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const auto& [c, colour] : colours) {
        if (c != upper) continue;
        // The case of the letter picks the block and the letter picks the colour: 'R' gives a red
        // BLOCK_TYPE_VIRUS and 'r' a red BLOCK_TYPE_PILL_ONE.
        b.blockType = upper == letter ? proto::BLOCK_TYPE_VIRUS : proto::BLOCK_TYPE_PILL_ONE;
        b.colorType1 = colour;
        return b;
    }
    return std::nullopt;
}

// Text rows, top row first, into a layout of `rows` rows.
void ReadRows(Source& in, const json& o, const char* key, MapGrid<MapInfo::Block>& grid, std::int32_t width,
              std::int32_t rows) {
    const auto* list = List(in, o, key);
    if (!list) return;
    // Without columns there are no layouts, whatever height or regenLine says, so only an empty
    // list of rows is accepted.
    if (grid.empty()) rows = 0;
    // The count must match exactly; rows are neither padded nor cut. This also keeps the y
    // computed below within the grid.
    if (list->size() != static_cast<std::size_t>(rows)) {
        in.Fail(ResultCode::Malformed,
                "has " + std::to_string(list->size()) + (list->size() == 1 ? " row" : " rows") + ", the layout " +
                    (rows == 0 ? std::string("has none") : "has " + std::to_string(rows)),
                key);
        return;
    }
    const Source::Element element(in, key);
    for (std::size_t i = 0; i < list->size() && !in.Failed(); ++i) {
        const Source::Element entry(in, i);
        const auto& row = (*list)[i];
        if (!row.is_string()) {
            in.Fail(ResultCode::WrongType, "is not a text row");
            return;
        }
        const auto text = row.get<std::string>();
        // Compares bytes, not characters, so a letter outside ASCII counts more than once. An
        // exact match keeps text[x] in range for every column.
        if (text.size() != static_cast<std::size_t>(width)) {
            in.Fail(ResultCode::Malformed,
                    "has " + std::to_string(text.size()) + " letters, the layout is " + std::to_string(width) + " wide");
            return;
        }
        // The text runs from the top down while y grows upwards. With 10 rows, the first line (i =
        // 0) lands at y = 9 and the last (i = 9) at y = 0.
        const auto y = rows - 1 - static_cast<std::int32_t>(i);
        for (std::int32_t x = 0; x < width; ++x) {
            const char letter = text[static_cast<std::size_t>(x)];
            const auto cell = LetterCell(letter, x, y);
            if (!cell) {
                in.Fail(ResultCode::Malformed, "'" + std::string(1, letter) + "' (column " + std::to_string(x) +
                                                   ") is not a layout letter");
                return;
            }
            // Overwrites the whole cell, so rows must be read before the single-cell entries,
            // whose changes would otherwise be lost.
            grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = *cell;
        }
    }
}

// The keys ReadCell understands, plus the x and y that Slot needs. A new cell field has to be
// added here, in ReadCell and in CellJson to work in both directions.
constexpr Keys kCellKeys = {"x",          "y",   "blockType", "colorType1",    "colorType2",    "uid", "point",
                            "rotType",    "statusInfoList", "hp", "attribute", "cloudShowTime", "cloudHideTime",
                            "size"};

// Entries apply in list order. Two entries for one slot add up key by key, and the later one wins
// where both name the same key.
void ReadCells(Source& in, const json& o, const char* key, MapGrid<MapInfo::Block>& grid) {
    EachOf(in, o, key, [&](const json& e) {
        if (!Object(in, e, kCellKeys)) return;
        if (auto* cell = Slot(in, grid, e)) ReadCell(in, e, *cell);
    });
}

// Works like ReadCells on edge grids. The direction can be given per entry, and without the key
// the edge keeps the one it has.
void ReadEdges(Source& in, const json& o, const char* key, MapGrid<MapInfo::Edge>& grid) {
    EachOf(in, o, key, [&](const json& e) {
        if (!Object(in, e, {"x", "y", "uid", "edgeType", "edgeDirType"})) return;
        auto* edge = Slot(in, grid, e);
        if (!edge) return;
        ReadInt(in, e, "uid", edge->uid);
        ReadEnum(in, e, "edgeType", edge->edgeType);
        ReadEnum(in, e, "edgeDirType", edge->edgeDirType);
    });
}

// ---- Reading: other lists -------------------------------------------------------------

std::vector<MapInfo::OutsizeData> OutsizeOf(Source& in, const json& o, const char* key) {
    // Starts empty and is returned by value, so a missing key gives an empty list and the caller's
    // assignment replaces whatever was there.
    std::vector<MapInfo::OutsizeData> out;
    EachOf(in, o, key, [&](const json& e) {
        if (!Object(in, e, {"isStartMap", "position", "size"})) return;
        MapInfo::OutsizeData d;
        ReadBool(in, e, "isStartMap", d.isStartMap);
        ReadPoint(in, e, "position", d.position);
        ReadPoint(in, e, "size", d.size);
        out.push_back(d);
    });
    return out;
}

// One reader serves the five tables of the rule, which share the same entry shape. Keys missing
// from an entry keep the ProbabilityTable defaults.
std::vector<MapInfo::ProbabilityTable> TableOf(Source& in, const json& o, const char* key) {
    std::vector<MapInfo::ProbabilityTable> out;
    EachOf(in, o, key, [&](const json& e) {
        if (!Object(in, e, {"lowY", "y", "probability"})) return;
        MapInfo::ProbabilityTable t;
        ReadInt(in, e, "lowY", t.lowY);
        ReadInt(in, e, "y", t.y);
        ReadInt(in, e, "probability", t.probability);
        out.push_back(t);
    });
    return out;
}

// ---- Reading: rule ----------------------------------------------------------------------

constexpr Keys kRuleKeys = {
    "pillMoveLineTime",   "pillBreakAfterSpeed",    "pillCreateCoolTime",      "regenTime",
    "regenDownLineCount", "regenMinVirusCount",     "regenUsePillCount",       "playableCharacter",
    "playDifficulty",     "playType",               "goalScore",               "pillMoveLimitCount",
    "gameTimeLimit",      "grayScale",              "possibleRandomVirus",     "statusCloudShowMin",
    "statusCloudShowMax", "statusCloudHideMin",     "statusCloudHideMax",      "bonusBlockCoinMin",
    "bonusBlockCoinMax",  "bonusBlockRandomCount",  "missionCoinMin",          "missionCoinMax",
    "missionCoinRandomCount", "fixedPills",         "moveVirusCreationTable",  "gimmickFlaskCreatoinTable",
    "iceCubeTargetingTable",  "soapTargetingTable", "asteroidCreationTable",   "flaskBlock",
    "mapGeneration"};

// Object gets the key "flaskBlock" because it runs before the element is opened; opening the
// element first would put the name in the path twice.
void ReadFlask(Source& in, const json& f, MapInfo::FlaskBlockData& fb) {
    if (!Object(in, f, {"creationBlockTypeList", "creationBlockStatusList", "virusCreationProb",
                        "moveVirusCreationProb", "gimmickCreationProb", "helpCreationProb", "statusCreationProb"},
                "flaskBlock"))
        return;
    const Source::Element element(in, "flaskBlock");
    ReadEnums(in, f, "creationBlockTypeList", fb.creationBlockTypeList);
    ReadEnums(in, f, "creationBlockStatusList", fb.creationBlockStatusList);
    ReadInt(in, f, "virusCreationProb", fb.virusCreationProb);
    ReadInt(in, f, "moveVirusCreationProb", fb.moveVirusCreationProb);
    ReadInt(in, f, "gimmickCreationProb", fb.gimmickCreationProb);
    ReadInt(in, f, "helpCreationProb", fb.helpCreationProb);
    ReadInt(in, f, "statusCreationProb", fb.statusCreationProb);
}

// Follows the order of ReadFlask: check the object under its key, then open the element, then read
// the fields.
void ReadGeneration(Source& in, const json& g, MapInfo::Rule::MapGeneration::Random& ri) {
    if (!Object(in, g, {"blockLineMin", "blockLineMax", "blockNumMin", "blockNumMax", "blockWeightList",
                        "genNearSameColorPob", "blockColorWeight"},
                "mapGeneration"))
        return;
    const Source::Element element(in, "mapGeneration");
    ReadInt(in, g, "blockLineMin", ri.blockLineMin);
    ReadInt(in, g, "blockLineMax", ri.blockLineMax);
    ReadInt(in, g, "blockNumMin", ri.blockNumMin);
    ReadInt(in, g, "blockNumMax", ri.blockNumMax);
    // Adds to the list without clearing it, unlike ReadInts below, so it relies on the rule being
    // freshly made.
    EachOf(in, g, "blockWeightList", [&](const json& e) {
        if (!Object(in, e, {"blockType", "blockStatus", "wMin", "wMax"})) return;
        MapInfo::Rule::MapGeneration::Random::BlockWeight bw;
        ReadEnum(in, e, "blockType", bw.blockType);
        ReadEnum(in, e, "blockStatus", bw.blockStatus);
        ReadInt(in, e, "wMin", bw.wMin);
        ReadInt(in, e, "wMax", bw.wMax);
        ri.blockWeightList.push_back(bw);
    });
    ReadInt(in, g, "genNearSameColorPob", ri.genNearSameColorPob);
    ReadInts(in, g, "blockColorWeight", ri.blockColorWeight);
}

// Keys that are left out keep the MapInfo defaults, apart from the tables read through TableOf,
// which become empty.
void ReadRule(Source& in, const json& o, MapInfo::Rule& r) {
    if (!Object(in, o, kRuleKeys, "rule")) return;
    const Source::Element element(in, "rule");
    ReadFloat(in, o, "pillMoveLineTime", r.pillMoveLineTime);
    ReadFloat(in, o, "pillBreakAfterSpeed", r.pillBreakAfterSpeed);
    ReadFloat(in, o, "pillCreateCoolTime", r.pillCreateCoolTime);
    ReadInt(in, o, "regenTime", r.regenTime);
    ReadInt(in, o, "regenDownLineCount", r.regenDownLineCount);
    ReadInt(in, o, "regenMinVirusCount", r.regenMinVirusCount);
    ReadInt(in, o, "regenUsePillCount", r.regenUsePillCount);
    ReadInt(in, o, "playableCharacter", r.playableCharacter);
    ReadInt(in, o, "playDifficulty", r.playDifficulty);
    ReadInt(in, o, "playType", r.playType);
    ReadInts(in, o, "goalScore", r.goalScore);
    ReadInt(in, o, "pillMoveLimitCount", r.pillMoveLimitCount);
    ReadInt(in, o, "gameTimeLimit", r.gameTimeLimit);
    ReadBool(in, o, "grayScale", r.grayScale);
    // Appends in source order and does not merge entries that repeat a colour.
    EachOf(in, o, "possibleRandomVirus", [&](const json& e) {
        if (!Object(in, e, {"colorType", "count"})) return;
        MapInfo::ColorCount c;
        ReadEnum(in, e, "colorType", c.colorType);
        ReadInt(in, e, "count", c.count);
        r.possibleRandomVirus.push_back(c);
    });
    ReadFloat(in, o, "statusCloudShowMin", r.statusCloudShowMin);
    ReadFloat(in, o, "statusCloudShowMax", r.statusCloudShowMax);
    ReadFloat(in, o, "statusCloudHideMin", r.statusCloudHideMin);
    ReadFloat(in, o, "statusCloudHideMax", r.statusCloudHideMax);
    ReadInt(in, o, "bonusBlockCoinMin", r.bonusBlockCoinMin);
    ReadInt(in, o, "bonusBlockCoinMax", r.bonusBlockCoinMax);
    ReadInt(in, o, "bonusBlockRandomCount", r.bonusBlockRandomCount);
    ReadInt(in, o, "missionCoinMin", r.missionCoinMin);
    ReadInt(in, o, "missionCoinMax", r.missionCoinMax);
    ReadInt(in, o, "missionCoinRandomCount", r.missionCoinRandomCount);
    // Each entry is a plain pair such as ["left", "right"] instead of an object, with each colour
    // given as a name or a number; the order decides the side.
    EachOf(in, o, "fixedPills", [&](const json& e) {
        if (!e.is_array() || e.size() != 2) {
            in.Fail(ResultCode::WrongType, "is not [left, right]");
            return;
        }
        const auto left = Enum<proto::ColorType>(in, e[0], "[0]");
        const auto right = Enum<proto::ColorType>(in, e[1], "[1]");
        r.fixedPills.push_back({left, right});
    });
    // The key texts belong to the file format. The spelling must stay the same in kRuleKeys, here
    // and in RuleJson, or written maps no longer read back.
    r.moveVirusCreationTable = TableOf(in, o, "moveVirusCreationTable");
    r.gimmickFlaskCreatoinTable = TableOf(in, o, "gimmickFlaskCreatoinTable");
    r.iceCubeTargetingTable = TableOf(in, o, "iceCubeTargetingTable");
    r.soapTargetingTable = TableOf(in, o, "soapTargetingTable");
    r.asteroidCreationTable = TableOf(in, o, "asteroidCreationTable");
    if (const auto* f = Field(o, "flaskBlock")) ReadFlask(in, *f, r.flaskBlock);
    if (const auto* g = Field(o, "mapGeneration")) ReadGeneration(in, *g, r.mapGeneration.randomInfo);
}

// ---- Reading: whole map -------------------------------------------------------------------

constexpr Keys kMapKeys = {
    "id",           "mapType",        "mainIndex",     "subIndex",      "worldIndex",
    "chapterIndex", "chapterNumber",  "worldRelationType", "nextId",    "title",
    "isIncreaseCleanLevel", "width",  "height",        "regenLine",     "mapVirusCount",
    "regenVirusCount", "startRows",   "regenRows",     "startMap",      "regenMap",
    "startMapHEdge", "startMapVEdge", "regenMapHEdge", "regenMapVEdge", "bigCoin",
    "specialAsteroid", "specialAsteroidRandomCount", "specialAsteroidRandomRegenCount", "lightBulb",
    "rule",         "mission"};

// Width, height and reserve rows: with columns, within the largest board
// (the reader refuses more); without, taken as given, as the reader does.
void ReadBoardSize(Source& in, const json& o, MapInfo& m) {
    // All three sizes are read before any is checked, since the width decides whether the limits
    // apply at all.
    ReadInt(in, o, "width", m.width);
    ReadInt(in, o, "height", m.height);
    ReadInt(in, o, "regenLine", m.regenLine);
    if (m.width == 0 || in.Failed()) return;
    // Both ends are allowed, so a height or regenLine of 0 passes. The limits must hold before
    // ReadLayouts runs, because the layouts are created from these sizes. If several are out of
    // range, the first check to fail is the one reported.
    auto check = [&](const char* key, std::int32_t value, std::int32_t max) {
        if (value < 0 || value > max)
            in.Fail(ResultCode::OutOfRange, std::to_string(value) + " is outside 0 to " + std::to_string(max), key);
    };
    check("width", m.width, MapInfo::MaxBoardSide);
    check("height", m.height, MapInfo::MaxBoardSide);
    check("regenLine", m.regenLine, MapInfo::MaxRegenLine);
}

void ReadLayouts(Source& in, const json& o, MapInfo& m) {
    // The grids must have their full size before anything is placed in them. With width 0 they
    // stay empty, and any cell or edge entry is then refused by Slot.
    if (m.width != 0) m.MakeEmptyLayouts();
    // Rows set whole cells and the entries below refine them. If a row puts 'R' at (2, 3), the
    // entry {"x": 2, "y": 3, "hp": 2} keeps the red virus and sets its hp to 2.
    ReadRows(in, o, "startRows", m.startMap, m.width, m.height);
    // The reserve layout is as wide as the board but has regenLine rows instead of height.
    ReadRows(in, o, "regenRows", m.regenMap, m.width, m.regenLine);
    ReadCells(in, o, "startMap", m.startMap);
    ReadCells(in, o, "regenMap", m.regenMap);
    ReadEdges(in, o, "startMapHEdge", m.startMapHEdge);
    ReadEdges(in, o, "startMapVEdge", m.startMapVEdge);
    ReadEdges(in, o, "regenMapHEdge", m.regenMapHEdge);
    ReadEdges(in, o, "regenMapVEdge", m.regenMapVEdge);
}

// A mission without a blockList is kept with an empty one, and the order of missions and blocks
// follows the source.
void ReadMissions(Source& in, const json& o, MapInfo& m) {
    EachOf(in, o, "mission", [&](const json& e) {
        if (!Object(in, e, {"missionType", "blockList"})) return;
        MapInfo::Mission mission;
        ReadEnum(in, e, "missionType", mission.missionType);
        EachOf(in, e, "blockList", [&](const json& b) {
            if (!Object(in, b, {"blockType", "colorType", "statusType", "count"})) return;
            MapInfo::MissionBlock mb;
            ReadEnum(in, b, "blockType", mb.blockType);
            ReadEnum(in, b, "colorType", mb.colorType);
            ReadEnum(in, b, "statusType", mb.statusType);
            ReadInt(in, b, "count", mb.count);
            mission.blockList.push_back(mb);
        });
        m.mission.push_back(std::move(mission));
    });
}

// ---- Writing ------------------------------------------------------------------------------

// The shortest decimal that reads back as the same float.
json FloatJson(float f) {
    // Widening a float directly would show its rounding: 0.1f would print as 0.10000000149011612.
    // Going through the shortest float text gives the double 0.1, which prints as 0.1.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    // to_chars writes no terminating zero, so the text is copied into a string before strtod reads
    // it.
    const double d = std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
    // The short form is used only if it narrows back to the very same float; otherwise the exact
    // widened value is written, longer but without loss.
    return static_cast<float>(d) == f ? json(d) : json(static_cast<double>(f));
}


template <class E>
json EnumJson(E value) {
    // Values without a member in the enum are written as numbers, which Enum accepts, so they are
    // not lost when the JSON is read again.
    const auto* descriptor = google::protobuf::GetEnumDescriptor<E>();
    if (descriptor->FindValueByNumber(static_cast<int>(value)) == nullptr) return static_cast<std::int32_t>(value);
    return EnumName(value);
}


// The same [x, y] shape that PointOf expects.
json PointJson(Point p) { return json::array({p.x, p.y}); }



// Writes the slot and then only what differs from a default block, since ReadCell leaves omitted
// keys alone.
json CellJson(const MapInfo::Block& b, std::int32_t x, std::int32_t y) {
    json e{{"x", x}, {"y", y}};
    const MapInfo::Block none;
    if (b.blockType != none.blockType) e["blockType"] = EnumJson(b.blockType);
    if (b.colorType1 != none.colorType1) e["colorType1"] = EnumJson(b.colorType1);
    if (b.colorType2 != none.colorType2) e["colorType2"] = EnumJson(b.colorType2);
    if (b.uid != 0) e["uid"] = b.uid;
    // Compared with the slot, not with (0, 0), because an empty cell carries its own position. At
    // slot (2, 3) a point of (2, 3) is left out, while (0, 0) is written.
    if (b.point != Point(x, y)) e["point"] = PointJson(b.point);
    if (b.rotType != none.rotType) e["rotType"] = EnumJson(b.rotType);
    // A null list and an empty one are treated alike, and neither is written.
    if (b.statusInfoList && !b.statusInfoList->empty()) {
        json list = json::array();
        for (const auto& s : *b.statusInfoList) list.push_back({{"status", EnumJson(s.status)}, {"value", s.value}});
        e["statusInfoList"] = std::move(list);
    }
    if (b.hp != 0) e["hp"] = b.hp;
    if (b.attribute != 0) e["attribute"] = b.attribute;
    if (b.cloudShowTime != 0.0f) e["cloudShowTime"] = FloatJson(b.cloudShowTime);
    if (b.cloudHideTime != 0.0f) e["cloudHideTime"] = FloatJson(b.cloudHideTime);
    if (b.size != Point()) e["size"] = PointJson(b.size);
    return e;
}


json CellsJson(const MapGrid<MapInfo::Block>& grid) {
    json list = json::array();
    // Row by row, as the format stores them.
    const std::size_t rows = grid.empty() ? 0 : grid[0].size();
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t x = 0; x < grid.size(); ++x) {
            const auto xi = static_cast<std::int32_t>(x), yi = static_cast<std::int32_t>(y);
            // Only cells that differ from the empty cell are listed, so a board with a single
            // virus gives one entry however large it is.
            if (!(grid[x][y] == EmptyCell(xi, yi))) list.push_back(CellJson(grid[x][y], xi, yi));
        }
    }
    return list;
}


// dir is the direction an empty edge has in this grid; the caller picks it to suit the horizontal
// or vertical layout.
json EdgesJson(const MapGrid<MapInfo::Edge>& grid, proto::EdgeDirType dir) {
    json list = json::array();
    const std::size_t rows = grid.empty() ? 0 : grid[0].size();
    // The direction is part of the comparison, so an edge with no uid and no type is still written
    // when it points the other way.
    const MapInfo::Edge empty{0, proto::EDGE_TYPE_NONE, dir};
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t x = 0; x < grid.size(); ++x) {
            const auto& e = grid[x][y];
            if (e == empty) continue;
            json j{{"x", static_cast<std::int32_t>(x)}, {"y", static_cast<std::int32_t>(y)}};
            if (e.uid != 0) j["uid"] = e.uid;
            j["edgeType"] = EnumJson(e.edgeType);
            j["edgeDirType"] = EnumJson(e.edgeDirType);
            list.push_back(std::move(j));
        }
    }
    return list;
}


json OutsizeJson(const std::vector<MapInfo::OutsizeData>& list) {
    // Starts as an array because a default json value is null; an empty list must come out as []
    // to be read again as a list.
    json out = json::array();
    for (const auto& d : list)
        out.push_back({{"isStartMap", d.isStartMap}, {"position", PointJson(d.position)}, {"size", PointJson(d.size)}});
    return out;
}


// Writes all three fields of each entry, zeros included, in the shape TableOf reads.
json TableJson(const std::vector<MapInfo::ProbabilityTable>& list) {
    json out = json::array();
    for (const auto& t : list) out.push_back({{"lowY", t.lowY}, {"y", t.y}, {"probability", t.probability}});
    return out;
}


template <class E>
json EnumsJson(const std::vector<E>& list) {
    json out = json::array();
    for (const auto v : list) out.push_back(EnumJson(v));
    return out;
}


// Unlike cells, the rule is written with its defaults, so the output shows each value it holds.
// The ordered json type keeps the keys in the order they are assigned here.
json RuleJson(const MapInfo::Rule& r) {
    json o;
    o["pillMoveLineTime"] = FloatJson(r.pillMoveLineTime);
    o["pillBreakAfterSpeed"] = FloatJson(r.pillBreakAfterSpeed);
    o["pillCreateCoolTime"] = FloatJson(r.pillCreateCoolTime);
    o["regenTime"] = r.regenTime;
    o["regenDownLineCount"] = r.regenDownLineCount;
    o["regenMinVirusCount"] = r.regenMinVirusCount;
    o["regenUsePillCount"] = r.regenUsePillCount;
    o["playableCharacter"] = r.playableCharacter;
    o["playDifficulty"] = r.playDifficulty;
    o["playType"] = r.playType;
    o["goalScore"] = r.goalScore;
    o["pillMoveLimitCount"] = r.pillMoveLimitCount;
    o["gameTimeLimit"] = r.gameTimeLimit;
    o["grayScale"] = r.grayScale;
    json colours = json::array();
    for (const auto& c : r.possibleRandomVirus) colours.push_back({{"colorType", EnumJson(c.colorType)}, {"count", c.count}});
    o["possibleRandomVirus"] = std::move(colours);
    o["statusCloudShowMin"] = FloatJson(r.statusCloudShowMin);
    o["statusCloudShowMax"] = FloatJson(r.statusCloudShowMax);
    o["statusCloudHideMin"] = FloatJson(r.statusCloudHideMin);
    o["statusCloudHideMax"] = FloatJson(r.statusCloudHideMax);
    o["bonusBlockCoinMin"] = r.bonusBlockCoinMin;
    o["bonusBlockCoinMax"] = r.bonusBlockCoinMax;
    o["bonusBlockRandomCount"] = r.bonusBlockRandomCount;
    o["missionCoinMin"] = r.missionCoinMin;
    o["missionCoinMax"] = r.missionCoinMax;
    o["missionCoinRandomCount"] = r.missionCoinRandomCount;
    json pills = json::array();
    // Pairs are written as [left, right], the order in which ReadRule takes them apart.
    for (const auto& p : r.fixedPills) pills.push_back(json::array({EnumJson(p.leftColor), EnumJson(p.rightColor)}));
    o["fixedPills"] = std::move(pills);
    o["moveVirusCreationTable"] = TableJson(r.moveVirusCreationTable);
    o["gimmickFlaskCreatoinTable"] = TableJson(r.gimmickFlaskCreatoinTable);
    o["iceCubeTargetingTable"] = TableJson(r.iceCubeTargetingTable);
    o["soapTargetingTable"] = TableJson(r.soapTargetingTable);
    o["asteroidCreationTable"] = TableJson(r.asteroidCreationTable);
    const auto& fb = r.flaskBlock;
    // A nested list of key and value pairs becomes a JSON object. Its keys have to match the
    // allowed list in ReadFlask.
    o["flaskBlock"] = {{"creationBlockTypeList", EnumsJson(fb.creationBlockTypeList)},
                       {"creationBlockStatusList", EnumsJson(fb.creationBlockStatusList)},
                       {"virusCreationProb", fb.virusCreationProb},
                       {"moveVirusCreationProb", fb.moveVirusCreationProb},
                       {"gimmickCreationProb", fb.gimmickCreationProb},
                       {"helpCreationProb", fb.helpCreationProb},
                       {"statusCreationProb", fb.statusCreationProb}};
    const auto& ri = r.mapGeneration.randomInfo;
    // Built first so that it can be placed as one value in the mapGeneration object below. The
    // randomInfo level of MapInfo has no counterpart in the JSON.
    json weights = json::array();
    for (const auto& w : ri.blockWeightList)
        weights.push_back({{"blockType", EnumJson(w.blockType)}, {"blockStatus", EnumJson(w.blockStatus)},
                           {"wMin", w.wMin}, {"wMax", w.wMax}});
    o["mapGeneration"] = {{"blockLineMin", ri.blockLineMin}, {"blockLineMax", ri.blockLineMax},
                          {"blockNumMin", ri.blockNumMin},   {"blockNumMax", ri.blockNumMax},
                          {"blockWeightList", weights},      {"genNearSameColorPob", ri.genNearSameColorPob},
                          {"blockColorWeight", ri.blockColorWeight}};
    return o;
}


}  // namespace

// ---- Whole map ----------------------------------------------------------------------------

Result<MapInfo> FromJson(const json& o) {
    // One Source serves the whole conversion, so the failure kept is the first across all parts of
    // the map.
    Source in;
    if (!Object(in, o, kMapKeys)) return MakeError(ResultCode::WrongType, "the stage map source is not a JSON object");
    MapInfo m;
    ReadString(in, o, "id", m.id);
    ReadEnum(in, o, "mapType", m.mapType);
    ReadInt(in, o, "mainIndex", m.mainIndex);
    ReadInt(in, o, "subIndex", m.subIndex);
    ReadInt(in, o, "worldIndex", m.worldIndex);
    ReadInt(in, o, "chapterIndex", m.chapterIndex);
    ReadInt(in, o, "chapterNumber", m.chapterNumber);
    ReadEnum(in, o, "worldRelationType", m.worldRelationType);
    // Enum lets any whole number through, so the one-byte limit is enforced here: 255 passes and
    // 256 is refused.
    if (m.worldRelationType < 0 || m.worldRelationType > 255)
        in.Fail(ResultCode::OutOfRange, std::to_string(m.worldRelationType) + " does not fit one byte", "worldRelationType");
    EachOf(in, o, "nextId", [&](const json& e) {
        if (!e.is_string()) {
            in.Fail(ResultCode::WrongType, "is not a text");
            return;
        }
        m.nextId.push_back(e.get<std::string>());
    });
    ReadString(in, o, "title", m.title);
    ReadBool(in, o, "isIncreaseCleanLevel", m.isIncreaseCleanLevel);
    // Has to come before ReadLayouts, which takes the grid sizes from the map.
    ReadBoardSize(in, o, m);
    ReadInt(in, o, "mapVirusCount", m.mapVirusCount);
    ReadInt(in, o, "regenVirusCount", m.regenVirusCount);
    // Skipped after any failure so far, because the sizes may then be unchecked or out of range
    // and must not be used to create grids.
    if (!in.Failed()) ReadLayouts(in, o, m);
    m.bigCoin = OutsizeOf(in, o, "bigCoin");
    m.specialAsteroid = OutsizeOf(in, o, "specialAsteroid");
    ReadInts(in, o, "specialAsteroidRandomCount", m.specialAsteroidRandomCount);
    ReadInts(in, o, "specialAsteroidRandomRegenCount", m.specialAsteroidRandomRegenCount);
    // A list of groups, each a list of points: [[[1, 2], [3, 4]], [[5, 6]]] gives two groups with
    // two points and one.
    EachOf(in, o, "lightBulb", [&](const json& group) {
        if (!group.is_array()) {
            in.Fail(ResultCode::WrongType, "is not a list of [x, y]");
            return;
        }
        MapInfo::LightBulbData data;
        for (std::size_t i = 0; i < group.size() && !in.Failed(); ++i) {
            // The index serves as the key, so a bad point is reported by its place in the group.
            data.positionList.push_back(PointOf(in, group[i], "[" + std::to_string(i) + "]"));
        }
        m.lightBulb.push_back(std::move(data));
    });
    if (const auto* v = Field(o, "rule")) ReadRule(in, *v, m.rule);
    ReadMissions(in, o, m);
    // The readers above return no status of their own, so this check must stay after the last of
    // them. On failure the partly filled map is dropped.
    if (in.Failed()) return *in.Error();
    return m;
}

// A text that does not parse returns the parser's error unchanged, and FromJson is not reached.
Result<MapInfo> FromJsonText(std::string_view text) {
    const auto source = tools::ParseJsonSource(text, "stage map source");
    if (!source) return source.Error();
    return FromJson(*source);
}

// The keys written are those in kMapKeys except startRows and regenRows. Those two are a shorthand
// for input only; the output lists cells one by one, as letters cannot carry fields such as uid or
// hp.
json ToJson(const MapInfo& m) {
    json o;
    o["id"] = m.id;
    o["mapType"] = EnumJson(m.mapType);
    o["mainIndex"] = m.mainIndex;
    o["subIndex"] = m.subIndex;
    o["worldIndex"] = m.worldIndex;
    o["chapterIndex"] = m.chapterIndex;
    o["chapterNumber"] = m.chapterNumber;
    o["worldRelationType"] = EnumJson(m.worldRelationType);
    o["nextId"] = m.nextId;
    o["title"] = m.title;
    o["isIncreaseCleanLevel"] = m.isIncreaseCleanLevel;
    o["width"] = m.width;
    o["height"] = m.height;
    o["regenLine"] = m.regenLine;
    o["mapVirusCount"] = m.mapVirusCount;
    o["regenVirusCount"] = m.regenVirusCount;
    o["startMap"] = CellsJson(m.startMap);
    o["regenMap"] = CellsJson(m.regenMap);
    // Each edge grid is paired with its own direction, which EdgesJson needs to recognise an empty
    // edge; swapping them would list empty edges as entries.
    o["startMapHEdge"] = EdgesJson(m.startMapHEdge, proto::EDGE_DIR_TYPE_HORIZONTAL);
    o["startMapVEdge"] = EdgesJson(m.startMapVEdge, proto::EDGE_DIR_TYPE_VERTICAL);
    o["regenMapHEdge"] = EdgesJson(m.regenMapHEdge, proto::EDGE_DIR_TYPE_HORIZONTAL);
    o["regenMapVEdge"] = EdgesJson(m.regenMapVEdge, proto::EDGE_DIR_TYPE_VERTICAL);
    o["bigCoin"] = OutsizeJson(m.bigCoin);
    o["specialAsteroid"] = OutsizeJson(m.specialAsteroid);
    o["specialAsteroidRandomCount"] = m.specialAsteroidRandomCount;
    o["specialAsteroidRandomRegenCount"] = m.specialAsteroidRandomRegenCount;
    // Keeps the grouping by nesting one array per group, and a group without points stays as [].
    json bulbs = json::array();
    for (const auto& g : m.lightBulb) {
        json group = json::array();
        for (const auto& p : g.positionList) group.push_back(PointJson(p));
        bulbs.push_back(std::move(group));
    }
    o["lightBulb"] = std::move(bulbs);
    o["rule"] = RuleJson(m.rule);
    // Missions and their blocks are written in full, defaults included, in the nested shape that
    // ReadMissions takes.
    json missions = json::array();
    for (const auto& mission : m.mission) {
        json blocks = json::array();
        for (const auto& b : mission.blockList)
            blocks.push_back({{"blockType", EnumJson(b.blockType)}, {"colorType", EnumJson(b.colorType)},
                              {"statusType", EnumJson(b.statusType)}, {"count", b.count}});
        missions.push_back({{"missionType", EnumJson(mission.missionType)}, {"blockList", std::move(blocks)}});
    }
    o["mission"] = std::move(missions);
    return o;
}

}  // namespace tavor::stagemap
