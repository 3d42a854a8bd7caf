/*
 * Keeps typed values under text keys, each stored as a text plus a type tag, and turns the whole
 * set to and from JSON. A `Set` call wraps its value in the variant, and `SetEntry` writes it to
 * the map and then tells the `onChange` handlers. A getter checks the tag first and then parses
 * the text. The map is the working copy and the list is the JSON form, so `GetEntries` refreshes
 * the list before handing it out and `SetEntries` rebuilds the map from the list.
 */
#include "foundation/Storage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace tavor {

namespace {

// Text of the exception `SetEntry` throws when a key already holds another type.
constexpr std::string_view kDifferentType = "Different Type of Entry is Exist.";

// Tags in the order of the variant's alternatives.
constexpr std::string_view kTags[] = {"Boolean", "SByte", "Byte",   "UInt16", "Int16",  "UInt32",
                                      "Int32",   "UInt64", "Int64", "Single", "Double", "String"};
// Catches an alternative added without a tag, or the reverse. It compares counts only, so the
// order must be kept by hand.
static_assert(std::size(kTags) == std::variant_size_v<Storage::Value>);

// Position of `T` among the variant's alternatives, found at compile time by stepping `I` until
// the types match. A type that is not an alternative runs past the end and does not compile.
template <class T, class Variant, std::size_t I = 0>
constexpr std::size_t IndexOf() {
    if constexpr (std::is_same_v<T, std::variant_alternative_t<I, Variant>>) {
        return I;
    } else {
        return IndexOf<T, Variant, I + 1>();
    }
}

// The tag for a C++ type, which equals what `TagOf` gives for a value of that type; getters rely
// on this to match what setters stored.
template <class T>
constexpr std::string_view TagFor() {
    return kTags[IndexOf<T, Storage::Value>()];
}

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

[[noreturn]] void FormatError(std::string_view text, std::string_view tag) {
    throw std::invalid_argument("The stored text '" + std::string(text) + "' is not a valid " + std::string(tag) +
                                ".");
}

// Reads a whole stored text as a `T`, allowing blanks around it and one leading plus. Throws
// `std::out_of_range` for a number that does not fit and `std::invalid_argument` for text that is
// not a number.
template <class T>
T ParseInteger(std::string_view stored) {
    std::string_view text = Trim(stored);
    // `from_chars` does not accept a plus, so it is removed here. "+5" reads as 5, while "+-5"
    // keeps its plus and is rejected instead of reading as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    // Parse wide, then narrow, so that 8- and 16-bit overflow is reported as such.
    using Wide = std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>;
    Wide wide{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), wide);
    // Set when the number does not even fit 64 bits; the checks below handle the narrower limits.
    bool outside = ec == std::errc::result_out_of_range;
    if (ec == std::errc{}) {
        // Unsigned types need no lower check, because `from_chars` rejects a minus for them: "-1"
        // as a Byte is a format error, not a range error.
        if constexpr (std::is_signed_v<T>) {
            outside = outside || wide < static_cast<Wide>(std::numeric_limits<T>::min());
        }
        // For a Byte, "300" parses to 300, which is above 255, so it is reported as out of range
        // instead of wrapping to 44.
        outside = outside || wide > static_cast<Wide>(std::numeric_limits<T>::max());
    }
    if (outside) {
        throw std::out_of_range("The stored text '" + std::string(stored) + "' is out of range for " +
                                std::string(TagFor<T>()) + ".");
    }
    // `from_chars` stops at the first character it cannot use, so `end` must reach the end of the
    // text: "12x" stops at the x and fails.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        FormatError(stored, TagFor<T>());
    }
    return static_cast<T>(wide);
}

// The floating-point counterpart of `ParseInteger`, with the same plus rule and the same two
// exceptions. The special words that `FloatText` writes are matched first, in any letter case.
template <class T>
T ParseFloat(std::string_view stored) {
    std::string_view text = Trim(stored);
    if (EqualsIgnoreCase(text, "Infinity")) return std::numeric_limits<T>::infinity();
    if (EqualsIgnoreCase(text, "-Infinity")) return -std::numeric_limits<T>::infinity();
    if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<T>::quiet_NaN();
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        throw std::out_of_range("The stored text '" + std::string(stored) + "' is out of range for " +
                                std::string(TagFor<T>()) + ".");
    }
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        FormatError(stored, TagFor<T>());
    }
    return value;
}

