/*
 * The chapter slot's actions have empty bodies, so calling them changes nothing in the slot, and
 * GetChapterNumber returns 0 whatever chapter was passed to SetData.
 */
#include "world/map/ChapterListSlotView.h"

namespace tavor {

void ChapterListSlotView::SetData(const ChapterData& /*chapterData*/, std::int32_t /*chapterIndex*/,
                                  engine::Color /*fontColor*/, engine::Color /*fontColor_StageNumber*/) {}

std::int32_t ChapterListSlotView::GetChapterNumber() const { return {}; }

void ChapterListSlotView::GoToChapter() {}

void ChapterListSlotView::SetUI_ReleasedChapter() {}

void ChapterListSlotView::SetUI_UnreleasedChapter() {}

void ChapterListSlotView::OpenComingSoonPopup() {}

}  // namespace tavor
