#pragma once
// The readable JSON forms of message, project and flowchart files, and of a
// message set (one message file written into several language folders).
//
// Every source is an object with "kind": "message", "project", "flow" or
// "messageSet". A text is a JSON text, or a list of JSON texts and tag
// objects {"tag": NAME, ...}:
//
//   {"tag": "Size", "percent": 150}           {"tag": "Color", "rgba": "#ff0000ff"}
//   {"tag": "Font", "index": 1}               {"tag": "Ruby", "parentLength": 2, "ruby": "..."}
//   {"tag": "PageBreak"}                      {"tag": "Image.Sprite", "index": 3}
//   {"tag": "Number.Count", "var": 0}         (Count Percent Score Level Day Hour Minute Second)
//   {"tag": "String.UserName", "var": 0}      (CharacterName UserName SNSName)
//   {"tag": "String.Lowercase"}               {"tag": "Skill.ConditionValue"} / "Skill.RewardValue"
//   {"tag": "Time.Date", "pattern": "YYYY/MM/DD"}
//   {"tag": "ShiftIn"}                        {"tag": "Raw", "group": 7, "number": 1, "params": "0a0b"}
//
// ("#rrggbb" is opaque.) Control units (U+0000, U+000E, U+000F) inside JSON
// texts are refused, and so is a group-0 "Raw" tag numbered 5 or more (the
// game cannot show it). The examples in resources/messages show the rest.
//
// A source that does not convert gives a ResultError naming the element
// ("texts[2].text[1].percent") and what is wrong ("70000 is outside 0 to
// 65535"); unknown keys are refused. Nothing throws.
//
// Threading: pure functions.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Result.h"

namespace tavor::msgtool {

using json = nlohmann::ordered_json;

// A message, project or flow source as file bytes.
Result<std::vector<std::uint8_t>> BuildFile(const json& source);

struct SetFile {
    // Relative to the output folder: FOLDER/NAME.bytes.
    std::string path;
    std::vector<std::uint8_t> bytes;
};
// A message set: one message file per folder, every file with every label
// in the same order; a text missing for a folder's language is empty there.
// Folder and file names are checked to stay below the output folder.
Result<std::vector<SetFile>> BuildMessageSet(const json& source);

// The kind of the source ("message", ...), or an error.
Result<std::string> SourceKind(const json& source);

// The readable form of a file of any kind; building it again gives the same
// bytes for files this tool wrote.
Result<json> PrintFile(std::span<const std::uint8_t> bytes);

}  // namespace tavor::msgtool
