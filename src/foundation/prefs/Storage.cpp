#include "foundation/prefs/Storage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

#include "foundation/values/AsciiChars.h"
#include "platform/JsonSyntax.h"

namespace tavor {

namespace {

constexpr std::string_view kDifferentType = "Different Type of Entry is Exist.";

// Tags in the order of the variant's alternatives.
constexpr std::string_view kTags[] = {"Boolean", "SByte", "Byte",   "UInt16", "Int16",  "UInt32",
                                      "Int32",   "UInt64", "Int64", "Single", "Double", "String"};
static_assert(std::size(kTags) == std::variant_size_v<Storage::Value>);

template <class T, class Variant, std::size_t I = 0>
constexpr std::size_t IndexOf() {
    if constexpr (std::is_same_v<T, std::variant_alternative_t<I, Variant>>) {
        return I;
    } else {
        return IndexOf<T, Variant, I + 1>();
    }
}

template <class T>
constexpr std::string_view TagFor() {
    return kTags[IndexOf<T, Storage::Value>()];
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsAsciiBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The value text of a tag, read as its type; the error text quotes nothing.
template <class T>
Result<T> ParseInteger(std::string_view stored) {
    std::string_view text = Trim(stored);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    // Parse wide, then narrow, so that 8- and 16-bit overflow is reported as such.
    using Wide = std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>;
    Wide wide{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), wide);
    bool outside = ec == std::errc::result_out_of_range;
    if (ec == std::errc{}) {
        if constexpr (std::is_signed_v<T>) {
            outside = outside || wide < static_cast<Wide>(std::numeric_limits<T>::min());
        }
        outside = outside || wide > static_cast<Wide>(std::numeric_limits<T>::max());
    }
    if (outside) return MakeError(ResultCode::OutOfRange, "is out of range for " + std::string(TagFor<T>()));
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return MakeError(ResultCode::Malformed, "is not a valid " + std::string(TagFor<T>()));
    }
    return static_cast<T>(wide);
}

template <class T>
Result<T> ParseFloat(std::string_view stored) {
    std::string_view text = Trim(stored);
    if (EqualsIgnoreCase(text, "Infinity")) return std::numeric_limits<T>::infinity();
    if (EqualsIgnoreCase(text, "-Infinity")) return -std::numeric_limits<T>::infinity();
    if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<T>::quiet_NaN();
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        return MakeError(ResultCode::OutOfRange, "is out of range for " + std::string(TagFor<T>()));
    }
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return MakeError(ResultCode::Malformed, "is not a valid " + std::string(TagFor<T>()));
    }
    return value;
}

Result<bool> ParseBool(std::string_view stored) {
    std::string_view text = Trim(stored);
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
    return MakeError(ResultCode::Malformed, "is not a valid Boolean");
}

template <class T>
Result<T> ParseAs(std::string_view stored) {
    if constexpr (std::is_same_v<T, bool>) {
        return ParseBool(stored);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return std::string(stored);
    } else if constexpr (std::is_floating_point_v<T>) {
        return ParseFloat<T>(stored);
    } else {
        return ParseInteger<T>(stored);
    }
}

// A typed read of a value text; only a record built by hand can hold one its
// type rejects (`FromJson` refuses those), which is a programming error.
template <class T>
T ReadAs(std::string_view stored) {
    Result<T> value = ParseAs<T>(stored);
    if (value) return std::move(value).Value();
    const std::string message = "The stored text '" + std::string(stored) + "' " + value.Error().text + ".";
    if (value.Error().code == ResultCode::OutOfRange) throw std::out_of_range(message);
    throw std::invalid_argument(message);
}

// Whether `stored` reads as the type of tag number `index`.
template <std::size_t I = 0>
std::optional<ResultError> CheckValueText(std::size_t index, std::string_view stored) {
    if constexpr (I < std::variant_size_v<Storage::Value>) {
        if (index != I) return CheckValueText<I + 1>(index, stored);
        auto value = ParseAs<std::variant_alternative_t<I, Storage::Value>>(stored);
        if (!value) return value.Error();
    }
    return std::nullopt;
}

std::optional<std::size_t> TagIndex(std::string_view tag) {
    for (std::size_t i = 0; i < std::size(kTags); ++i) {
        if (kTags[i] == tag) return i;
    }
    return std::nullopt;
}

template <class T>
std::string FloatText(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Shortest text that reads back to the same value.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc{} ? end : buffer);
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

void Storage::Entries::SyncWithMap() {
    DataList.clear();
    DataList.reserve(DataMap.size());
    for (const auto& [key, entry] : DataMap) {
        DataList.push_back(entry);
    }
}

void Storage::Entries::CopyFrom(const Entries& other) {
    if (&other == this) return;
    DataList = other.DataList;
    DataMap = other.DataMap;
}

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

