#pragma once
// The board's disconnect door over the realtime session agent: a listener
// of the agent's disconnect event that ends with the returned subscription
// (the agent going first leaves it nothing to do).
//
//   doors.listenDisconnect = [net](std::function<void()> onDisconnect) {
//       return ListenDisconnects(net->SessionAgent().onDisconnectListeners, std::move(onDisconnect));
//   };
//
// Threading: main thread only; the listener runs inside the facade's pump.
#include <functional>
#include <memory>

#include "engine/tasks/Lifetime.h"
#include "realtime/MulticastDelegate.h"

namespace tavor {

template <class Delegate>
engine::Subscription ListenDisconnects(Delegate& onDisconnect, std::function<void()> listener) {
    if (!listener) return {};
    auto registration = std::make_shared<Skarn::Registration>(
        onDisconnect.Subscribe([listener = std::move(listener)](auto&&...) { listener(); }));
    return engine::Subscription([registration] { registration->Reset(); });
}

}  // namespace tavor
