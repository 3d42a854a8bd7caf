#pragma once
// The moves between the game's scenes a component asks for: the main scene
// switch (it replaces every scene, with the full loading indicator, over the
// coming frames), the scene in front, and a restart of the game from its
// title.
//
// `NoScenes()` moves nowhere; `RecordingScenes` keeps the moves, for tests.
//
// Main thread only. A move starts inside the call and ends in later frames;
// no call calls back.
#include <vector>

#include "app/scene/SceneType.h"

namespace tavor {

class Scenes {
public:
    virtual ~Scenes() = default;

    // Replaces every scene with `type`.
    virtual void GoToScene(SCENE_TYPE type) = 0;
    // The main scene, or the extra scene put on it last; NONE without a
    // scene flow.
    virtual SCENE_TYPE CurrentScene() const = 0;
    // Ends the session and starts the game over from its title.
    virtual void RestartGame() = 0;

    void GoToLobby() { GoToScene(SCENE_TYPE::LobbyScene); }
};

// No scene flow: no move, no restart, the scene in front is NONE.
Scenes& NoScenes();

// The scene in front is what the test sets; a move does not change it (a
// real move ends frames later).
class RecordingScenes final : public Scenes {
public:
    RecordingScenes() = default;
    explicit RecordingScenes(SCENE_TYPE inFront) : current(inFront) {}

    void GoToScene(SCENE_TYPE type) override { moves.push_back(type); }
    SCENE_TYPE CurrentScene() const override { return current; }
    void RestartGame() override { ++restarts; }

    std::vector<SCENE_TYPE> moves;
    SCENE_TYPE current = SCENE_TYPE::NONE;
    int restarts = 0;
};

}  // namespace tavor
