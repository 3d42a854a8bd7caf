/*
 * Writes JSON onto an existing object one member at a time, and turns protocol messages into JSON.
 * PopuplateValue wraps each member of the top object in an EventDetailsMember and passes it to the
 * target's DecodeMember, which can store it through the Read functions. Those store a value or
 * mark the member failed; the loop in PopuplateValue then turns the mark into a console line with
 * the field's name. The wrappers of one decoding share one vector of lines, which goes back to the
 * caller. Encoding runs on reflection, with EncodeValue and ScalarValue calling each other for
 * nested messages.
 */
#include "proto/rules/PuxEventJsonHelper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/reflection.h>

#include "engine/Debug.h"
#include "proto/messages/EnumNames.h"

namespace tavor {

namespace {

// Returns a view into the caller's text, so the result is good only as long as that text. The
// casts to unsigned char are needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A decimal integer text (spaces around it and a leading sign allowed).
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    // from_chars takes a leading minus but not a plus, so the plus is dropped by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: for "12a" from_chars reads 12 and stops at the
    // "a", which gives none. A number too large for T comes back as an error and gives none as
    // well.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const char* JsonKindName(const EventJson& value) {
    switch (value.type()) {
        case EventJson::value_t::null: return "null";
        case EventJson::value_t::boolean: return "boolean";
        case EventJson::value_t::string: return "string";
        case EventJson::value_t::array: return "array";
        case EventJson::value_t::object: return "object";
        case EventJson::value_t::binary: return "binary";
        // Discarded is the library's mark for a failed parse; it gets the same name that
        // PopuplateValue writes for a text it can't parse.
        case EventJson::value_t::discarded: return "null";
        // Signed, unsigned and floating numbers are separate kinds in the library and share this
        // one name.
        default: return "number";
    }
}

// ---- One member -----------------------------------------------------------

void EventDetailsMember::Line(std::string text) {
    // Logged before the next statement, which moves the text away.
    engine::Debug::LogWarning(text);
    _lines.push_back(MakeError(ResultCode::Malformed, std::move(text), _path));
}

void EventDetailsMember::FieldLine(std::string_view name, std::string_view className) {
    Line("couldn't decode field \"" + std::string(name) + "\" of " + std::string(className));
}

std::optional<std::int32_t> EventDetailsMember::IntegerKey(const std::string& text) {
    return ParseInteger<std::int32_t>(text);
}

// Numbers count as true unless zero, so 0.5 and -1 are true. Text must read true or false in some
// letter case, with spaces around it allowed: " TRUE " is true, while "1" fails.
bool EventDetailsMember::Read(bool& target) {
    switch (_value.type()) {
        case EventJson::value_t::null: target = false; return true;
        case EventJson::value_t::boolean: target = _value.get<bool>(); return true;
        case EventJson::value_t::number_integer:
        case EventJson::value_t::number_unsigned:
        case EventJson::value_t::number_float: target = _value.get<double>() != 0.0; return true;
        case EventJson::value_t::string: {
            const std::string text = LowerAscii(Trim(_value.get_ref<const std::string&>()));
            // The break leaves the switch for the Fail at the end, with target still untouched.
            if (text != "true" && text != "false") break;
            target = text == "true";
            return true;
        }
        default:
            // An object or array for a boolean: the record decoder's empty value.
            if (_value.is_array()) Line(std::string("unsupported json type: ") + JsonKindName(_value));
            // Counts as stored, so the caller adds no field line; an object becomes false without
            // a line, an array with the one above.
            target = false;
            return true;
    }
    Fail();
    return false;
}

// Unlike the boolean and integer reads, an object or array fails here and the old text stays.
bool EventDetailsMember::Read(std::string& target) {
    switch (_value.type()) {
        case EventJson::value_t::null: target.clear(); return true;
        case EventJson::value_t::string: target = _value.get<std::string>(); return true;
        case EventJson::value_t::boolean: target = _value.get<bool>() ? "True" : "False"; return true;
        case EventJson::value_t::number_integer:
        case EventJson::value_t::number_unsigned:
        // The number is written anew from its parsed value, not copied from the source: 1.50
        // becomes "1.5".
        case EventJson::value_t::number_float: target = _value.dump(); return true;
        default: Fail(); return false;
    }
}

// Converts to a declared number of the enum and leaves `number` alone on failure, which ReadEnum
// relies on to keep its target.
bool EventDetailsMember::ReadEnumNumber(const google::protobuf::EnumDescriptor& type, std::int32_t& number) {
    if (_value.is_null()) {
        number = 0;
        return true;
    }
    if (_value.is_string()) {
        const std::string& text = _value.get_ref<const std::string&>();
        for (int i = 0; i < type.value_count(); ++i) {
            // The comparison is exact, letter case and spaces included. Text that matches no
            // member fails without being tried as a number, so "3" doesn't select the member
            // numbered 3.
            if (EnumMemberName(type.name(), type.value(i)->name()) == text) {
                number = type.value(i)->number();
                return true;
            }
        }
        Fail();
        return false;
    }
    if (_value.is_number()) {
        std::int32_t value = 0;
        // Integer lets 2.0 through as 2 and refuses 2.5; the lookup then refuses numbers the enum
        // doesn't declare.
        if (!Integer(value) || type.FindValueByNumber(value) == nullptr) {
            Fail();
            return false;
        }
        number = value;
        return true;
    }
    if (_value.is_boolean()) {
        Fail();
        return false;
    }
    if (_value.is_array()) Line(std::string("unsupported json type: ") + JsonKindName(_value));
    // Reached by objects and arrays; 0 is stored without a lookup in the enum.
    number = 0;
    return true;
}

// Converts numbers and decimal text without loss, or returns false and leaves `out` unwritten. The
// caller decides whether that is a failure.
template <class T>
bool EventDetailsMember::Integer(T& out) {
    constexpr T lo = std::numeric_limits<T>::min();
    constexpr T hi = std::numeric_limits<T>::max();
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values. Read as signed, 9223372036854775808 would turn negative and could pass the range
    // check.
    if (_value.is_number_unsigned()) {
        const std::uint64_t v = _value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (_value.is_number_integer()) {
        const std::int64_t v = _value.get<std::int64_t>();
        if (v < lo || v > hi) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (_value.is_number_float()) {
        const double v = _value.get<double>();
        // The upper bound is written as -lo because the largest 64-bit value has no exact double
        // and would round up to 2^63. -lo is exactly one past the maximum: for 32 bits,
        // 2147483647.0 passes and 2147483648.0 doesn't. The checks come before the cast, which is
        // undefined for values out of range.
        if (!std::isfinite(v) || v != std::trunc(v) || v < static_cast<double>(lo) || v >= -static_cast<double>(lo)) {
            return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    if (_value.is_string()) {
        // Text has to be a whole integer: " 42 " gives 42, but "4.0" fails although the number 4.0
        // is accepted.
        const auto parsed = ParseInteger<T>(_value.get_ref<const std::string&>());
        if (!parsed) return false;
        out = *parsed;
        return true;
    }
    return false;
}

template <class T>
bool EventDetailsMember::ReadInteger(T& target) {
    if (_value.is_null()) {
        target = 0;
        return true;
    }
    if (_value.is_object() || _value.is_array()) {
        // The record decoder's rule: the empty value, a line for an array.
        if (_value.is_array()) Line(std::string("unsupported json type: ") + JsonKindName(_value));
        target = 0;
        return true;
    }
    T value{};
    // Booleans are refused outright, so true never becomes 1. The target is assigned only after
    // this check and keeps its old value on failure.
    if (_value.is_boolean() || !Integer(value)) {
        Fail();
        return false;
    }
    target = value;
    return true;
}

// The template's body is in this source file, while the inline Read functions in the header call
// it from other files. These two instantiations give the linker something to find; a further
// integer width needs its own.
template bool EventDetailsMember::ReadInteger<std::int32_t>(std::int32_t&);
template bool EventDetailsMember::ReadInteger<std::int64_t>(std::int64_t&);

// ---- Whole objects --------------------------------------------------------

std::optional<EventJson> PuxEventJsonHelper::ParseText(std::string_view text) {
    // The last argument turns exceptions off, so malformed text yields a discarded value instead
    // of a throw.
    EventJson parsed = EventJson::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::vector<ResultError> PuxEventJsonHelper::PopuplateValue(PuxEventJsonTarget& target, std::string_view text,
                                                            const std::string& path) {
    // Tested before parsing, since an empty text isn't JSON and would end in the line below. A
    // text of spaces alone does end there.
    if (text.empty()) return {};
    const std::optional<EventJson> parsed = ParseText(text);
    if (!parsed) {
        // No value at all: written as the kind of nothing.
        std::vector<ResultError> lines;
        // The member keeps a reference to this temporary null, which lives only until the end of
        // the statement, so Line has to be called within it.
        EventDetailsMember(EventJson(), path, lines).Line("unsupported json type: null");
        return lines;
    }
    return PopuplateValue(target, *parsed, path);
}

std::vector<ResultError> PuxEventJsonHelper::PopuplateValue(PuxEventJsonTarget& target, const EventJson& value,
                                                            const std::string& path) {
    std::vector<ResultError> lines;
    if (!value.is_object()) {
        EventDetailsMember(value, path, lines).Line(std::string("unsupported json type: ") + JsonKindName(value));
        return lines;
    }
    const std::string className = target.JsonClassName();
    for (const auto& [name, member] : value.items()) {
        // The path keeps the name as the text spells it: "Id" under "event" becomes "event.Id".
        // Only the name given to DecodeMember is lowered, so "id" and "ID" in one object arrive as
        // the same name, one after the other.
        EventDetailsMember applied(member, path.empty() ? name : path + "." + name, lines);
        // A false result means an unknown name and skips the failure test, so such members leave
        // no line.
        if (target.DecodeMember(LowerAscii(name), applied) && applied.Failed()) applied.FieldLine(name, className);
    }
    return lines;
}

// ---- Writing out ------------------------------------------------------------

namespace {

// Raises the first letter only: eventId becomes EventId, and underscores stay.
std::string PascalCase(const std::string& name) {
    std::string out = name;
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// Reads one value of a field; `index` matters only for a repeated one. Reflection has separate
// getters for single and repeated fields and aborts on the wrong one, hence the choice in each
// case.
EventJson ScalarValue(const google::protobuf::Message& message, const google::protobuf::FieldDescriptor& field,
                      int index) {
    using FD = google::protobuf::FieldDescriptor;
    const google::protobuf::Reflection& r = *message.GetReflection();
    const bool repeated = field.is_repeated();
    switch (field.cpp_type()) {
        case FD::CPPTYPE_INT32: return repeated ? r.GetRepeatedInt32(message, &field, index) : r.GetInt32(message, &field);
        case FD::CPPTYPE_INT64: return repeated ? r.GetRepeatedInt64(message, &field, index) : r.GetInt64(message, &field);
        case FD::CPPTYPE_UINT32:
            return repeated ? r.GetRepeatedUInt32(message, &field, index) : r.GetUInt32(message, &field);
        case FD::CPPTYPE_UINT64:
            return repeated ? r.GetRepeatedUInt64(message, &field, index) : r.GetUInt64(message, &field);
        case FD::CPPTYPE_DOUBLE:
            return repeated ? r.GetRepeatedDouble(message, &field, index) : r.GetDouble(message, &field);
        case FD::CPPTYPE_FLOAT: return repeated ? r.GetRepeatedFloat(message, &field, index) : r.GetFloat(message, &field);
        case FD::CPPTYPE_BOOL: return repeated ? r.GetRepeatedBool(message, &field, index) : r.GetBool(message, &field);
        case FD::CPPTYPE_ENUM:
            // Enums go out as numbers, a form that ReadEnumNumber accepts.
            return repeated ? r.GetRepeatedEnumValue(message, &field, index) : r.GetEnumValue(message, &field);
        case FD::CPPTYPE_STRING:
            return repeated ? r.GetRepeatedString(message, &field, index) : r.GetString(message, &field);
        case FD::CPPTYPE_MESSAGE:
            if (repeated) return PuxEventJsonHelper::EncodeValue(r.GetRepeatedMessage(message, &field, index));
            // An unset message becomes null. Without this test GetMessage would return the default
            // instance, and a message type that contains itself would recurse without end.
            if (!r.HasField(message, &field)) return nullptr;
            return PuxEventJsonHelper::EncodeValue(r.GetMessage(message, &field));
    }
    return nullptr;
}

// Text keys are taken as they are because dump would put quotes around them; other keys use their
// JSON text, such as 5 or true.
std::string KeyText(const EventJson& key) { return key.is_string() ? key.get<std::string>() : key.dump(); }

}  // namespace

EventJson PuxEventJsonHelper::EncodeValue(const google::protobuf::Message& message) {
    EventJson out = EventJson::object();
    const google::protobuf::Descriptor& type = *message.GetDescriptor();
    const google::protobuf::Reflection& r = *message.GetReflection();
    // Goes through the declared fields, not just those that are set, so defaults are written too.
    for (int f = 0; f < type.field_count(); ++f) {
        const google::protobuf::FieldDescriptor& field = *type.field(f);
        EventJson value;
        // Maps count as repeated fields as well, so this test must come first or a map would be
        // written as an array of entries.
        if (field.is_map()) {
            // Keyed by the key's text; entries sorted so that the text is stable.
            std::vector<std::pair<EventJson, EventJson>> entries;
            for (int i = 0; i < r.FieldSize(message, &field); ++i) {
                const google::protobuf::Message& entry = r.GetRepeatedMessage(message, &field, i);
                const google::protobuf::Descriptor& entryType = *entry.GetDescriptor();
                // In a map entry, field 0 is the key and field 1 the value.
                entries.emplace_back(ScalarValue(entry, *entryType.field(0), 0), ScalarValue(entry, *entryType.field(1), 0));
            }
            // Compares JSON values, not their text, so integer key 2 comes before 10. The ordered
            // object then keeps this order.
            std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            value = EventJson::object();
            for (auto& [key, entryValue] : entries) value[KeyText(key)] = std::move(entryValue);
        } else if (field.is_repeated()) {
            value = EventJson::array();
            for (int i = 0; i < r.FieldSize(message, &field); ++i) value.push_back(ScalarValue(message, field, i));
        } else {
            value = ScalarValue(message, field, 0);
        }
        out[PascalCase(field.name())] = std::move(value);
    }
    return out;
}

std::string PuxEventJsonHelper::Encode(const google::protobuf::Message& message) {
    return EncodeValue(message).dump();
}

}  // namespace tavor
