/*
 * Feeds a recycling list with the tutorials that can be replayed. OnAwake registers the popup as
 * the list's delegate and resolves the tutorial set once, into pointers to table entries it does
 * not own; each OnShow derives the event ids from that set and reloads the list. The two vectors
 * run in parallel: the ids set the row count, the cached entries fill the rows.
 */
#include "settings/hub/PopupSettingTutorialList.h"

#include <algorithm>

#include "engine/render/Layers.h"
#include "proto/rules/TutorialWindows.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor {

void PopupSettingTutorialList::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    rowTemplate = Remap(map, rowTemplate);
    scroller = Remap(map, scroller);
}

void PopupSettingTutorialList::OnDestroy() {
    // Withdraws only its own registration, so a delegate set by another object since then stays in
    // place.
    if (scroller && scroller->Delegate() == this) scroller->SetDelegate(nullptr);
    PopupBase::OnDestroy();
}

void PopupSettingTutorialList::OnAwake() {
    tutorialList.clear();
    cachedTutorialList.clear();
    // Comes before the early return below, so the list has its source even without a table and is
    // then told of zero rows.
    if (RecyclingList* list = scroller.Get()) list->SetDelegate(this);
    const TutorialManager* manager = TutorialManager::GetInstance();
    const TutorialTable* table = manager != nullptr ? manager->Tutorials() : nullptr;
    if (table == nullptr) return;
    std::vector<const proto::TutorialBaseData*> rows;
    for (const auto& [condition, group] : table->Groups()) {
        for (const TutorialInfo* entry : group) rows.push_back(&entry->baseData);
    }
    const bool multiOpen = manager->IsClearTutorial(proto::TUTORIAL_EVENT_KEY_DEMO_MULTI_OPEN);
    for (const proto::TutorialBaseData* row : TutorialReplayList(rows, multiOpen)) {
        for (const auto& [condition, group] : table->Groups()) {
            // The replay list holds bare base data, so the entry around it is found by address,
            // not by event id. The rows must stay pointers into the table, as a copied row would
            // match nothing.
            const auto it = std::find_if(group.begin(), group.end(),
                                         [row](const TutorialInfo* entry) { return &entry->baseData == row; });
            if (it != group.end()) {
                cachedTutorialList.push_back(*it);
                break;
            }
        }
    }
}

void PopupSettingTutorialList::OnShow(const PopupParam&) { LoadTutorialList(); }

void PopupSettingTutorialList::LoadTutorialList() {
    tutorialList.clear();
    for (const TutorialInfo* entry : cachedTutorialList) tutorialList.push_back(entry->baseData.eventid());
    if (RecyclingList* list = scroller.Get()) list->ReloadData(false);
}

int PopupSettingTutorialList::GetNumberOfCells(RecyclingList&) { return static_cast<int>(tutorialList.size()); }

float PopupSettingTutorialList::GetCellViewSize(RecyclingList&, int) { return kRowHeight; }

engine::GameObject* PopupSettingTutorialList::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (!rowTemplate || dataIndex < 0) return nullptr;
    engine::GameObject* view = list.GetCellView(*rowTemplate);
    if (view == nullptr) return nullptr;
    view->SetName("Cell" + std::to_string(dataIndex));
    view->SetLayer(engine::LayerMask::NameToLayer("UI"));
    CellViewVisibilityChanged(*view, dataIndex);
    return view;
}

void PopupSettingTutorialList::CellViewVisibilityChanged(engine::GameObject& view, int dataIndex) {
    if (!view.activeSelf()) return;
    auto* row = view.GetComponent<TutorialListSlotView>();
    // Negative indices were already stopped in GetCellView; with 4 cached entries index 3 is
    // filled, while 4 leaves the view as it was.
    if (row == nullptr || dataIndex >= static_cast<int>(cachedTutorialList.size())) return;
    row->SetData(cachedTutorialList[static_cast<std::size_t>(dataIndex)], dataIndex);
}

}  // namespace tavor
