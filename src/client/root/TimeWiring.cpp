/*
 * Ties the server clock, the login handler and the stores together through hooks. A
 * synchronisation that gives up is handed to network recovery, and the login hooks restart two
 * stores' listening and initialise a third. The login sequence waits on a clock step that ends on
 * the first answer, from its own request or from the clock being set elsewhere. The login hooks
 * wrap those already set, so the earlier ones must be in place first.
 */
#include "client/root/TimeWiring.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalBonusStage.h"
#include "app/stores/GlobalDrestle.h"
#include "client/events/EventWiring.h"
#include "client/login/ClientLogin.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "session/BrisaNet.h"
#include "session/recovery/NetworkRecovery.h"

namespace tavor {

namespace {

using RecoveryType = NetworkRecovery::ERecoveryType;

void HandOverToRecovery(ClientLogin& login) {
    NetworkRecovery* recovery = login.recovery.get();
    if (recovery == nullptr) return;
    if (recovery->IsRunningRecovery() || recovery->IsShowingRetryPopup()) {
        engine::Debug::LogWarning("clock: not synchronised; network recovery is under way already");
        return;
    }
    BrisaNet* net = BrisaNet::GetInstance();
    // A missing network instance counts as logged out, which picks the disconnected recovery.
    const bool loggedIn = net != nullptr && net->IsSessionLoggedIn();
    engine::Debug::LogWarning(std::string("clock: not synchronised; network recovery takes over (") +
                              (loggedIn ? "logged in" : "logged out") + ")");
    recovery->StartRecovery(loggedIn ? RecoveryType::BackToForeground_Connected
                                     : RecoveryType::BackToForeground_Disconnected);
}

}  // namespace

void AddTimeRootServices(GlobalServices& services, ClientLogin& login) {
    services.networkRecovery = [&login] { HandOverToRecovery(login); };
    // The table is made after the root and built at the first login; until
    // then no step is clear.
    services.slots.MyInfo = [&login](Global& root) -> std::unique_ptr<GlobalBase> {
        GlobalMyInfo::Services s = root.MyInfoServices();
        s.isClearTutorial = [&login](std::int32_t eventId) {
            return login.tutorials != nullptr && login.tutorials->IsClearTutorial(eventId);
        };
        s.heartIntervalEvent = OpenHeartIntervalEvent;

        return std::make_unique<GlobalMyInfo>(root.Master(), std::move(s));
    };
}

void AddTimeLoginHooks(BrisaNetServices& net) {
    // The init-capture moves the earlier hook out before the new lambda is assigned over it. The
    // earlier hook runs first, even when there is no root yet.
    net.restartListening = [before = std::move(net.restartListening)](GameServerRequests& user) {
        if (before) before(user);
        Global* root = Global::GetInstance();
        if (root == nullptr) return;
        if (auto* bonus = dynamic_cast<GlobalBonusStage*>(root->BonusStage())) {
            bonus->EndListen();
            bonus->StartListen();
        }
        if (GlobalPlayInfo* play = root->PlayInfo()) {
            play->EndListen();
            play->StartListen();
        }
    };
    // After the player data took the answer, before what follows every login.
    net.afterLogin = [after = std::move(net.afterLogin)](const gameproto::GameLoginRes& login, bool isRelogin) {
        if (Global* root = Global::GetInstance()) {
            if (auto* drestle = dynamic_cast<GlobalDrestle*>(root->Drestle())) drestle->Init(login.userno());
        }
        if (after) after(login, isRelogin);
    };
}

std::function<void(std::function<void(bool)>)> LoginClockStep() {
    struct Step {
        std::uint64_t pass = 0;  // the step whose answer counts
        engine::Subscription setByOthers;
    };
    auto step = std::make_shared<Step>();
    return [step](std::function<void(bool)> onDone) {
        // The first run takes pass 1. If a second run starts before an answer, pass becomes 2 and
        // a late answer carrying 1 is dropped. The answer carrying 2 raises pass to 3, so the
        // other source's later call, also carrying 2, does nothing.
        const std::uint64_t mine = ++step->pass;
        // Weak, because the step owns the subscription whose callback holds this pointer; a strong
        // one would form a cycle. Once the returned function and its copies are gone, answers are
        // dropped.
        std::weak_ptr<Step> weak = step;
        auto finish = [weak, mine, onDone = std::move(onDone)](bool synchronised) {
            auto s = weak.lock();
            if (!s || s->pass != mine) return;
            ++s->pass;  // answered: later news reach no one
            s->setByOthers.Dispose();
            if (onDone) onDone(synchronised);
        };
        Global& root = Global::Inst();
        // A handed-over synchronisation drops its callbacks; the clock that
        // recovery sets still ends the step.
        step->setByOthers = root.OnServerClockSynchronized().Subscribe([finish](const ServerTime&) { finish(true); });
        // Requested after subscribing, so a clock set while the request runs still reaches the
        // step. An empty result ends the step with false.
        root.SynchronizeServerClock([finish](std::optional<ServerTime> clock) { finish(clock.has_value()); });
    };
}


}  // namespace tavor