// Accepts the words `TextOf` writes for a bool, in any letter case; "1" and "0" are errors.
// `FormatError` does not return, so no value is needed after it.
bool ParseBool(std::string_view stored) {
    std::string_view text = Trim(stored);
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
    FormatError(stored, "Boolean");
}

template <class T>
std::string FloatText(T value) {
    // These names are written by hand because `to_chars` would give "nan" and "inf"; `ParseFloat`
    // reads them back.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Shortest text that reads back to the same value.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc{} ? end : buffer);
    // The exponent is written with a capital letter, so 1e+20 becomes "1E+20". `from_chars`
    // accepts either case.
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

}  // namespace

// ---- Entries -------------------------------------------------------------

void Storage::Entries::SyncWithList() {
    DataMap.clear();
    for (const auto& entry : DataList) {
        if (entry) {
            DataMap.insert_or_assign(entry->Key, entry);
        }
    }
}

// Rebuilds the list from the map, in the map's order. Elements that were only in the list are
// dropped.
void Storage::Entries::SyncWithMap() {
    DataList.clear();
    DataList.reserve(DataMap.size());
    for (const auto& [key, entry] : DataMap) {
        DataList.push_back(entry);
    }
}

// Copies the pointers and not the entries behind them, so both objects then share the same
// entries.
void Storage::Entries::CopyFrom(const Entries& other) {
    if (&other == this) return;
    DataList = other.DataList;
    DataMap = other.DataMap;
}

// Writes the list and ignores the map, so entries set since the last `SyncWithMap` are missing
// unless that runs first, as `GetEntries` does. The ordered JSON type keeps the members in the
// order they are added.
std::string Storage::Entries::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& entry : DataList) {
        if (!entry) continue;
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["Key"] = entry->Key;
        item["Value"] = entry->Value;
        item["Type"] = entry->Type;
        list.push_back(std::move(item));
    }
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["DataList"] = std::move(list);
    // Texts that are not valid UTF-8 are written with replacement characters
    // rather than failing the whole record.
    return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Reads what `ToJson` writes. Only the list is filled; the map stays empty until `SyncWithList`,
// which `SetEntries` calls. One malformed element rejects the whole text, with the reason put in
// `error` when that is given.
std::optional<Storage::Entries> Storage::Entries::FromJson(std::string_view text, std::string* error) {
    auto fail = [error](std::string reason) -> std::optional<Entries> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // The last argument turns off exceptions, so a syntax error comes back as a discarded value,
    // tested next.
    nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail("not a JSON text");
    if (!root.is_object()) return fail("not a JSON object");
    Entries entries;
    auto list = root.find("DataList");
    // An object with no list, or a null one, is a valid empty record and not an error.
    if (list == root.end() || list->is_null()) return entries;
    if (!list->is_array()) return fail("DataList is not an array");
    for (const auto& item : *list) {
        if (!item.is_object()) return fail("a DataList element is not an object");
        auto entry = std::make_shared<Entry>();
        for (auto [name, field] : {std::pair{"Key", &entry->Key}, std::pair{"Value", &entry->Value},
                                   std::pair{"Type", &entry->Type}}) {
            auto member = item.find(name);
            // An absent or null member leaves the field as the new entry had it; a member of
            // another type, such as a number, fails the read.
            if (member == item.end() || member->is_null()) continue;
            if (!member->is_string()) return fail(std::string("member ") + name + " is not a string");
            *field = member->get<std::string>();
        }
        entries.DataList.push_back(std::move(entry));
    }
    return entries;
}

// ---- ChangeEvent ---------------------------------------------------------

int Storage::ChangeEvent::Add(Handler handler) {
    // An empty handler still uses up an id but is not stored, so `Remove` returns false for that
    // id.
    int id = nextId_++;
    if (handler) handlers_.emplace_back(id, std::move(handler));
    return id;
}

bool Storage::ChangeEvent::Remove(int id) {
    auto found = std::find_if(handlers_.begin(), handlers_.end(), [id](const auto& h) { return h.first == id; });
    if (found == handlers_.end()) return false;
    handlers_.erase(found);
    return true;
}

