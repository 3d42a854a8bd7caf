/*
 * Parses encoded master-data parts and merges them into one held message while remembering the
 * order in which rows arrived. Protobuf maps have no defined iteration order, so the encoding is
 * walked a second time, by MasterKeyOrder, to collect the keys of each map as they stand on the
 * wire. Merge combines the parsed part with that order, and both must come from the same bytes.
 * The rule kept throughout is that a table's order list holds each key of its map exactly once.
 */
#include "app/master/OrderedMasterTables.h"

#include <algorithm>
#include <climits>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/wire_format_lite.h>

namespace tavor {

namespace {

using google::protobuf::io::CodedInputStream;
using google::protobuf::internal::WireFormatLite;

// The field numbers of MasterDataRes that the walk treats as maps: 17 of them, one for each table
// in ForEachMasterTable. A map field left out here still merges, but its new rows are ordered by
// key instead of by arrival.
bool IsMapField(int field) { return (field >= 1 && field <= 15) || field == 19 || field == 20; }

// Decides both how an entry's key is decoded and which of the two key lists takes it, so it has to
// agree with the key types of the message.
bool IsStringKeyField(int field) { return field == 1 || field == 6; }

// Reads one map entry (key = 1, value = 2) up to the current limit. A missing
// key is the type's default, as the parser takes it; the last key wins.
bool ReadEntryKey(CodedInputStream& in, bool stringKey, std::int32_t& intKey, std::string& stringKey_) {
    // Both outputs are reused from entry to entry, so they are reset to the defaults an entry
    // without a key must give.
    intKey = 0;
    stringKey_.clear();
    // Relies on the caller having pushed a limit; without one BytesUntilLimit is -1 and the loop
    // would not run.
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
            // Negative int32 keys are sign-extended to 64 bits on the wire. Keeping the low 32
            // bits restores them: -1 arrives as 64 set bits and comes out as -1.
            intKey = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        } else if (!WireFormatLite::SkipField(&in, tag)) {
            return false;
        }
    }
    return true;
}

// fn(std::integral_constant<MasterTable, T>) for every map table, in merge
// order.
template <class Fn>
void ForEachMasterTable(Fn&& fn) {
    // The switch turns the run-time table value into a compile-time constant, so `fn` can select
    // the traits of the table. A table needs both a place in the merge order and a case here;
    // without either it is neither cleaned after parsing nor merged.
    for (const MasterTable table : kMasterTableMergeOrder) {
        switch (table) {
#define TAVOR_TABLE_CASE(name)                                       \
    case MasterTable::name:                                          \
        fn(std::integral_constant<MasterTable, MasterTable::name>{}); \
        break;
            TAVOR_TABLE_CASE(mapBaseData)
            TAVOR_TABLE_CASE(characterBaseData)
            TAVOR_TABLE_CASE(characterRankBaseData)
            TAVOR_TABLE_CASE(skillBaseData)
            TAVOR_TABLE_CASE(skillPointBaseData)
            TAVOR_TABLE_CASE(stageBaseData)
            TAVOR_TABLE_CASE(stageItemBaseData)
            TAVOR_TABLE_CASE(tutorialBaseData)
            TAVOR_TABLE_CASE(tutorialDetailBaseData)
            TAVOR_TABLE_CASE(inReadyGameItemBaseData)
            TAVOR_TABLE_CASE(rewardBaseData)
            TAVOR_TABLE_CASE(multiStatBaseData)
            TAVOR_TABLE_CASE(leagueBaseData)
            TAVOR_TABLE_CASE(leageBoxData)
            TAVOR_TABLE_CASE(badgeBaseData)
            TAVOR_TABLE_CASE(scoutBaseData)
            TAVOR_TABLE_CASE(scoutProductBaseData)
#undef TAVOR_TABLE_CASE
        }
    }
}

// The message's own unknown fields, not those of its fields.
void DropOwnUnknownFields(google::protobuf::Message& m) {
    // Tests through the read-only accessor first, so a message without unknown fields is not
    // modified.
    const auto* r = m.GetReflection();
    if (!r->GetUnknownFields(m).empty()) r->MutableUnknownFields(&m)->Clear();
}

