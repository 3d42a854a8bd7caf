#pragma once
// The reward table of a versus key box: the master reward rows of the
// group, one entry per distinct (item type, reward id, minimum amount) with
// its row count as its share, sorted by share ascending, then item type
// descending, then reward id ascending. One row per entry under the list's
// content (copies of the cell template); every row but the last shows its
// divider.
//
// Threading: main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>
#include <optional>

#include "GameBase.pb.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "foundation/RequiredHooks.h"
#include "popups/rewards/KeyboxRewardSlotView.h"
#include "popups/rewards/RewardPopupServices.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupKeyboxReward : public PopupBase, public HookOwner {
public:
    struct Args {
        std::int32_t RewardGroupId = 0;
    };

    struct FilterKey {
        std::int32_t itemType = 0;
        std::int32_t itemId = 0;
        std::int32_t quantity = 0;
        friend bool operator==(const FilterKey&, const FilterKey&) = default;
    };
    struct FilterKeyHash {
        std::size_t operator()(const FilterKey& key) const;
    };

    // The rows' parent; the popup's own object when unset.
    engine::Transform* listContent = nullptr;
    // Inactive in the template.
    KeyboxRewardSlotView* cellTemplate = nullptr;

    void SetServices(RewardPopupServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PopupKeyboxReward"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;

    // ---- The list's data source ----
    int GetNumberOfCells() const { return static_cast<int>(itemList.size()); }
    float GetCellViewSize(int index) const;
    // Fills the cell of `index` when it is within the list.
    void OnCellVisible(KeyboxRewardSlotView& cell, int index) const;

    std::vector<gameproto::RewardBaseData> itemList;
    const std::vector<engine::Ref<KeyboxRewardSlotView>>& Cells() const { return _cells; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void BuildItemList(std::int32_t group);
    void ReloadData();

    std::optional<RewardPopupServices> _services;
    std::vector<engine::Ref<KeyboxRewardSlotView>> _cells;
};

}  // namespace tavor
