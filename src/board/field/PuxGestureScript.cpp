/*
 * Turns gesture text into timed pointer steps and replays them on an engine. The parser takes
 * lines off the front of the text, cuts each into words and checks the fields in order, so the
 * first bad field ends the parse and no steps are returned. The format probe shares the same line
 * and word splitting, so comments and blanks count the same in both. The player runs frames until
 * a step is due, injects its event, then runs one frame more.
 */
#include "board/field/PuxGestureScript.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tavor {
namespace {

// The words are views into line, so the caller's text must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line; without this test they would add an
        // empty word.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Takes the next line off text, without its comment.
std::string_view NextLine(std::string_view& text) {
    const auto eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    // The cut comes after the line is taken, so a '#' hides the rest of its own line only.
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    return line;
}

// Leaves value untouched on failure. The whole word must be consumed: "12px" stops at 'p' and is
// refused.
bool Number(std::string_view word, double& value) {
    double v = 0.0;
    const char* end = word.data() + word.size();
    // Fixed format reads no exponent, so "1e3" stops at 'e' and fails. It does accept "inf" and
    // "nan", hence the isfinite test.
    const auto [ptr, ec] = std::from_chars(word.data(), end, v, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
    value = v;
    return true;
}

ResultError LineError(std::size_t lineNo, const char* field, std::string text) {
    return MakeError(ResultCode::Malformed, "line " + std::to_string(lineNo) + ": " + std::move(text), field);
}

}  // namespace

Result<std::vector<PuxGestureStep>> ParsePuxGestureScript(std::string_view text) {
    std::vector<PuxGestureStep> steps;
    std::size_t lineNo = 0;
    double last = 0.0;
    while (!text.empty()) {
        // Counted before blank lines are skipped, so error messages give the line number an editor
        // shows.
        ++lineNo;
        const std::vector<std::string_view> words = Words(NextLine(text));
        if (words.empty()) continue;
        if (words.size() != 4) return LineError(lineNo, "line", "expected \"TIME PHASE X Y\"");
        PuxGestureStep step;
        if (!Number(words[0], step.t) || step.t < 0.0 || step.t > kGestureMaxSeconds)
            return LineError(lineNo, "TIME", "seconds from 0 to 3600 expected, got \"" + std::string(words[0]) + "\"");
        // Equal times pass, so a down and a drag may share one time.
        if (step.t < last) return LineError(lineNo, "TIME", "goes back in time");
        last = step.t;
        if (words[1] == "down") {
            step.phase = engine::PointerPhase::Down;
        } else if (words[1] == "drag") {
            step.phase = engine::PointerPhase::Drag;
        } else if (words[1] == "up") {
            step.phase = engine::PointerPhase::Up;
        } else {
            return LineError(lineNo, "PHASE", "down, drag or up expected, got \"" + std::string(words[1]) + "\"");
        }
        double x = 0.0;
        double y = 0.0;
        if (!Number(words[2], x) || std::fabs(x) > kGestureMaxPixels)
            return LineError(lineNo, "X", "pixels expected, got \"" + std::string(words[2]) + "\"");
        if (!Number(words[3], y) || std::fabs(y) > kGestureMaxPixels)
            return LineError(lineNo, "Y", "pixels expected, got \"" + std::string(words[3]) + "\"");
        // Narrowed only after the range check, which works on the full double.
        step.x = static_cast<float>(x);
        step.y = static_cast<float>(y);
        steps.push_back(step);
    }
    return steps;
}

// Looks at the word count alone: "a b c d" gives true here, yet fails to parse. Text with no words
// gives false.
bool IsPuxGestureScript(std::string_view text) {
    while (!text.empty()) {
        const std::size_t words = Words(NextLine(text)).size();
        if (words > 0) return words == 4;
    }
    return false;
}

bool PlayPuxGestureScript(engine::Engine& engine, const std::vector<PuxGestureStep>& steps, double frameSeconds,
                          int maxFrames) {
    const double start = engine.time().time();
    int frames = 0;
    for (const PuxGestureStep& s : steps) {
        // The small margin keeps rounding in the summed clock from costing an extra frame before a
        // step that is already due.
        while (engine.time().time() - start + 1e-9 < s.t) {
            if (frames++ >= maxFrames) return false;
            engine.Frame(frameSeconds);
        }
        engine.input().InjectPointer({s.phase, 1, s.x, s.y});
        // When the budget ends here, the event has been injected but gets no frame from this call.
        // With steps at 0 and 1 s and a clock moving 0.5 s a frame, three frames are needed; a
        // maxFrames of 2 fails at this point.
        if (frames++ >= maxFrames) return false;
        engine.Frame(frameSeconds);
    }
    return true;
}

}  // namespace tavor