// Looks at the direct fields only. Repeated messages and maps count too, as protobuf gives both
// the message type.
bool HoldsMessages(const google::protobuf::Descriptor* d) {
    for (int i = 0; i < d->field_count(); ++i) {
        if (d->field(i)->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) return true;
    }
    return false;
}

// Sorts pointers, not keys, so the wire order stays untouched and strings are not copied for the
// check. With 7, 3, 7 the sorted neighbours 7, 7 reveal a repeat, and the second pass leaves 7, 3.
template <class Key>
void KeepFirstOfEach(std::vector<Key>& keys) {
    if (keys.size() < 2) return;
    std::vector<const Key*> sorted;
    sorted.reserve(keys.size());
    for (const Key& k : keys) sorted.push_back(&k);
    std::sort(sorted.begin(), sorted.end(), [](const Key* a, const Key* b) { return *a < *b; });
    const bool repeats = std::adjacent_find(sorted.begin(), sorted.end(),
                                            [](const Key* a, const Key* b) { return *a == *b; }) != sorted.end();
    if (!repeats) return;
    std::unordered_set<Key> seen;
    std::vector<Key> first;
    for (Key& k : keys) {
        if (seen.insert(k).second) first.push_back(std::move(k));
    }
    keys = std::move(first);
}

}  // namespace

