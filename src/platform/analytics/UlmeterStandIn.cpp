/*
 * Answers analytics calls by recording each one first and then logging by method name. The query
 * methods rebuild their lists from that one record on every call, so clearing it empties them all.
 * A method with no branch is still recorded and gets an empty result.
 */
#include "platform/analytics/UlmeterStandIn.h"

#include "engine/Debug.h"
#include "platform/bridge/NativeArgs.h"

namespace tavor::platform {
namespace {

// A missing argument or one of another type reads as false, so short argument lists are accepted.
bool FlagAt(const std::vector<NativeArg>& args, std::size_t at) {
    return at < args.size() && std::holds_alternative<bool>(args[at]) && std::get<bool>(args[at]);
}

}  // namespace

NativeResult UlmeterStandIn::Handle(std::string_view method, const std::vector<NativeArg>& args) {
    _calls.push_back(Call{std::string(method), args});
    if (method == "trackCustomEvent") {
        engine::Debug::Log("analytics " + TextArgAt(args, 0) + " " + TextArgAt(args, 1));
    } else if (method == "trackSequentialEvent") {
        engine::Debug::Log("analytics step " + TextArgAt(args, 0));
    } else if (method == "sendProfile") {
        // The second argument marks a partial update: a body of {} with true logs "analytics
        // profile update {}", without it "analytics profile {}".
        engine::Debug::Log(std::string("analytics profile ") + (FlagAt(args, 1) ? "update " : "") + TextArgAt(args, 0));
    } else if (method == "setUserId") {
        engine::Debug::Log("analytics user " + TextArgAt(args, 0));
    } else if (method == "trackPurchase") {
        engine::Debug::Log("analytics purchase " + TextArgAt(args, 0));
    } else if (method == "getUlmeterClientInfo") {
        return clientInfo;
    }
    return std::monostate{};
}

std::vector<std::string> UlmeterStandIn::Methods() const {
    std::vector<std::string> out;
    for (const Call& call : _calls) out.push_back(call.method);
    return out;
}

std::vector<std::string> UlmeterStandIn::FirstTexts(std::string_view method) const {
    std::vector<std::string> out;
    for (const Call& call : _calls) {
        if (call.method == method) out.push_back(TextArgAt(call.args, 0));
    }
    return out;
}

std::vector<std::string> UlmeterStandIn::Events(std::string_view eventName) const {
    std::vector<std::string> out;
    for (const Call& call : _calls) {
        if (call.method == "trackCustomEvent" && TextArgAt(call.args, 0) == eventName) {
            out.push_back(TextArgAt(call.args, 1));
        }
    }
    return out;
}

// Merges three methods into one timeline, leaving out custom events and purchases: setUserId "u1",
// then trackSequentialEvent "title", then sendProfile with true gives "user u1", "step title",
// "profile update".
std::vector<std::string> UlmeterStandIn::Steps() const {
    std::vector<std::string> out;
    for (const Call& call : _calls) {
        if (call.method == "trackSequentialEvent") out.push_back("step " + TextArgAt(call.args, 0));
        if (call.method == "setUserId") out.push_back("user " + TextArgAt(call.args, 0));
        if (call.method == "sendProfile") out.push_back(FlagAt(call.args, 1) ? "profile update" : "profile");
    }
    return out;
}

}  // namespace tavor::platform
