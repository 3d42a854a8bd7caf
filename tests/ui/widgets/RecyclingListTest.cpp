// The recycling list: only rows in the window have views, and views are
// reused across scrolling and reloads.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "ui/UiFixture.h"
#include "ui/widgets/RecyclingList.h"

namespace tavor {
namespace {

// Data source that supplies the row sizes and logs what the list asks for. Tests change the sizes
// and then call ReloadData, as the list is not told about the change in any other way.
class Rows : public IRecyclingListSource {
public:
    std::vector<float> sizes;
    // Rows with an odd index use the second template.
    engine::GameObject* even = nullptr;
    engine::GameObject* odd = nullptr;
    // Row indexes in the order they were requested. Tests clear it to see what a single reload or
    // refresh binds.
    std::vector<int> bound;
    // A set, so a reused view counts once and the size gives the number of distinct views handed
    // out.
    std::set<engine::GameObject*> made;

    int GetNumberOfCells(RecyclingList&) override { return static_cast<int>(sizes.size()); }
    float GetCellViewSize(RecyclingList&, int i) override { return sizes[i]; }
    engine::GameObject* GetCellView(RecyclingList& list, int i, int cell) override {
        EXPECT_EQ(i, cell);
        bound.push_back(i);
        engine::GameObject* view = list.GetCellView(i % 2 ? *odd : *even);
        made.insert(view);
        // The name records the row a view was last bound to. Tests read the number back by
        // skipping the three letters of "row", so the prefix length matters.
        view->SetName("row" + std::to_string(i));
        return view;
    }
};

class RecyclingListTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        rows.even = Inactive("even");
        rows.even->AddComponent<engine::RectTransform>();
        rows.odd = Inactive("odd");
        rows.odd->AddComponent<engine::RectTransform>();
        list = engine::GameObject::Create("list")->AddComponent<RecyclingList>();
        list->viewportSize = 300;
        list->SetDelegate(&rows);
    }
    // Keeps the order of the active cells, which the tests expect to be ascending.
    std::vector<int> Visible() const {
        std::vector<int> out;
        for (const auto& c : list->ActiveCells()) out.push_back(c.dataIndex);
        return out;
    }
    Rows rows;
    RecyclingList* list = nullptr;
};

TEST_F(RecyclingListTest, OnlyRowsInTheWindowGetViewsPlacedAtTheirOffsets) {
    rows.sizes.assign(10, 100);
    list->spacing = 10;
    list->ReloadData();
    // With spacing, row i starts at i * 110. Row 2 starts at 220 and is partly inside the 300
    // window, while row 3 starts at 330 and is outside.
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2}));
    // Ten rows have nine gaps, with none after the last row: 1000 + 90 = 1090.
    EXPECT_FLOAT_EQ(list->ContentSize(), 10 * 100 + 9 * 10);
    EXPECT_FLOAT_EQ(list->ScrollSize(), 1090 - 300);

    list->SetScrollPosition(99);  // row 3 starts at 330
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3}));
    // At 99 the last unit of row 0 was still inside. A row whose end just touches the top edge no
    // longer counts as visible.
    list->SetScrollPosition(100);  // row 0 ends at 100
    EXPECT_EQ(Visible(), (std::vector<int>{1, 2, 3}));
    auto* rect = list->ViewOf(3)->GetComponent<engine::RectTransform>();
    // Offsets grow downwards, so the y position is the negated row start, 3 * 110.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -330);
    EXPECT_EQ(list->ViewOf(3)->name(), "row3");
    EXPECT_EQ(list->ViewOf(0), nullptr);

    list->SetScrollPosition(5000);  // clamped to the end
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 790);
    // At 790 row 6 has ended at 760, and row 7 spans 770 to 870, so it is the first one visible.
    EXPECT_EQ(Visible(), (std::vector<int>{7, 8, 9}));
    list->SetScrollPosition(-20);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
}

