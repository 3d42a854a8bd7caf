#include "sdk/login/PostLoginCalls.h"

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "session/shop/GlobalSpecialOffers.h"

namespace tavor {

PostLoginCalls::PostLoginCalls(Parts parts) : _parts(std::move(parts)) {}

PostLoginCalls::~PostLoginCalls() = default;

void PostLoginCalls::RestartListening(GameServerRequests& server) {
    GlobalSpecialOffers* offers = _parts.offers ? _parts.offers() : nullptr;
    if (offers == nullptr) return;
    offers->EndListen();
    offers->StartListen(server);
}

void PostLoginCalls::AfterLogin() {
    if (_parts.verification) _parts.verification->RetryAfterLogin(_parts.onCredited);
    if (_parts.transactions) _parts.transactions->RetryAfterLogin();
    if (_parts.account && !AdvancedPlayerPrefs::GetBool(PrefKeys::SyncHalvernAccountInfo, true) && _parts.isLinked &&
        _parts.isLinked()) {
        _parts.account->RequestSetHalvernAccountInfo({});
    }
}

}  // namespace tavor
