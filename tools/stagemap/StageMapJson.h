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
// Conversion failures throw std::runtime_error with a message naming the
// field (this is a command-line tool's input, reported to its user).
#include <nlohmann/json.hpp>

#include "rules/MapInfo.h"

namespace tavor::stagemap {

MapInfo FromJson(const nlohmann::ordered_json& source);
nlohmann::ordered_json ToJson(const MapInfo& map);

}  // namespace tavor::stagemap
