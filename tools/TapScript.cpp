/*
 * Turns the text of a tap script into blocks of steps, or into one error naming file and line.
 * ReadTapScript loads the bytes up to a size limit and ParseTapScript cuts them into lines. A
 * LineReader made for each line splits it into tokens, then ParseScreen opens a new block or
 * ParseStep adds to the last one. The first fault ends the parse and no partial script is
 * returned. The Describe methods go the other way and write steps in script form for logs and
 * errors.
 */
#include "TapScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "HostParts.h"
#include "ToolFiles.h"

namespace tavor {

namespace {

// Special just as a bare word after pick. In quotes, or after tap, it is an ordinary name.
constexpr std::string_view kGameLanguage = "game-language";

// A word without its quotes and escapes. `quoted` is kept because a quoted word is never read as a
// keyword, an option or a number.
struct Token {
    std::string text;
    bool quoted = false;
};

using host_parts::Seconds;

// A name or text as a script would write it.
std::string Quoted(const std::string& text) {
    // Empty text needs quotes too, or it would vanish from the message. A text such as say "hi"
    // comes out as "say \"hi\"", which Split reads back to the same text.
    if (!text.empty() && text.find_first_of(" \t#\"\\") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// One line's parser; every error names the file and the line.
class LineReader {
public:
    // Built anew for each line, so the errors need no line number passed along.
    LineReader(const std::string& file, int line) : _where(file + ":" + std::to_string(line)) {}

    // The line's words, or the first fault.
    Result<std::vector<Token>> Split(std::string_view text) const {
        // Runs over the whole line first, so a control character is refused inside quotes and
        // comments as well. The cast to unsigned matters: bytes from 0x80 up, as in UTF-8 text,
        // would be negative where char is signed and would fail the test. Columns count bytes from
        // 1.
        for (std::size_t at = 0; at < text.size(); ++at) {
            const auto c = static_cast<unsigned char>(text[at]);
            if ((c < 0x20 && c != '\t') || c == 0x7f) {
                return Fail("a control character at column " + std::to_string(at + 1));
            }
        }
        std::vector<Token> tokens;
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            // Also ends a line right after a word, since the word loop stops at the sign: tap A#x
            // gives the words tap and A. Inside quotes the sign is plain text.
            if (c == '#') break;
            Token token;
            if (c == '"') {
                token.quoted = true;
                const std::size_t open = i++;
                bool closed = false;
                while (i < text.size()) {
                    const char d = text[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    if (d == '\\') {
                        // The end of the line is tested first, because a backslash may be the last
                        // character and there is nothing behind it to read.
                        if (i == text.size() || (text[i] != '"' && text[i] != '\\')) {
                            return Fail("only \\\" and \\\\ may follow a backslash in quotes");
                        }
                        token.text += text[i++];
                        continue;
                    }
                    token.text += d;
                }
                if (!closed) return Fail("the quote at column " + std::to_string(open + 1) + " is not closed");
                if (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '#') {
                    // `i` is already one past the closing quote, which makes it that quote's
                    // column counted from 1. In tap "A"b the quote is at index 6 and `i` is 7.
                    return Fail("a blank must follow the closing quote at column " + std::to_string(i));
                }
            } else {
                while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '#') {
                    // Refused instead of taken as text, so a name quoted only in part, like
                    // Panel/"Buy now", gives an error and not two odd words.
                    if (text[i] == '"') return Fail("a quote inside a word (quote the whole name)");
                    token.text += text[i++];
                }
            }
            tokens.push_back(std::move(token));
        }
        return tokens;
    }

    // A number of seconds above 0 and at most the limit.
    Result<double> ParseSeconds(const std::string& what, const Token& token) const {
        double value = 0;
        const char* end = token.text.data() + token.text.size();
        auto [p, ec] = std::from_chars(token.text.data(), end, value);
        // from_chars stops at the first character it cannot use, so p != end catches 5s. It also
        // accepts inf and nan, which the isfinite test turns away, and reports a number too large
        // for a double through ec.
        if (token.quoted || token.text.empty() || p != end || ec != std::errc() || !std::isfinite(value)) {
            return Fail(what + " " + Quoted(token.text) + " is not a number of seconds");
        }
        if (!(value > 0)) return Fail(what + " " + token.text + " is not above 0");
        if (value > TapScript::kMaxSeconds) {
            return Fail(what + " " + token.text + " is above the limit of " + Seconds(TapScript::kMaxSeconds) + " s");
        }
        return value;
    }

    // The error converts to a Result of any type, so the methods here and the parsers below can
    // all return it directly.
    ResultError Fail(const std::string& what) const { return MakeError(ResultCode::Malformed, _where + ": " + what); }

private:
    std::string _where;
};

bool IsName(const std::string& text) {
    // The casts to unsigned char are required, since the character tests are undefined for
    // negative values. Slashes and dots do not pass, so a popup name cannot change the template
    // folder that the player puts in front of it.
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

// "screen NAME [optional] [within S]" and "scene NAME ...".
Result<TapBlock> ParseScreen(const LineReader& reader, const std::vector<Token>& tokens, TapBlock::Kind kind,
                             int line) {
    // Relies on at least one token; ParseTapScript skips empty lines before it calls this.
    const std::string& keyword = tokens[0].text;
    const char* what = kind == TapBlock::Kind::Popup ? "a popup" : "a scene";
    if (tokens.size() < 2) return reader.Fail(keyword + " needs " + what + " name");
    if (tokens[1].quoted || !IsName(tokens[1].text)) {
        return reader.Fail(Quoted(tokens[1].text) + " is not " + what + " name (letters, digits and _)");
    }
    TapBlock block;
    block.kind = kind;
    block.name = tokens[1].text;
    block.line = line;
    block.within = TapScript::kDefaultWithin;
    // Tells a given limit from the default, which block.within already holds and so cannot show by
    // itself.
    bool within = false;
    // The options may come in either order, each once. For screen PopupMsgBox optional within 5,
    // index 2 sets optional, index 3 is within and takes index 4 as its number, and the loop ends.
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!t.quoted && t.text == "optional") {
            if (block.optional) return reader.Fail("optional is given twice");
            block.optional = true;
        } else if (!t.quoted && t.text == "within") {
            if (within) return reader.Fail("within is given twice");
            if (i + 1 == tokens.size()) return reader.Fail("within needs a number of seconds");
            auto seconds = reader.ParseSeconds("within", tokens[++i]);
            if (!seconds) return seconds.Error();
            block.within = *seconds;
            within = true;
        } else {
            return reader.Fail("unexpected " + Quoted(t.text) + " after " + keyword + " " + block.name +
                               " (optional, within S)");
        }
    }
    return block;
}

// The step lines: tap, pick, type, back, wait.
Result<TapStep> ParseStep(const LineReader& reader, const std::vector<Token>& tokens, const TapBlock& block,
                          int line) {
    // The caller has checked the keyword and handled screen and scene itself, so whatever is not
    // tap, pick, type or back must be wait by the time the last part is reached.
    const std::string& keyword = tokens[0].text;
    TapStep step;
    step.line = line;
    if (keyword == "tap" || keyword == "pick") {
        const bool tap = keyword == "tap";
        const char* what = tap ? "a button name" : "a row name";
        if (tokens.size() < 2) return reader.Fail(keyword + " needs " + what);
        if (tokens.size() > 2) return reader.Fail(keyword + " takes one name (quote a name with blanks)");
        if (tokens[1].text.empty()) return reader.Fail(keyword + " needs " + what);
        // The block at the start of a script has no objects to search for a control. Back and wait
        // do not need any and are allowed there.
        if (block.kind == TapBlock::Kind::None) {
            return reader.Fail(keyword + " needs a screen or scene line above it");
        }
        step.kind = tap ? TapStep::Kind::Tap : TapStep::Kind::Pick;
        if (!tap && !tokens[1].quoted && tokens[1].text == kGameLanguage) {
            // The name stays empty; the player fills in the language when the step runs.
            step.gameLanguage = true;
        } else {
            step.name = tokens[1].text;
        }
        return step;
    }
    if (keyword == "type") {
        // The field name may not be empty but the text may: type Name "" is a valid step with
        // empty text.
        if (tokens.size() != 3 || tokens[1].text.empty()) {
            return reader.Fail("type needs a field name and the text (quote a text with blanks)");
        }
        if (block.kind == TapBlock::Kind::None) return reader.Fail("type needs a screen or scene line above it");
        step.kind = TapStep::Kind::Type;
        step.name = tokens[1].text;
        step.text = tokens[2].text;
        return step;
    }
    if (keyword == "back") {
        if (tokens.size() > 1) return reader.Fail("back takes nothing after it");
        step.kind = TapStep::Kind::Back;
        return step;
    }
    // wait
    if (tokens.size() < 2) return reader.Fail("wait needs seconds or log TEXT");
    if (!tokens[1].quoted && tokens[1].text == "log") {
        if (tokens.size() < 3 || tokens[2].text.empty()) return reader.Fail("wait log needs the text to wait for");
        step.kind = TapStep::Kind::WaitLog;
        step.name = tokens[2].text;
        // Stands when the line ends after the text. With all five words, as in wait log "login
        // done" within 30, the number replaces it and seconds becomes 30.
        step.seconds = TapScript::kDefaultWithin;
        if (tokens.size() == 3) return step;
        if (tokens[3].quoted || tokens[3].text != "within") {
            return reader.Fail("unexpected " + Quoted(tokens[3].text) + " after the text (within S)");
        }
        if (tokens.size() == 4) return reader.Fail("within needs a number of seconds");
        if (tokens.size() > 5) return reader.Fail("unexpected " + Quoted(tokens[5].text) + " after within");
        auto seconds = reader.ParseSeconds("within", tokens[4]);
        if (!seconds) return seconds.Error();
        step.seconds = *seconds;
        return step;
    }
    if (!tokens[1].quoted && tokens[1].text == "scene") {
        return reader.Fail("wait scene: a scene line waits for a scene (scene NAME)");
    }
    if (tokens.size() > 2) return reader.Fail("wait takes one number of seconds");
    auto seconds = reader.ParseSeconds("wait", tokens[1]);
    if (!seconds) return seconds.Error();
    step.kind = TapStep::Kind::Wait;
    step.seconds = *seconds;
    return step;
}

}  // namespace

// Used in positions and failure messages. It leaves out the limit of a wait log step, so it is not
// always the whole line that was written.
std::string TapStep::Describe() const {
    switch (kind) {
        case Kind::Tap: return "tap " + Quoted(name);
        case Kind::Pick: return "pick " + (gameLanguage ? std::string(kGameLanguage) : Quoted(name));
        case Kind::Type: return "type " + Quoted(name) + " " + Quoted(text);
        case Kind::Back: return "back";
        case Kind::Wait: return "wait " + Seconds(seconds);
        case Kind::WaitLog: return "wait log " + Quoted(name);
    }
    return {};
}

std::string TapBlock::Describe() const { return kind == Kind::None ? std::string("the start") : name; }

Result<TapScript> ParseTapScript(std::string_view text, std::string file) {
    TapScript script;
    script.file = std::move(file);
    int line = 0;
    bool anyStep = false;
    // Works with or without a line break at the end. For "back" and "wait 2" on two lines, 11
    // bytes in all, the first break is at 4 and the next start is 5; then no break is found, the
    // end is 11 and start becomes 12, which ends the loop.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        ++line;
        // Lets files with Windows line ends through. Without this Split would refuse every such
        // line for its control character.
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        const LineReader reader(script.file, line);
        auto tokens = reader.Split(content);
        if (!tokens) return tokens.Error();
        if (tokens->empty()) continue;
        const Token& keyword = tokens->front();
        const bool known = !keyword.quoted && (keyword.text == "screen" || keyword.text == "scene" ||
                                               keyword.text == "tap" || keyword.text == "pick" ||
                                               keyword.text == "type" || keyword.text == "back" || keyword.text == "wait");
        if (!known) {
            return reader.Fail("unknown step " + Quoted(keyword.text) + " (screen, scene, tap, pick, type, back, wait)");
        }
        if (keyword.text == "screen" || keyword.text == "scene") {
            auto block = ParseScreen(reader, *tokens,
                                     keyword.text == "screen" ? TapBlock::Kind::Popup : TapBlock::Kind::Scene, line);
            if (!block) return block.Error();
            script.blocks.push_back(std::move(*block));
            // A screen or scene line counts even with no step below it: the script then just waits
            // for that screen.
            anyStep = true;
            continue;
        }
        // Makes the block of kind None for steps ahead of any screen or scene. As it is made only
        // while the list is empty, such a block can stand nowhere but first.
        if (script.blocks.empty()) script.blocks.emplace_back();
        auto step = ParseStep(reader, *tokens, script.blocks.back(), line);
        if (!step) return step.Error();
        script.blocks.back().steps.push_back(std::move(*step));
        anyStep = true;
    }
    // Reached for an empty text and for one with nothing but blanks and comments.
    if (!anyStep) return MakeError(ResultCode::Malformed, script.file + ": the script holds no steps");
    return script;
}

Result<TapScript> ReadTapScript(const std::filesystem::path& path) {
    auto bytes = tools::ReadInputFile(path.string(), TapScript::kMaxBytes);
    if (!bytes) return bytes.Error();
    // The view is valid as long as `bytes` lives, which covers the call. The tokens copy their
    // text, so the returned script does not point into the buffer.
    return ParseTapScript(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                          path.string());
}

}  // namespace tavor
