/*
 * Turns the player's progress into list rows and serves them to the recycling list. OnOpen fixes
 * the player's world number, BuildRows fills _data and reloads the list, and the list then calls
 * back for the count, sizes and views, all indexed by position in _data. GetCellView binds a row
 * to a recycled view and lets PlaceMyPos move the single portrait along. ScrollToUserChapter runs
 * last, because it needs the rows and the scroll size that the reload produced.
 */
#include "world/lobby/WorldListScrollerController.h"

#include <algorithm>
#include <map>

#include "app/play/SingleGameInfo.h"
#include "engine/render/Layers.h"
#include "engine/ui/RectTransform.h"
#include "rules/map/MapInfo.h"

namespace tavor {

void WorldListScrollerController::OnCopied(const engine::CopyMap& map) {
    scroller = Remap(map, scroller);
    comingSoonTemplate = Remap(map, comingSoonTemplate);
    eventRowTemplate = Remap(map, eventRowTemplate);
    myPosButton = Remap(map, myPosButton);
    myPosButtonButton = Remap(map, myPosButtonButton);
}

void WorldListScrollerController::OnStart() {
    if (scroller) scroller->SetDelegate(this);
}

engine::Task WorldListScrollerController::LoadResources() {
    if (worldRowTemplate || !_services || !_services->loadRowTemplate) co_return;
    engine::GameObject* loaded = nullptr;
    // The callback writes into a local of this coroutine, which stays alive because the load is
    // awaited here.
    engine::Task load = _services->loadRowTemplate([&loaded](engine::GameObject* object) { loaded = object; });
    co_await load;
    // An object without a WorldListSlotView is refused, so the template stays null and a later
    // LoadResources can try again.
    if (loaded && loaded->GetComponent<WorldListSlotView>()) worldRowTemplate = loaded;
}

void WorldListScrollerController::OnOpen() {
    // Taken before the rows are bound, so that a row bound at once by the
    // reload already places the portrait.
    userWorldNumber = SingleInfo() ? SingleInfo()->GetUserWorldNumber() : 1;
    BuildRows();
    ScrollToUserChapter();
}

void WorldListScrollerController::BuildRows() {
    const SingleGameInfo* single = SingleInfo();
    std::map<std::int32_t, std::vector<std::int32_t>> chaptersByWorld;
    // Without a last chapter number no world rows are built; the coming-soon row and the event
    // rows still are.
    const std::optional<std::int32_t> last =
        _services && _services->lastChapterNumber ? _services->lastChapterNumber() : std::nullopt;
    if (single && last) {
        for (const auto& [chapter, stages] : single->chapterStage) {
            // A chapter's world is read from its first stage, so a chapter lacking that stage or
            // its map info is left out.
            if (stages.empty() || !stages.front() || !stages.front()->mapInfo) continue;
            const MapInfo& first = *stages.front()->mapInfo;
            if (first.chapterNumber > *last) continue;
            chaptersByWorld[first.worldIndex].push_back(chapter);
        }
        // Sorting through reverse iterators gives descending order: chapters 4, 5, 6 become 6, 5,
        // 4.
        for (auto& [world, chapters] : chaptersByWorld) std::sort(chapters.rbegin(), chapters.rend());
    }
    _data.clear();
    // A plain base row stands for coming soon. GetCellView and GetCellViewSize recognise it by its
    // being neither of the derived types.
    _data.push_back(std::make_shared<WorldListScrollerBaseData>());
    if (_services && _services->eventRows) {
        for (auto& row : _services->eventRows()) {
            if (row) _data.push_back(std::move(row));
        }
    }
    // The map is ordered, so its last key is the highest world. Worlds without chapters are
    // skipped: with worlds 1 and 3 the rows are 3, then 1.
    const std::int32_t worlds = chaptersByWorld.empty() ? 0 : chaptersByWorld.rbegin()->first;
    for (std::int32_t k = worlds; k >= 1; --k) {
        if (const auto it = chaptersByWorld.find(k); it != chaptersByWorld.end()) _data.push_back(WorldRow(k, it->second));
    }
    if (scroller) scroller->ReloadData(false);
}

std::shared_ptr<WorldListScrollerData> WorldListScrollerController::WorldRow(
    std::int32_t world, const std::vector<std::int32_t>& chapters) const {
    // BuildRows calls this only for worlds it collected, which requires singleGameInfo, so the
    // services need no check here.
    const SingleGameInfo& single = *_services->singleGameInfo;
    auto row = std::make_shared<WorldListScrollerData>();
    row->worldIndex = world;
    SingleGameInfo::StagePtr hidden;
    for (const auto& [mainIndex, stage] : single.hiddenStageInfo) {
        if (stage && stage->mapInfo && stage->mapInfo->worldIndex == world) {
            hidden = stage;
            break;
        }
    }
    const std::int32_t userChapter = single.GetUserChapterNumber();
    for (const std::int32_t c : chapters) {
        WorldListScrollerData::ChapterData chapter;
        chapter.chapterNumber = c;
        // With the player in chapter 5, chapters 5 and 4 are unlocked and 6 is not. One unlocked
        // chapter is enough to unlock the whole row.
        chapter.unlock = userChapter >= c;
        const auto stages = single.chapterStage.find(c);
        if (stages != single.chapterStage.end() && !stages->second.empty()) {
            chapter.stageNumber_first = stages->second.front()->mainIndex;
            chapter.stageNumber_last = stages->second.back()->mainIndex;
            chapter.star = single.GetStarCount(chapter.stageNumber_first, chapter.stageNumber_last, true);
            chapter.starMax = single.GetChapterMaxStarCount(c, true);
            chapter.starCount = std::to_string(chapter.star) + "/" + std::to_string(chapter.starMax);
            chapter.isIncludeHiddenStage =
                hidden && std::any_of(stages->second.begin(), stages->second.end(),
                                      [&](const SingleGameInfo::StagePtr& s) { return s && s->mainIndex == hidden->mainIndex; });
        }
        row->unlock = row->unlock || chapter.unlock;
        row->chapters.push_back(std::move(chapter));
    }
    // The reward fields keep their defaults while the world is locked or has no hidden stage.
    if (hidden && row->unlock) {
        row->hiddenStageRewardCharacter = single.GetClearRewardCharacter(hidden.get());
        if (hidden->stage.clear()) {
            row->hiddenStageCleared = true;
            const auto record = single.worldInfo.find(world);
            // A cleared hidden stage whose world has no record counts as already received.
            row->receivedHiddenStageReward = record == single.worldInfo.end() || record->second.hiddenstagereward();
        }
    }
    return row;
}

int WorldListScrollerController::GetNumberOfCells(RecyclingList&) { return static_cast<int>(_data.size()); }

float WorldListScrollerController::GetCellViewSize(RecyclingList&, int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return kOtherRowHeight;
    const WorldListScrollerBaseData* row = _data[dataIndex].get();
    if (dynamic_cast<const WorldListScrollerData*>(row) != nullptr) return kWorldRowHeight;
    if (dynamic_cast<const EventWorldListScrollerData*>(row) != nullptr) return kEventRowHeight;
    return kOtherRowHeight;
}

engine::GameObject* WorldListScrollerController::GetEventCellView(RecyclingList& list, int dataIndex,
                                                                  std::shared_ptr<EventWorldListScrollerData> row) {
    if (!eventRowTemplate) return nullptr;
    engine::GameObject* object = list.GetCellView(*eventRowTemplate);
    auto* view = object ? object->GetComponent<EventListSlotView>() : nullptr;
    if (!view) return object;
    object->SetName("Event Cell " + std::to_string(dataIndex));
    // Views come back for other rows, so services are installed only the first time a view is
    // seen.
    const bool known = std::any_of(eventCellView.begin(), eventCellView.end(),
                                   [view](const engine::Ref<EventListSlotView>& v) { return v.Get() == view; });
    if (!known) {
        if (_services) view->SetServices(_services->eventRow);
        eventCellView.emplace_back(view);
    }
    view->dataIndex = dataIndex;
    view->SetData(std::move(row));
    return object;
}

EventListSlotView* WorldListScrollerController::EventViewOfRow(int dataIndex) const {
    for (const auto& ref : eventCellView) {
        EventListSlotView* view = ref.Get();
        // An inactive view still carries the dataIndex of its last row, so it must not count as a
        // match.
        if (view && view->dataIndex == dataIndex && view->gameObject().activeSelf()) return view;
    }
    return nullptr;
}

engine::GameObject* WorldListScrollerController::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return nullptr;
    if (auto event = std::dynamic_pointer_cast<EventWorldListScrollerData>(_data[dataIndex])) {
        return GetEventCellView(list, dataIndex, std::move(event));
    }
    auto row = std::dynamic_pointer_cast<WorldListScrollerData>(_data[dataIndex]);
    // What is left after both casts is the coming-soon row.
    if (!row) return comingSoonTemplate ? list.GetCellView(*comingSoonTemplate) : nullptr;
    if (!worldRowTemplate) return nullptr;
    engine::GameObject* object = list.GetCellView(*worldRowTemplate);
    auto* view = object ? object->GetComponent<WorldListSlotView>() : nullptr;
    if (!view) return object;
    object->SetName("World Cell " + std::to_string(dataIndex));
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    const bool known = std::any_of(listCellView.begin(), listCellView.end(),
                                   [view](const engine::Ref<WorldListSlotView>& v) { return v.Get() == view; });
    if (!known) {
        if (_services) view->SetServices(_services->row);
        listCellView.emplace_back(view);
    }
    // ViewOfRow finds views by this index, so it must be renewed at every binding.
    view->dataIndex = dataIndex;
    view->SetData(row);
    // Needs the new data: PlaceMyPos compares the view's world with the player's.
    PlaceMyPos(*view);
    return object;
}

