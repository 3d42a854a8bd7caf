// Sections: scalars and names; the tag table; tagged texts; message files
// and message sets; project files; flowchart files; the entry points.
#include "MsgToolJson.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <type_traits>

#include "JsonSource.h"
#include "assets/text/Utf16.h"
#include "assets/text/qir/LibqirTypes.h"
#include "assets/text/qir/QirFlow.h"
#include "assets/text/qir/QirMessage.h"
#include "assets/text/qir/QirProject.h"
#include "assets/text/qir/TaggedText.h"
#include "assets/text/tags/QirTags.h"

namespace tavor::msgtool {

using tools::JsonEachOf;
using tools::JsonField;
using tools::JsonObject;
using Source = tools::JsonSource;
namespace qir = tavor::qir;

namespace {

// ---- Scalars and names -----------------------------------------------------------------

std::uint16_t U16(Source& in, const json& v, const std::string& key) {
    // The range check comes before the cast, so an accepted value is never cut short: 65535 passes
    // and 65536 is an error.
    return static_cast<std::uint16_t>(tools::JsonInteger(in, v, key, 0, 0xFFFF, "is outside 0 to 65535"));
}

std::uint32_t U32(Source& in, const json& v, const std::string& key) {
    return static_cast<std::uint32_t>(tools::JsonInteger(in, v, key, 0, 0xFFFFFFFF, "is outside 0 to 4294967295"));
}

// A value of another type records a failure and gives an empty text. An empty result is therefore
// no proof of an empty source text; callers to whom this matters ask in.Failed() first.
std::string Text(Source& in, const json& v, const std::string& key) {
    if (!v.is_string()) {
        in.Fail(ResultCode::WrongType, "is not a text", key);
        return {};
    }
    return v.get<std::string>();
}

// The member, or nullptr with "is missing".
const json* Required(Source& in, const json& o, const char* key) {
    // The failure is recorded, not thrown: callers test the pointer and may go on to read other
    // members.
    const auto* v = JsonField(o, key);
    if (!v) in.Fail(ResultCode::NotFound, "is missing", key);
    return v;
}

// The fallback stands for an absent member only. A member that is present goes through `read`, so
// a bad value is reported and not quietly replaced.
template <class T, class Read>
T Optional(const json& o, const char* key, T fallback, Read read) {
    const auto* v = JsonField(o, key);
    return v ? read(*v, key) : fallback;
}

// Two lowercase digits a byte, high half first: 0x0A becomes "0a". Bytes reads this form back.
std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Gives -1 for anything that is not a hex digit; callers must test for it before they combine two
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reverse of Hex, taking either letter case: "0aFF" gives the bytes 10 and 255. An empty text
// is valid and gives no bytes.
std::vector<std::uint8_t> Bytes(Source& in, const json& v, const std::string& key) {
    const auto text = Text(in, v, key);
    std::vector<std::uint8_t> out;
    // Must come before the loop, which reads two characters at each step.
    if (text.size() % 2 != 0) {
        in.Fail(ResultCode::Malformed, "is not pairs of hex digits", key);
        return out;
    }
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            in.Fail(ResultCode::Malformed, "is not pairs of hex digits", key);
            return {};
        }
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

// Reads "#ff8000" as 255, 128, 0 with alpha 255, and "#ff800080" as the same colour with alpha
// 128.
qir::LQIRColor Rgba(Source& in, const json& v, const std::string& key) {
    const auto text = Text(in, v, key);
    if (in.Failed()) return {};
    // Length and digits are both checked here, so `channel` can index and combine without checks
    // of its own.
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9) ||
        !std::all_of(text.begin() + 1, text.end(), [](char c) { return HexDigit(c) >= 0; })) {
        in.Fail(ResultCode::Malformed, "\"" + text + "\" is not #rrggbb or #rrggbbaa", key);
        return {};
    }
    // Channel i sits at characters 1+2i and 2+2i, after the '#'. Channel 3 needs characters 7 and
    // 8, so it is read only from the nine-character form.
    const auto channel = [&](std::size_t i) {
        return static_cast<std::uint8_t>(HexDigit(text[1 + 2 * i]) * 16 + HexDigit(text[2 + 2 * i]));
    };
    return {channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : std::uint8_t{255}};
}

// Prints all four channels, so a source colour "#ff8000" comes back as "#ff8000ff"; both read as
// the same colour.
std::string RgbaText(const qir::LQIRColor& c) {
    const std::uint8_t channels[] = {c.R, c.G, c.B, c.A};
    return "#" + Hex(channels);
}

// A member name of an enumeration given by its name function.
template <class E, class NameOf>
E EnumByName(Source& in, const json& v, const std::string& key, std::initializer_list<E> members, NameOf nameOf,
             const char* what) {
    const auto text = Text(in, v, key);
    for (const E e : members) {
        if (text == nameOf(e)) return e;
    }
    // A value that was not a text has been reported by Text already; the guard keeps a second,
    // misleading message away. The first member is then returned only as a filler, and callers
    // learn of the failure from in.Failed().
    if (!in.Failed()) in.Fail(ResultCode::OutOfRange, "\"" + text + "\" is not " + what, key);
    return *members.begin();
}

// Unknown can be named here, and project files may use it; ReadLayout refuses it for typed
// attributes, where each type needs a size.
constexpr std::initializer_list<qir::LibqirType> kTypes = {
    qir::LibqirType::U8,  qir::LibqirType::U16, qir::LibqirType::U32, qir::LibqirType::S8,
    qir::LibqirType::S16, qir::LibqirType::S32, qir::LibqirType::F32, qir::LibqirType::F64,
    qir::LibqirType::String, qir::LibqirType::List, qir::LibqirType::Unknown};

qir::LibqirType Type(Source& in, const json& v, const std::string& key) {
    return EnumByName(in, v, key, kTypes, qir::LibqirTypeName, "an attribute type");
}

std::vector<std::string> Names(Source& in, const json& o, const char* key) {
    std::vector<std::string> out;
    JsonEachOf(in, o, key, [&](const json& v) { out.push_back(Text(in, v, {})); });
    return out;
}

// Lists of names with their error element: labels, folder names.
void Unique(Source& in, const std::vector<std::string>& names, const char* list, const char* what) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Empty names are skipped: a message file may hold many texts without a label.
        if (names[i].empty()) continue;
        // The later of two equal names is the one reported: for a, b, a in "texts" the error
        // points at texts[2].
        if (!seen.insert(names[i]).second) {
            in.Fail(ResultCode::Malformed, "\"" + names[i] + "\" is a " + what + " given before",
                    std::string(list) + "[" + std::to_string(i) + "]");
        }
    }
}

// ---- The tag table -----------------------------------------------------------------------

enum class Params { None, U16, Color, Ruby, Date };

// One row ties a readable tag name to its numbers in the file and to the shape of its parameters.
// Building and printing both work from it, so a tag with a known shape needs only a new row.
struct TagKind {
    const char* name;
    std::uint16_t group;
    std::uint16_t tag;
    Params params;
    // The key of a U16 parameter.
    const char* key;
};

