#pragma once
// What the counting-event popups and their reward rows need of the
// application: the claim of a step (through the events' requests), the
// server clock, the texts of "Popup_Event", sounds and the player's
// location. One set per popup, handed to its rows.
//
// Threading: main thread only. `requestReward` never calls back before it
// returns; its callbacks are dropped by the rows once they are gone.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/RequiredHooks.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Analytics.h"
#include "roles/Clock.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {

struct CountingEventServices {
    Sounds& sounds;
    // The texts of "Popup_Event".
    Texts& texts;
    // The server clock: the event's open time.
    Clock& clock;
    // A granted step: the in-game event `category` (virus 1, stars 2) with
    // its result (reward 2 with the step's condition, success 0 with the
    // last condition once every step is taken), then flushed.
    Analytics& analytics;

    // ---- Required ----
    // Claims the step of `condition` of the event: refused with its box
    // without the event or outside its open time, nothing for a step not
    // claimable, else sent. `onReceived` once the server granted it (the
    // reward popup opens), `onRewardClosed` once that popup has closed and
    // the items were applied.
    std::function<void(std::int32_t eventId, std::int32_t condition, std::function<void()> onReceived,
                       std::function<void()> onRewardClosed)>
        requestReward{};

    // ---- Optional ----
    // The player is at the event screen (true) or back where they were.
    std::function<void(bool atEvent)> setEventLocation{};
    // The top bar's coin and diamond gain animation.
    std::function<void()> playCoinAndDiamondGetDrama{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("requestReward", requestReward);
    }
};

}  // namespace tavor