Result<Storage::Entries> Storage::Entries::FromJson(std::string_view text) {
    nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return platform::JsonSyntaxError(text);
    if (!root.is_object()) return MakeError(ResultCode::WrongType, "is not a JSON object");
    Entries entries;
    auto list = root.find("DataList");
    if (list == root.end() || list->is_null()) return entries;
    if (!list->is_array()) return MakeError(ResultCode::WrongType, "is not an array", "DataList");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        const std::string where = "DataList[" + std::to_string(i) + "]";
        if (!item.is_object()) return MakeError(ResultCode::WrongType, "is not an object", where);
        auto entry = std::make_shared<Entry>();
        for (auto [name, field] : {std::pair{"Key", &entry->Key}, std::pair{"Value", &entry->Value},
                                   std::pair{"Type", &entry->Type}}) {
            auto member = item.find(name);
            if (member == item.end() || member->is_null()) continue;
            if (!member->is_string()) return MakeError(ResultCode::WrongType, "is not a string", where + "." + name);
            *field = member->get<std::string>();
        }
        // Refused here rather than failing later, when the entry is read or
        // written with its type.
        const std::optional<std::size_t> tag = TagIndex(entry->Type);
        if (!tag) return MakeError(ResultCode::Unsupported, "is not one of the twelve type names", where + ".Type");
        if (auto bad = CheckValueText(*tag, entry->Value)) {
            bad->field = where + ".Value";
            return *std::move(bad);
        }
        entries.DataList.push_back(std::move(entry));
    }
    return entries;
}

// ---- ChangeEvent ---------------------------------------------------------

int Storage::ChangeEvent::Add(Handler handler) {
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
    for (const auto& [id, handler] : handlers) {
        handler(key, value);
    }
}

// ---- Storage -------------------------------------------------------------

Storage::ChangeEvent Storage::onChange;
std::mutex Storage::lockObj;
std::unique_ptr<Storage> Storage::instance;

Storage::Storage() : StorageEntries(std::make_shared<Entries>()) {}

Storage& Storage::Instance() {
    std::lock_guard<std::mutex> hold(lockObj);
    if (!instance) {
        instance.reset(new Storage());
    }
    return *instance;
}

std::string_view Storage::TagOf(const Value& value) { return kTags[value.index()]; }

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
    onChange.Invoke(std::string(key), value);
}

void Storage::SetEntryIfNotExist(std::string_view key, Value value) {
    if (!HasEntry(key)) {
        SetEntry(key, std::move(value));
    }
}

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

std::shared_ptr<Storage::Entries> Storage::GetEntries() {
    auto entries = Instance().StorageEntries;
    entries->SyncWithMap();
    return entries;
}

void Storage::SetEntries(std::shared_ptr<Entries> entries) {
    if (!entries) entries = std::make_shared<Entries>();
    entries->SyncWithList();
    Instance().StorageEntries = std::move(entries);
}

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
void Storage::Set(std::string_view key, const char* value) { Set(key, std::string_view(value ? value : "")); }
void Storage::SetIfNotExist(std::string_view key, const char* value) {
    SetIfNotExist(key, std::string_view(value ? value : ""));
}

bool Storage::GetBool(std::string_view key) { return ReadAs<bool>(GetEntry(key, TagFor<bool>()).Value); }
std::int8_t Storage::GetSByte(std::string_view key) {
    return ReadAs<std::int8_t>(GetEntry(key, TagFor<std::int8_t>()).Value);
}
std::uint8_t Storage::GetByte(std::string_view key) {
    return ReadAs<std::uint8_t>(GetEntry(key, TagFor<std::uint8_t>()).Value);
}
std::uint16_t Storage::GetUShort(std::string_view key) {
    return ReadAs<std::uint16_t>(GetEntry(key, TagFor<std::uint16_t>()).Value);
}
std::int16_t Storage::GetShort(std::string_view key) {
    return ReadAs<std::int16_t>(GetEntry(key, TagFor<std::int16_t>()).Value);
}
std::uint32_t Storage::GetUInt(std::string_view key) {
    return ReadAs<std::uint32_t>(GetEntry(key, TagFor<std::uint32_t>()).Value);
}
std::int32_t Storage::GetInt(std::string_view key) {
    return ReadAs<std::int32_t>(GetEntry(key, TagFor<std::int32_t>()).Value);
}
std::uint64_t Storage::GetULong(std::string_view key) {
    return ReadAs<std::uint64_t>(GetEntry(key, TagFor<std::uint64_t>()).Value);
}
std::int64_t Storage::GetLong(std::string_view key) {
    return ReadAs<std::int64_t>(GetEntry(key, TagFor<std::int64_t>()).Value);
}
float Storage::GetFloat(std::string_view key) { return ReadAs<float>(GetEntry(key, TagFor<float>()).Value); }
double Storage::GetDouble(std::string_view key) { return ReadAs<double>(GetEntry(key, TagFor<double>()).Value); }
std::string Storage::GetString(std::string_view key) { return GetEntry(key, TagFor<std::string>()).Value; }

}  // namespace tavor
