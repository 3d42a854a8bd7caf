#pragma once
// Master data as one `MasterDataRes` plus, for each of its 17 map tables, the
// order in which the rows' keys first arrived.
//
// Protobuf maps keep no order, but lookups take "the first row that matches",
// so the order is kept beside the message: a key is appended when it is first
// added, and replacing the row of a held key keeps its place. Nothing here
// removes a row. Invariant: for every table the key list holds exactly the
// keys of the message's map, each once.
//
// The arrival order of a part is its wire order (`MasterKeyOrder::Read`).
// Main thread only; no call calls back except `Merge`'s `afterMaps`.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "GameBase.pb.h"

namespace tavor {

namespace gameproto = com::ostrum::brisa::kvend::common::model::protocol;

// The map tables of `MasterDataRes`, by field number.
enum class MasterTable : int {
    mapBaseData = 1,
    characterBaseData = 2,
    characterRankBaseData = 3,
    skillBaseData = 4,
    skillPointBaseData = 5,
    stageBaseData = 6,
    stageItemBaseData = 7,
    tutorialBaseData = 8,
    tutorialDetailBaseData = 9,
    inReadyGameItemBaseData = 10,
    rewardBaseData = 11,
    multiStatBaseData = 12,
    leagueBaseData = 13,
    leageBoxData = 14,
    badgeBaseData = 15,
    scoutBaseData = 19,
    scoutProductBaseData = 20,
};

// The order in which the merge treats the tables (maps first, so the stage
// definitions are rebuilt before the rest is merged).
inline constexpr std::array<MasterTable, 17> kMasterTableMergeOrder = {
    MasterTable::mapBaseData,          MasterTable::stageBaseData,
    MasterTable::stageItemBaseData,    MasterTable::characterBaseData,
    MasterTable::skillBaseData,        MasterTable::skillPointBaseData,
    MasterTable::tutorialBaseData,     MasterTable::tutorialDetailBaseData,
    MasterTable::inReadyGameItemBaseData, MasterTable::rewardBaseData,
    MasterTable::leageBoxData,         MasterTable::leagueBaseData,
    MasterTable::multiStatBaseData,    MasterTable::characterRankBaseData,
    MasterTable::scoutBaseData,        MasterTable::scoutProductBaseData,
    MasterTable::badgeBaseData,
};

constexpr bool IsStringKeyed(MasterTable t) {
    return t == MasterTable::mapBaseData || t == MasterTable::stageBaseData;
}

// Key and row types and the map accessors of one table.
template <MasterTable T>
struct MasterTableTraits;

#define TAVOR_MASTER_TABLE(name, lower, KeyType, RowType)                                     \
    template <>                                                                               \
    struct MasterTableTraits<MasterTable::name> {                                             \
        using Key = KeyType;                                                                  \
        using Row = gameproto::RowType;                                                           \
        using Map = google::protobuf::Map<Key, Row>;                                          \
        static const Map& Get(const gameproto::MasterDataRes& m) { return m.lower(); }            \
        static Map* Mutable(gameproto::MasterDataRes& m) { return m.mutable_##lower(); }          \
    };
TAVOR_MASTER_TABLE(mapBaseData, mapbasedata, std::string, MapBaseData)
TAVOR_MASTER_TABLE(characterBaseData, characterbasedata, std::int32_t, CharacterBaseData)
TAVOR_MASTER_TABLE(characterRankBaseData, characterrankbasedata, std::int32_t, CharacterRankBaseData)
TAVOR_MASTER_TABLE(skillBaseData, skillbasedata, std::int32_t, SkillBaseData)
TAVOR_MASTER_TABLE(skillPointBaseData, skillpointbasedata, std::int32_t, SkillPointBaseData)
TAVOR_MASTER_TABLE(stageBaseData, stagebasedata, std::string, StageBaseData)
TAVOR_MASTER_TABLE(stageItemBaseData, stageitembasedata, std::int32_t, StageItemBaseData)
TAVOR_MASTER_TABLE(tutorialBaseData, tutorialbasedata, std::int32_t, TutorialBaseData)
TAVOR_MASTER_TABLE(tutorialDetailBaseData, tutorialdetailbasedata, std::int32_t, TutorialDetailBaseData)
TAVOR_MASTER_TABLE(inReadyGameItemBaseData, inreadygameitembasedata, std::int32_t, InReadyGameItemBaseData)
TAVOR_MASTER_TABLE(rewardBaseData, rewardbasedata, std::int32_t, RewardBaseData)
TAVOR_MASTER_TABLE(multiStatBaseData, multistatbasedata, std::int32_t, MultiStatBaseData)
TAVOR_MASTER_TABLE(leagueBaseData, leaguebasedata, std::int32_t, LeagueBaseData)
TAVOR_MASTER_TABLE(leageBoxData, leageboxdata, std::int32_t, LeageBoxData)
TAVOR_MASTER_TABLE(badgeBaseData, badgebasedata, std::int32_t, BadgeBaseData)
TAVOR_MASTER_TABLE(scoutBaseData, scoutbasedata, std::int32_t, ScoutGroup)
TAVOR_MASTER_TABLE(scoutProductBaseData, scoutproductbasedata, std::int32_t, ScoutProduct)
#undef TAVOR_MASTER_TABLE

// The keys of every map table of one `MasterDataRes` encoding, each table's
// keys in the order of their first entry on the wire (a key repeated later
// keeps its first place; its value is the last one, as the parser keeps).
class MasterKeyOrder {
public:
    // Walks the encoding without decoding the rows. Nothing for an encoding
    // that is not well-formed.
    static std::optional<MasterKeyOrder> Read(std::span<const std::uint8_t> encoding);

