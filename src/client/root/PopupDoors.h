#pragma once
// The process-wide services of the stage popups and their views, filled from
// the root's stores while the client runs and emptied again when it ends.
//
// Not yet in this client: the tutorial manager (the bonus stage's tooltip
// replays its tutorial through it) and the 3D event world (its stages'
// missions); their hooks stay empty and are expected as pending.
//
// Main thread only. Made once the root is built; ended before it.
#include "app/root/Global.h"
#include "client/SeamCheck.h"
#include "engine/Object.h"
#include "world/map/nodes/QuestionBoxIcon.h"

namespace tavor {

class PopupDoors {
public:
    explicit PopupDoors(Global& root);
    ~PopupDoors();
    PopupDoors(const PopupDoors&) = delete;
    PopupDoors& operator=(const PopupDoors&) = delete;

    void CheckSeams(SeamCheck& seams) const;

private:
    engine::Ref<QuestionBoxIcon> _questionBox;
};

}  // namespace tavor
