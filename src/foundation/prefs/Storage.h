#pragma once
// A process-wide store of named values of twelve primitive types. Each value
// is held as text with the tag of its type, so the whole store can be written
// out as one plain JSON record and read back.
//
// Outside text (the saved JSON) goes through `Entries::FromJson`, which never
// throws: it returns a ResultError naming the member that failed, and refuses
// an entry whose type tag is not one of the twelve or whose value text its
// type cannot read, so every entry it accepts can be read back with its own
// type.
//
// The remaining errors are exceptions, as for a programming error at the call
// site: a write of a key stored with another type throws `std::runtime_error`
// ("Different Type of Entry is Exist."); a read of an absent key or of another
// type throws `StorageException`; a record built by hand (not by `FromJson`)
// whose value text the type's parser rejects throws `std::invalid_argument`
// or `std::out_of_range` when read.
//
// Threading: `Instance()` is created under a lock; every other operation,
// and the change callback, is main thread only and takes no lock. `onChange`
// handlers run synchronously inside the write, after it took effect, in the
// order added; a handler may write to the store (which calls back again) and
// may add or remove handlers, which takes effect from the next write.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/Result.h"

namespace tavor {

class StorageException : public std::runtime_error {
public:
    explicit StorageException(const std::string& message) : std::runtime_error(message) {}
};

class Storage {
public:
    // A stored value in its own type, as handed to `onChange`.
    using Value = std::variant<bool, std::int8_t, std::uint8_t, std::uint16_t, std::int16_t, std::uint32_t,
                               std::int32_t, std::uint64_t, std::int64_t, float, double, std::string>;

    struct Entry {
        std::string Key;
        std::string Value;  // the value's text form
        std::string Type;   // one of the twelve tags ("Int32", "String", ...)
    };

    class Entries {
    public:
        // The stored form; only this list is written out.
        std::vector<std::shared_ptr<Entry>> DataList;
        // The working index by key; holds the same entry objects as the list
        // when in step.
        std::map<std::string, std::shared_ptr<Entry>, std::less<>> DataMap;

        // Rebuilds `DataMap` from `DataList`; of two entries with one key the
        // later one in the list wins.
        void SyncWithList();
        // Rebuilds `DataList` from `DataMap`, in key order.
        void SyncWithMap();
        // Takes copies of the other record's list and map; the entry objects
        // themselves are shared.
        void CopyFrom(const Entries& other);

        // {"DataList":[{"Key":..,"Value":..,"Type":..},...]}; members in that order.
        std::string ToJson() const;
        // Parses the written-out form; `DataMap` is left empty (see
        // `Storage::SetEntries`). Missing members read as empty. An error for
        // text that is not that form, for an unknown type tag and for a value
        // text its type cannot read (an empty one included, but for "String");
        // its field names the member ("DataList[2].Value") and the text never
        // quotes a stored value.
        static Result<Entries> FromJson(std::string_view text);
    };

    // The change callback: called after every successful write with the key
    // and the value itself. Starts with no handlers, which does nothing.
    class ChangeEvent {
    public:
        using Handler = std::function<void(const std::string& key, const Storage::Value& value)>;
        // Returns an id for `Remove`.
        int Add(Handler handler);
        bool Remove(int id);
        void Clear();
        void Invoke(const std::string& key, const Storage::Value& value) const;

    private:
        std::vector<std::pair<int, Handler>> handlers_;
        int nextId_ = 1;
    };

    static ChangeEvent onChange;

    static Storage& Instance();

    // Writes a value. A key stored with another type throws and changes nothing.
    static void Set(std::string_view key, bool value);
    static void Set(std::string_view key, std::int8_t value);
    static void Set(std::string_view key, std::uint8_t value);
    static void Set(std::string_view key, std::uint16_t value);
    static void Set(std::string_view key, std::int16_t value);
    static void Set(std::string_view key, std::uint32_t value);
    static void Set(std::string_view key, std::int32_t value);
    static void Set(std::string_view key, std::uint64_t value);
    static void Set(std::string_view key, std::int64_t value);
    static void Set(std::string_view key, float value);
    static void Set(std::string_view key, double value);
    static void Set(std::string_view key, std::string_view value);
    // Keeps a literal from binding to the bool overload; a null text is
    // stored as the empty text.
    static void Set(std::string_view key, const char* value);

    // Writes only when the key is absent; otherwise does nothing at all (no
    // type check, no change call).
    static void SetIfNotExist(std::string_view key, bool value);
    static void SetIfNotExist(std::string_view key, std::int8_t value);
    static void SetIfNotExist(std::string_view key, std::uint8_t value);
    static void SetIfNotExist(std::string_view key, std::uint16_t value);
    static void SetIfNotExist(std::string_view key, std::int16_t value);
    static void SetIfNotExist(std::string_view key, std::uint32_t value);
    static void SetIfNotExist(std::string_view key, std::int32_t value);
    static void SetIfNotExist(std::string_view key, std::uint64_t value);
    static void SetIfNotExist(std::string_view key, std::int64_t value);
    static void SetIfNotExist(std::string_view key, float value);
    static void SetIfNotExist(std::string_view key, double value);
    static void SetIfNotExist(std::string_view key, std::string_view value);
    static void SetIfNotExist(std::string_view key, const char* value);

    static bool GetBool(std::string_view key);
    static std::int8_t GetSByte(std::string_view key);
    static std::uint8_t GetByte(std::string_view key);
    static std::uint16_t GetUShort(std::string_view key);
    static std::int16_t GetShort(std::string_view key);
    static std::uint32_t GetUInt(std::string_view key);
    static std::int32_t GetInt(std::string_view key);
    static std::uint64_t GetULong(std::string_view key);
    static std::int64_t GetLong(std::string_view key);
    static float GetFloat(std::string_view key);
    static double GetDouble(std::string_view key);
    static std::string GetString(std::string_view key);

    static bool HasEntry(std::string_view key);
    // `type` is a tag ("Int32", ...).
    static bool HasEntryWithType(std::string_view key, std::string_view type);

    // The live contents (not a copy), after bringing `DataList` into step.
    static std::shared_ptr<Entries> GetEntries();
    // Replaces the contents by `entries` (none: an empty record) and rebuilds
    // its `DataMap` from its `DataList`.
    static void SetEntries(std::shared_ptr<Entries> entries);

    // The texts and tags used for each type.
    static std::string TextOf(const Value& value);
    static std::string_view TagOf(const Value& value);

private:
    Storage();

    static void SetEntry(std::string_view key, Value value);
    static void SetEntryIfNotExist(std::string_view key, Value value);
    static const Entry& GetEntry(std::string_view key, std::string_view type);

    std::shared_ptr<Entries> StorageEntries;

    static std::mutex lockObj;
    static std::unique_ptr<Storage> instance;
};

}  // namespace tavor
