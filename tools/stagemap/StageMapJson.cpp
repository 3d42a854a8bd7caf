#include "StageMapJson.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <google/protobuf/generated_enum_reflection.h>

#include "proto/EnumNames.h"

namespace tavor::stagemap {

using json = nlohmann::ordered_json;

namespace {

[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error(what); }

// ---- Scalars --------------------------------------------------------------------

std::int32_t Int(const json& v, const std::string& name) {
    if (!v.is_number_integer()) Bad(name + ": expected an integer");
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        Bad(name + ": outside the 32-bit range");
    return static_cast<std::int32_t>(n);
}

float Float(const json& v, const std::string& name) {
    if (!v.is_number()) Bad(name + ": expected a number");
    return static_cast<float>(v.get<double>());
}

// The shortest decimal that reads back as the same float.
json FloatJson(float f) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    const double d = std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
    return static_cast<float>(d) == f ? json(d) : json(static_cast<double>(f));
}

template <class E>
E Enum(const json& v, const std::string& name) {
    if (v.is_number_integer()) return static_cast<E>(Int(v, name));
    if (!v.is_string()) Bad(name + ": expected a member name or a number");
    const auto text = v.get<std::string>();
    const auto* descriptor = google::protobuf::GetEnumDescriptor<E>();
    for (int i = 0; i < descriptor->value_count(); ++i) {
        const auto number = descriptor->value(i)->number();
        if (EnumMemberName(*descriptor, number) == text) return static_cast<E>(number);
    }
    Bad(name + ": unknown member \"" + text + "\"");
}

template <class E>
json EnumJson(E value) {
    const auto* descriptor = google::protobuf::GetEnumDescriptor<E>();
    if (descriptor->FindValueByNumber(static_cast<int>(value)) == nullptr) return static_cast<std::int32_t>(value);
    return EnumName(value);
}

const json* Field(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void ReadInt(const json& o, const char* key, std::int32_t& out) {
    if (const auto* v = Field(o, key)) out = Int(*v, key);
}

void ReadFloat(const json& o, const char* key, float& out) {
    if (const auto* v = Field(o, key)) out = Float(*v, key);
}

void ReadBool(const json& o, const char* key, bool& out) {
    if (const auto* v = Field(o, key)) {
        if (!v->is_boolean()) Bad(std::string(key) + ": expected true or false");
        out = v->get<bool>();
    }
}

void ReadString(const json& o, const char* key, std::string& out) {
    if (const auto* v = Field(o, key)) {
        if (!v->is_string()) Bad(std::string(key) + ": expected a text");
        out = v->get<std::string>();
    }
}

template <class E>
void ReadEnum(const json& o, const char* key, E& out) {
    if (const auto* v = Field(o, key)) out = Enum<E>(*v, key);
}

const json& Array(const json& v, const std::string& name) {
    if (!v.is_array()) Bad(name + ": expected a list");
    return v;
}

void ReadInts(const json& o, const char* key, std::vector<std::int32_t>& out) {
    if (const auto* v = Field(o, key)) {
        out.clear();
        for (const auto& e : Array(*v, key)) out.push_back(Int(e, key));
    }
}

Point PointOf(const json& v, const std::string& name) {
    if (!v.is_array() || v.size() != 2) Bad(name + ": expected [x, y]");
    return {Int(v[0], name), Int(v[1], name)};
}

json PointJson(Point p) { return json::array({p.x, p.y}); }

// ---- Layouts ----------------------------------------------------------------------

MapInfo::Block EmptyCell(std::int32_t x, std::int32_t y) {
    MapInfo::Block b;
    b.point = {x, y};
    return b;
}

template <class T>
T& Slot(MapGrid<T>& grid, const json& entry, const std::string& name) {
    if (!entry.is_object()) Bad(name + ": expected an object per entry");
    const auto* jx = Field(entry, "x");
    const auto* jy = Field(entry, "y");
    if (!jx || !jy) Bad(name + ": entry without x and y");
    const auto x = Int(*jx, name + ".x");
    const auto y = Int(*jy, name + ".y");
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= grid.size() ||
        static_cast<std::size_t>(y) >= grid[static_cast<std::size_t>(x)].size())
        Bad(name + ": (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the layout");
    return grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

MapInfo::BlockStatusInfo StatusOf(const json& v) {
    MapInfo::BlockStatusInfo s;
    if (!v.is_object()) Bad("statusInfoList: expected {\"status\", \"value\"}");
    ReadEnum(v, "status", s.status);
    ReadInt(v, "value", s.value);
    return s;
}

void ReadCell(const json& e, MapInfo::Block& b) {
    ReadEnum(e, "blockType", b.blockType);
    ReadEnum(e, "colorType1", b.colorType1);
    ReadEnum(e, "colorType2", b.colorType2);
    ReadInt(e, "uid", b.uid);
    if (const auto* v = Field(e, "point")) b.point = PointOf(*v, "point");
    ReadEnum(e, "rotType", b.rotType);
    if (const auto* v = Field(e, "statusInfoList")) {
        b.statusInfoList = std::make_shared<MapInfo::StatusList>();
        for (const auto& s : Array(*v, "statusInfoList")) b.statusInfoList->push_back(StatusOf(s));
    }
    ReadInt(e, "hp", b.hp);
    ReadInt(e, "attribute", b.attribute);
    ReadFloat(e, "cloudShowTime", b.cloudShowTime);
    ReadFloat(e, "cloudHideTime", b.cloudHideTime);
    if (const auto* v = Field(e, "size")) b.size = PointOf(*v, "size");
}

json CellJson(const MapInfo::Block& b, std::int32_t x, std::int32_t y) {
    json e{{"x", x}, {"y", y}};
    const MapInfo::Block none;
    if (b.blockType != none.blockType) e["blockType"] = EnumJson(b.blockType);
    if (b.colorType1 != none.colorType1) e["colorType1"] = EnumJson(b.colorType1);
    if (b.colorType2 != none.colorType2) e["colorType2"] = EnumJson(b.colorType2);
    if (b.uid != 0) e["uid"] = b.uid;
    if (b.point != Point(x, y)) e["point"] = PointJson(b.point);
    if (b.rotType != none.rotType) e["rotType"] = EnumJson(b.rotType);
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

MapInfo::Block LetterCell(char letter, std::int32_t x, std::int32_t y, const std::string& name) {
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
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const auto& [c, colour] : colours) {
        if (c != upper) continue;
        b.blockType = upper == letter ? proto::BLOCK_TYPE_VIRUS : proto::BLOCK_TYPE_PILL_ONE;
        b.colorType1 = colour;
        return b;
    }
    Bad(name + ": unknown letter '" + std::string(1, letter) + "'");
}

void ReadRows(const json& o, const char* key, MapGrid<MapInfo::Block>& grid, std::int32_t width, std::int32_t rows) {
    const auto* v = Field(o, key);
    if (!v) return;
    const auto& list = Array(*v, key);
    if (static_cast<std::int32_t>(list.size()) != rows) Bad(std::string(key) + ": expected " + std::to_string(rows) + " rows");
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) Bad(std::string(key) + ": rows are texts");
        const auto row = list[i].get<std::string>();
        if (static_cast<std::int32_t>(row.size()) != width)
            Bad(std::string(key) + ": row " + std::to_string(i) + " is not " + std::to_string(width) + " letters");
        const auto y = rows - 1 - static_cast<std::int32_t>(i);
        for (std::int32_t x = 0; x < width; ++x)
            grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = LetterCell(row[static_cast<std::size_t>(x)], x, y, key);
    }
}

