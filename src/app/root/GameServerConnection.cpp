#include "app/root/GameServerConnection.h"

namespace tavor {

engine::ReactiveProperty<bool>& GameServerConnected() {
    // Never freed: subscriptions made late in the run may still point at it.
    static auto* connected = new engine::ReactiveProperty<bool>(false);
    return *connected;
}

}  // namespace tavor
