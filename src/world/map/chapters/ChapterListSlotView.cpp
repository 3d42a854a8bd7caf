/*
 * Fills one chapter row and answers its tap. SetData stores the optional chapter and picks the
 * released or unreleased look. Start binds one button handler that reads the stored data at tap
 * time, so a row can be refilled without binding again. With data, a tap goes to the chapter and
 * the list closes once the map shows it; without data, it opens the coming-soon notice.
 */
#include "world/map/chapters/ChapterListSlotView.h"

#include "assets/text/TextService.h"

namespace tavor {

namespace {

std::string RichText(std::string_view label, int fontSize) {
    auto texts = TextService();
    return texts ? texts->GetRichText("Scene_Lobby", label, fontSize) : std::string(label);
}

// Replaces "{0}" and "{1}".
std::string Format(std::string format, const std::string& first, const std::string& second) {
    for (const auto& [tag, value] : {std::pair<std::string_view, const std::string&>{"{0}", first}, {"{1}", second}}) {
        // The search resumes behind the inserted value, so a value that contains its own tag
        // cannot loop. "{0}-{1}" with "21" and "40" gives "21-40".
        for (std::size_t at = format.find(tag); at != std::string::npos; at = format.find(tag, at + value.size())) {
            format.replace(at, tag.size(), value);
        }
    }
    return format;
}

}  // namespace

void ChapterListSlotView::Start() {
    if (button) {
        button->onClick
            .Subscribe([this] {
                if (data) {
                    GoToChapter();
                } else {
                    OpenComingSoonPopup();
                }
            })
            .AddTo(lifetime());
    }
}

// The pointers have to lead to the copy's own parts; otherwise the copy would write into the row
// it was made from.
void ChapterListSlotView::OnCopied(const engine::CopyMap& map) {
    button = Remap(map, button);
    starCount = Remap(map, starCount);
    chapterNumber = Remap(map, chapterNumber);
    stageNumber = Remap(map, stageNumber);
    gaugeBar = Remap(map, gaugeBar);
    imgStar = Remap(map, imgStar);
    imgLock = Remap(map, imgLock);
}

void ChapterListSlotView::SetData(const std::optional<ChapterData>& chapterData, std::int32_t chapterIndex,
                                  engine::Color fontColor, engine::Color fontColor_StageNumber) {
    // Stored first, because SetUI_ReleasedChapter reads data and not the argument.
    data = chapterData;
    if (chapterNumber) {
        chapterNumber->text = RichText("Navi_Chapter", chapterNumber->fontSize) + " " + std::to_string(chapterIndex);
        chapterNumber->color = fontColor;
    }
    std::string format;
    if (stageNumber) {
        stageNumber->color = fontColor_StageNumber;
        format = RichText("Area_Number", stageNumber->fontSize);
    }
    if (data) {
        SetUI_ReleasedChapter();
        if (stageNumber) {
            stageNumber->text =
                Format(format, std::to_string(data->stageNumber_first), std::to_string(data->stageNumber_last));
        }
    } else {
        SetUI_UnreleasedChapter();
        if (stageNumber) stageNumber->text = Format(format, "??", "??");
    }
}

std::int32_t ChapterListSlotView::GetChapterNumber() const { return data ? data->chapterNumber : 0; }

void ChapterListSlotView::GoToChapter() {
    if (!data || !_services.goToChapter) return;
    const std::int32_t target = data->chapterNumber;
    _services.goToChapter(target);
    // If the call above has hidden this row, no wait is started and the list is left as it is.
    if (!gameObject().activeInHierarchy()) return;
    // The lambda captures nothing: a coroutine copies its parameters into its frame, while
    // captures would end with the temporary lambda.
    StartTask([](ChapterListSlotView* self, std::int32_t chapter) -> engine::Task {
        if (self->_services.currentChapterNumber) {
            auto shown = engine::WaitUntil([self, chapter] { return self->_services.currentChapterNumber() == chapter; });
            co_await shown;
        }
        if (self->_services.closeWorldList) self->_services.closeWorldList();
    }(this, target));
}

void ChapterListSlotView::SetUI_ReleasedChapter() {
    if (!data) return;
    if (starCount) starCount->text = data->starCount;
    if (gaugeBar) {
        // A starMax of 0 gives an empty gauge instead of a division by zero; 45 of 60 stars fill
        // it to 0.75.
        gaugeBar->SetFillAmount(data->starMax > 0 ? static_cast<float>(data->star) / static_cast<float>(data->starMax)
                                                  : 0.0f);
    }
    SetObjectActive(imgStar, data->unlock);
    SetObjectActive(imgLock, !data->unlock);
}

void ChapterListSlotView::SetUI_UnreleasedChapter() {
    if (starCount) starCount->text = "0/??";
    if (gaugeBar) gaugeBar->SetFillAmount(0.0f);
    SetObjectActive(imgStar, false);
    SetObjectActive(imgLock, true);
}

void ChapterListSlotView::OpenComingSoonPopup() {
    if (_services.openComingSoonPopup) _services.openComingSoonPopup();
}

}  // namespace tavor
