#pragma once
// The Astrine event world as the client builds it:
// - the UI manager's overlays "UI.V2/UIRootCanvas" (when no one registered
//   it: the overlay canvas with its camera and a tap-catching blocker) and
//   "UI.V2/AstrineEventProgressInfo" (the progress panel with its bars, its
//   reward icon and item templates, its hint and bonus buttons);
// - the event's kind of the 3D world scene "AstrineEventWorld"
//   (`AstrineEventWorldKind`, built by the framework's scene builder): the
//   scene object `AstrineEventWorldScene` showing the panel while it is
//   active, with the event world's requests beside it; the world
//   `AstrineEventWorld`; the stage node `AstrineEventWorldStageBase`.
// Every hook is filled from the application root, the login road (the
// game-server facade, the tutorial table, the event registry, the session's
// boxes), the popup stack and the scene loader.
//
// Main thread only: the builders run inside the assembly's build and the
// engine's scene load.
#include <functional>
#include <memory>

#include "client/events/EventWorldScene.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "session/events/EventRequests.h"
#include "world/event/astrine/AstrineEventProgressInfo.h"
#include "world/event/astrine/AstrineEventWorld.h"

namespace tavor {

struct ClientLogin;

// The overlay canvas's order: above the scene, under the popups.
inline constexpr int kEventWorldOverlayOrder = 10;

// Owns a scene's event requests (the event world's event state and
// star-piece rewards, the lobby's counting-event claims); they end with the
// scene.
class EventWorldRequestsHolder final : public engine::Component {
public:
    EventWorldRequestsHolder() = default;
    // A copy holds none.
    EventWorldRequestsHolder(const EventWorldRequestsHolder& other) : engine::Component(other) {}

    std::unique_ptr<EventRequests> requests;
};

// The requests of the scene that is loaded (event world or lobby), or null.
EventRequests* CurrentEventWorldRequests();
// Event requests over the login road's registry and boxes; null before the
// login road has them.
std::unique_ptr<EventRequests> MakeEventRequests(const ClientLogin* login);

void RegisterEventWorldOverlays(engine::Resources& resources);
// The event's kind of the world scene; `login` answers the login road when
// a scene is built (null: no requests, no tutorial table).
EventWorldKind AstrineEventWorldKind(std::function<ClientLogin*()> login);

AstrineEventProgressInfo::Services ProgressPanelServices();
AstrineEventWorld::EventServices EventWorldKindServices(ClientLogin* login);

}  // namespace tavor
