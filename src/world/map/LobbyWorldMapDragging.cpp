/*
 * Scrolls the map within the current chapter's bounds and carries out the switch to a neighbouring
 * chapter. A drag runs through OnDragStart, OnDragEvent and OnDragEnd; the start fixes which edge
 * may be pulled, and the events move the map and record a velocity. OnUpdate then spends that
 * velocity through the same OnDragMap. EventNextChapter raises bLoadingChapter, which makes
 * OnDragMap refuse movement until the switch is over.
 */
#include "world/map/LobbyWorldMapDragging.h"

#include <algorithm>
#include <cmath>

#include "app/master/GlobalMaster.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/TweenComponents.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyChapter.h"

namespace tavor {

namespace {

float DragFrameTime() { return static_cast<float>(engine::Engine::Instance().time().deltaTime()); }

}  // namespace

void LobbyWorldMapDragging::OnCopied(const engine::CopyMap& map) { worldMap = Remap(map, worldMap); }

void LobbyWorldMapDragging::OnDragStart() {
    enableNextChapterDrag = EnableNextChapterDrag();
    nextChapterDrag = 0;
    dragStarted = true;
}

// Keeps the fastest speed of the current direction, not the latest: 12 units in 0.02 s gives 600,
// and a slower event after it leaves 600. A reversal first drops the value to 0, and the next
// event builds up speed the other way.
bool LobbyWorldMapDragging::OnDragEvent(float dx) {
    const bool result = OnDragMap(dx);
    const float dt = DragFrameTime();
    if (dt > 0) {
        const float speed = dx / dt;
        if (dx > 0) {
            softDragValue = softDragValue >= 0 ? std::max(softDragValue, speed) : 0;
        } else {
            softDragValue = softDragValue <= 0 ? std::min(softDragValue, speed) : 0;
        }
    }
    return result;
}

// Leaves softDragValue alone, so the fling carries on after the finger lifts; ResetEdge clears it
// as well.
void LobbyWorldMapDragging::OnDragEnd() {
    dragStarted = false;
    enableNextChapterDrag = 0;
    nextChapterDrag = 0;
}

void LobbyWorldMapDragging::ResetEdge() {
    enableNextChapterDrag = 0;
    dragStarted = false;
    softDragValue = 0;
}

bool LobbyWorldMapDragging::OnDragMap(float dx) {
    if (!enableDrag || bLoadingChapter || !worldMap) return false;
    const bool pulling = (enableNextChapterDrag == -1 && dx >= 0) || (enableNextChapterDrag == 1 && dx <= 0);
    if (pulling) {
        // The pull adds up over the events of one drag while the map stays still. A total of
        // exactly 50 does not switch yet.
        nextChapterDrag += dx;
        if (std::fabs(nextChapterDrag) > kNextChapterPull) {
            StartTask(EventNextChapter(enableNextChapterDrag, true, true));
            return false;
        }
        return true;
    }
    // Moving back inward gives up the edge pull for the rest of this drag, so it scrolls normally
    // from here.
    if (enableNextChapterDrag != 0) ResetEdge();
    engine::Transform& map = worldMap->transform();
    map.SetPosition(map.position() + engine::Vector3{GetEnableDragValue(dx), 0, 0});
    return true;
}

// Trims a step so that the chapter stops exactly on its bound. With endXPos -500 and the chapter
// at -490, a dx of -30 comes back as -10.
float LobbyWorldMapDragging::GetEnableDragValue(float dx) {
    LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
    if (!chapter) return dx;
    const float x = chapter->transform().position().x;
    if (x + dx > chapter->startXPos) return chapter->startXPos - x;
    if (x + dx < chapter->endXPos) return chapter->endXPos - x;
    return dx;
}

int LobbyWorldMapDragging::EnableNextChapterDrag() {
    LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
    if (!chapter) return 0;
    const float x = chapter->transform().position().x;
    // One unit of tolerance, since a clamped float position need not equal the bound exactly.
    if (std::fabs(chapter->startXPos - x) < 1) return -1;
    if (std::fabs(chapter->endXPos - x) < 1) return 1;
    return 0;
}

bool LobbyWorldMapDragging::OnUpdate() {
    if (softDragValue == 0) return false;
    const float dt = DragFrameTime();
    // While the finger is down the velocity only decays, so holding still before lifting weakens
    // the fling.
    if (!dragStarted) OnDragMap(softDragValue * dt);
    // Loses a fraction of 5 * dt per frame: at dt 0.02, 600 becomes 540. A frame longer than 0.2 s
    // would flip the sign, which the test below turns into a stop.
    const float next = softDragValue + dt * (-5 * softDragValue);
    if ((softDragValue > 0 && next < 0) || (softDragValue < 0 && next > 0)) {
        softDragValue = 0;
    } else {
        softDragValue = next;
    }
    return true;
}

engine::Task LobbyWorldMapDragging::EventNextChapter(int direction, bool refreshMyPosButton,
                                                     bool forceCloseInputBlocker) {
    LobbyWorldMap* map = worldMap;
    LobbyChapter* previous = map ? map->CurrentChapter() : nullptr;
    const LobbyWorldMap::Services* services = map ? map->GetServices() : nullptr;
    if (!previous || !services || (direction != 1 && direction != -1)) co_return;
    const std::int32_t old = previous->ChapterNumber();
    const std::int32_t target = old + direction;
    if (direction == -1) {
        if (target < 1) co_return;
    } else {
        if (services->master->CheckLastChapterNumber() && map->LastChapterNumber() < target) {
            map->OpenLastChapterNotice();
            co_return;
        }
        const bool tutorialCleared = services->tutorials.IsClearedInLoginTable(kNextChapterTutorial);
        // Only forward moves are gated: going from 1 to 2 is free, from 2 to 3 needs the tutorial.
        if (target > 2 && !tutorialCleared) co_return;
    }

    // The early exits all lie above this point, so none of them leaves the blocker or
    // bLoadingChapter set.
    map->BlockInput(true, false);
    services->popups.ShowBlocker();
    bLoadingChapter = true;
    softDragValue = 0;

    auto show = map->SetChapter(target);
    co_await show;
    co_await engine::NextFrame();

    LobbyChapter* shown = map->CurrentChapter();
    // An unchanged chapter number means the switch did not happen; the slide is skipped but the
    // clean-up below still runs.
    if (shown && shown->ChapterNumber() != old) {
        const float s = shown->startXPos;
        const float lx = shown->transform().localPosition.x;
        // Forward, the new chapter lands on its start bound; backward, on the mirrored position
        // -s. With s 300 and lx -800, t is 500 and the chapter ends at -300, taking the parent at
        // 0.
        float t = direction == 1 ? s - lx : -lx - s;
        // Keep the new chapter inside its scrolling bounds.
        engine::Transform& tr = map->transform();
        const float parentX = tr.position().x - tr.localPosition.x;
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // requires.
        const float worldX = std::clamp(parentX + t + lx, shown->endXPos, std::max(shown->endXPos, s));
        t = worldX - parentX - lx;
        map->PlayTweener(engine::TweenStyle::Once, tr.localPosition, {t, 0, 0}, map->moveChapterTime,
                         engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
        if (engine::TweenPosition* tween = map->Tweener()) {
            auto moved = engine::WaitWhile([tween] { return tween->enabled() && !tween->isComplete(); });
            co_await moved;
        }
        // SetChapter may have released the old chapter, so the pointer is compared with the map's
        // entry before it is used.
        if (map->GetChapter(old) == previous) previous->Show(false);
    }

    bLoadingChapter = false;
    map->BlockInput(false, forceCloseInputBlocker);
    services->popups.HideBlocker();
    if (refreshMyPosButton) map->RefreshMyPosButton();
}

engine::Task LobbyWorldMapDragging::DragToNext() {
    auto next = EventNextChapter(1, false, false);
    co_await next;
}

engine::Vector3 LobbyWorldMapDragging::GetFocusPos(engine::Transform* target) {
    if (!worldMap) return {};
    const engine::Vector3 mapPos = worldMap->transform().position();
    if (!target) return mapPos;
    // Shifts the map so that the target comes to world x 0, as far as the chapter's bounds allow.
    return mapPos + engine::Vector3{GetEnableDragValue(-target->position().x), 0, 0};
}

void LobbyWorldMapDragging::SetFocus(engine::Transform* target) {
    softDragValue = 0;
    if (worldMap) worldMap->transform().SetPosition(GetFocusPos(target));
}

}  // namespace tavor
