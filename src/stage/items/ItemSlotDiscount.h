#pragma once
// What both item slots need of a running item-discount event: the event of
// their kind, the server clock and the request that fetches the table.
//
// Threading: main thread only. `LookUpItemDiscount` calls back before it
// returns when the answer is known at once (no open event, a fetched
// table), else from the request API's pump with the answer.
#include <cstdint>
#include <functional>
#include <optional>

#include "proto/rules/PuxEvent.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Clock.h"

namespace tavor {

class GameServerRequests;

struct ItemDiscountDoors {
    // The server clock the event's period is read on.
    Clock& clock;
    // The event of the slot's kind, or null. Unset: no event runs.
    std::function<PuxEventItemDiscountBase*()> event{};
    // EventItemDiscountInfoReq, blocking.
    GameServerRequests* server = nullptr;
};

// The table to price by, or null for no sale: null without an event that
// can be joined and is open now; the event's table once fetched (asked for
// first, with the blocker, when it is not). A missing answer leaves the
// table unfetched and reports null. No doors: null.
void LookUpItemDiscount(const ItemDiscountDoors* doors, std::function<void(const DiscountTable*)> done);

}  // namespace tavor
