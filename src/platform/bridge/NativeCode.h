#pragma once
// The engine's bridge to the phone's native code: static methods of named
// native classes called with text, boolean and integer arguments, and text
// messages from native code to a named scene object's method.
//
// Threading: `CallStatic`, `Register` and `DeliverPending` on the main thread
// only. `Post` may be called from any thread (native code may run on its
// own); it only queues. Queued messages are delivered on the main thread by
// `DeliverPending`, in the order posted; a message posted during a delivery
// waits for the next one. A message whose object and method have no receiver
// is dropped (a warning names the object and method, never the text).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/tasks/Lifetime.h"

namespace tavor::platform {

using NativeArg = std::variant<std::string, bool, std::int32_t>;
// Nothing, for methods without a result (and for any call with no native
// code installed).
using NativeResult = std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t>;

class INativeCode {
public:
    virtual ~INativeCode() = default;
    // May post messages (NativeMessages::Post) before it returns; they are
    // delivered later, never inside the call.
    virtual NativeResult CallStatic(std::string_view className, std::string_view method,
                                    const std::vector<NativeArg>& args) = 0;
};

// The process-wide native code: none unless a host or test installs one, in
// which case calls do nothing and return nothing.
INativeCode* NativeCode();
void SetNativeCode(std::shared_ptr<INativeCode> code);
NativeResult CallNativeStatic(std::string_view className, std::string_view method,
                              const std::vector<NativeArg>& args = {});

class NativeMessages {
public:
    using Receiver = std::function<void(const std::string& message)>;
    // One receiver per object and method; a later registration replaces the
    // earlier until it ends.
    static engine::Subscription Register(std::string objectName, std::string method, Receiver receiver);
    static void Post(std::string objectName, std::string method, std::string message);
    // Returns how many messages reached a receiver.
    static std::size_t DeliverPending();
    static std::size_t PendingCount();
    // Drops queued messages and receivers.
    static void ResetForTests();
};

}  // namespace tavor::platform