void WorldListScrollerController::PlaceMyPos(WorldListSlotView& view) {
    if (!myPosButton || !view.data) return;
    const std::int32_t userChapter = SingleInfo() ? SingleInfo()->GetUserChapterNumber() : 0;
    if (view.data->worldIndex == userWorldNumber) {
        // A chapter number of zero or less means there is no slot to mark.
        if (userChapter <= 0) return;
        ChapterListSlotView* slot = view.SlotOfChapter(userChapter);
        if (!slot) return;
        myPosButton->SetActive(true);
        engine::Transform& tr = myPosButton->transform();
        tr.SetParent(&slot->transform());
        tr.localPosition = {kMyPosX, kMyPosY, tr.localPosition.z};
        if (_services && _services->refreshMyPosImage) _services->refreshMyPosImage(*myPosButton);
        if (myPosButtonButton) myPosButtonButton->interactable = false;
        return;
    }
    // A recycled view of another world no longer carries the portrait.
    if (!myPosButton->activeSelf()) return;
    const engine::Transform* parent = myPosButton->transform().parent();
    for (ChapterListSlotView* slot : view.chapterSlots) {
        // Hides the portrait only when it sits on a slot of this view; on another view's slot it
        // is left alone.
        if (slot && parent == &slot->transform()) {
            myPosButton->SetActive(false);
            return;
        }
    }
}

