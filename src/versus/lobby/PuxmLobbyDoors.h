#pragma once
// The versus lobby's doors to the league treasure box and the league badge
// on its panel, which are components of their own: the scene builder fills
// them with the real ones. Every door may stay empty (the lobby then does
// without that piece): no box means nothing stops, nothing blocks the back
// key and the coin trail starts at the origin.
//
// Main thread only; each door is called inside the lobby's own steps.
#include <functional>

#include "engine/Transform.h"

namespace tavor {

class PuxmMainScene;

struct PuxmLobbyDoors {
    // ---- The treasure box ----
    // `SetTreasureBox` with the lobby scene.
    std::function<void(PuxmMainScene* scene)> setTreasureBox;
    // `GetBoxKey`: the keys won in the last match fly into the box.
    std::function<void()> getBoxKey;
    // `SetTreasureBoxProperty`: the box's figures redrawn.
    std::function<void()> setTreasureBoxProperty;
    // Every running sequence of the box stopped.
    std::function<void()> stopBoxSequences;
    // The box's no-touch panel (`objNoTouchPanel`): whether it is active,
    // and showing or hiding it.
    std::function<bool()> isNoTouchPanelActive;
    std::function<void(bool active)> setNoTouchPanel;
    // Where the coin trail starts (`trEffctTrailStart`).
    std::function<engine::Vector3()> trailStart;

    // ---- The league badge ----
    // `PuxmMainLeagueInfo.SetLeague`.
    std::function<void()> setLeague;
};

}  // namespace tavor
