#pragma once
// The process-wide door through which code below the SDK bindings reports a
// fault to the makers' crash-report service. The SDK layer installs the sink
// at start-up; until then (and in tests that install none) reports are
// dropped, which callers cannot tell apart from a delivered report.
//
// Threading: Send and SetSink may be called from any thread. The sink is
// called on the caller's thread, without any lock held, so it may itself
// report or replace the sink; a sink replaced during a call still finishes
// that call.
#include <functional>
#include <string_view>

namespace tavor {

class ErrorReport {
public:
    // code: an ErrorCode value; category: empty to let the sink derive it
    // from the code.
    using Sink = std::function<void(int code, std::string_view message, std::string_view category)>;

    static void Send(int code, std::string_view message, std::string_view category = {});

    // Installs the sink; an empty function removes it. Returns the previous one.
    static Sink SetSink(Sink sink);

    static bool HasSink();
};

}  // namespace tavor