TEST_F(RecyclingListTest, ScrollingAThousandRowsReusesAFewViewsOfEachTemplate) {
    rows.sizes.assign(1000, 50);
    list->ReloadData();
    for (float at = 0; at <= list->ScrollSize(); at += 37) list->SetScrollPosition(at);
    // Row 999 starts at 49950, past the largest offset of 50000 - 300 = 49700, so it appears at
    // the bottom of the window and not at the top.
    list->JumpToDataIndex(999);
    EXPECT_EQ(Visible().back(), 999);
    // A window of 300 shows at most 7 rows of 50; each template gets a few.
    EXPECT_LE(rows.made.size(), 10u);
    for (auto* view : rows.made) {
        // A pooled view keeps the name of its last row. If that row now has no view or a different
        // one, this view must be inactive.
        const bool active = list->ViewOf(std::stoi(view->name().substr(3))) == view;
        EXPECT_EQ(view->activeSelf(), active) << view->name();
        EXPECT_EQ(view->transform().parent(), &list->gameObject().transform());
    }
    // A recycled view only comes back for its own template.
    for (const auto& c : list->ActiveCells()) {
        EXPECT_EQ(c.dataIndex % 2, std::stoi(c.view.Get()->name().substr(3)) % 2);
    }
}

TEST_F(RecyclingListTest, ReloadRebindsKeepsOrResetsTheOffsetAndZeroSizeRowsAreAsked) {
    rows.sizes = {100, 0, 100, 100, 100, 100};
    list->ReloadData();
    // Row 1 has no height but still gets a view. Row 4 starts exactly at 300, the bottom edge, and
    // is left out.
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3}));

    list->SetScrollPosition(200);
    rows.bound.clear();
    rows.sizes.resize(4);  // content 300: nothing to scroll
    // True asks to keep the offset, but the old 200 no longer fits: the content is 300 high in a
    // 300 window, so it is clamped to 0.
    list->ReloadData(true);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    EXPECT_EQ(rows.bound, (std::vector<int>{0, 1, 2, 3}));

    rows.sizes.assign(8, 100);
    list->ReloadData();
    list->SetScrollPosition(250);
    list->ReloadData(true);
    // Eight rows give a largest offset of 800 - 300 = 500, so 250 survives the reload.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 250);
    list->ReloadData(false);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);

    rows.bound.clear();
    list->RefreshActiveCellViews();
    // Refreshing asks the source again for the rows in the window at offset 0, without a full
    // reload.
    EXPECT_EQ(rows.bound, (std::vector<int>{0, 1, 2}));

    list->Clear();
    EXPECT_TRUE(list->ActiveCells().empty());
    EXPECT_EQ(list->NumberOfCells(), 0);
    // The views are switched off rather than destroyed, which is why these raw pointers can still
    // be read after Clear.
    for (auto* view : rows.made) EXPECT_FALSE(view->activeSelf());
}

TEST_F(RecyclingListTest, ADestroyedRowViewIsNotHandedOutAgain) {
    rows.sizes.assign(4, 100);
    list->ReloadData();
    // A tracked reference, because a raw pointer could not show that the object is gone after the
    // frame.
    engine::Ref<engine::GameObject> first(list->ViewOf(0));
    engine::Destroy(first.Get());  // still pending until the frame ends
    // Reloads in the same frame, while the destroyed view still exists. The list has to check for
    // pending destruction, as a null check would not catch it.
    list->ReloadData();
    for (const auto& c : list->ActiveCells()) {
        ASSERT_NE(c.view.Get(), nullptr);
        EXPECT_FALSE(c.view.Get()->IsPendingDestroy()) << c.dataIndex;
    }
    Frame();
    EXPECT_EQ(first.Get(), nullptr);
    // Reloads once more now that the object is really gone. Three rows of 100 fill the window, and
    // each needs a live view.
    list->ReloadData();
    EXPECT_EQ(list->ActiveCells().size(), 3u);
    for (const auto& c : list->ActiveCells()) EXPECT_NE(c.view.Get(), nullptr);
}

}  // namespace
}  // namespace tavor
