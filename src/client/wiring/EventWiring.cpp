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

std::optional<std::int32_t> OpenHeartIntervalEvent() {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    const Global* root = Global::GetInstance();
    if (registry == nullptr || root == nullptr) return std::nullopt;
    const auto* event = registry->GetEvent<PuxEventHeartTimeInterval>();
    if (event == nullptr || !event->IsOpen(root->ServerClock())) return std::nullopt;
    return event->heartTimeInterval;
}

void AddEventLoginHooks(BrisaNetServices& net, ClientLogin& login) {
    net.restartListening = [before = std::move(net.restartListening), &login](GameServerRequests& user) {
        if (before) before(user);
        if (login.events) login.events->StartListen(login.server);
    };
}

}  // namespace tavor
