#pragma once
// The scout's result, reward and rates views and the special-offer popups
// in the running client: their services over the root's player and master
// data, texts, sprites, sounds, the shared 3D character, analytics, the
// costume request and the special-offer store.
//
// Main thread only.
#include "characters/scout/reward/ScoutViewServices.h"
#include "shop/offers/SpecialOfferPopups.h"

namespace tavor {

class Global;
struct ClientLogin;

// The error box goes through the login's boxes; none without a login. The
// services read `root` at each call: clear them before it ends.
ScoutViewServices ScoutViewRootServices(Global& root, ClientLogin* login);
PopupEventSpecialOffers::Services OfferPopupRootServices();

}  // namespace tavor
