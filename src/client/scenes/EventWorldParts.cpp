/*
 * Finds the event world's requests by returning the first holder's non-null pointer; the holder
 * keeps ownership, so callers must not delete it.
 */
#include "client/scenes/EventWorldParts.h"

#include "engine/Engine.h"
#include "session/events/EventRequests.h"

namespace tavor {

EventRequests* CurrentEventWorldRequests() {
    for (EventWorldRequestsHolder* holder : engine::FindObjectsOfType<EventWorldRequestsHolder>()) {
        if (holder->requests) return holder->requests.get();
    }
    return nullptr;
}

}  // namespace tavor
