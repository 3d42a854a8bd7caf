#pragma once
// The settings' tutorial list: the replayable tutorials of the manager's
// table (the versus-play lesson only once the versus menu's tutorial is
// clear), sorted by tutorial type, one row of 85 each. The set is taken when
// the popup is made; each showing rebuilds the rows from it. A row's tap is
// the row's own (TutorialListSlotView).
//
// Threading: main thread only.
#include <cstdint>
#include <vector>

#include "app/master/TutorialTable.h"
#include "engine/Object.h"
#include "tutorial/runner/TutorialListViews.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/RecyclingList.h"

namespace tavor {

class PopupSettingTutorialList : public PopupBase, public IRecyclingListSource {
public:
    static constexpr float kRowHeight = 85.0f;

    engine::Ref<engine::GameObject> rowTemplate;  // holds a TutorialListSlotView
    engine::Ref<RecyclingList> scroller;

    void OnShow(const PopupParam& param) override;
    void LoadTutorialList();

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

    const std::vector<std::int32_t>& TutorialList() const { return tutorialList; }
    const std::vector<TutorialInfo*>& CachedTutorialList() const { return cachedTutorialList; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    void CellViewVisibilityChanged(engine::GameObject& view, int dataIndex);

    std::vector<std::int32_t> tutorialList;
    std::vector<TutorialInfo*> cachedTutorialList;
};

}  // namespace tavor
