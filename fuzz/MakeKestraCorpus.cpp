// Writes the seed corpus of the account-SDK bridge fuzzer: the callback
// messages the native stand-in posts for the fuzzer's pending commands
// (KestraCommands.h), so the seeds' ids name them, one message per line.
//   answers  the start-up events and an answer to every command
//   errors   an error answer to every command, the sign-in cancelled
//   events   the other events, each with the params it carries
// and each message of "answers" alone (message-NN).
//   MakeKestraCorpus <output folder>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "KestraCommands.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "sdk/kestra/NativeBridgeImpl.h"

namespace {

using tavor::kestra::NativeBridgeImpl;
using tavor::platform::KestraNativeStandIn;
using tavor::platform::NativeMessages;
using Json = KestraNativeStandIn::Json;

// Sixteen names stand for seventeen answered commands, because the two RetryBaaSAuth overloads
// share one. A command added to IssueKestraCommands needs its name here as well, or the `errors`
// run does not ask for it to fail.
const char* const kMethods[] = {
    "RetryBaaSAuth", "LinkHalvernAccount", "SaveBaaSUser", "SwitchByHalvernAccount", "AuthorizeByHalvernAccount",
    "AuthorizeByHalvernAccount2", "RetryPendingAuthorizationByHalvernAccount2", "HalvernAccountOpenAvvoStudio",
    "VirtualCurrencyBundleGetAll", "VirtualCurrencyBundlePurchase", "VirtualCurrencyBundleRecoverPurchased",
    "VirtualCurrencyBundleCheckUnprocessedPurchase", "VirtualCurrencyWalletGetAll",
    "VirtualCurrencyPurchasedSummaryGetAllCache", "PushNotificationChannelRegisterDeviceToken", "InquiryStatusCheck"};

std::shared_ptr<KestraNativeStandIn> StandIn() {
    auto native = std::make_shared<KestraNativeStandIn>();
    native->account.nickname = "Player";
    native->account.linkedAccountId = "halvern-1";
    native->platformAccount->avvo = Json{{"imageUriTemplate", "https://avvo.example.invalid/{size}.png"},
                                         {"avvoId", "avvo-1"},
                                         {"imageOrigin", "origin"},
                                         {"etag", "e1"},
                                         {"coreData", "AAEC"},
                                         {"favoriteColor", "#FF8800"}};
    // The SKU is the one IssueKestraCommands purchases, and "diamond" is the currency it names.
    // The wallet, the unprocessed order and the monthly amount below use the same two texts;
    // change them together.
    native->store.bundles.push_back({"diamond", "tavor.diamond.100", "100 diamonds", 120, "JPY", 0.99, "¥120",
                                     "diamond", 100, 10, "{\"tag\":\"sale\"}"});
    native->store.wallets["diamond"] = {25, {{"google", 75}}};
    native->store.unprocessed.push_back({"order-7", "tavor.diamond.100", "DEFERRED"});
    native->store.thisMonthPurchasedAmount["diamond"] = 100;
    return native;
}

// The messages the stand-in posts while the bridge starts and issues the
// fuzzer's commands.
std::vector<std::string> Run(const std::shared_ptr<KestraNativeStandIn>& native) {
    // main calls Run twice in one process, and both the message queue and the bridge are shared
    // state. They are reset first so that the second run starts like the first, with callback ids
    // from "0" again; otherwise its answers would not fit the fuzzer's pending commands.
    NativeMessages::ResetForTests();
    NativeBridgeImpl::ResetForTests();
    tavor::platform::SetNativeCode(native);
    std::vector<std::string> messages;
    // The lambda holds a reference to `messages`, which is declared before `receiver` and so
    // outlives it. Keep that order.
    auto receiver = NativeMessages::Register(KestraNativeStandIn::kReceiverObject, KestraNativeStandIn::kReceiverMethod,
                                             [&messages](const std::string& m) { messages.push_back(m); });
    NativeBridgeImpl& bridge = NativeBridgeImpl::Instance();
    bridge.Init({}, true);
    // The callbacks do nothing, since just the posted messages are wanted. The variadic generic
    // lambda accepts whatever arguments a command's answer brings, so one callable fits every
    // slot.
    tavor::fuzz::IssueKestraCommands(bridge, [](std::size_t) { return [](const auto&...) {}; });
    // What is still queued must be delivered before `messages` is returned, and while the receiver
    // is registered.
    NativeMessages::DeliverPending();
    tavor::platform::SetNativeCode(nullptr);
    return messages;
}

// Wraps the params in the envelope of a callback message: an event without params becomes
// {"callback":"name","params":[]}. dump() without an indent keeps it on one line, as the
// line-based seed files need.
std::string Event(const std::string& name, Json params) {
    return Json{{"callback", name}, {"params", std::move(params)}}.dump();
}

// Returns false if the file could not be opened or a write failed. Binary mode keeps each line end
// a single byte on every platform.
bool Write(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& line : lines) out << line << '\n';
    if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    const auto answering = StandIn();
    const std::vector<std::string> answers = Run(answering);

    auto failing = StandIn();
    // This has to follow StandIn(), which writes through platformAccount, and precede Run(), which
    // starts the bridge and issues the commands at once.
    failing->platformAccount.reset();
    for (const char* method : kMethods) failing->FailNext(method, "KESTRA_ERROR", 500);
    const std::vector<std::string> errors = Run(failing);

    const Json error = KestraNativeStandIn::ErrorJson("NETWORK_ERROR", 7, "offline");
    // Params are a list even for one value or none. Json::array says so outright, because a bare
    // brace list of string-keyed pairs would turn into an object.
    const std::vector<std::string> events = {
        Event("onBaaSAuthError", Json::array({error})),
        Event("onHalvernAccountAuthError", Json::array({KestraNativeStandIn::ErrorJson("INVALID_VEXA_TOKEN", 401, "")})),
        Event("onVirtualCurrencyPurchaseProcessSuccess", Json::array({answering->WalletsJson()})),
        Event("onVirtualCurrencyPurchaseProcessError", Json::array({error})),
        Event("onVirtualCurrencyHasPendingPurchase", Json::array()),
        Event("onPendingAuthorizationByHalvernAccount2", Json::array()),
        Event("onPendingSwitchByHalvernAccount2", Json::array()),
        Event("pointProgramServiceOnAppeared", Json::array()),
        Event("pointProgramServiceOnHide", Json::array()),
        Event("pointProgramServiceOnHalvernAccountLogin", Json::array()),
        Event("promoCodeEventHandlerOnPromotionNotificationSuccess",
              Json::array({Json::array({Json{{"sku", "tavor.diamond.100"}, {"customAttribute", "{}"}}})})),
        Event("promoCodeEventHandlerOnOthersNotificationSuccess", Json::array({Json::array()})),
        Event("promoCodeEventHandlerOnPromotionNotoficationError", Json::array({error})),
        Event("pointProgramServiceOnDismiss", Json::array({nullptr})),
    };

    // The && chain stops at the first file that fails, and the loop below then writes nothing.
    bool ok = Write(folder + "/answers", answers) && Write(folder + "/errors", errors) &&
              Write(folder + "/events", events);
    for (std::size_t i = 0; ok && i < answers.size(); ++i) {
        char name[32];
        // Index 3 gives "/message-03". The buffer also holds the longest 64-bit index: 9
        // characters, 20 digits and the ending zero make 30.
        std::snprintf(name, sizeof name, "/message-%02zu", i);
        ok = Write(folder + name, {answers[i]});
    }
    return ok ? 0 : 1;
}
