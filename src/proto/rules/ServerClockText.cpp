/*
 * Turns the server's clock text into a UTC time in ticks of 100 nanoseconds and keeps that time
 * running on a local tick counter. ApplyServerClockRes checks the answer, parses its text with
 * ParseClockText, adds half the round trip and stores the result with the local tick of the
 * answer. ServerClock::Now then adds the local ticks passed since, so both tick values must come
 * from the same counter. A failed answer leaves the stored time as it was.
 */
#include "proto/rules/ServerClockText.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

namespace tavor {
namespace {

// A cursor over the clock text; every read checks the end.
struct Reader {
    std::string_view text;
    std::size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    // Gives a zero character at the end, so callers can compare without testing for the end first.
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos;
        return true;
    }
    void SkipSpaces() {
        while (!AtEnd() && text[pos] == ' ') ++pos;
    }
    // minDigits..maxDigits decimal digits.
    std::optional<int> Digits(int minDigits, int maxDigits) {
        int value = 0;
        int count = 0;
        while (count < maxDigits && !AtEnd() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        // Digits already read stay consumed on failure; callers in this file then give up the
        // whole text.
        if (count < minDigits) return std::nullopt;
        return value;
    }
    // `word` must be in capitals, as only the text is raised before comparing. A mismatch leaves
    // the position alone, so several words can be tried in turn.
    bool TakeWord(std::string_view word) {
        if (text.size() - pos < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(text[pos + i])) != word[i]) return false;
        }
        pos += word.size();
        return true;
    }
};

bool ValidDate(int year, int month, int day) {
    if (year < 1 || year > 9999) return false;
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    // Refuses days the calendar lacks, such as 31 April or 29 February outside a leap year.
    return ymd.ok();
}

}  // namespace

std::optional<ServerTime> ParseClockText(std::string_view text, std::chrono::seconds localUtcOffset) {
    Reader r{text};
    r.SkipSpaces();
    int year = 0, month = 0, day = 0;
    bool usStyle = false;
    const std::size_t start = r.pos;
    const auto first = r.Digits(1, 4);
    if (!first) return std::nullopt;
    // Four digits and a separator mean year first. Otherwise the first number is the month, so
    // 3/5/2024 is 5 March.
    if (r.pos - start == 4 && (r.Peek() == '-' || r.Peek() == '/')) {
        const char sep = r.Peek();
        r.Take(sep);
        const auto m = r.Digits(1, 2);
        // The second separator must equal the first: 2024-03/05 is refused.
        if (!m || !r.Take(sep)) return std::nullopt;
        const auto d = r.Digits(1, 2);
        if (!d) return std::nullopt;
        year = *first;
        month = *m;
        day = *d;
    } else if (r.Take('/')) {
        usStyle = true;
        const auto d = r.Digits(1, 2);
        if (!d || !r.Take('/')) return std::nullopt;
        const auto y = r.Digits(4, 4);
        if (!y) return std::nullopt;
        month = *first;
        day = *d;
        year = *y;
    } else {
        return std::nullopt;
    }
    if (!ValidDate(year, month, day)) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    std::int64_t fractionTicks = 0;
    const std::size_t afterDate = r.pos;
    if (!r.Take('T')) r.SkipSpaces();
    if (std::isdigit(static_cast<unsigned char>(r.Peek()))) {
        const auto h = r.Digits(1, 2);
        if (!h || !r.Take(':')) return std::nullopt;
        const auto mi = r.Digits(2, 2);
        if (!mi) return std::nullopt;
        hour = *h;
        minute = *mi;
        if (r.Take(':')) {
            const auto s = r.Digits(2, 2);
            if (!s) return std::nullopt;
            second = *s;
            if (r.Take('.')) {
                int digits = 0;
                std::int64_t scale = 1'000'000;
                while (!r.AtEnd() && std::isdigit(static_cast<unsigned char>(r.Peek()))) {
                    // The first digit is worth 1,000,000 ticks and each next one a tenth of that:
                    // ".25" gives 2,500,000. Digits after the seventh are read past but add
                    // nothing.
                    if (digits < 7) fractionTicks += (r.Peek() - '0') * scale;
                    scale /= 10;
                    ++digits;
                    ++r.pos;
                }
                if (digits == 0) return std::nullopt;
            }
        }
        if (usStyle) {
            const std::size_t beforeMeridiem = r.pos;
            r.SkipSpaces();
            if (r.TakeWord("AM") || r.TakeWord("PM")) {
                const bool pm = r.text[r.pos - 2] == 'P' || r.text[r.pos - 2] == 'p';
                if (hour < 1 || hour > 12) return std::nullopt;
                // The remainder makes 12 count as 0 before the afternoon is added: 12 AM is 0, 12
                // PM is 12 and 3 PM is 15.
                hour = hour % 12 + (pm ? 12 : 0);
            } else {
                r.pos = beforeMeridiem;
            }
        }
        // Tested after the AM/PM step, so it applies to the 24-hour value.
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    } else if (r.pos != afterDate && !r.AtEnd()) {
        return std::nullopt;  // a "T" or spaces must lead to a time or the end
    }

    // Stays empty when the text names no zone, which is different from a zone of zero: only then
    // does localUtcOffset apply.
    std::optional<std::chrono::seconds> zone;
    r.SkipSpaces();
    if (r.TakeWord("Z") || r.TakeWord("UTC") || r.TakeWord("GMT")) {
        zone = std::chrono::seconds(0);
    }
    // Not an else branch, so an offset may follow a zone word and replaces its zero, as in
    // "UTC+09:00".
    if (r.Peek() == '+' || r.Peek() == '-') {
        const int sign = r.Peek() == '-' ? -1 : 1;
        ++r.pos;
        // Takes +09, +0900 and +09:00 alike.
        const auto oh = r.Digits(2, 2);
        if (!oh) return std::nullopt;
        int om = 0;
        if (r.Take(':')) {
            const auto m = r.Digits(2, 2);
            if (!m) return std::nullopt;
            om = *m;
        } else if (std::isdigit(static_cast<unsigned char>(r.Peek()))) {
            const auto m = r.Digits(2, 2);
            if (!m) return std::nullopt;
            om = *m;
        }
        if (*oh > 14 || om > 59) return std::nullopt;
        // The sign covers hours and minutes together: -05:30 is -19800 seconds.
        zone = std::chrono::seconds(sign * (*oh * 3600 + om * 60));
    }
    r.SkipSpaces();
    if (!r.AtEnd()) return std::nullopt;

    const auto days = std::chrono::sys_days{std::chrono::year{year} / month / day};
    const ServerTime wall = std::chrono::time_point_cast<Ticks>(days) + std::chrono::hours(hour) +
                            std::chrono::minutes(minute) + std::chrono::seconds(second) + Ticks(fractionTicks);
    // The offset is how far the wall time runs ahead of UTC, so it's subtracted: 10:00 at +09:00
    // is 01:00 UTC.
    return wall - (zone ? *zone : localUtcOffset);
}