void Storage::ChangeEvent::Clear() { handlers_.clear(); }

void Storage::ChangeEvent::Invoke(const std::string& key, const Storage::Value& value) const {
    // A copy, so handlers may add or remove handlers while being called.
    auto handlers = handlers_;
    // Because of the copy, a handler removed during this pass is still called in it, and one added
    // is first called on the next change. An exception from a handler skips the rest and reaches
    // the caller of `Set`.
    for (const auto& [id, handler] : handlers) {
        handler(key, value);
    }
}

// ---- Storage -------------------------------------------------------------

Storage::ChangeEvent Storage::onChange;
std::mutex Storage::lockObj;
std::unique_ptr<Storage> Storage::instance;

// The entries object exists from the start, since the static methods dereference it without a null
// test; `SetEntries` keeps that rule by replacing null with an empty record.
Storage::Storage() : StorageEntries(std::make_shared<Entries>()) {}

Storage& Storage::Instance() {
    // The lock covers creating the instance, not the work on entries that follows.
    std::lock_guard<std::mutex> hold(lockObj);
    if (!instance) {
        instance.reset(new Storage());
    }
    return *instance;
}

std::string_view Storage::TagOf(const Value& value) { return kTags[value.index()]; }

// The inverse of the `Parse` functions: each text written here is in a form the getter of the same
// type reads.
std::string Storage::TextOf(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_floating_point_v<T>) {
                return FloatText(v);
            } else {
                // Widen so that 8-bit values print as numbers, not characters.
                using Wide = std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>;
                return std::to_string(static_cast<Wide>(v));
            }
        },
        value);
}

// Adds the key or replaces its text. A key keeps the type it was first set with: after an Int32 5,
// setting a float throws before anything is changed or announced.
void Storage::SetEntry(std::string_view key, Value value) {
    Entries& entries = *Instance().StorageEntries;
    std::string_view tag = TagOf(value);
    auto found = entries.DataMap.find(key);
    if (found != entries.DataMap.end()) {
        if (found->second->Type != tag) {
            throw std::runtime_error(std::string(kDifferentType));
        }
        found->second->Value = TextOf(value);
    } else {
        auto entry = std::make_shared<Entry>(Entry{std::string(key), TextOf(value), std::string(tag)});
        entries.DataMap.emplace(std::string(key), std::move(entry));
    }
    // Comes after the store, so a handler that reads the key sees the new value. It runs on each
    // successful set, even when the value is unchanged.
    onChange.Invoke(std::string(key), value);
}

// A key that exists with any type is left alone, so unlike `SetEntry` this neither throws for a
// different type nor calls the handlers in that case.
void Storage::SetEntryIfNotExist(std::string_view key, Value value) {
    if (!HasEntry(key)) {
        SetEntry(key, std::move(value));
    }
}

// A missing key and a key of another type give the same exception. The reference points into the
// stored entry, so a later set of that key changes what it shows.
const Storage::Entry& Storage::GetEntry(std::string_view key, std::string_view type) {
    if (!HasEntryWithType(key, type)) {
        throw StorageException("Can not find entry with key(" + std::string(key) + ") and type(" + std::string(type) +
                               "). ");
    }
    return *Instance().StorageEntries->DataMap.find(key)->second;
}

bool Storage::HasEntry(std::string_view key) {
    const Entries& entries = *Instance().StorageEntries;
    return entries.DataMap.find(key) != entries.DataMap.end();
}

bool Storage::HasEntryWithType(std::string_view key, std::string_view type) {
    const Entries& entries = *Instance().StorageEntries;
    auto found = entries.DataMap.find(key);
    return found != entries.DataMap.end() && found->second->Type == type;
}

// Returns the live object, not a copy, so later sets show in its map at once but in its list only
// after another sync.
std::shared_ptr<Storage::Entries> Storage::GetEntries() {
    auto entries = Instance().StorageEntries;
    entries->SyncWithMap();
    return entries;
}

// Takes over the caller's object and trusts its list: whatever its map held is rebuilt. The
// previous record is replaced as a whole, and `onChange` is not called.
void Storage::SetEntries(std::shared_ptr<Entries> entries) {
    if (!entries) entries = std::make_shared<Entries>();
    entries->SyncWithList();
    Instance().StorageEntries = std::move(entries);
}