std::optional<MasterKeyOrder> MasterKeyOrder::Read(std::span<const std::uint8_t> encoding) {
    // CodedInputStream counts in int, so larger inputs are refused before the cast below.
    if (encoding.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int size = static_cast<int>(encoding.size());
    CodedInputStream in(encoding.data(), size);
    in.SetTotalBytesLimit(INT_MAX);

    MasterKeyOrder order;
    std::int32_t intKey = 0;
    std::string stringKey;
    while (in.CurrentPosition() < size) {
        const std::uint32_t tag = in.ReadTag();
        if (tag == 0) return std::nullopt;
        const int field = static_cast<int>(WireFormatLite::GetTagFieldNumber(tag));
        // Fields that are no map, or a map number with an unexpected wire type, are stepped over
        // without adding a key.
        if (!IsMapField(field) || WireFormatLite::GetTagWireType(tag) != WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
            if (!WireFormatLite::SkipField(&in, tag)) return std::nullopt;
            continue;
        }
        std::uint32_t length = 0;
        // The length is compared with the bytes that remain, so an entry cannot reach past the
        // input, and the cast to int for PushLimit cannot overflow.
        if (!in.ReadVarint32(&length) || length > static_cast<std::uint32_t>(size - in.CurrentPosition())) {
            return std::nullopt;
        }
        const auto limit = in.PushLimit(static_cast<int>(length));
        const bool stringKeyed = IsStringKeyField(field);
        // Leftover bytes mean the entry was not consumed exactly, and the whole walk is given up
        // rather than returning a partial order.
        if (!ReadEntryKey(in, stringKeyed, intKey, stringKey) || in.BytesUntilLimit() != 0) return std::nullopt;
        // Restores the outer limit; without it the next ReadTag would stop at the end of this
        // entry.
        in.PopLimit(limit);
        if (stringKeyed) {
            order._stringKeys[field].push_back(stringKey);
        } else {
            order._intKeys[field].push_back(intKey);
        }
    }
    // Keys in wire order, each kept at its first place: a table's keys are
    // checked for repeats by sorting a copy, and only a table that repeats a
    // key is walked again with a set.
    for (auto& keys : order._intKeys) KeepFirstOfEach(keys);
    for (auto& keys : order._stringKeys) KeepFirstOfEach(keys);
    return order;
}

template <MasterTable T>
bool OrderedMasterTables::MergeTable(gameproto::MasterDataRes& part, const MasterKeyOrder& order) {
    using Tr = MasterTableTraits<T>;
    using Key = typename Tr::Key;
    auto& incoming = *Tr::Mutable(part);
    // An empty table changes nothing held and does not count as merged, so a part cannot delete
    // rows by leaving a table empty.
    if (incoming.empty()) return false;

    // Keys in wire order that the parsed part really holds (the order lists
    // each key once), then (should the walk and the parser ever disagree)
    // any others in key order, so the invariant holds whatever the bytes
    // were.
    std::vector<Key> keys;
    keys.reserve(incoming.size());
    for (const auto& key : order.Keys<T>()) {
        // Every key that passes is present in `incoming`, so the subscript in the merge loop below
        // finds a row and inserts none.
        if (incoming.contains(key)) keys.push_back(key);
    }
    // Both sides are free of repeats, so equal sizes mean the walk found every parsed key, and the
    // slower fallback is skipped.
    if (keys.size() != incoming.size()) {
        const std::unordered_set<Key> taken(keys.begin(), keys.end());
        std::vector<Key> rest;
        for (const auto& [key, row] : incoming) {
            if (!taken.contains(key)) rest.push_back(key);
        }
        // Map iteration order is unspecified; sorting makes the fallback order repeatable.
        std::sort(rest.begin(), rest.end());
        keys.insert(keys.end(), rest.begin(), rest.end());
    }

    auto& held = *Tr::Mutable(_data);
    auto& heldOrder = MutableOrder<T>();
    if (held.empty()) {
        // Nothing held yet: the part's rows become the table as they are.
        held.swap(incoming);
        heldOrder = std::move(keys);
        return true;
    }
    // A known key gets the new row but keeps its place; a new key goes to the end. Held keys 5, 2
    // merged with 2, 9 give 5, 2, 9, with row 2 replaced as a whole.
    for (const auto& key : keys) {
        auto& row = incoming[key];
        const auto it = held.find(key);
        if (it != held.end()) {
            it->second = std::move(row);
        } else {
            held[key] = std::move(row);
            heldOrder.push_back(key);
        }
    }
    return true;
}

bool ParseMasterPart(gameproto::MasterDataRes& part, std::span<const std::uint8_t> encoding) {
    if (encoding.size() > static_cast<std::size_t>(INT_MAX) ||
        !part.ParseFromArray(encoding.data(), static_cast<int>(encoding.size()))) {
        // A failed parse can leave some fields set; clearing them keeps a caller from seeing half
        // a part.
        part.Clear();
        return false;
    }
    // What DiscardUnknownFields does to the whole part, without walking the
    // fields of every row by reflection.
    DropOwnUnknownFields(part);
    ForEachMasterTable([&](auto table) {
        using Tr = MasterTableTraits<decltype(table)::value>;
        auto& rows = *Tr::Mutable(part);
        // Rows without message fields can carry unknown fields only at their own level, so the
        // cheap path is enough for them. The others need the recursive discard.
        if (HoldsMessages(Tr::Row::descriptor())) {
            for (auto& [key, row] : rows) row.DiscardUnknownFields();
            return;
        }
        for (auto& [key, row] : rows) DropOwnUnknownFields(row);
    });
    if (part.has_drquillobasedata()) part.mutable_drquillobasedata()->DiscardUnknownFields();
    if (part.has_systembasedata()) part.mutable_systembasedata()->DiscardUnknownFields();
    if (part.has_heartbasedata()) part.mutable_heartbasedata()->DiscardUnknownFields();
    return true;
}

bool OrderedMasterTables::Merge(gameproto::MasterDataRes&& part, const MasterKeyOrder& order,
                                const std::function<void()>& afterMaps) {
    bool added = false;
    ForEachMasterTable([&](auto table) {
        // Kept apart from the `||` below, which would skip the merge of later tables once `added`
        // is true.
        const bool merged = MergeTable<decltype(table)::value>(part, order);
        added = added || merged;
        // Runs inside the loop, when the map rows are already held but the tables later in the
        // merge order are not. It does not run for a part without map rows.
        if (merged && decltype(table)::value == MasterTable::mapBaseData && afterMaps) afterMaps();
    });

    // Single tables replace the held ones whole: a field the new one leaves
    // at its default is at its default afterwards.
    if (part.has_drquillobasedata()) {
        // Ownership moves from the part to the held message, which frees its former table. A
        // single table absent from the part leaves the held one as it is.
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
    // True means that some table was present in the part, not that a value differs from before.
    return added;
}

// Rows and order lists are emptied together; an order list left behind would name keys its map no
// longer holds.
void OrderedMasterTables::Clear() {
    _data.Clear();
    for (auto& keys : _intOrder) keys.clear();
    for (auto& keys : _stringOrder) keys.clear();
}

}  // namespace tavor
