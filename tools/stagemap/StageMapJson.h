#pragma once
// The readable form of a stage map: JSON with the stage definition's field
// names, enumeration values by member name ("Virus", "Red", "_90") or
// number, and layouts as sparse lists of the cells and edge slots that are
// not empty.
//
// Layout entries: {"x", "y", ...fields}. A cell not listed is empty with its
// grid position as `point`; an edge slot not listed has no edge and the
// direction of its grid. Sources may also give "startRows" / "regenRows":
// text rows, top row first, one letter per cell ('.' empty, an upper-case
// colour letter R B Y G S P U W K a virus, lower case a one-cell pill, '*'
// rainbow virus, '?' random virus, '#' wall, '%' rock); listed cells are
// applied after the rows.
//
// A source that does not convert gives a ResultError naming the element
// ("rule.fixedPills[2][1]") and what is wrong with it ("\"Redd\" is not a
// ColorType member"); keys that the readable form does not have are refused
// ("rule.pillMoveLineTim is an unknown key"). Nothing throws.
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/Result.h"
#include "rules/map/MapInfo.h"

namespace tavor::stagemap {

Result<MapInfo> FromJson(const nlohmann::ordered_json& source);
// The same from JSON text; a syntax error says at which line and column.
Result<MapInfo> FromJsonText(std::string_view text);
nlohmann::ordered_json ToJson(const MapInfo& map);

}  // namespace tavor::stagemap
