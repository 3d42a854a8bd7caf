#pragma once
// The member-name decoder of timed events and their progress records: a JSON
// object is written onto an existing object member by member, in text
// order, names compared ignoring letter case.
//
// - A member that no class of the target knows is ignored silently.
// - A JSON null sets a member to its empty value.
// - A value that cannot be converted leaves the member as it was and writes
//   `couldn't decode field "<name>" of <class>` to the console (the engine
//   log); decoding goes on with the next member.
// - A top value that is not an object, or a record member given a value that
//   is not an object, writes `unsupported json type: <kind>`; the record
//   member then takes its empty value.
// Nothing in the text can throw or crash.
//
// `Encode` writes a protocol message out as the object the decoder reads:
// one member per field in field order, named as the generated accessor
// (`EventId`), defaults included.
//
// Main thread only (the console lines go to the engine log, which locks).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <google/protobuf/message.h>
#include <nlohmann/json.hpp>

#include "foundation/Result.h"

namespace tavor {

// Members keep the order in which the text lists them.
using EventJson = nlohmann::ordered_json;

std::string LowerAscii(std::string_view text);
// "null", "boolean", "number", "string", "array", "object".
const char* JsonKindName(const EventJson& value);

// One member (or a value nested inside one) being applied. A failed
// conversion marks the member failed and leaves its target as it was.
class EventDetailsMember {
public:
    // `lines` collects the console lines of the whole decoding.
    EventDetailsMember(const EventJson& value, std::string path, std::vector<ResultError>& lines)
        : _value(value), _path(std::move(path)), _lines(lines) {}

    const EventJson& Value() const { return _value; }
    bool Failed() const { return _failed; }
    // The value could not be converted to the member's type.
    void Fail() { _failed = true; }
    // Writes one console line.
    void Line(std::string text);
    EventDetailsMember Child(const EventJson& value, const std::string& suffix) {
        return EventDetailsMember(value, _path + suffix, _lines);
    }

    // Each Read returns whether it stored a value.
    bool Read(std::int32_t& target) { return ReadInteger(target); }
    bool Read(std::int64_t& target) { return ReadInteger(target); }
    bool Read(bool& target);
    bool Read(std::string& target);

    // An enum member by its generated member name ("GameItem") or its number.
    template <class E>
    bool ReadEnum(E& target) {
        std::int32_t number = static_cast<std::int32_t>(target);
        if (!ReadEnumNumber(*google::protobuf::GetEnumDescriptor<E>(), number)) return false;
        target = static_cast<E>(number);
        return true;
    }
    bool ReadEnumNumber(const google::protobuf::EnumDescriptor& type, std::int32_t& number);

    // A record of class `className`: each member of a JSON object applied by
    // `apply` (lower-case name, member, record; false: no such member) in
    // text order, a member that fails writing its line. Null gives the empty
    // record; any other non-object too, with an "unsupported json type" line.
    template <class T>
    void ReadRecord(T& target, std::string_view className,
                    const std::function<bool(std::string_view, EventDetailsMember&, T&)>& apply) {
        T record{};
        if (_value.is_object()) {
            for (const auto& [name, value] : _value.items()) {
                EventDetailsMember member = Child(value, "." + name);
                if (apply(LowerAscii(name), member, record) && member.Failed()) member.FieldLine(name, className);
            }
        } else if (!_value.is_null()) {
            Line(std::string("unsupported json type: ") + JsonKindName(_value));
        }
        target = std::move(record);
    }

    // A list from a JSON array, each element read by `read`; null is empty.
    // A failed element fails the list, which keeps its value.
    template <class T>
    bool ReadList(std::vector<T>& target, const std::function<void(EventDetailsMember&, T&)>& read) {
        if (_value.is_null()) {
            target.clear();
            return true;
        }
        if (!_value.is_array()) {
            Fail();
            return false;
        }
        std::vector<T> list;
        for (std::size_t i = 0; i < _value.size(); ++i) {
            EventDetailsMember element = Child(_value[i], "[" + std::to_string(i) + "]");
            read(element, list.emplace_back());
            if (element.Failed()) {
                Fail();
                return false;
            }
        }
        target = std::move(list);
        return true;
    }

    // A table keyed by member names converted by `key` (none: not a key),
    // each value read by `read`; null is empty. Entries keep text order. A
    // bad key or value leaves the whole table as it was.
    template <class K, class T>
    bool ReadKeyed(std::vector<std::pair<K, T>>& target, const std::function<std::optional<K>(const std::string&)>& key,
                   const std::function<void(EventDetailsMember&, T&)>& read) {
        if (_value.is_null()) {
            target.clear();
            return true;
        }
        if (!_value.is_object()) {
            Fail();
            return false;
        }
        std::vector<std::pair<K, T>> table;
        for (const auto& [name, value] : _value.items()) {
            const std::optional<K> k = key(name);
            if (!k) {
                Fail();
                return false;
            }
            EventDetailsMember entry = Child(value, "." + name);
            auto& slot = table.emplace_back(*k, T{});
            read(entry, slot.second);
            if (entry.Failed()) {
                Fail();
                return false;
            }
        }
        target = std::move(table);
        return true;
    }
    // Keys written as decimal integers.
    template <class T>
    bool ReadIntKeyed(std::vector<std::pair<std::int32_t, T>>& target,
                      const std::function<void(EventDetailsMember&, T&)>& read) {
        return ReadKeyed<std::int32_t, T>(target, &IntegerKey, read);
    }
    static std::optional<std::int32_t> IntegerKey(const std::string& text);

    // `couldn't decode field "<name>" of <class>`.
    void FieldLine(std::string_view name, std::string_view className);

private:
    template <class T>
    bool ReadInteger(T& target);
    template <class T>
    bool Integer(T& out);

    const EventJson& _value;
    std::string _path;
    std::vector<ResultError>& _lines;
    bool _failed = false;
};

// An object the decoder can write onto.
class PuxEventJsonTarget {
public:
    virtual ~PuxEventJsonTarget() = default;
    // The full class name that the console lines give.
    virtual std::string JsonClassName() const = 0;
    // Applies one member by its lower-case name, walking the class and then
    // its bases; false when no class has a member of that name.
    virtual bool DecodeMember(std::string_view name, EventDetailsMember& member) = 0;

protected:
    PuxEventJsonTarget() = default;
    PuxEventJsonTarget(const PuxEventJsonTarget&) = default;
    PuxEventJsonTarget& operator=(const PuxEventJsonTarget&) = default;
};

class PuxEventJsonHelper {
public:
    // Decodes a JSON text onto `target`; an empty text changes nothing. The
    // lines written to the console are also returned (message: the line,
    // field: where it arose, under `path`).
    static std::vector<ResultError> PopuplateValue(PuxEventJsonTarget& target, std::string_view text,
                                                   const std::string& path = {});
    static std::vector<ResultError> PopuplateValue(PuxEventJsonTarget& target, const EventJson& value,
                                                   const std::string& path = {});
    // The parsed object, or none for a text that is not JSON.
    static std::optional<EventJson> ParseText(std::string_view text);

    // The message as a JSON object text.
    static std::string Encode(const google::protobuf::Message& message);
    static EventJson EncodeValue(const google::protobuf::Message& message);
};

}  // namespace tavor