// Names and number pairs must each be unique, because both lookups return the first match. Each
// U16 row needs a key, which TagParams uses as a member name. "ShiftIn" and "Raw" cannot serve as
// names: AppendTag handles them before it looks here.
constexpr TagKind kTags[] = {
    {"Ruby", 0, qir::kRubyTag, Params::Ruby, nullptr},
    {"Font", 0, qir::kFontTag, Params::U16, "index"},
    {"Size", 0, qir::kSizeTag, Params::U16, "percent"},
    {"Color", 0, qir::kColorTag, Params::Color, nullptr},
    {"PageBreak", 0, qir::kPageBreakTag, Params::None, nullptr},
    {"Image.Sprite", 1, 0, Params::U16, "index"},
    {"Number.Count", 2, 0, Params::U16, "var"},
    {"Number.Percent", 2, 1, Params::U16, "var"},
    {"Number.Score", 2, 2, Params::U16, "var"},
    {"Number.Level", 2, 3, Params::U16, "var"},
    {"Number.Day", 2, 4, Params::U16, "var"},
    {"Number.Hour", 2, 5, Params::U16, "var"},
    {"Number.Minute", 2, 6, Params::U16, "var"},
    {"Number.Second", 2, 7, Params::U16, "var"},
    {"String.CharacterName", 3, 0, Params::U16, "var"},
    {"String.UserName", 3, 1, Params::U16, "var"},
    {"String.SNSName", 3, 2, Params::U16, "var"},
    {"String.Lowercase", 3, 3, Params::None, nullptr},
    {"Skill.ConditionValue", 4, 0, Params::None, nullptr},
    {"Skill.RewardValue", 4, 1, Params::None, nullptr},
    {"Time.Date", 5, 0, Params::Date, nullptr},
};

// Null means the source names a tag that does not exist, which AppendTag reports.
const TagKind* TagByName(std::string_view name) {
    for (const auto& t : kTags) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

// Null is no error here: TaggedTextJson prints a tag without a row in the Raw form.
const TagKind* TagByNumber(std::uint16_t group, std::uint16_t tag) {
    for (const auto& t : kTags) {
        if (t.group == group && t.tag == tag) return &t;
    }
    return nullptr;
}

// Low byte first: 0x1234 is stored as 0x34, 0x12.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A u16 byte count and the UTF-16 bytes of a text; fails above 65535 bytes.
void PutSizedText(Source& in, std::vector<std::uint8_t>& out, const std::string& text, const char* key) {
    std::vector<std::uint8_t> units;
    qir::AppendUtf16Bytes(qir::Utf8ToUtf16(text), units);
    // Counts what `out` holds already and the two bytes of the length. After Ruby's two-byte
    // parentLength at most 65530 text bytes fit, as UTF-16 bytes come in pairs. The limit also
    // keeps the cast of the size below exact.
    if (units.size() + out.size() + 2 > 0xFFFF) {
        in.Fail(ResultCode::OutOfRange, "is longer than a tag's 65535 parameter bytes", key);
        return;
    }
    // The count is in bytes, not characters: a text of two ASCII letters gets the count 4.
    PutU16(out, static_cast<std::uint16_t>(units.size()));
    out.insert(out.end(), units.begin(), units.end());
}

// Builds the parameter bytes of a named tag. Each shape gives JsonObject its own list of allowed
// keys, so a misspelt or foreign key is refused. After a failure the bytes may be incomplete, so
// callers check the source before using them. TagJson runs it too, to test what it printed.
std::vector<std::uint8_t> TagParams(Source& in, const json& o, const TagKind& kind) {
    std::vector<std::uint8_t> out;
    switch (kind.params) {
        case Params::None: JsonObject(in, o, {"tag"}); break;
        case Params::U16:
            JsonObject(in, o, {"tag", kind.key});
            if (const auto* v = Required(in, o, kind.key)) PutU16(out, U16(in, *v, kind.key));
            break;
        case Params::Color:
            JsonObject(in, o, {"tag", "rgba"});
            if (const auto* v = Required(in, o, "rgba")) {
                const auto c = Rgba(in, *v, "rgba");
                // Stored in the order red, green, blue, alpha, the same order RgbaText prints.
                out = {c.R, c.G, c.B, c.A};
            }
            break;
        case Params::Ruby:
            JsonObject(in, o, {"tag", "parentLength", "ruby"});
            // parentLength comes first in the bytes and is 0 when left out; the sized ruby text
            // follows it.
            PutU16(out, Optional(o, "parentLength", std::uint16_t{0},
                                 [&](const json& v, const char* k) { return U16(in, v, k); }));
            if (const auto* v = Required(in, o, "ruby")) PutSizedText(in, out, Text(in, *v, "ruby"), "ruby");
            break;
        case Params::Date:
            JsonObject(in, o, {"tag", "pattern"});
            if (const auto* v = Required(in, o, "pattern")) PutSizedText(in, out, Text(in, *v, "pattern"), "pattern");
            break;
    }
    return out;
}

// The readable form of a tag's parameters, or none when they are not in
// the form this tool writes for that tag (printed as a Raw tag then).
std::optional<json> TagJson(const TagKind& kind, std::span<const std::uint8_t> params) {
    // The keys set below must be the ones TagParams accepts for the same shape, since the result
    // is passed through it at the end.
    json o = {{"tag", kind.name}};
    switch (kind.params) {
        case Params::None: break;
        // Reads only the first two bytes; any beyond them are noticed by the rebuild below.
        case Params::U16: o[kind.key] = qir::ReadU16(params, 0); break;
        case Params::Color: {
            const auto info = qir::ColorTagInfo::From(params);
            if (!info.HasColor) return std::nullopt;
            o["rgba"] = RgbaText(info.Color);
            break;
        }
        case Params::Ruby: {
            const auto info = qir::RubyTagInfo::From(params);
            o["parentLength"] = info.ParentLength;
            o["ruby"] = qir::Utf16ToUtf8(info.Ruby);
            break;
        }
        case Params::Date:
            // The date reader takes a whole tag, so one is put together from the numbers of the
            // Time.Date row and these parameters.
            o["pattern"] = qir::Utf16ToUtf8(qir::TimeDateTagInfo::From({5, 0, {params.begin(), params.end()}}).UTC);
            break;
    }
    // Only a form that builds back into the same bytes.
    Source check;
    // A Font tag with four parameter bytes shows why this is needed: only two were read, the
    // rebuild gives two, and the mismatch sends the tag to the Raw form, which keeps all four. The
    // scratch source takes any failure, so a refused rebuild is not an error of the print.
    if (TagParams(check, o, kind) != std::vector<std::uint8_t>(params.begin(), params.end()) || check.Failed()) {
        return std::nullopt;
    }
    return o;
}

// ---- Tagged texts ------------------------------------------------------------------------

void AppendChars(Source& in, qir::TaggedTextWriter& out, const std::string& text, const std::string& key) {
    const auto units = qir::Utf8ToUtf16(text);
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Control units are how a tagged text marks its tags, so one inside plain characters would
        // be read back as markup. The check runs over the whole text before any of it is added.
        if (qir::IsControlUnit(units[i])) {
            static const char* digits = "0123456789ABCDEF";
            // The low four bits give the last digit, so the unit 0x000E is named U+000E. The
            // position counts UTF-16 units, not bytes of the JSON text.
            in.Fail(ResultCode::Malformed,
                    std::string("holds U+000") + digits[units[i] & 15] + " at unit " + std::to_string(i) +
                        ": write tags as tag objects",
                    key);
            return;
        }
    }
    out.Chars(units);
}

