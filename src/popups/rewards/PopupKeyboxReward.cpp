/*
 * Turns a reward group's master rows into a sorted list with counts and shows it as cells. OnShow
 * runs BuildItemList first and ReloadData second, because the cells are made from `itemList`. Each
 * reload replaces the whole set of cells instead of reusing them.
 */
#include "popups/rewards/PopupKeyboxReward.h"

#include <algorithm>
#include <unordered_map>

#include "app/master/GlobalMaster.h"
#include "engine/Engine.h"

namespace tavor {

// Mixes in the same three fields that equality compares, so equal keys hash alike. The shifts of
// the running value make the order of the fields count; a field added to FilterKey belongs in this
// list too.
std::size_t PopupKeyboxReward::FilterKeyHash::operator()(const FilterKey& key) const {
    std::size_t h = std::hash<std::int32_t>{}(key.itemType);
    for (const std::int32_t part : {key.itemId, key.quantity})
        h ^= std::hash<std::int32_t>{}(part) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

void PopupKeyboxReward::DeclareRequired(RequiredHooks& hooks) const {
    if (!_services) {
        hooks.NeedIf("services", false);
        return;
    }
    hooks.Need("master", _services->master);
}

void PopupKeyboxReward::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    listContent = Remap(map, listContent);
    cellTemplate = Remap(map, cellTemplate);
    RemapAll(map, _cells);
}

float PopupKeyboxReward::GetCellViewSize(int index) const {
    (void)index;
    return KeyboxRewardSlotView::kCellSize;
}

void PopupKeyboxReward::OnCellVisible(KeyboxRewardSlotView& cell, int index) const {
    if (index < 0 || index >= GetNumberOfCells()) return;
    // The cell receives a pointer into `itemList`, whose entries the next BuildItemList clears.
    // The flag is true for all but the last index: with 3 entries, 0 and 1 get true and 2 gets
    // false.
    cell.SetData(&itemList[static_cast<std::size_t>(index)], index != GetNumberOfCells() - 1);
}

void PopupKeyboxReward::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (!args) return;
    BuildItemList(args->RewardGroupId);
    ReloadData();
}

void PopupKeyboxReward::BuildItemList(std::int32_t group) {
    // Cleared before the checks, so missing master data or an unknown group shows an empty list,
    // not the previous group's.
    itemList.clear();
    if (!_services || !_services->master) return;
    const GlobalMaster::RowList<gameproto::RewardBaseData> rows = _services->master->GetRewardListData(group);
    if (!rows) return;
    // Keys in the order first met, so that equal sort keys keep the table's order.
    std::vector<FilterKey> order;
    std::unordered_map<FilterKey, std::int32_t, FilterKeyHash> counts;
    for (const gameproto::RewardBaseData* row : *rows) {
        if (!row) continue;
        const FilterKey key{row->itemtype(), row->rewardid(), row->amountmin()};
        // A new key starts at 0 and the old value is compared, so a key enters `order` at its
        // first row only. Rows A, B, A give the order A, B with counts 2 and 1.
        if (counts[key]++ == 0) order.push_back(key);
    }
    for (const FilterKey& key : order) {
        gameproto::RewardBaseData entry;
        entry.set_amountmin(key.quantity);
        entry.set_itemtype(key.itemType);
        entry.set_rewardid(key.itemId);
        // The rate field carries the row count here, not the rate of a master row.
        entry.set_rate(counts[key]);
        itemList.push_back(std::move(entry));
    }
    std::stable_sort(itemList.begin(), itemList.end(),
                     [](const gameproto::RewardBaseData& a, const gameproto::RewardBaseData& b) {
                         // Rarest first: counts A 2 and B 1 come out as B, A. Entries that differ
                         // only in quantity compare equal and rely on the stable sort.
                         if (a.rate() != b.rate()) return a.rate() < b.rate();
                         if (a.itemtype() != b.itemtype()) return a.itemtype() > b.itemtype();
                         return a.rewardid() < b.rewardid();
                     });
}

void PopupKeyboxReward::ReloadData() {
    // Old cells go before the template check, so none of them outlives the list it was filled
    // from.
    for (const auto& ref : _cells)
        if (KeyboxRewardSlotView* cell = ref.Get()) engine::Engine::Instance().DestroyImmediate(&cell->gameObject());
    _cells.clear();
    if (!cellTemplate) return;
    engine::Transform* parent = listContent ? listContent : &transform();
    for (int i = 0; i < GetNumberOfCells(); ++i) {
        KeyboxRewardSlotView* cell = engine::Instantiate(*cellTemplate, parent);
        if (!cell) continue;
        cell->gameObject().SetActive(true);
        OnCellVisible(*cell, i);
        _cells.emplace_back(cell);
    }
}

}  // namespace tavor
