/*
 * Runs engine frames and HTTP polling in turn until a condition holds, and records a test failure
 * if the frame limit or the deadline comes first.
 */
#include "support/HttpTestPump.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"

namespace tavor::test {

bool PumpHttpUntil(platform::HttpClient& client, const std::function<bool()>& done, std::string_view what,
                   HttpPumpOptions options) {
    const auto deadline = std::chrono::steady_clock::now() + options.deadline;
    for (int frame = 0; frame < options.maxFrames; ++frame) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) break;
        client.WaitForActivity(options.socketWait);
        engine::Engine::Instance().Frame(options.frameSeconds);
        client.Poll();
    }
    // The last `Poll` may have met the condition, so it is tested once more before giving up.
    if (done()) return true;
    ADD_FAILURE() << "gave up waiting for " << what << " after " << options.maxFrames << " frames or "
                  << options.deadline.count() << " ms";
    return false;
}

}  // namespace tavor::test
