#pragma once
// The root component of a scene. When its scene starts it registers itself
// with the root's scene flow (so that the back key reaches it) and runs the
// character pool's initialisation to its end. `LoginScene` is the login
// scene's: its back key offers to quit.
//
// Main thread only.
#include "engine/Component.h"
#include "engine/tasks/Task.h"

namespace tavor {

class SceneBase : public engine::Component {
public:
    // The scene's back-key handler; nothing in the base.
    virtual void EventPrevKey() {}

    // Registers with the scene flow, then runs the global object's Init.
    engine::Task OnStart();
};

class LoginScene : public SceneBase {
public:
    // Opens the exit popup.
    void EventPrevKey() override;

protected:
    void Start() override;
};

}  // namespace tavor
