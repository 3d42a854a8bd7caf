#pragma once
// The receiver of the promotion SDK's answers: each call's callback is kept
// under a key (0, 1, 2, ..., never reused); an answer names its key and
// reaches that callback, which stays until the SDK's remove message. An
// answer without a key, with an unknown key, or for a callback of another
// kind is dropped (the last with a logged error).
//
// The receiver is made at the first registration: the native-message
// registrations, which live for the process, and an object named
// `ReceiverName` kept across scene changes that delivers the answers each
// frame (made again when the engine lost it), so no answer is lost to a
// scene change.
//
// Threading: main thread only; answers are delivered by the native message
// pump.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "sdk/promotion/PromotionManager.h"

namespace tavor::promotion {

class CallbackRouter {
public:
    static const char* const ReceiverName;

    // -1 for no callback (nothing kept, no key used).
    static std::int32_t registerCallback(std::shared_ptr<PromotionCallback> callback);

    // The answers, each one JSON text.
    static void sendInitializeSuccessMessage(const std::string& json);
    static void sendInitializeErrorMessage(const std::string& json);
    static void sendTriggerMessageMessage(const std::string& json);
    static void sendTriggerErrorMessage(const std::string& json);
    static void sendPromotionStatusSuccessMessage(const std::string& json);
    static void sendPromotionStatusErrorMessage(const std::string& json);
    static void sendRemoveCallbackMessage(const std::string& json);

    static std::size_t CallbackCount();
    static bool HasCallback(std::int32_t key);
    // Empties the table, the key counter and the receiver.
    static void ResetForTests();

private:
    static void initializeIfNeeded();
};

}  // namespace tavor::promotion
