#pragma once
// Dates and times written by a custom pattern, as message texts' date tags
// ask: y year (y and yy the last two digits, yyy and more the full year at
// least that wide), M month (MMM "Jan", MMMM "January"), d day (ddd "Mon",
// dddd "Monday"), H hour 0-23, h hour 1-12, m minute, s second, f and F
// fractions of the second, t and tt "A"/"AM", "P"/"PM". Text inside '...'
// or "..." and a character after '\' are written as they stand, '%' before a
// single letter is dropped, and every other character is written as it
// stands (":" and "/" included: the names and separators are the invariant
// ones, the same on every device).
//
// Threading: pure functions.
#include <chrono>
#include <string>
#include <string_view>

namespace tavor::qir {

// A wall-clock date and time without a time zone.
using LocalDateTime = std::chrono::local_seconds;

std::string FormatDateTime(LocalDateTime time, std::string_view pattern);

}  // namespace tavor::qir