    template <MasterTable T>
    const std::vector<typename MasterTableTraits<T>::Key>& Keys() const {
        if constexpr (IsStringKeyed(T)) {
            return _stringKeys[static_cast<int>(T)];
        } else {
            return _intKeys[static_cast<int>(T)];
        }
    }

private:
    std::array<std::vector<std::int32_t>, 21> _intKeys;
    std::array<std::vector<std::string>, 21> _stringKeys;
};

// Parses a part as ParseInto does (unknown fields dropped at every depth,
// the message cleared on failure), row by row: a row of a kind without
// message fields only loses its own.
bool ParseMasterPart(gameproto::MasterDataRes& part, std::span<const std::uint8_t> encoding);

class OrderedMasterTables {
public:
    const gameproto::MasterDataRes& Data() const { return _data; }

    // Merges one part (its rows are moved in). Each map table the part
    // carries with at least one row is merged row by row in `order`; each
    // single table it carries replaces the held one whole; `dataCode` is not
    // kept. `afterMaps` runs right after the map table was merged, before the
    // other tables, when the part carried map rows. Returns whether the part
    // brought any table.
    bool Merge(gameproto::MasterDataRes&& part, const MasterKeyOrder& order,
               const std::function<void()>& afterMaps = {});

    void Clear();

    // The table's keys in row order.
    template <MasterTable T>
    const std::vector<typename MasterTableTraits<T>::Key>& KeyOrder() const {
        if constexpr (IsStringKeyed(T)) {
            return _stringOrder[static_cast<int>(T)];
        } else {
            return _intOrder[static_cast<int>(T)];
        }
    }

    // Calls fn(key, row) for every row in row order. When fn returns bool,
    // false stops the walk.
    template <MasterTable T, class Fn>
    void ForEachRow(Fn&& fn) const {
        using Tr = MasterTableTraits<T>;
        const auto& map = Tr::Get(_data);
        for (const auto& key : KeyOrder<T>()) {
            const auto it = map.find(key);
            if (it == map.end()) continue;  // cannot happen while the invariant holds
            if constexpr (std::is_same_v<std::invoke_result_t<Fn&, const typename Tr::Key&, const typename Tr::Row&>,
                                         bool>) {
                if (!fn(it->first, it->second)) return;
            } else {
                fn(it->first, it->second);
            }
        }
    }

    // The rows in row order; pointers stay valid until the next merge.
    template <MasterTable T>
    std::vector<const typename MasterTableTraits<T>::Row*> Rows() const {
        std::vector<const typename MasterTableTraits<T>::Row*> rows;
        rows.reserve(KeyOrder<T>().size());
        ForEachRow<T>([&](const auto&, const auto& row) { rows.push_back(&row); });
        return rows;
    }

    // The first row in row order for which pred(row) holds, or null.
    template <MasterTable T, class Pred>
    const typename MasterTableTraits<T>::Row* FindFirst(Pred&& pred) const {
        const typename MasterTableTraits<T>::Row* found = nullptr;
        ForEachRow<T>([&](const auto&, const auto& row) {
            if (pred(row)) {
                found = &row;
                return false;
            }
            return true;
        });
        return found;
    }

    // The row held under a key, or null.
    template <MasterTable T>
    const typename MasterTableTraits<T>::Row* Find(const typename MasterTableTraits<T>::Key& key) const {
        const auto& map = MasterTableTraits<T>::Get(_data);
        const auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }

private:
    template <MasterTable T>
    std::vector<typename MasterTableTraits<T>::Key>& MutableOrder() {
        if constexpr (IsStringKeyed(T)) {
            return _stringOrder[static_cast<int>(T)];
        } else {
            return _intOrder[static_cast<int>(T)];
        }
    }
    template <MasterTable T>
    bool MergeTable(gameproto::MasterDataRes& part, const MasterKeyOrder& order);

    gameproto::MasterDataRes _data;
    std::array<std::vector<std::int32_t>, 21> _intOrder;
    std::array<std::vector<std::string>, 21> _stringOrder;
};

}  // namespace tavor
