#include "platform/UlmeterStandIn.h"

#include "engine/Debug.h"

namespace tavor::platform {
namespace {

std::string TextAt(const std::vector<NativeArg>& args, std::size_t at) {
    return at < args.size() && std::holds_alternative<std::string>(args[at]) ? std::get<std::string>(args[at]) : "";
}

bool FlagAt(const std::vector<NativeArg>& args, std::size_t at) {
    return at < args.size() && std::holds_alternative<bool>(args[at]) && std::get<bool>(args[at]);
}

}  // namespace

NativeResult UlmeterStandIn::Handle(std::string_view method, const std::vector<NativeArg>& args) {
    _calls.push_back(Call{std::string(method), args});
    if (method == "trackCustomEvent") {
        engine::Debug::Log("analytics " + TextAt(args, 0) + " " + TextAt(args, 1));
    } else if (method == "trackSequentialEvent") {
        engine::Debug::Log("analytics step " + TextAt(args, 0));
    } else if (method == "sendProfile") {
        engine::Debug::Log(std::string("analytics profile ") + (FlagAt(args, 1) ? "update " : "") + TextAt(args, 0));
    } else if (method == "setUserId") {
        engine::Debug::Log("analytics user " + TextAt(args, 0));
    } else if (method == "trackPurchase") {
        engine::Debug::Log("analytics purchase " + TextAt(args, 0));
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
        if (call.method == method) out.push_back(TextAt(call.args, 0));
    }
    return out;
}

std::vector<std::string> UlmeterStandIn::Events(std::string_view eventName) const {
    std::vector<std::string> out;
    for (const Call& call : _calls) {
        if (call.method == "trackCustomEvent" && TextAt(call.args, 0) == eventName) out.push_back(TextAt(call.args, 1));
    }
    return out;
}

std::vector<std::string> UlmeterStandIn::Steps() const {
    std::vector<std::string> out;
    for (const Call& call : _calls) {
        if (call.method == "trackSequentialEvent") out.push_back("step " + TextAt(call.args, 0));
        if (call.method == "setUserId") out.push_back("user " + TextAt(call.args, 0));
        if (call.method == "sendProfile") out.push_back(FlagAt(call.args, 1) ? "profile update" : "profile");
    }
    return out;
}

}  // namespace tavor::platform
