#pragma once
// The badge list of the badge settings popup: rows of three cells over the
// recycling list, sorted by the server's order (highest first) or by grade
// (platinum first, then the order, lowest first), the choice kept in the
// preference "tavor.badge.sort". A cell shows its badge, the new mark and,
// when worn, the outline; its first tap on a new badge tells the server it
// was seen. A tap opens the badge's detail.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Common.pb.h"
#include "characters/badges/BadgeIcon.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "proto/rules/BadgeRules.h"
#include "ui/widgets/RecyclingList.h"

namespace tavor {

inline constexpr const char* kBadgeSortPreference = "tavor.badge.sort";

class BadgeListIcon : public MonoBehaviourUI {
public:
    BadgeListIcon() = default;
    BadgeListIcon(const BadgeListIcon& other)
        : MonoBehaviourUI(other), imgOutline(other.imgOutline), badgeIcon(other.badgeIcon), objNew(other.objNew) {}

    engine::GameObject* imgOutline = nullptr;
    BadgeIcon* badgeIcon = nullptr;
    engine::GameObject* objNew = nullptr;

    void SetData(const proto::UserBadgeData& badge, std::function<void(std::int32_t badgeType)> onClick);
    // The cell again from the store's badge of its type, picture kept.
    void Refresh();
    // A player's tap.
    void OnClick();
    const std::optional<proto::UserBadgeData>& Shown() const { return _badge; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowMarks();

    std::optional<proto::UserBadgeData> _badge;
    std::function<void(std::int32_t)> _onClick;
    engine::Subscription _wornChanged;
};

class BadgeListSlotView : public MonoBehaviourUI {
public:
    static constexpr int Column = 3;

    BadgeListSlotView() = default;
    BadgeListSlotView(const BadgeListSlotView& other) = default;

    std::vector<BadgeListIcon*> icons;  // Column cells

    // Cell i is shown with badges[i] when there is one, else hidden.
    void SetData(const std::vector<proto::UserBadgeData>& badges, std::function<void(std::int32_t)> onClick);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class BadgeListScrollerController : public MonoBehaviourUI, public IRecyclingListSource {
public:
    enum class ESortType : std::int32_t { Order = 0, Grade = 1 };
    static constexpr float kRowHeight = 170.0f;

    BadgeListScrollerController() = default;
    BadgeListScrollerController(const BadgeListScrollerController& other)
        : MonoBehaviourUI(other),
          objEmpty(other.objEmpty),
          txtNotice(other.txtNotice),
          btnSort(other.btnSort),
          txtSort(other.txtSort),
          rowTemplate(other.rowTemplate),
          scroller(other.scroller) {}

    engine::GameObject* objEmpty = nullptr;
    engine::GameObject* txtNotice = nullptr;
    engine::Button* btnSort = nullptr;
    engine::Text* txtSort = nullptr;
    BadgeListSlotView* rowTemplate = nullptr;
    RecyclingList* scroller = nullptr;

    // Called when a cell is tapped (opens the badge's detail).
    std::function<void(std::int32_t badgeType)> onBadgeClicked;

    void LoadBadgeList(bool reset);
    void OnClickSort();
    ESortType SortType() const { return _sortType; }
    const std::vector<proto::UserBadgeData>& Sorted() const { return _sorted; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void DisplaySortedBadgeList(ESortType sort, bool reset);

    ESortType _sortType = ESortType::Order;
    std::vector<proto::UserBadgeData> _sorted;
};

}  // namespace tavor