// Adds one tag object by one of three routes: ShiftIn, which has no numbers or parameters; Raw,
// which gives them outright; or a name from kTags. Each route checks its own set of keys.
void AppendTag(Source& in, qir::TaggedTextWriter& out, const json& o) {
    if (!o.is_object()) {
        in.Fail(ResultCode::WrongType, "is neither a text nor a tag object");
        return;
    }
    const auto* nameValue = Required(in, o, "tag");
    if (!nameValue) return;
    const auto name = Text(in, *nameValue, "tag");
    if (in.Failed()) return;
    if (name == "ShiftIn") {
        JsonObject(in, o, {"tag"});
        out.ShiftInUnit();
        return;
    }
    // The form TaggedTextJson falls back to, so its four keys must stay the same in both places.
    // "params" may be left out for a tag without parameters.
    if (name == "Raw") {
        JsonObject(in, o, {"tag", "group", "number", "params"});
        const auto* group = Required(in, o, "group");
        const auto* number = Required(in, o, "number");
        if (!group || !number) return;
        const auto g = U16(in, *group, "group");
        const auto t = U16(in, *number, "number");
        const auto params = Optional(o, "params", std::vector<std::uint8_t>{},
                                     [&](const json& v, const char* k) { return Bytes(in, v, k); });
        // Only the system group has a fixed set of tags; numbers in other groups are not limited
        // here.
        if (g == qir::kSystemTagGroup && t >= qir::kFirstUnknownSystemTag) {
            in.Fail(ResultCode::OutOfRange, "system tag " + std::to_string(t) + " does not exist (0 to 4 do)",
                    "number");
        }
        // The parameters may be cut short after a failure, so nothing is added to the text then.
        if (in.Failed()) return;
        if (!out.Tag(g, t, params)) in.Fail(ResultCode::OutOfRange, "hold more than 65535 bytes", "params");
        return;
    }
    const auto* kind = TagByName(name);
    if (!kind) {
        in.Fail(ResultCode::OutOfRange, "\"" + name + "\" is not a tag", "tag");
        return;
    }
    const auto params = TagParams(in, o, *kind);
    // The result of Tag needs no check on this route: the fixed shapes take at most four bytes,
    // and PutSizedText keeps the others within 65535.
    if (!in.Failed()) out.Tag(kind->group, kind->tag, params);
}

// A text, or a list of texts and tags, as a tagged text with its end unit.
std::vector<std::uint8_t> TaggedText(Source& in, const json& v, const std::string& key) {
    qir::TaggedTextWriter out;
    // A plain string is the short form of a list with one text in it, and gives the same units.
    if (v.is_string()) {
        AppendChars(in, out, v.get<std::string>(), key);
    } else if (v.is_array()) {
        const Source::Element element(in, key);
        // Stops at the first bad part, so one mistake does not bring errors for the parts after
        // it.
        for (std::size_t i = 0; i < v.size() && !in.Failed(); ++i) {
            const Source::Element part(in, i);
            if (v[i].is_string()) {
                AppendChars(in, out, v[i].get<std::string>(), {});
            } else {
                AppendTag(in, out, v[i]);
            }
        }
    } else {
        in.Fail(ResultCode::WrongType, "is not a text or a list of texts and tags", key);
    }
    // The text is finished even after a failure; callers discard it once they see in.Failed().
    return out.Finish();
}

// The readable form of a tagged text the reader accepted.
json TaggedTextJson(qir::TaggedText text) {
    // Walks the units and gathers characters into runs, broken by tags: A, B, a tag and C become
    // ["AB", {tag}, "C"].
    json parts = json::array();
    std::u16string chars;
    // Does nothing on an empty run, so two tags side by side have no empty text between them.
    const auto flush = [&] {
        if (!chars.empty()) parts.push_back(qir::Utf16ToUtf8(chars));
        chars.clear();
    };
    qir::TaggedTextCursor cursor(text);
    for (auto item = cursor.Next(); item && item->kind != qir::TextItem::Kind::End; item = cursor.Next()) {
        if (item->kind == qir::TextItem::Kind::Char) {
            chars += item->unit;
            continue;
        }
        // The characters before a tag must go out first, or they would land behind it in the list.
        flush();
        if (item->kind == qir::TextItem::Kind::ShiftIn) {
            parts.push_back({{"tag", "ShiftIn"}});
            continue;
        }
        const auto* kind = TagByNumber(item->group, item->tag);
        // A tag is printed by name only if it has a row and its parameters rebuild exactly;
        // otherwise its numbers and bytes are printed as they are.
        auto named = kind ? TagJson(*kind, item->params) : std::nullopt;
        parts.push_back(named ? *named
                              : json{{"tag", "Raw"},
                                     {"group", item->group},
                                     {"number", item->tag},
                                     {"params", Hex(item->params)}});
    }
    flush();
    // Shortens the list where a plain string says the same. A lone tag stays in a list, because
    // TaggedText accepts tag objects only inside one.
    if (parts.empty()) return "";
    if (parts.size() == 1 && parts[0].is_string()) return parts[0];
    return parts;
}

// ---- Message files -----------------------------------------------------------------------

// Typed attributes: values packed in the order the layout lists them.
struct AttributeLayout {
    // `items` holds the choices of a List attribute and is empty for the other types; `offset` is
    // where the value starts in each text's record.
    struct Entry {
        std::string name;
        qir::LibqirType type;
        std::vector<std::string> items;
        std::uint32_t offset;
    };
    std::vector<Entry> entries;
    // Grows with each entry, so while the layout is being read it is also the offset of the next
    // one.
    std::uint32_t recordBytes = 0;
};

// Reads the file's attribute list and gives each entry its place, without padding: U8, U16 and U32
// in that order get the offsets 0, 1 and 3 and a record of 7 bytes.
AttributeLayout ReadLayout(Source& in, const json& o) {
    AttributeLayout layout;
    JsonEachOf(in, o, "attributes", [&](const json& e) {
        if (!JsonObject(in, e, {"name", "type", "items"})) return;
        AttributeLayout::Entry entry;
        if (const auto* v = Required(in, e, "name")) entry.name = Text(in, *v, "name");
        if (const auto* v = Required(in, e, "type")) entry.type = Type(in, *v, "type");
        entry.items = Names(in, e, "items");
        if (in.Failed()) return;
        // Without a size, the offsets of the entries after it could not be worked out.
        if (entry.type == qir::LibqirType::Unknown) {
            in.Fail(ResultCode::OutOfRange, "Unknown has no size", "type");
            return;
        }
        if (!entry.items.empty() && entry.type != qir::LibqirType::List) {
            in.Fail(ResultCode::Malformed, "belong to List attributes only", "items");
            return;
        }
        // A List value is stored as its index in one byte, so 256 items, numbered 0 to 255, are
        // the most that fit.
        if (entry.items.size() > 256) in.Fail(ResultCode::OutOfRange, "more than 256 for a u8 index", "items");
        entry.offset = layout.recordBytes;
        layout.recordBytes += static_cast<std::uint32_t>(qir::LibqirTypeBytes(entry.type));
        layout.entries.push_back(std::move(entry));
    });
    std::vector<std::string> names;
    for (const auto& e : layout.entries) names.push_back(e.name);
    // Texts give their values by attribute name, and TypedRecord takes the first entry that
    // matches, so a second entry of the same name could never be set.
    Unique(in, names, "attributes", "name");
    if (!in.Failed() && layout.entries.size() > qir::kMaxMessageAttributes) {
        in.Fail(ResultCode::OutOfRange, "more than " + std::to_string(qir::kMaxMessageAttributes), "attributes");
    }
    return layout;
}