void ReadCells(const json& o, const char* key, MapGrid<MapInfo::Block>& grid) {
    const auto* v = Field(o, key);
    if (!v) return;
    for (const auto& e : Array(*v, key)) {
        auto& cell = Slot(grid, e, key);
        ReadCell(e, cell);
    }
}

json CellsJson(const MapGrid<MapInfo::Block>& grid) {
    json list = json::array();
    // Row by row, as the format stores them.
    const std::size_t rows = grid.empty() ? 0 : grid[0].size();
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t x = 0; x < grid.size(); ++x) {
            const auto xi = static_cast<std::int32_t>(x), yi = static_cast<std::int32_t>(y);
            if (!(grid[x][y] == EmptyCell(xi, yi))) list.push_back(CellJson(grid[x][y], xi, yi));
        }
    }
    return list;
}

void ReadEdges(const json& o, const char* key, MapGrid<MapInfo::Edge>& grid) {
    const auto* v = Field(o, key);
    if (!v) return;
    for (const auto& e : Array(*v, key)) {
        auto& edge = Slot(grid, e, key);
        ReadInt(e, "uid", edge.uid);
        ReadEnum(e, "edgeType", edge.edgeType);
        ReadEnum(e, "edgeDirType", edge.edgeDirType);
    }
}

json EdgesJson(const MapGrid<MapInfo::Edge>& grid, proto::EdgeDirType dir) {
    json list = json::array();
    const std::size_t rows = grid.empty() ? 0 : grid[0].size();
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

// ---- Other lists ----------------------------------------------------------------------

std::vector<MapInfo::OutsizeData> OutsizeOf(const json& o, const char* key) {
    std::vector<MapInfo::OutsizeData> out;
    if (const auto* v = Field(o, key)) {
        for (const auto& e : Array(*v, key)) {
            if (!e.is_object()) Bad(std::string(key) + ": expected objects");
            MapInfo::OutsizeData d;
            ReadBool(e, "isStartMap", d.isStartMap);
            if (const auto* p = Field(e, "position")) d.position = PointOf(*p, key);
            if (const auto* s = Field(e, "size")) d.size = PointOf(*s, key);
            out.push_back(d);
        }
    }
    return out;
}

json OutsizeJson(const std::vector<MapInfo::OutsizeData>& list) {
    json out = json::array();
    for (const auto& d : list)
        out.push_back({{"isStartMap", d.isStartMap}, {"position", PointJson(d.position)}, {"size", PointJson(d.size)}});
    return out;
}

std::vector<MapInfo::ProbabilityTable> TableOf(const json& o, const char* key) {
    std::vector<MapInfo::ProbabilityTable> out;
    if (const auto* v = Field(o, key)) {
        for (const auto& e : Array(*v, key)) {
            MapInfo::ProbabilityTable t;
            ReadInt(e, "lowY", t.lowY);
            ReadInt(e, "y", t.y);
            ReadInt(e, "probability", t.probability);
            out.push_back(t);
        }
    }
    return out;
}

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

template <class E>
void ReadEnums(const json& o, const char* key, std::vector<E>& out) {
    if (const auto* v = Field(o, key)) {
        out.clear();
        for (const auto& e : Array(*v, key)) out.push_back(Enum<E>(e, key));
    }
}

// ---- Rule -------------------------------------------------------------------------------

void ReadRule(const json& o, MapInfo::Rule& r) {
    ReadFloat(o, "pillMoveLineTime", r.pillMoveLineTime);
    ReadFloat(o, "pillBreakAfterSpeed", r.pillBreakAfterSpeed);
    ReadFloat(o, "pillCreateCoolTime", r.pillCreateCoolTime);
    ReadInt(o, "regenTime", r.regenTime);
    ReadInt(o, "regenDownLineCount", r.regenDownLineCount);
    ReadInt(o, "regenMinVirusCount", r.regenMinVirusCount);
    ReadInt(o, "regenUsePillCount", r.regenUsePillCount);
    ReadInt(o, "playableCharacter", r.playableCharacter);
    ReadInt(o, "playDifficulty", r.playDifficulty);
    ReadInt(o, "playType", r.playType);
    ReadInts(o, "goalScore", r.goalScore);
    ReadInt(o, "pillMoveLimitCount", r.pillMoveLimitCount);
    ReadInt(o, "gameTimeLimit", r.gameTimeLimit);
    ReadBool(o, "grayScale", r.grayScale);
    if (const auto* v = Field(o, "possibleRandomVirus")) {
        for (const auto& e : Array(*v, "possibleRandomVirus")) {
            MapInfo::ColorCount c;
            ReadEnum(e, "colorType", c.colorType);
            ReadInt(e, "count", c.count);
            r.possibleRandomVirus.push_back(c);
        }
    }
    ReadFloat(o, "statusCloudShowMin", r.statusCloudShowMin);
    ReadFloat(o, "statusCloudShowMax", r.statusCloudShowMax);
    ReadFloat(o, "statusCloudHideMin", r.statusCloudHideMin);
    ReadFloat(o, "statusCloudHideMax", r.statusCloudHideMax);
    ReadInt(o, "bonusBlockCoinMin", r.bonusBlockCoinMin);
    ReadInt(o, "bonusBlockCoinMax", r.bonusBlockCoinMax);
    ReadInt(o, "bonusBlockRandomCount", r.bonusBlockRandomCount);
    ReadInt(o, "missionCoinMin", r.missionCoinMin);
    ReadInt(o, "missionCoinMax", r.missionCoinMax);
    ReadInt(o, "missionCoinRandomCount", r.missionCoinRandomCount);
    if (const auto* v = Field(o, "fixedPills")) {
        for (const auto& e : Array(*v, "fixedPills")) {
            if (!e.is_array() || e.size() != 2) Bad("fixedPills: expected [left, right]");
            r.fixedPills.push_back({Enum<proto::ColorType>(e[0], "fixedPills"), Enum<proto::ColorType>(e[1], "fixedPills")});
        }
    }
    r.moveVirusCreationTable = TableOf(o, "moveVirusCreationTable");
    r.gimmickFlaskCreatoinTable = TableOf(o, "gimmickFlaskCreatoinTable");
    r.iceCubeTargetingTable = TableOf(o, "iceCubeTargetingTable");
    r.soapTargetingTable = TableOf(o, "soapTargetingTable");
    r.asteroidCreationTable = TableOf(o, "asteroidCreationTable");
    if (const auto* f = Field(o, "flaskBlock")) {
        auto& fb = r.flaskBlock;
        ReadEnums(*f, "creationBlockTypeList", fb.creationBlockTypeList);
        ReadEnums(*f, "creationBlockStatusList", fb.creationBlockStatusList);
        ReadInt(*f, "virusCreationProb", fb.virusCreationProb);
        ReadInt(*f, "moveVirusCreationProb", fb.moveVirusCreationProb);
        ReadInt(*f, "gimmickCreationProb", fb.gimmickCreationProb);
        ReadInt(*f, "helpCreationProb", fb.helpCreationProb);
        ReadInt(*f, "statusCreationProb", fb.statusCreationProb);
    }
    if (const auto* g = Field(o, "mapGeneration")) {
        auto& ri = r.mapGeneration.randomInfo;
        ReadInt(*g, "blockLineMin", ri.blockLineMin);
        ReadInt(*g, "blockLineMax", ri.blockLineMax);
        ReadInt(*g, "blockNumMin", ri.blockNumMin);
        ReadInt(*g, "blockNumMax", ri.blockNumMax);
        if (const auto* w = Field(*g, "blockWeightList")) {
            for (const auto& e : Array(*w, "blockWeightList")) {
                MapInfo::Rule::MapGeneration::Random::BlockWeight bw;
                ReadEnum(e, "blockType", bw.blockType);
                ReadEnum(e, "blockStatus", bw.blockStatus);
                ReadInt(e, "wMin", bw.wMin);
                ReadInt(e, "wMax", bw.wMax);
                ri.blockWeightList.push_back(bw);
            }
        }
        ReadInt(*g, "genNearSameColorPob", ri.genNearSameColorPob);
        ReadInts(*g, "blockColorWeight", ri.blockColorWeight);
    }
}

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
    for (const auto& p : r.fixedPills) pills.push_back(json::array({EnumJson(p.leftColor), EnumJson(p.rightColor)}));
    o["fixedPills"] = std::move(pills);
    o["moveVirusCreationTable"] = TableJson(r.moveVirusCreationTable);
    o["gimmickFlaskCreatoinTable"] = TableJson(r.gimmickFlaskCreatoinTable);
    o["iceCubeTargetingTable"] = TableJson(r.iceCubeTargetingTable);
    o["soapTargetingTable"] = TableJson(r.soapTargetingTable);
    o["asteroidCreationTable"] = TableJson(r.asteroidCreationTable);
    const auto& fb = r.flaskBlock;
    o["flaskBlock"] = {{"creationBlockTypeList", EnumsJson(fb.creationBlockTypeList)},
                       {"creationBlockStatusList", EnumsJson(fb.creationBlockStatusList)},
                       {"virusCreationProb", fb.virusCreationProb},
                       {"moveVirusCreationProb", fb.moveVirusCreationProb},
                       {"gimmickCreationProb", fb.gimmickCreationProb},
                       {"helpCreationProb", fb.helpCreationProb},
                       {"statusCreationProb", fb.statusCreationProb}};
    const auto& ri = r.mapGeneration.randomInfo;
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

MapInfo FromJson(const json& o) {
    if (!o.is_object()) Bad("the stage map source must be a JSON object");
    MapInfo m;
    ReadString(o, "id", m.id);
    ReadEnum(o, "mapType", m.mapType);
    ReadInt(o, "mainIndex", m.mainIndex);
    ReadInt(o, "subIndex", m.subIndex);
    ReadInt(o, "worldIndex", m.worldIndex);
    ReadInt(o, "chapterIndex", m.chapterIndex);
    ReadInt(o, "chapterNumber", m.chapterNumber);
    ReadEnum(o, "worldRelationType", m.worldRelationType);
    if (m.worldRelationType < 0 || m.worldRelationType > 255) Bad("worldRelationType: must fit one byte");
    if (const auto* v = Field(o, "nextId")) {
        for (const auto& e : Array(*v, "nextId")) {
            if (!e.is_string()) Bad("nextId: expected texts");
            m.nextId.push_back(e.get<std::string>());
        }
    }
    ReadString(o, "title", m.title);
    ReadBool(o, "isIncreaseCleanLevel", m.isIncreaseCleanLevel);
    ReadInt(o, "width", m.width);
    ReadInt(o, "height", m.height);
    ReadInt(o, "regenLine", m.regenLine);
    for (const auto side : {m.width, m.height}) {
        if (side < 0 || side > MapInfo::MaxBoardSide) Bad("width and height: 0 to " + std::to_string(MapInfo::MaxBoardSide));
    }
    if (m.regenLine < 0 || m.regenLine > MapInfo::MaxRegenLine) Bad("regenLine: 0 to " + std::to_string(MapInfo::MaxRegenLine));
    ReadInt(o, "mapVirusCount", m.mapVirusCount);
    ReadInt(o, "regenVirusCount", m.regenVirusCount);

    if (m.width != 0) {
        m.MakeEmptyLayouts();
        if (!m.startMap.empty()) ReadRows(o, "startRows", m.startMap, m.width, m.height);
        if (!m.regenMap.empty()) ReadRows(o, "regenRows", m.regenMap, m.width, m.regenLine);
        ReadCells(o, "startMap", m.startMap);
        ReadCells(o, "regenMap", m.regenMap);
        ReadEdges(o, "startMapHEdge", m.startMapHEdge);
        ReadEdges(o, "startMapVEdge", m.startMapVEdge);
        ReadEdges(o, "regenMapHEdge", m.regenMapHEdge);
        ReadEdges(o, "regenMapVEdge", m.regenMapVEdge);
    }
    m.bigCoin = OutsizeOf(o, "bigCoin");
    m.specialAsteroid = OutsizeOf(o, "specialAsteroid");
    ReadInts(o, "specialAsteroidRandomCount", m.specialAsteroidRandomCount);
    ReadInts(o, "specialAsteroidRandomRegenCount", m.specialAsteroidRandomRegenCount);
    if (const auto* v = Field(o, "lightBulb")) {
        for (const auto& group : Array(*v, "lightBulb")) {
            MapInfo::LightBulbData data;
            for (const auto& p : Array(group, "lightBulb")) data.positionList.push_back(PointOf(p, "lightBulb"));
            m.lightBulb.push_back(std::move(data));
        }
    }
    if (const auto* v = Field(o, "rule")) ReadRule(*v, m.rule);
    if (const auto* v = Field(o, "mission")) {
        for (const auto& e : Array(*v, "mission")) {
            MapInfo::Mission mission;
            ReadEnum(e, "missionType", mission.missionType);
            if (const auto* blocks = Field(e, "blockList")) {
                for (const auto& b : Array(*blocks, "blockList")) {
                    MapInfo::MissionBlock mb;
                    ReadEnum(b, "blockType", mb.blockType);
                    ReadEnum(b, "colorType", mb.colorType);
                    ReadEnum(b, "statusType", mb.statusType);
                    ReadInt(b, "count", mb.count);
                    mission.blockList.push_back(mb);
                }
            }
            m.mission.push_back(std::move(mission));
        }
    }
    return m;
}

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
    o["startMapHEdge"] = EdgesJson(m.startMapHEdge, proto::EDGE_DIR_TYPE_HORIZONTAL);
    o["startMapVEdge"] = EdgesJson(m.startMapVEdge, proto::EDGE_DIR_TYPE_VERTICAL);
    o["regenMapHEdge"] = EdgesJson(m.regenMapHEdge, proto::EDGE_DIR_TYPE_HORIZONTAL);
    o["regenMapVEdge"] = EdgesJson(m.regenMapVEdge, proto::EDGE_DIR_TYPE_VERTICAL);
    o["bigCoin"] = OutsizeJson(m.bigCoin);
    o["specialAsteroid"] = OutsizeJson(m.specialAsteroid);
    o["specialAsteroidRandomCount"] = m.specialAsteroidRandomCount;
    o["specialAsteroidRandomRegenCount"] = m.specialAsteroidRandomRegenCount;
    json bulbs = json::array();
    for (const auto& g : m.lightBulb) {
        json group = json::array();
        for (const auto& p : g.positionList) group.push_back(PointJson(p));
        bulbs.push_back(std::move(group));
    }
    o["lightBulb"] = std::move(bulbs);
    o["rule"] = RuleJson(m.rule);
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
