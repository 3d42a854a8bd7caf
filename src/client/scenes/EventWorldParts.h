#pragma once
// The Astrine event world as the client builds it:
// - the UI manager's overlays "UI.V2/UIRootCanvas" (when no one registered
//   it) and "UI.V2/AstrineEventProgressInfo", the progress panel with its
//   bars, reward icon and item templates and its services;
// - the scene "AstrineEventWorld" of the scene loader: the root object of
//   that name with `AstrineEventWorldScene`, the event world's requests and
//   the built-in world template "BuiltInScenes/AstrineEventWorld" below it
//   (`AstrineEventWorld` with its camera, node and marker templates and the
//   built-in chapter 1 "templatechapter1"; later chapters come from bundle
//   "template.world.chapter{n}").
// Every hook is filled from the application root, the login road (the
// game-server facade, the tutorial table, the event registry, the boxes),
// the popup stack, the admission manager and the scene loader.
//
// Main thread only: the scene builder runs inside the engine's scene load.
#include <memory>

#include "client/SeamCheck.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"

namespace tavor {

class EventRequests;
struct ClientLogin;

inline constexpr const char* kEventWorldTemplate = "BuiltInScenes/AstrineEventWorld";

// Owns the event world scene's requests (the event state, the star-piece
// rewards); they end with the scene.
class EventWorldRequestsHolder final : public engine::Component {
public:
    EventWorldRequestsHolder() = default;
    // A copy holds none.
    EventWorldRequestsHolder(const EventWorldRequestsHolder& other) : engine::Component(other) {}

    std::unique_ptr<EventRequests> requests;
};

// The requests of the event world scene that is loaded, or null.
EventRequests* CurrentEventWorldRequests();

}  // namespace tavor