ServerTime ServerTimeFromEpochMilliseconds(std::int64_t milliseconds) {
    constexpr std::int64_t kTicksPerMillisecond = 10'000;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / kTicksPerMillisecond;
    // Clamped before multiplying, so extreme inputs stop at the largest representable moment
    // instead of overflowing.
    return ServerTime(Ticks(std::clamp(milliseconds, -kLimit, kLimit) * kTicksPerMillisecond));
}

void ServerClock::Store(ServerTime utc, Ticks storedAt) {
    _stored = utc;
    _storedAt = storedAt;
}

std::optional<ServerTime> ServerClock::Now(Ticks localNow) const {
    if (!_stored) return std::nullopt;
    // The result moves on with localNow: 500 ticks after the store it is the stored time plus 500.
    return *_stored + (localNow - _storedAt);
}

proto::ErrorCode ApplyServerClockRes(ServerClock& clock, const proto::ServerClockRes* response, Ticks requestedAt,
                                     Ticks answeredAt, std::chrono::seconds localUtcOffset) {
    if (response == nullptr) return proto::NETWORK_ERROR;
    // Checked before the text is parsed, so the caller gets the server's own error code whatever
    // the clock text holds.
    if (response->error() != proto::NONE) return response->error();
    const auto parsed = ParseClockText(response->clock(), localUtcOffset);
    if (!parsed) return proto::INVALID_RESPONSE;
    // Integer division truncates toward zero, as the rule asks.
    const Ticks halfRoundTrip{(answeredAt - requestedAt).count() / 2};
    // Treats the text as written midway through the exchange. With ticks 1000 at the request and
    // 1601 at the answer, 300 are added and the sum is stored as the time at 1601.
    clock.Store(*parsed + halfRoundTrip, answeredAt);
    return proto::NONE;
}

}  // namespace tavor