// Writes a number low byte first over sizeof(T) bytes that must already exist in the record. The
// type of the argument sets the width, so it has to agree with the size the layout counted for
// that attribute; a wider type would run into the next value.
template <class T>
void PutLittle(std::vector<std::uint8_t>& record, std::size_t at, T value) {
    std::uint64_t bits = 0;
    if constexpr (std::is_floating_point_v<T>) {
        // Floating values keep their bit pattern; a plain cast would store the rounded number
        // instead.
        if constexpr (sizeof(T) == 4) {
            bits = std::bit_cast<std::uint32_t>(value);
        } else {
            bits = std::bit_cast<std::uint64_t>(value);
        }
    } else {
        // Negative numbers are extended with ones and then cut to their width: the 16-bit value -2
        // becomes 0xFE, 0xFF.
        bits = static_cast<std::uint64_t>(value);
    }
    for (std::size_t i = 0; i < sizeof(T); ++i) record[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Checks one JSON value against the type of its attribute and stores it in the record at the
// entry's offset. A String also adds to the text block in `content`, which all texts of the file
// share.
void PutAttribute(Source& in, qir::QirMessageContent& content, std::vector<std::uint8_t>& record,
                  const AttributeLayout::Entry& e, const json& v) {
    const auto& k = e.name;
    const auto integer = [&](std::int64_t min, std::int64_t max) {
        return tools::JsonInteger(in, v, k, min, max,
                                  "is outside " + std::to_string(min) + " to " + std::to_string(max));
    };
    using T = qir::LibqirType;
    switch (e.type) {
        case T::U8: PutLittle(record, e.offset, static_cast<std::uint8_t>(integer(0, 255))); break;
        case T::U16: PutLittle(record, e.offset, static_cast<std::uint16_t>(integer(0, 65535))); break;
        case T::U32: PutLittle(record, e.offset, static_cast<std::uint32_t>(integer(0, 4294967295))); break;
        case T::S8: PutLittle(record, e.offset, static_cast<std::int8_t>(integer(-128, 127))); break;
        case T::S16: PutLittle(record, e.offset, static_cast<std::int16_t>(integer(-32768, 32767))); break;
        case T::S32: PutLittle(record, e.offset, tools::JsonInt32(in, v, k)); break;
        case T::F32:
        case T::F64: {
            if (!v.is_number()) {
                in.Fail(ResultCode::WrongType, "is not a number", k);
                return;
            }
            const double d = v.get<double>();
            // The float limit is tested on the double, before the cast: 1e39 is refused for F32,
            // whose largest value is about 3.4e38, but is fine for F64.
            if (!std::isfinite(d) || (e.type == T::F32 && std::fabs(d) > std::numeric_limits<float>::max())) {
                in.Fail(ResultCode::OutOfRange, v.dump() + " is outside the range of " + qir::LibqirTypeName(e.type),
                        k);
                return;
            }
            if (e.type == T::F32) {
                PutLittle(record, e.offset, static_cast<float>(d));
            } else {
                PutLittle(record, e.offset, d);
            }
            break;
        }
        case T::String: {
            const auto text = qir::Utf8ToUtf16(Text(in, v, k));
            if (text.find(u'\0') != std::u16string::npos) in.Fail(ResultCode::Malformed, "holds U+0000", k);
            // The record gets only the number AppendAttributeText returns, which leads to the text
            // in the shared block; the text itself is not in the record.
            PutLittle(record, e.offset, qir::AppendAttributeText(content, text));
            break;
        }
        case T::List: {
            const auto item = Text(in, v, k);
            const auto it = std::find(e.items.begin(), e.items.end(), item);
            if (!in.Failed() && it == e.items.end()) {
                in.Fail(ResultCode::OutOfRange, "\"" + item + "\" is not an item of " + k, k);
                return;
            }
            // Stored by position: with the items "a", "b", "c" the value "c" becomes 2. Reordering
            // the items in a source therefore changes the bytes of the texts that use them.
            PutLittle(record, e.offset, static_cast<std::uint8_t>(it - e.items.begin()));
            break;
        }
        case T::Unknown: break;
    }
}

std::vector<std::uint8_t> TypedRecord(Source& in, qir::QirMessageContent& content, const AttributeLayout& layout,
                                      const json& text) {
    // Starts as zeros, so an attribute the text leaves out has a defined value: 0 for a number,
    // the first item for a List, and offset 0 for a String.
    std::vector<std::uint8_t> record(layout.recordBytes, 0);
    const auto* values = JsonField(text, "attributes");
    if (!values) return record;
    if (!values->is_object()) {
        in.Fail(ResultCode::WrongType, "is not an object", "attributes");
        return record;
    }
    const Source::Element element(in, "attributes");
    for (const auto& item : values->items()) {
        // Values may be given in any order, since the entry and not the position decides where
        // each goes. A name the layout does not have is an error, not skipped.
        const auto it = std::find_if(layout.entries.begin(), layout.entries.end(),
                                     [&](const auto& e) { return e.name == item.key(); });
        if (it == layout.entries.end()) {
            in.Fail(ResultCode::Malformed, "is not an attribute of the file", item.key());
            return record;
        }
        PutAttribute(in, content, record, *it, item.value());
    }
    return record;
}

// Takes the layout in the form MessageJson prints it: offsets, record size and text bytes go into
// the content as given, with no names or types to check them by.
void ReadRawAttributes(Source& in, const json& raw, qir::QirMessageContent& content) {
    const Source::Element element(in, "rawAttributes");
    if (!JsonObject(in, raw, {"offsets", "recordSize", "texts"})) return;
    JsonEachOf(in, raw, "offsets", [&](const json& v) { content.attributeOffsets.push_back(U32(in, v, {})); });
    if (const auto* v = Required(in, raw, "recordSize")) content.attributeRecordBytes = U32(in, *v, "recordSize");
    if (const auto* v = JsonField(raw, "texts")) content.attributeTexts = Bytes(in, *v, "texts");
}

// Turns a message source into content for the writer. The attribute layout is read before the
// texts because each record is built from it. Failures are gathered in `in` while reading goes on,
// and only the check at the end decides between content and error.
Result<qir::QirMessageContent> ReadMessage(const json& source) {
    Source in;
    JsonObject(in, source, {"kind", "attributes", "rawAttributes", "texts"});
    qir::QirMessageContent content;
    const bool typed = JsonField(source, "attributes") != nullptr;
    const auto* raw = JsonField(source, "rawAttributes");
    if (typed && raw) in.Fail(ResultCode::Malformed, "goes with \"attributes\" or \"rawAttributes\", not both", "kind");
    // Read in all three cases; without "attributes" the layout has no entries.
    const auto layout = ReadLayout(in, source);
    if (typed) {
        // Set even when the list of attributes is empty, so an empty list is not the same as none.
        // The empty string goes into the text block before any text is read, which is what gives
        // it offset 0.
        content.withAttributes = true;
        content.attributeRecordBytes = layout.recordBytes;
        for (const auto& e : layout.entries) content.attributeOffsets.push_back(e.offset);
        // Absent strings point at the empty string at offset 0.
        qir::AppendAttributeText(content, u"");
    } else if (raw) {
        content.withAttributes = true;
        ReadRawAttributes(in, *raw, content);
    }
    // Called for its check alone: "texts" must be there, though the list is walked by the next
    // statement.
    Required(in, source, "texts");
    JsonEachOf(in, source, "texts", [&](const json& t) {
        if (!JsonObject(in, t, {"label", "text", "style", "attributes", "attributeRecord"})) return;
        qir::QirMessageText text;
        text.label = Optional(t, "label", std::string(), [&](const json& v, const char* k) { return Text(in, v, k); });
        // A text without "text" is built from an empty string, so it still gets its end unit.
        text.text = TaggedText(in, JsonField(t, "text") ? *JsonField(t, "text") : json(""), "text");
        if (const auto* v = JsonField(t, "style")) {
            // One text with a style is enough to turn styles on for the whole file.
            content.withStyles = true;
            text.style = static_cast<std::int32_t>(
                tools::JsonInteger(in, *v, "style", -1, INT32_MAX, "is outside -1 (none) to 2147483647"));
        }
        if (typed) {
            text.attributes = TypedRecord(in, content, layout, t);
        } else if (raw) {
            // With a raw layout there are no defaults to fill in, so each text must bring its own
            // record.
            if (const auto* v = Required(in, t, "attributeRecord")) text.attributes = Bytes(in, *v, "attributeRecord");
        } else if (JsonField(t, "attributes") || JsonField(t, "attributeRecord")) {
            // A text may carry attribute values only if the file says how they are laid out.
            in.Fail(ResultCode::Malformed, "needs an attribute layout in the file", "attributes");
        }
        content.texts.push_back(std::move(text));
    });
    std::vector<std::string> labels;
    for (const auto& t : content.texts) labels.push_back(t.label);
    // Run only when all texts were read, so that a label that failed to read is not compared.
    if (!in.Failed()) Unique(in, labels, "texts", "label");
    // The readers above return fillers after a failure, so content must not get past this point
    // with one recorded.
    if (in.Failed()) return *in.Error();
    return content;
}

// Prints a message file so that ReadMessage can take it back. Attributes come out in the raw form,
// as offsets and hex bytes, even if the file was built from typed ones.
json MessageJson(const qir::QirMessage& m) {
    json o = {{"kind", "message"}};
    const bool attributes = FindSection(m.sections, qir::kMessageAttributeSection) != nullptr;
    if (attributes) {
        o["rawAttributes"] = {{"offsets", m.attributeOffsets},
                              {"recordSize", m.attributeRecordBytes},
                              {"texts", Hex(m.attributeTexts)}};
    }
    json texts = json::array();
    for (std::size_t i = 0; i < m.texts.size(); ++i) {
        json t = json::object();
        // Label and style lists may be shorter than the list of texts, hence the tests of the
        // index. A missing or empty label is left out, which reads back as empty.
        if (i < m.labels.size() && !m.labels[i].empty()) t["label"] = m.labels[i];
        t["text"] = TaggedTextJson(m.texts[i]);
        if (i < m.styles.size()) t["style"] = m.styles[i];
        // Relies on one record for each text whenever the attribute section is there.
        if (attributes) t["attributeRecord"] = Hex(m.attributeRecords[i]);
        texts.push_back(std::move(t));
    }
    o["texts"] = std::move(texts);
    return o;
}

// ---- Message sets ------------------------------------------------------------------------

bool IsNameChar(char c, bool folder) {
    // The slash is not a name character: IsSafeRelativePath splits at it. Parentheses are allowed
    // in folders but not in the file name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || (folder && (c == '(' || c == ')'));
}

// One or more path segments of letters, digits and "_-.()", none empty or
// starting with '.', so the path stays below the output folder.
bool IsSafeRelativePath(std::string_view path, bool folder) {
    if (path.empty() || path.size() > 200) return false;
    std::size_t start = 0;
    for (;;) {
        const auto end = path.find('/', start);
        // Takes the path apart at each slash, so "a/b" is tested as "a" and "b". "/a", "a//b" and
        // "a/" each give an empty segment and are refused, and ".." fails on its leading dot.
        const auto segment = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (segment.empty() || segment.front() == '.' ||
            !std::all_of(segment.begin(), segment.end(), [&](char c) { return IsNameChar(c, folder); })) {
            return false;
        }
        if (end == std::string_view::npos) return true;
        // A file name is a single segment; a slash in it is refused even when both sides are well
        // formed.
        if (!folder) return false;
        start = end + 1;
    }
}

// Turns one source with texts in several languages into one message file per folder. The folders
// are read first, since they settle which languages exist; then the texts are sorted by language,
// and last a file is written in memory for each folder.
Result<std::vector<SetFile>> ReadMessageSet(const json& source) {
    Source in;
    JsonObject(in, source, {"kind", "name", "folders", "texts"});
    std::string name;
    if (const auto* v = Required(in, source, "name")) name = Text(in, *v, "name");
    if (!in.Failed() && !IsSafeRelativePath(name, false)) {
        in.Fail(ResultCode::Malformed, "\"" + name + "\" is not a file name of letters, digits and _-.", "name");
    }
    // folder -> language key, in the order given.
    std::vector<std::pair<std::string, std::string>> folders;
    if (const auto* v = Required(in, source, "folders")) {
        if (!v->is_object() || v->empty()) in.Fail(ResultCode::WrongType, "is not an object of folders", "folders");
        const Source::Element element(in, "folders");
        for (const auto& item : v->items()) {
            // Tested before the item is used, so a "folders" value of the wrong type, reported
            // above, is not read as if it held folders.
            if (in.Failed()) break;
            if (!IsSafeRelativePath(item.key(), true)) {
                in.Fail(ResultCode::Malformed, "is not a relative folder of letters, digits and _-.()", item.key());
            }
            const auto language = Text(in, item.value(), item.key());
            if (!in.Failed() && language.empty()) in.Fail(ResultCode::Malformed, "names no language", item.key());
            folders.emplace_back(item.key(), language);
        }
    }
    // A set, because several folders may use the same language; its texts are then read once and
    // shared.
    std::set<std::string> languages;
    for (const auto& [folder, language] : folders) languages.insert(language);
    std::vector<std::string> labels;
    // language -> texts in order.
    std::map<std::string, std::vector<qir::QirMessageText>> byLanguage;
    bool withStyles = false;
    Required(in, source, "texts");
    JsonEachOf(in, source, "texts", [&](const json& t) {
        if (!JsonObject(in, t, {"label", "text", "style"})) return;
        std::string label;
        if (const auto* v = Required(in, t, "label")) label = Text(in, *v, "label");
        if (!in.Failed() && label.empty()) in.Fail(ResultCode::Malformed, "is empty", "label");
        std::int32_t style = -1;
        if (const auto* v = JsonField(t, "style")) {
            // Styles are switched on for all files of the set by a single text that has one; texts
            // without a style get -1, which means none.
            withStyles = true;
            style = static_cast<std::int32_t>(
                tools::JsonInteger(in, *v, "style", -1, INT32_MAX, "is outside -1 (none) to 2147483647"));
        }
        const json empty = json::object();
        const auto* texts = JsonField(t, "text");
        if (texts && !texts->is_object()) in.Fail(ResultCode::WrongType, "is not an object of languages", "text");
        if (texts) {
            const Source::Element element(in, "text");
            for (const auto& item : texts->items()) {
                // Catches a misspelt language, which would otherwise leave its text empty in the
                // output without a word.
                if (!languages.contains(item.key())) {
                    in.Fail(ResultCode::Malformed, "is a language no folder is written in", item.key());
                }
            }
        }
        // Goes over the languages of the folders, not those of the text: a language the text lacks
        // gets an empty text. All files thus have the same labels at the same positions.
        for (const auto& language : languages) {
            const auto* text = texts ? JsonField(*texts, language.c_str()) : nullptr;
            const Source::Element element(in, "text");
            // The last member is the attribute record, empty because sets have no attributes.
            byLanguage[language].push_back({label, TaggedText(in, text ? *text : json(""), language), style, {}});
        }
        labels.push_back(label);
    });
    Unique(in, labels, "texts", "label");
    if (in.Failed()) return *in.Error();
    std::vector<SetFile> files;
    for (const auto& [folder, language] : folders) {
        qir::QirMessageContent content;
        // Copied, not moved: a later folder may need the texts of the same language again.
        content.texts = byLanguage[language];
        content.withStyles = withStyles;
        auto bytes = qir::WriteQirMessage(content);
        // One file that cannot be written ends the whole set, so the caller never gets part of it.
        if (!bytes) return bytes.Error();
        // The folder "en" and the name "Menu" give the path "en/Menu.bytes", which the caller
        // places below its output folder.
        files.push_back({folder + "/" + name + ".bytes", std::move(*bytes)});
    }
    return files;
}

// ---- Project files -----------------------------------------------------------------------

Result<qir::QirProject> ReadProject(const json& source) {
    // Each list is read into its own vector in source order. As in ReadMessage, failures are
    // gathered and looked at once, at the end.
    Source in;
    JsonObject(in, source, {"kind", "colors", "contents", "attributes", "tagGroups", "styles"});
    qir::QirProject p;
    // Shared by all the lists below that have named entries; a missing name is an error there.
    const auto name = [&](const json& o, std::string& out) {
        if (const auto* v = Required(in, o, "name")) out = Text(in, *v, "name");
    };
    JsonEachOf(in, source, "colors", [&](const json& e) {
        if (!JsonObject(in, e, {"name", "rgba"})) return;
        qir::QirProjectColor c;
        name(e, c.name);
        if (const auto* v = Required(in, e, "rgba")) c.color = Rgba(in, *v, "rgba");
        p.colors.push_back(std::move(c));
    });
    p.contents = Names(in, source, "contents");
    JsonEachOf(in, source, "attributes", [&](const json& e) {
        if (!JsonObject(in, e, {"name", "type", "offset", "items"})) return;
        qir::QirProjectAttribute a;
        name(e, a.name);
        if (const auto* v = Required(in, e, "type")) a.type = Type(in, *v, "type");
        // Taken from the source, unlike in ReadLayout, which works its offsets out: a project only
        // describes the layout.
        if (const auto* v = Required(in, e, "offset")) a.offset = U32(in, *v, "offset");
        a.items = Names(in, e, "items");
        p.attributes.push_back(std::move(a));
    });
    JsonEachOf(in, source, "tagGroups", [&](const json& g) {
        if (!JsonObject(in, g, {"name", "tags"})) return;
        qir::QirProjectTagGroup group;
        name(g, group.name);
        // Groups hold tags and tags hold parameters; each is moved into its parent only after its
        // own list has been read.
        JsonEachOf(in, g, "tags", [&](const json& t) {
            if (!JsonObject(in, t, {"name", "params"})) return;
            qir::QirProjectTag tag;
            name(t, tag.name);
            JsonEachOf(in, t, "params", [&](const json& e) {
                if (!JsonObject(in, e, {"name", "type", "items"})) return;
                qir::QirProjectTagParam param;
                name(e, param.name);
                if (const auto* v = Required(in, e, "type")) param.type = Type(in, *v, "type");
                param.items = Names(in, e, "items");
                tag.params.push_back(std::move(param));
            });
            group.tags.push_back(std::move(tag));
        });
        p.tagGroups.push_back(std::move(group));
    });
    JsonEachOf(in, source, "styles", [&](const json& e) {
        if (!JsonObject(in, e, {"name", "regionWidth", "lineNum", "fontIndex", "baseColorIndex"})) return;
        qir::QirProjectStyle s;
        name(e, s.name);
        // A style number that is left out is 0; one that is present must be a 32-bit integer.
        const auto value = [&](const char* key) {
            return Optional(e, key, 0, [&](const json& v, const char* k) { return tools::JsonInt32(in, v, k); });
        };
        s.regionWidth = value("regionWidth");
        s.lineNum = value("lineNum");
        s.fontIndex = value("fontIndex");
        s.baseColorIndex = value("baseColorIndex");
        p.styles.push_back(std::move(s));
    });
    if (in.Failed()) return *in.Error();
    return p;
}

// Writes the keys that ReadProject accepts. ReadProject refuses keys it does not list, so a new
// member has to be added on both sides.
json ProjectJson(const qir::QirProject& p) {
    json o = {{"kind", "project"}};
    json colors = json::array();
    for (const auto& c : p.colors) colors.push_back({{"name", c.name}, {"rgba", RgbaText(c.color)}});
    o["colors"] = std::move(colors);
    o["contents"] = p.contents;
    json attributes = json::array();
    for (const auto& a : p.attributes) {
        attributes.push_back(
            {{"name", a.name}, {"type", qir::LibqirTypeName(a.type)}, {"offset", a.offset}, {"items", a.items}});
    }
    o["attributes"] = std::move(attributes);
    json groups = json::array();
    for (const auto& g : p.tagGroups) {
        json tags = json::array();
        for (const auto& t : g.tags) {
            json params = json::array();
            for (const auto& param : t.params) {
                params.push_back({{"name", param.name}, {"type", qir::LibqirTypeName(param.type)}, {"items", param.items}});
            }
            tags.push_back({{"name", t.name}, {"params", std::move(params)}});
        }
        groups.push_back({{"name", g.name}, {"tags", std::move(tags)}});
    }
    o["tagGroups"] = std::move(groups);
    json styles = json::array();
    for (const auto& s : p.styles) {
        styles.push_back({{"name", s.name},
                          {"regionWidth", s.regionWidth},
                          {"lineNum", s.lineNum},
                          {"fontIndex", s.fontIndex},
                          {"baseColorIndex", s.baseColorIndex}});
    }
    o["styles"] = std::move(styles);
    return o;
}

// ---- Flowchart files ---------------------------------------------------------------------

using NodeType = qir::LQIRFlowNodeType;
using ParamType = qir::LQIRFlowParamType;

// The named raw words of each node type, in word order; nullptr for a
// word the type leaves unused.
struct NodeWords {
    NodeType type;
    // The index is the number of the raw word: words[0] names Rawdata0, and so on. "next" is the
    // one name with a meaning of its own, as null stands for no node.
    const char* words[4];
};
// Branch leaves words 2 and 3 without a name although it uses them: they hold the count and the
// start of its cases, which ReadNode works out. The Invalid row must stay first, as WordsOf falls
// back to it.
constexpr NodeWords kNodeWords[] = {
    {NodeType::Invalid, {nullptr, nullptr, nullptr, nullptr}},
    {NodeType::Entry, {"next", nullptr, nullptr, nullptr}},
    {NodeType::Message, {"next", "file", "text", nullptr}},
    {NodeType::Branch, {nullptr, "query", nullptr, nullptr}},
    {NodeType::Event, {"next", "event", nullptr, nullptr}},
    {NodeType::Jump, {"next", "file", nullptr, nullptr}},
};

// A type without a row is treated like Invalid, with no named words, so any word that is not 0
// makes FlowJson print the node in raw form.
const NodeWords& WordsOf(NodeType type) {
    for (const auto& w : kNodeWords) {
        if (w.type == type) return w;
    }
    return kNodeWords[0];
}

constexpr std::initializer_list<NodeType> kNodeTypes = {NodeType::Invalid, NodeType::Message, NodeType::Branch,
                                                        NodeType::Event,   NodeType::Entry,   NodeType::Jump};
constexpr std::initializer_list<ParamType> kParamTypes = {ParamType::B4,   ParamType::B22,   ParamType::B211,
                                                          ParamType::B112, ParamType::B1111, ParamType::Text,
                                                          ParamType::List, ParamType::Unknown};

// Null stands for "no node". The upper bound is the limit of the format, not the number of nodes
// in this source, so a node may point at one that comes later in the list.
std::uint16_t NodeIndex(Source& in, const json& v, const std::string& key) {
    if (v.is_null()) return qir::kNoFlowNode;
    return static_cast<std::uint16_t>(tools::JsonInteger(in, v, key, 0, qir::kMaxFlowNodes - 1,
                                                         "is outside 0 to " + std::to_string(qir::kMaxFlowNodes - 1)));
}

// Fills the parameter of one node. The type is read first because only a Text parameter may have
// "text", and then only if the file does not give its text bytes itself through "paramTexts".
void ReadParam(Source& in, const json& v, qir::QirFlow& flow, qir::LQIRFlowNodeData& n, bool rawTexts) {
    const Source::Element element(in, "param");
    if (!JsonObject(in, v, {"type", "value", "text"})) return;
    if (const auto* t = Required(in, v, "type")) n.ParamType = EnumByName(in, *t, "type", kParamTypes, qir::FlowParamTypeName, "a parameter type");
    const auto* value = JsonField(v, "value");
    const auto* text = JsonField(v, "text");
    if (text && (n.ParamType != ParamType::Text || rawTexts)) {
        in.Fail(ResultCode::Malformed, rawTexts ? "goes with \"paramTexts\" as a value" : "belongs to Text parameters",
                "text");
    } else if (text) {
        // Adds the text to the list shared by the file and keeps the number that leads to it.
        // Nodes are read in order, so the texts lie in node order, which FlowJson depends on.
        n.ParamValue = flow.AddParamText(Text(in, *text, "text"));
    } else if (value) {
        n.ParamValue = U32(in, *value, "value");
    } else if (n.ParamType == ParamType::Text) {
        // A Text parameter needs either a text or a plain value; other types may leave the value
        // out.
        in.Fail(ResultCode::NotFound, "is missing", "text");
    }
}

void ReadNode(Source& in, const json& e, qir::QirFlow& flow, bool rawTexts) {
    if (!JsonObject(in, e, {"type", "next", "file", "text", "query", "event", "cases", "raw", "reserved", "param"})) {
        return;
    }
    qir::LQIRFlowNodeData n;
    if (const auto* t = Required(in, e, "type")) n.NodeType = EnumByName(in, *t, "type", kNodeTypes, qir::FlowNodeTypeName, "a node type");
    // Without a valid type there is no telling which words the node may have, so reading stops
    // before more errors follow from it.
    if (in.Failed()) return;
    n.Reserved = Optional(e, "reserved", std::uint16_t{0}, [&](const json& v, const char* k) { return U16(in, v, k); });
    if (const auto* p = JsonField(e, "param")) ReadParam(in, *p, flow, n, rawTexts);
    // Words the source does not give stay 0, except "next", which is set to "no node" below.
    std::uint16_t words[4] = {0, 0, 0, 0};
    const auto& named = WordsOf(n.NodeType);
    // The raw form gives all four words as numbers and cannot be mixed with named ones, since both
    // would set the same words.
    if (const auto* raw = JsonField(e, "raw")) {
        if (!raw->is_array() || raw->size() != 4) {
            in.Fail(ResultCode::WrongType, "is not a list of four words", "raw");
            return;
        }
        for (std::size_t i = 0; i < 4; ++i) words[i] = U16(in, (*raw)[i], "raw[" + std::to_string(i) + "]");
        for (const char* key : {"next", "file", "text", "query", "event", "cases"}) {
            if (JsonField(e, key)) in.Fail(ResultCode::Malformed, "goes with named words, not \"raw\"", key);
        }
    } else {
        // Refuses a word that belongs to another type, such as "event" on a Message node. "cases"
        // is tested apart because it is a list and has no entry in kNodeWords.
        for (const char* key : {"next", "file", "text", "query", "event", "cases"}) {
            const bool mine = std::any_of(std::begin(named.words), std::end(named.words),
                                          [&](const char* w) { return w && std::string_view(w) == key; }) ||
                              (n.NodeType == NodeType::Branch && std::string_view(key) == "cases");
            if (JsonField(e, key) && !mine) {
                in.Fail(ResultCode::Malformed, std::string("is not a word of ") + qir::FlowNodeTypeName(n.NodeType) +
                                                   " nodes", key);
            }
        }
        for (int i = 0; i < 4; ++i) {
            const char* key = named.words[i];
            if (!key) continue;
            const auto* v = JsonField(e, key);
            if (std::string_view(key) == "next") {
                // A missing "next" must not stay 0, which would lead to the first node.
                words[i] = v ? NodeIndex(in, *v, key) : qir::kNoFlowNode;
            } else if (v) {
                words[i] = U16(in, *v, key);
            }
        }
        if (n.NodeType == NodeType::Branch) {
            // The start is taken before this node's cases are added. If the file has 3 cases so
            // far and the node brings 2, word 3 becomes 3 and word 2 becomes 2. The cap only keeps
            // the cast in range; too long a list is reported below.
            words[3] = static_cast<std::uint16_t>(std::min<std::size_t>(flow.cases.size(), 0xFFFF));
            std::size_t count = 0;
            JsonEachOf(in, e, "cases", [&](const json& v) {
                flow.cases.push_back(NodeIndex(in, v, {}));
                ++count;
            });
            if (flow.cases.size() > qir::kMaxFlowCases || count > 0xFFFF) {
                in.Fail(ResultCode::OutOfRange, "more than " + std::to_string(qir::kMaxFlowCases) + " in the file",
                        "cases");
            }
            words[2] = static_cast<std::uint16_t>(count);
        }
    }
    n.Rawdata0 = words[0];
    n.Rawdata1 = words[1];
    n.Rawdata2 = words[2];
    n.Rawdata3 = words[3];
    flow.nodes.push_back(n);
}

Result<qir::QirFlow> ReadFlow(const json& source) {
    Source in;
    JsonObject(in, source, {"kind", "entries", "nodes", "cases", "paramTexts"});
    qir::QirFlow flow;
    // Read before the nodes, so the offsets in raw Branch nodes count from the start of this list;
    // cases of named Branch nodes are added behind it.
    JsonEachOf(in, source, "cases", [&](const json& v) { flow.cases.push_back(NodeIndex(in, v, {})); });
    const auto* rawTexts = JsonField(source, "paramTexts");
    // When the text bytes are given, Text parameters refer to them by number, and ReadParam is
    // told to refuse "text".
    if (rawTexts) flow.paramTexts = Bytes(in, *rawTexts, "paramTexts");
    JsonEachOf(in, source, "entries", [&](const json& e) {
        if (!JsonObject(in, e, {"label", "node"})) return;
        qir::QirFlowEntry entry;
        if (const auto* v = Required(in, e, "label")) entry.label = Text(in, *v, "label");
        if (const auto* v = Required(in, e, "node")) entry.node = NodeIndex(in, *v, "node");
        flow.entries.push_back(std::move(entry));
    });
    Required(in, source, "nodes");
    JsonEachOf(in, source, "nodes", [&](const json& e) { ReadNode(in, e, flow, rawTexts != nullptr); });
    if (in.Failed()) return *in.Error();
    return flow;
}

json NodeWordJson(const char* key, std::uint16_t word) {
    // The reverse of NodeIndex for "next"; the same number in any other word is an ordinary value
    // and is printed as it is.
    if (std::string_view(key) == "next" && word == qir::kNoFlowNode) return nullptr;
    return word;
}

json FlowJson(const qir::QirFlow& f) {
    // Named branches and Text parameters rebuild their lists in node order;
    // files laid out otherwise print those lists as they stand.
    std::size_t cases = 0;
    std::size_t texts = 0;
    bool namedCases = true;
    bool namedTexts = true;
    for (const auto& n : f.nodes) {
        if (n.NodeType == NodeType::Branch) {
            const auto b = qir::LQIRFlowBranch::From(n);
            // Two branches with 2 and 3 cases must start at 0 and 2; any gap, overlap or other
            // order turns the named form off for all branches.
            namedCases = namedCases && b.CaseOffset == cases;
            cases += b.CaseCount;
        }
        if (n.ParamType == ParamType::Text) {
            namedTexts = namedTexts && n.ParamValue == texts;
            // The 1 is for the byte that ends each text: "ab" and "c" must start at 0 and 3 and
            // fill 5 bytes.
            texts += f.ParamText(n.ParamValue).value_or("").size() + 1;
        }
    }
    // The totals must match as well, or entries no node refers to would be lost in the rebuild.
    namedCases = namedCases && cases == f.cases.size();
    namedTexts = namedTexts && texts == f.paramTexts.size();
    json o = {{"kind", "flow"}};
    if (!namedCases) o["cases"] = f.cases;
    if (!namedTexts) o["paramTexts"] = Hex(f.paramTexts);
    json entries = json::array();
    for (const auto& e : f.entries) entries.push_back({{"label", e.label}, {"node", e.node}});
    o["entries"] = std::move(entries);
    json nodes = json::array();
    for (const auto& n : f.nodes) {
        json j = {{"type", qir::FlowNodeTypeName(n.NodeType)}};
        const std::uint16_t words[] = {n.Rawdata0, n.Rawdata1, n.Rawdata2, n.Rawdata3};
        const auto& named = WordsOf(n.NodeType);
        bool canName = true;
        for (int i = 0; i < 4; ++i) {
            const bool branchList = n.NodeType == NodeType::Branch && (i == 2 || i == 3);
            // A word without a name that is not 0 could not be shown in the named form, so the
            // node is printed raw. The two list words of a Branch are left out of this test, as
            // they come back from "cases".
            if (!named.words[i] && !branchList && words[i] != 0) canName = false;
        }
        // With the case list printed separately, a Branch has to keep its own count and start,
        // which only the raw form shows.
        if (n.NodeType == NodeType::Branch && !namedCases) canName = false;
        if (canName) {
            for (int i = 0; i < 4; ++i) {
                if (named.words[i]) j[named.words[i]] = NodeWordJson(named.words[i], words[i]);
            }
            if (n.NodeType == NodeType::Branch) {
                const auto b = qir::LQIRFlowBranch::From(n);
                // The range stays inside the list because named cases are used only when the
                // starts and counts add up to exactly its size.
                j["cases"] = std::vector<std::uint16_t>(f.cases.begin() + b.CaseOffset,
                                                        f.cases.begin() + b.CaseOffset + b.CaseCount);
            }
        } else {
            j["raw"] = {words[0], words[1], words[2], words[3]};
        }
        if (n.Reserved != 0) j["reserved"] = n.Reserved;
        // An Unknown parameter with value 0 counts as none and is left out to keep the output
        // short.
        if (n.ParamType != ParamType::Unknown || n.ParamValue != 0) {
            json param = {{"type", qir::FlowParamTypeName(n.ParamType)}};
            // The text itself is printed only if all texts can be rebuilt in place; otherwise the
            // number is printed, and it refers to the "paramTexts" bytes above.
            if (n.ParamType == ParamType::Text && namedTexts) {
                param["text"] = f.ParamText(n.ParamValue).value_or("");
            } else {
                param["value"] = n.ParamValue;
            }
            j["param"] = std::move(param);
        }
        nodes.push_back(std::move(j));
    }
    o["nodes"] = std::move(nodes);
    return o;
}

}  // namespace

// ---- Entry points ----------------------------------------------------------------------------

Result<std::string> SourceKind(const json& source) {
    // Tested first, because looking up a member only makes sense in an object.
    if (!source.is_object()) return MakeError(ResultCode::WrongType, "the source is not a JSON object");
    const auto* kind = JsonField(source, "kind");
    if (!kind) return MakeError(ResultCode::NotFound, "is missing (message, project, flow or messageSet)", "kind");
    if (!kind->is_string()) return MakeError(ResultCode::WrongType, "is not a text", "kind");
    const auto text = kind->get<std::string>();
    // A kind that is returned is one of these four, which the entry points below build on. A new
    // kind needs a place here and in BuildFile.
    for (const char* k : {"message", "project", "flow", "messageSet"}) {
        if (text == k) return text;
    }
    return MakeError(ResultCode::OutOfRange, "\"" + text + "\" is not message, project, flow or messageSet", "kind");
}

// Picks the reader by kind and hands its result to the matching writer. An error from either is
// passed on as it is, so limits that only the writer knows reach the user in the same way.
Result<std::vector<std::uint8_t>> BuildFile(const json& source) {
    const auto kind = SourceKind(source);
    if (!kind) return kind.Error();
    if (*kind == "message") {
        const auto content = ReadMessage(source);
        if (!content) return content.Error();
        return qir::WriteQirMessage(*content);
    }
    if (*kind == "project") {
        const auto project = ReadProject(source);
        if (!project) return project.Error();
        return qir::WriteQirProject(*project);
    }
    if (*kind == "flow") {
        const auto flow = ReadFlow(source);
        if (!flow) return flow.Error();
        return qir::WriteQirFlow(*flow);
    }
    // Only messageSet is left here. It makes several files, which a single byte vector cannot
    // hold, so the user is sent to the other verb.
    return MakeError(ResultCode::Malformed, "is a message set: build it with build-set", "kind");
}

Result<std::vector<SetFile>> BuildMessageSet(const json& source) {
    const auto kind = SourceKind(source);
    if (!kind) return kind.Error();
    // The opposite check to the one in BuildFile, so each verb names the other when given the
    // wrong kind of source.
    if (*kind != "messageSet") {
        return MakeError(ResultCode::Malformed, "is " + *kind + ", not messageSet: build it with build", "kind");
    }
    return ReadMessageSet(source);
}

Result<json> PrintFile(std::span<const std::uint8_t> bytes) {
    // Bytes of no recognised kind go to the message reader, which then says what is wrong with
    // them.
    switch (qir::QirKindOf(bytes).value_or(qir::QirFileKind::Message)) {
        case qir::QirFileKind::Message: {
            const auto m = qir::ReadQirMessage(bytes);
            if (!m) return m.Error();
            return MessageJson(*m);
        }
        case qir::QirFileKind::Project: {
            const auto p = qir::ReadQirProject(bytes);
            if (!p) return p.Error();
            return ProjectJson(*p);
        }
        case qir::QirFileKind::Flow: {
            const auto f = qir::ReadQirFlow(bytes);
            if (!f) return f.Error();
            return FlowJson(*f);
        }
    }
    return MakeError(ResultCode::Malformed, "is not a message, project or flowchart file");
}

}  // namespace tavor::msgtool
