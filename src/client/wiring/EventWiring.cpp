/*
 * Makes the event registry on the root's clock and hooks its listening into the login; the clock
 * finds the root at each call and gives no time without one.
 */
#include "client/wiring/EventWiring.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/root/Global.h"
#include "client/ClientLogin.h"
#include "session/BrisaNet.h"
#include "session/events/PuxEventManager.h"

namespace tavor {

void StartEventRegistry(ClientLogin& login) {
    PuxEventManager::Services services;
    services.serverClock = []() -> std::optional<ServerTime> {
        const Global* root = Global::GetInstance();
        return root != nullptr ? root->ServerClock() : std::nullopt;
    };
    login.events = std::make_unique<PuxEventManager>(std::move(services));
}

void AddEventLoginHooks(BrisaNetServices& net, ClientLogin& login) {
    // The earlier hook is moved into the new one and runs first. `login.events` is tested at call
    // time, so the registry may be made later.
    net.restartListening = [before = std::move(net.restartListening), &login](GameServerRequests& user) {
        if (before) before(user);
        if (login.events) login.events->StartListen(login.server);
    };
}

}  // namespace tavor