// Defines both setters for one numeric or bool type. `in_place_type` names the alternative
// outright, so the stored tag follows the parameter type and no conversion can choose another.
#define TAVOR_STORAGE_TYPE(T)                                                                 \
    void Storage::Set(std::string_view key, T value) { SetEntry(key, Value(std::in_place_type<T>, value)); } \
    void Storage::SetIfNotExist(std::string_view key, T value) {                              \
        SetEntryIfNotExist(key, Value(std::in_place_type<T>, value));                         \
    }

TAVOR_STORAGE_TYPE(bool)
TAVOR_STORAGE_TYPE(std::int8_t)
TAVOR_STORAGE_TYPE(std::uint8_t)
TAVOR_STORAGE_TYPE(std::uint16_t)
TAVOR_STORAGE_TYPE(std::int16_t)
TAVOR_STORAGE_TYPE(std::uint32_t)
TAVOR_STORAGE_TYPE(std::int32_t)
TAVOR_STORAGE_TYPE(std::uint64_t)
TAVOR_STORAGE_TYPE(std::int64_t)
TAVOR_STORAGE_TYPE(float)
TAVOR_STORAGE_TYPE(double)
#undef TAVOR_STORAGE_TYPE

void Storage::Set(std::string_view key, std::string_view value) {
    SetEntry(key, Value(std::in_place_type<std::string>, value));
}
void Storage::SetIfNotExist(std::string_view key, std::string_view value) {
    SetEntryIfNotExist(key, Value(std::in_place_type<std::string>, value));
}
// Without this overload a string literal would go to the `bool` setter, because pointer to bool is
// a built-in conversion and ranks ahead of building a `string_view`. Null is stored as an empty
// text.
void Storage::Set(std::string_view key, const char* value) { Set(key, std::string_view(value ? value : "")); }
void Storage::SetIfNotExist(std::string_view key, const char* value) {
    SetIfNotExist(key, std::string_view(value ? value : ""));
}

// The getters do not convert between types: an entry stored as Int32 is found by `GetInt`, while
// `GetLong` throws for it.
bool Storage::GetBool(std::string_view key) { return ParseBool(GetEntry(key, TagFor<bool>()).Value); }
std::int8_t Storage::GetSByte(std::string_view key) {
    return ParseInteger<std::int8_t>(GetEntry(key, TagFor<std::int8_t>()).Value);
}
std::uint8_t Storage::GetByte(std::string_view key) {
    return ParseInteger<std::uint8_t>(GetEntry(key, TagFor<std::uint8_t>()).Value);
}
std::uint16_t Storage::GetUShort(std::string_view key) {
    return ParseInteger<std::uint16_t>(GetEntry(key, TagFor<std::uint16_t>()).Value);
}
std::int16_t Storage::GetShort(std::string_view key) {
    return ParseInteger<std::int16_t>(GetEntry(key, TagFor<std::int16_t>()).Value);
}
std::uint32_t Storage::GetUInt(std::string_view key) {
    return ParseInteger<std::uint32_t>(GetEntry(key, TagFor<std::uint32_t>()).Value);
}
std::int32_t Storage::GetInt(std::string_view key) {
    return ParseInteger<std::int32_t>(GetEntry(key, TagFor<std::int32_t>()).Value);
}
std::uint64_t Storage::GetULong(std::string_view key) {
    return ParseInteger<std::uint64_t>(GetEntry(key, TagFor<std::uint64_t>()).Value);
}
std::int64_t Storage::GetLong(std::string_view key) {
    return ParseInteger<std::int64_t>(GetEntry(key, TagFor<std::int64_t>()).Value);
}
float Storage::GetFloat(std::string_view key) { return ParseFloat<float>(GetEntry(key, TagFor<float>()).Value); }
double Storage::GetDouble(std::string_view key) { return ParseFloat<double>(GetEntry(key, TagFor<double>()).Value); }
// Needs no parsing, since strings are stored as they are; the copy returned is unaffected by later
// sets.
std::string Storage::GetString(std::string_view key) { return GetEntry(key, TagFor<std::string>()).Value; }

}  // namespace tavor
