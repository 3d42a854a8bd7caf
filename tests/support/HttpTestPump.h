#pragma once
// Drives an HTTP client the way a frame loop does, for tests against real
// sockets: each step waits (bounded) for socket activity, runs one engine
// frame of `frameSeconds` and polls the client, until `done` holds.
//
// Bounded twice: by `maxFrames` and by a real-time deadline; either fails
// the test loudly (ADD_FAILURE naming `what`) and returns false.
// Main thread only.
#include <chrono>
#include <functional>
#include <string_view>

#include "platform/http/HttpClient.h"

namespace tavor::test {

struct HttpPumpOptions {
    double frameSeconds = 1.0 / 60.0;
    int maxFrames = 5000;
    std::chrono::milliseconds deadline{10000};
    std::chrono::milliseconds socketWait{20};
};

bool PumpHttpUntil(platform::HttpClient& client, const std::function<bool()>& done, std::string_view what,
                   HttpPumpOptions options = {});

}  // namespace tavor::test
