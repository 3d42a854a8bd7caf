#pragma once
// The timed-event registry in the running client: made with the login road
// on the root's server clock, the engine's unscaled clock and task runner and
// the player data's next-heart time; the login's follow-up calls restart its
// listening before each login request and end it at the logout.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/tasks/Lifetime.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

class IContinueDiscountEvent;
struct ClientLogin;

// Makes `login.events`.
void StartEventRegistry(ClientLogin& login);

// The seconds per heart of the heart-interval event open now at the server
// clock; none without such an event, a registry or a clock.
std::optional<std::int32_t> OpenHeartIntervalEvent();

// The continue discount event whose context is held, running and open at
// the server clock, as the continue popup reads it; null otherwise.
IContinueDiscountEvent* OpenContinueDiscountEvent();
IContinueDiscountEvent* OpenContinueDiscountEvent(std::optional<ServerTime> now);
// The free-continue event lets this continue be free now.
bool CanFreeContinueNow();

// `onChange` on every `EventListChangedMessage` of the bus until the
// subscription ends.
engine::Subscription WatchEventList(std::function<void()> onChange);

// The question-box event is listed and open at the server clock.
bool IsQuestionBoxEventOpen();

}  // namespace tavor
