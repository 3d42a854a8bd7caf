/*
 * Restarts push listening around a login, repeats unanswered requests after it and ends the event
 * listening at logout, skipping on its own each part that is not there.
 */
#include "sdk/login/PostLoginCalls.h"

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "session/events/PuxEventManager.h"
#include "session/shop/GlobalSpecialOffers.h"

namespace tavor {

PostLoginCalls::PostLoginCalls(Parts parts) : _parts(std::move(parts)) {}

PostLoginCalls::~PostLoginCalls() = default;

void PostLoginCalls::RestartListening(GameServerRequests& server) {
    // The store is looked up anew for each call, and the old listening ends before the new one
    // starts.
    if (GlobalSpecialOffers* offers = _parts.offers ? _parts.offers() : nullptr) {
        offers->EndListen();
        offers->StartListen(server);
    }
    if (PuxEventManager* events = _parts.events ? _parts.events() : nullptr) {
        events->EndListen();
        events->StartListen(server);
    }
}

void PostLoginCalls::Logout() {
    if (PuxEventManager* events = _parts.events ? _parts.events() : nullptr) events->EndListen();
}

void PostLoginCalls::AfterLogin() {
    if (_parts.verification) _parts.verification->RetryAfterLogin(_parts.onCredited);
    if (_parts.transactions) _parts.transactions->RetryAfterLogin();
    // The preference is tested before `isLinked`, so the link state is asked for only while the
    // preference reads false.
    if (_parts.account && !AdvancedPlayerPrefs::GetBool(PrefKeys::SyncHalvernAccountInfo, true) && _parts.isLinked &&
        _parts.isLinked()) {
        _parts.account->RequestSetHalvernAccountInfo({});
    }
}

}  // namespace tavor
