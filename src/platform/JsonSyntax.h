#pragma once
// Where a JSON text stops parsing, as a ResultError: the byte offset of the
// first character the parser could not take and, when that lies inside a
// member of the top-level object, the member's name as the field. The error
// never quotes the text itself, so it may be logged whatever the text holds.
//
// Threading: none (a pure function).
#include <string_view>

#include "platform/Result.h"

namespace tavor::platform {

// For a text that does not parse as JSON: `Truncated` ("ends before the JSON
// text is complete") when the text stops early, otherwise `Malformed` ("is
// not valid JSON"). For a text that parses, an error without offset that says
// so; callers ask only after a parse failed.
ResultError JsonSyntaxError(std::string_view text);

}  // namespace tavor::platform
