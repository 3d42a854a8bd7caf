/*
 * Merges parts of the master data into one held message while remembering the order in which row
 * keys first arrived, which protobuf maps do not keep. MasterKeyOrder::Read walks the raw encoding
 * for the keys alone, and Merge then moves the rows of the parsed part into the held tables, using
 * that order for new keys. The held rows and the order lists describe the same keys and must
 * change together.
 */
#include "app/OrderedMasterTables.h"

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <utility>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

namespace tavor {

namespace {

using google::protobuf::io::CodedInputStream;
using google::protobuf::internal::WireFormatLite;

// Field numbers of the map tables in the encoded message. The highest is 20, which is why the
// per-field arrays in Read have 21 slots and are indexed by field number directly.
bool IsMapField(int field) { return (field >= 1 && field <= 15) || field == 19 || field == 20; }

bool IsStringKeyField(int field) { return field == 1 || field == 6; }

// Reads one map entry (key = 1, value = 2) up to the current limit. A missing
// key is the type's default, as the parser takes it; the last key wins.
bool ReadEntryKey(CodedInputStream& in, bool stringKey, std::int32_t& intKey, std::string& stringKey_) {
    // Cleared for every entry because the caller reuses both variables; otherwise an entry without
    // a key would take the key of the one before.
    intKey = 0;
    stringKey_.clear();
    while (in.BytesUntilLimit() > 0) {
        const std::uint32_t tag = in.ReadTag();
        if (tag == 0) return false;
        const int field = static_cast<int>(WireFormatLite::GetTagFieldNumber(tag));
        const auto wire = WireFormatLite::GetTagWireType(tag);
        if (field == 1 && stringKey && wire == WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
            if (!WireFormatLite::ReadString(&in, &stringKey_)) return false;
        } else if (field == 1 && !stringKey && wire == WireFormatLite::WIRETYPE_VARINT) {
            std::uint64_t v = 0;
            if (!in.ReadVarint64(&v)) return false;
            // A negative int32 is sent as a 64-bit varint, so only the low 32 bits count:
            // 0xFFFFFFFFFFFFFFFF becomes -1.
            intKey = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        } else if (!WireFormatLite::SkipField(&in, tag)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<MasterKeyOrder> MasterKeyOrder::Read(std::span<const std::uint8_t> encoding) {
    // The coded stream counts in int, so a larger input could not be described to it.
    if (encoding.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int size = static_cast<int>(encoding.size());
    CodedInputStream in(encoding.data(), size);
    in.SetTotalBytesLimit(INT_MAX);

    MasterKeyOrder order;
    std::array<std::unordered_set<std::int32_t>, 21> seenInt;
    std::array<std::unordered_set<std::string>, 21> seenString;
    std::int32_t intKey = 0;
    std::string stringKey;
    while (in.CurrentPosition() < size) {
        const std::uint32_t tag = in.ReadTag();
        // The loop runs only while bytes remain, so a zero tag here is malformed input and not a
        // normal end.
        if (tag == 0) return std::nullopt;
        const int field = static_cast<int>(WireFormatLite::GetTagFieldNumber(tag));
        // A map field with another wire type is skipped like an unknown field, and the walk goes
        // on.
        if (!IsMapField(field) || WireFormatLite::GetTagWireType(tag) != WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
            if (!WireFormatLite::SkipField(&in, tag)) return std::nullopt;
            continue;
        }
        std::uint32_t length = 0;
        // The length is compared with the bytes left before it is cast to int, so the limit pushed
        // below is never negative or past the end.
        if (!in.ReadVarint32(&length) || length > static_cast<std::uint32_t>(size - in.CurrentPosition())) {
            return std::nullopt;
        }
        const auto limit = in.PushLimit(static_cast<int>(length));
        const bool stringKeyed = IsStringKeyField(field);
        // The entry must end exactly at its limit; a field running over it makes the whole
        // encoding unreadable.
        if (!ReadEntryKey(in, stringKeyed, intKey, stringKey) || in.BytesUntilLimit() != 0) return std::nullopt;
        in.PopLimit(limit);
        if (stringKeyed) {
            // A repeated key keeps its first place: keys 5, 3, 5 give the order 5, 3.
            if (seenString[field].insert(stringKey).second) order._stringKeys[field].push_back(stringKey);
        } else if (seenInt[field].insert(intKey).second) {
            order._intKeys[field].push_back(intKey);
        }
    }
    return order;
}

template <MasterTable T>
bool OrderedMasterTables::MergeTable(gameproto::MasterDataRes& part, const MasterKeyOrder& order) {
    using Tr = MasterTableTraits<T>;
    using Key = typename Tr::Key;
    auto& incoming = *Tr::Mutable(part);
    if (incoming.empty()) return false;

    // Keys in wire order that the parsed part really holds, then (should the
    // walk and the parser ever disagree) any others in key order, so the
    // invariant holds whatever the bytes were.
    std::vector<Key> keys;
    keys.reserve(incoming.size());
    std::unordered_set<Key> taken;
    for (const auto& key : order.Keys<T>()) {
        // A key counts only if the parsed part has its row. This also keeps the lookup by
        // incoming[key] below from creating an empty row.
        if (incoming.contains(key) && taken.insert(key).second) keys.push_back(key);
    }
    if (keys.size() != incoming.size()) {
        std::vector<Key> rest;
        for (const auto& [key, row] : incoming) {
            if (!taken.contains(key)) rest.push_back(key);
        }
        // The map's iteration order is unspecified, so the leftover keys are sorted to give the
        // same result each time.
        std::sort(rest.begin(), rest.end());
        keys.insert(keys.end(), rest.begin(), rest.end());
    }

    auto& held = *Tr::Mutable(_data);
    auto& heldOrder = MutableOrder<T>();
    for (const auto& key : keys) {
        auto& row = incoming[key];
        const auto it = held.find(key);
        if (it != held.end()) {
            // A known row is replaced whole and keeps its place; only new keys are appended. Held
            // keys 5, 3 merged with 3, 9 end as 5, 3, 9.
            it->second = std::move(row);
        } else {
            held[key] = std::move(row);
            heldOrder.push_back(key);
        }
    }
    return true;
}

// Takes the rows out of `part`, which is spent afterwards. The result tells whether the part
// brought any row or single table, even if the values equal the held ones. `afterMaps` runs at
// most once, right after the map table is merged and before the tables later in the order.
bool OrderedMasterTables::Merge(gameproto::MasterDataRes&& part, const MasterKeyOrder& order,
                                const std::function<void()>& afterMaps) {
    bool added = false;
    for (const MasterTable table : kMasterTableMergeOrder) {
        bool merged = false;
        switch (table) {
// MergeTable needs the table as a template argument, so each case turns the runtime value into a
// compile-time one.
#define TAVOR_MERGE_CASE(name)                                   \
    case MasterTable::name:                                      \
        merged = MergeTable<MasterTable::name>(part, order);     \
        break;
            TAVOR_MERGE_CASE(mapBaseData)
            TAVOR_MERGE_CASE(characterBaseData)
            TAVOR_MERGE_CASE(characterRankBaseData)
            TAVOR_MERGE_CASE(skillBaseData)
            TAVOR_MERGE_CASE(skillPointBaseData)
            TAVOR_MERGE_CASE(stageBaseData)
            TAVOR_MERGE_CASE(stageItemBaseData)
            TAVOR_MERGE_CASE(tutorialBaseData)
            TAVOR_MERGE_CASE(tutorialDetailBaseData)
            TAVOR_MERGE_CASE(inReadyGameItemBaseData)
            TAVOR_MERGE_CASE(rewardBaseData)
            TAVOR_MERGE_CASE(multiStatBaseData)
            TAVOR_MERGE_CASE(leagueBaseData)
            TAVOR_MERGE_CASE(leageBoxData)
            TAVOR_MERGE_CASE(badgeBaseData)
            TAVOR_MERGE_CASE(scoutBaseData)
            TAVOR_MERGE_CASE(scoutProductBaseData)
#undef TAVOR_MERGE_CASE
        }
        added = added || merged;
        if (merged && table == MasterTable::mapBaseData && afterMaps) afterMaps();
    }

    // Single tables replace the held ones whole: a field the new one leaves
    // at its default is at its default afterwards.
    if (part.has_drquillobasedata()) {
        // Ownership passes from the part to the held data, and the message held before is dropped.
        _data.set_allocated_drquillobasedata(part.release_drquillobasedata());
        added = true;
    }
    if (part.has_systembasedata()) {
        _data.set_allocated_systembasedata(part.release_systembasedata());
        added = true;
    }
    if (part.has_heartbasedata()) {
        _data.set_allocated_heartbasedata(part.release_heartbasedata());
        added = true;
    }
    return added;
}

// Rows and order lists are emptied together: a key left in a list would name a missing row and be
// appended a second time by the next merge.
void OrderedMasterTables::Clear() {
    _data.Clear();
    for (auto& keys : _intOrder) keys.clear();
    for (auto& keys : _stringOrder) keys.clear();
}

}  // namespace tavor