WorldListSlotView* WorldListScrollerController::ViewOfRow(int dataIndex) const {
    for (const auto& ref : listCellView) {
        WorldListSlotView* view = ref.Get();
        if (view && view->dataIndex == dataIndex && view->gameObject().activeSelf()) return view;
    }
    return nullptr;
}

void WorldListScrollerController::ScrollToUserChapter() {
    const std::int32_t w = userWorldNumber;
    int index = -1;
    for (int i = 0; i < static_cast<int>(_data.size()); ++i) {
        const auto* row = dynamic_cast<const WorldListScrollerData*>(_data[i].get());
        if (row && row->worldIndex == w) {
            index = i;
            break;
        }
    }
    // The player's world may have no row, for example when its chapters lie beyond the last
    // chapter number; the scroll position is then left as it is.
    if (index < 0 || !scroller) return;
    const float h = kWorldRowHeight;
    const float R = scroller->viewportSize;
    const float S = scroller->ScrollSize();
    const float B = bottomMargin;
    // Measures the row's centre from the bottom, as world 1 is the lowest row, and puts it
    // mid-viewport. The sum takes S as content height less viewport. With S = 2000, R = 800, B = 0
    // and w = 2, p = 400 + (2000 - 363 - 181.5) = 1855.5.
    float p = R / 2 + (S - (h * static_cast<float>(w - 1) + B) - h / 2);
    // Remembered before clamping: at either end of the list the row cannot be centred, and the
    // chapter offset below is skipped. With the same numbers and w = 1, p would be 2218.5 and
    // becomes 2000.
    const bool clamped = p < 0 || p > S;
    p = std::clamp(p, 0.0f, std::max(S, 0.0f));
    scroller->SetScrollPosition(p);

    // The view is looked up only after the first scroll, which brings the row into range. Without
    // a view or a slot, the list stays centred on the world.
    WorldListSlotView* view = ViewOfRow(index);
    if (!view) return;
    const std::int32_t userChapter = SingleInfo() ? SingleInfo()->GetUserChapterNumber() : 0;
    ChapterListSlotView* slot = view->SlotOfChapter(userChapter);
    if (!slot) return;
    if (!clamped) {
        // A slot at y = -50 raises p by 50, from 1855.5 to 1905.5, moving from the world's centre
        // towards the chapter. The result is clamped again, as the shift can pass an end.
        if (engine::RectTransform* rect = slot->RectTransform()) p -= rect->anchoredPosition.y;
    }
    p = std::clamp(p, 0.0f, std::max(S, 0.0f));
    scroller->SetScrollPosition(p);
}

}  // namespace tavor
