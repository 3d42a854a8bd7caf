/*
 * Stands in for the SDK by matching the method name, reading the callback key from a fixed
 * argument position and posting JSON answers that carry that key back. Each call is stored before
 * it is looked at, and KeysOf later reads the same positions from the stored calls. Logs are
 * written during the call, while answers go through NativeMessages.
 */
#include "platform/promotion/PromotionBridge.h"

#include "engine/Debug.h"
#include "platform/bridge/NativeArgs.h"

namespace tavor::platform {
namespace {

using Json = nlohmann::ordered_json;

// Gives -1 when the argument is absent or holds another type, so a short argument list never
// throws.
std::int32_t KeyAt(const std::vector<NativeArg>& args, std::size_t at) {
    return at < args.size() && std::holds_alternative<std::int32_t>(args[at]) ? std::get<std::int32_t>(args[at]) : -1;
}

void Answer(const char* method, const Json& body) {
    NativeMessages::Post(PromotionBridge::kReceiverObject, method, body.dump());
}

}  // namespace

NativeResult PromotionStandIn::Handle(std::string_view method, const std::vector<NativeArg>& args) {
    _calls.push_back(Call{std::string(method), args});
    if (method == "registerUIConfigurationFile" || method == "registerUIConfiguration" ||
        method == "registerWebUIEventHandlerClass") {
        // Comes before the answering check, so registration succeeds even with answering off.
        return std::string(R"({"success":true,"message":""})");
    }
    if (!answering) return std::monostate{};
    if (method == "initialize") {
        engine::Debug::Log("promotion initialized, key " + std::to_string(KeyAt(args, 4)));
        Answer("sendInitializeSuccessMessage", Json{{"key", KeyAt(args, 4)}});
    } else if (method == "triggerChannel") {
        const std::int32_t key = KeyAt(args, 2);
        const std::string placement = TextArgAt(args, 0);
        const auto listed = channelCodes.find(placement);
        // A placement absent from channelCodes gets kShownCode; one listed with another code
        // answers that code and skips the close below.
        const std::int32_t code = listed != channelCodes.end() ? listed->second : kShownCode;
        engine::Debug::Log("promotion " + placement + ": " + std::to_string(code) + ", key " + std::to_string(key));
        Answer("sendTriggerMessageMessage", Json{{"key", key}, {"code", code}, {"message", ""}});
        if (closeShown && code == kShownCode) {
            engine::Debug::Log("promotion " + placement + ": " + std::to_string(kClosedCode) + ", key " +
                               std::to_string(key) + " (closed)");
            Answer("sendTriggerMessageMessage", Json{{"key", key}, {"code", kClosedCode}, {"message", ""}});
        }
        // Posted last, since the key must still have its callback when the one or two trigger
        // answers arrive.
        Answer("sendRemoveCallbackMessage", Json{{"key", key}});
    } else if (method == "getPromotionStatus") {
        Answer("sendPromotionStatusSuccessMessage", Json{{"key", KeyAt(args, 2)}, {"value", Json{{"newsIndex", news}}}});
    }
    return std::monostate{};
}

std::vector<std::int32_t> PromotionStandIn::KeysOf(std::string_view method) const {
    std::vector<std::int32_t> keys;
    for (const Call& call : _calls) {
        if (call.method != method) continue;
        // Must match the positions Handle reads.
        const std::size_t at = method == "initialize" ? 4 : 2;
        keys.push_back(KeyAt(call.args, at));
    }
    return keys;
}

}  // namespace tavor::platform
