#pragma once
// The map's drag controller: turns finger drags into horizontal scrolling
// inside the current chapter, keeps a fling velocity that decays after the
// finger lifts, and switches chapter when the player keeps pulling at either
// end.
//
// Threading: main thread only.
#include <cstdint>

#include "engine/Transform.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Task.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class LobbyWorldMap;

class LobbyWorldMapDragging : public MonoBehaviourUI {
public:
    LobbyWorldMap* worldMap = nullptr;
    // −1 the drag began at the chapter's left end, 1 at its right end, else 0.
    int enableNextChapterDrag = 0;
    float nextChapterDrag = 0;
    bool dragStarted = false;
    // World units per second; positive moves the map right.
    float softDragValue = 0;
    bool bLoadingChapter = false;
    bool enableDrag = true;

    void OnDragStart();
    // dx in world units since the last event; false ends this drag.
    bool OnDragEvent(float dx);
    void OnDragEnd();
    bool OnDragMap(float dx);
    float GetEnableDragValue(float dx);
    int EnableNextChapterDrag();
    // One frame of the fling; true when the velocity was not 0.
    bool OnUpdate();
    engine::Task EventNextChapter(int direction, bool refreshMyPosButton, bool forceCloseInputBlocker);
    engine::Task DragToNext();
    engine::Vector3 GetFocusPos(engine::Transform* target);
    void SetFocus(engine::Transform* target);

    bool EnableDrag() const { return enableDrag; }
    void SetEnableDrag(bool value) {
        enableDrag = value;
        if (!value) softDragValue = 0;
    }

    // Outward pull at an edge beyond which the chapter switches.
    static constexpr float kNextChapterPull = 50;
    // The assistant-character tutorial; chapters past 2 wait for it.
    static constexpr std::int32_t kNextChapterTutorial = 10070;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ResetEdge();
};

}  // namespace tavor
