// Feeds arbitrary text to the tap-script reader, the way the client host
// reads a --taps file, and checks what must hold for any input:
// - nothing crashes, throws or hangs;
// - a refusal names the file and, for a line's fault, a line of the text;
// - a script that reads keeps the grammar's rules: only the first block
//   can be the start's, screen and scene names are names, seconds are
//   above 0 and within the limit, every step names what it needs, and the
//   lines go forward;
// - the script written out again (every name and text quoted) reads back
//   as the same blocks and steps, so quoting loses nothing;
// - the same text with CRLF line ends reads the same.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "TapScript.h"

namespace {

using tavor::TapBlock;
using tavor::TapScript;
using tavor::TapStep;

constexpr const char* kFile = "fuzz.taps";

// Aborting makes the fuzzer keep the input as a crash; unlike `assert`, the check stays in builds
// that define NDEBUG.
void Require(bool condition) {
    if (!condition) std::abort();
}

bool IsName(const std::string& text) {
    // The cast matters for bytes from 0x80 up: where `char` is signed they are negative, and
    // passing a negative value to `isalpha` is undefined.
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

// NaN fails both comparisons, so it is refused as well.
bool IsSeconds(double s) { return s > 0 && s <= TapScript::kMaxSeconds; }

// Puts a backslash before quotes and backslashes only, so a"b\c becomes "a\"b\\c"; every other
// byte goes out raw.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Seventeen significant digits bring any finite double back bit for bit, so 0.1 goes out as
// 0.10000000000000001 and SameSteps can compare with `==`. The longest such text is 24 characters,
// well inside the buffer.
std::string Number(double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
}

std::string Write(const TapScript& script) {
    std::string out;
    for (const TapBlock& block : script.blocks) {
        // The start's block has no header to write. Its steps read back into the same block only
        // because Check has already shown it comes first.
        if (block.kind != TapBlock::Kind::None) {
            out += block.kind == TapBlock::Kind::Popup ? "screen " : "scene ";
            // The name can go out unquoted because Check has held it to IsName.
            out += block.name + (block.optional ? " optional" : "") + " within " + Number(block.within) + "\n";
        }
        for (const TapStep& step : block.steps) {
            switch (step.kind) {
                case TapStep::Kind::Tap: out += "tap " + Quote(step.name); break;
                // The keyword stays bare while names are quoted, which keeps a pick of something
                // called "game-language" distinct from the keyword.
                case TapStep::Kind::Pick: out += "pick " + (step.gameLanguage ? "game-language" : Quote(step.name)); break;
                case TapStep::Kind::Type: out += "type " + Quote(step.name) + " " + Quote(step.text); break;
                case TapStep::Kind::Back: out += "back"; break;
                case TapStep::Kind::Wait: out += "wait " + Number(step.seconds); break;
                case TapStep::Kind::WaitLog: out += "wait log " + Quote(step.name) + " within " + Number(step.seconds); break;
            }
            out += "\n";
        }
    }
    return out;
}

// `line` is left out on purpose: Write puts out one line per header or step, so a step can land on
// another line than in the input.
bool SameSteps(const TapStep& a, const TapStep& b) {
    return a.kind == b.kind && a.name == b.name && a.text == b.text && a.gameLanguage == b.gameLanguage &&
           a.seconds == b.seconds;
}

bool SameScript(const TapScript& a, const TapScript& b) {
    if (a.blocks.size() != b.blocks.size()) return false;
    for (std::size_t i = 0; i < a.blocks.size(); ++i) {
        const TapBlock& x = a.blocks[i];
        const TapBlock& y = b.blocks[i];
        if (x.kind != y.kind || x.name != y.name || x.optional != y.optional || x.within != y.within ||
            x.steps.size() != y.steps.size()) {
            return false;
        }
        for (std::size_t k = 0; k < x.steps.size(); ++k) {
            if (!SameSteps(x.steps[k], y.steps[k])) return false;
        }
    }
    return true;
}

void CheckStep(const TapStep& step, const TapBlock& block) {
    switch (step.kind) {
        case TapStep::Kind::Tap: Require(!step.name.empty() && !step.gameLanguage); break;
        // Exactly one of the two is set: the game-language flag with an empty name, or a name
        // without the flag.
        case TapStep::Kind::Pick: Require(step.gameLanguage == step.name.empty()); break;
        // Only the name is required; the text to type may be empty.
        case TapStep::Kind::Type: Require(!step.name.empty()); break;
        case TapStep::Kind::Back: break;
        case TapStep::Kind::Wait: Require(IsSeconds(step.seconds)); break;
        case TapStep::Kind::WaitLog: Require(!step.name.empty() && IsSeconds(step.seconds)); break;
    }
    const bool needsScreen =
        step.kind == TapStep::Kind::Tap || step.kind == TapStep::Kind::Pick || step.kind == TapStep::Kind::Type;
    // Back and both waits may stand in the start's block; the other three need a screen or scene
    // header above them.
    Require(!needsScreen || block.kind != TapBlock::Kind::None);
    Require(step.line > block.line);
    Require(!step.Describe().empty());
}

// `last` runs through headers and steps alike and must rise strictly, so no two of them share a
// line.
void Check(const TapScript& script, std::size_t lines) {
    Require(script.file == kFile && !script.blocks.empty());
    int last = 0;
    bool anySteps = false;
    for (std::size_t i = 0; i < script.blocks.size(); ++i) {
        const TapBlock& block = script.blocks[i];
        if (block.kind == TapBlock::Kind::None) {
            Require(i == 0 && block.line == 0 && !block.steps.empty());
        } else {
            Require(IsName(block.name) && IsSeconds(block.within));
            Require(block.line > last);
            last = block.line;
        }
        for (const TapStep& step : block.steps) {
            CheckStep(step, block);
            Require(step.line > last && static_cast<std::size_t>(step.line) <= lines);
            last = step.line;
            anySteps = true;
        }
        Require(!block.Describe().empty());
    }
    // Headers without any steps are a valid script; steps are demanded only when the first block
    // is the start's.
    Require(anySteps || script.blocks.front().kind != TapBlock::Kind::None);
    // Headers were only compared with the line before them. As lines rise, bounding the final one
    // bounds them all, including a last header without steps.
    Require(static_cast<std::size_t>(last) <= lines);
}

// "fuzz.taps:12: ..." names a line of the text; the one whole-file fault
// reads "fuzz.taps: ...".
void CheckRefusal(const tavor::ResultError& error, std::size_t lines) {
    const std::string prefix = std::string(kFile) + ":";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    Require(error.text.rfind(prefix, 0) == 0);
    std::size_t at = prefix.size();
    if (at < error.text.size() && error.text[at] == ' ') return;
    std::size_t line = 0;
    while (at < error.text.size() && std::isdigit(static_cast<unsigned char>(error.text[at]))) {
        line = line * 10 + static_cast<std::size_t>(error.text[at++] - '0');
        // Checked at each digit, so `line` never exceeds the text's line count before the next
        // multiplication, and a long run of digits cannot overflow it.
        Require(line <= lines);
    }
    // With no digits after the prefix `line` is still 0, so that fails here too.
    Require(line >= 1 && at < error.text.size() && error.text[at] == ':');
}

// A final newline ends its line without opening another: "a\nb" and "a\nb\n" both count 2, "\n"
// counts 1 and empty text 0.
std::size_t LineCount(std::string_view text) {
    std::size_t lines = 0;
    for (std::size_t start = 0; start < text.size(); ++lines) {
        const std::size_t end = text.find('\n', start);
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > TapScript::kMaxBytes) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t lines = LineCount(text);
    auto read = tavor::ParseTapScript(text, kFile);
    if (!read) {
        CheckRefusal(read.Error(), lines);
    } else {
        Check(*read, lines);
        const std::string written = Write(*read);
        auto again = tavor::ParseTapScript(written, kFile);
        // HasValue must come first, as it guards the dereference of `again`.
        Require(again.HasValue() && SameScript(*read, *again));
    }

    // Text with its own carriage returns is left out, since "\r\n" would turn into "\r\r\n", which
    // is no plain change of line ends.
    if (text.find('\r') == std::string_view::npos) {
        std::string crlf;
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        auto same = tavor::ParseTapScript(crlf, kFile);
        Require(same.HasValue() == read.HasValue());
        if (same) {
            Require(SameScript(*read, *same));
        } else {
            // The whole message must match, line number included, because the added characters
            // create no new lines.
            Require(same.Error().text == read.Error().text);
        }
    }
    return 0;
}
