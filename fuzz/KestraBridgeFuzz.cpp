// Feeds arbitrary callback messages of the account SDK's native half to the
// bridge, the way the SDK component hands them on, one message per line of
// the input, while every command that awaits an answer is pending (ids "0"
// to "16", in the order issued below) and every event has a listener. For
// any input:
// - nothing crashes, throws or hangs (deep JSON, long arrays);
// - each pending caller is answered at most once, and the pending count
//   falls by exactly the answers given;
// - the live records stay whole: a user or account handed to a caller is
//   the bridge's live one, and a linked user points at the live account;
// - an error handed on has a known type;
// - a token or password of a message is never logged: the messages run
//   again with each such text masked (same length), and a log line that
//   holds the text must hold it in the masked run too (the log's own
//   wording), never only in the first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "KestraCommands.h"
#include "engine/Debug.h"
#include "sdk/kestra/KestraJson.h"
#include "sdk/kestra/NativeBridgeImpl.h"

namespace {

using namespace tavor::kestra;

constexpr std::size_t kCommands = tavor::fuzz::kKestraAnsweredCommands;
constexpr std::size_t kMaxMessages = 64;

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckError(const KestraErrorResult& error) {
    if (!error) return;
    const auto type = static_cast<std::int32_t>(error->ErrorType);
    Require(type >= -2 && type <= 5);
}

void CheckArgument(const auto& arg) {
    using T = std::decay_t<decltype(arg)>;
    if constexpr (std::is_same_v<T, KestraErrorResult>) {
        CheckError(arg);
    } else if constexpr (std::is_same_v<T, std::shared_ptr<BaaSUser>>) {
        Require(!arg || arg == NativeBridgeImpl::CurrentBaasUser());
    } else if constexpr (std::is_same_v<T, std::shared_ptr<HalvernAccount>>) {
        Require(!arg || arg == NativeBridgeImpl::CurrentHalvernAccount());
    }
}

struct Answers {
    std::size_t count[kCommands] = {};
    std::size_t total = 0;

    // A caller's callback: answered once, with whole values.
    auto Slot(std::size_t slot) {
        return [this, slot](const auto&... args) {
            Require(++count[slot] == 1);
            ++total;
            (CheckArgument(args), ...);
        };
    }
};

class Listener final : public KestraEventHandler,
                       public PointProgramService::IEventCallback,
                       public PromoCode::IPromoCodeEventHandler {
public:
    void OnBaaSAuthStart() override {}
    void OnBaaSAuthUpdate(const std::shared_ptr<BaaSUser>& user) override {
        Require(user == NativeBridgeImpl::CurrentBaasUser());
    }
    void OnBaaSAuthError(const KestraError& error) override { CheckError(error); }
    void OnHalvernAccountAuthError(const KestraError& error) override { CheckError(error); }
    void OnVirtualCurrencyPurchaseProcessSuccess(const WalletMap&) override {}
    void OnVirtualCurrencyPurchaseProcessError(const KestraError& error) override { CheckError(error); }
    void OnVirtualCurrencyPurchaseHasPendingPurchase() override {}
    void OnPendingAuthorizationByHalvernAccount2() override {}
    void OnPendingSwitchByHalvernAccount2() override {}

    void OnAppeared(PointProgramService&) override {}
    void OnHide(PointProgramService&) override {}
    void OnHalvernAccountLogin(PointProgramService&) override {}
    void OnDismiss(KestraErrorResult error) override { CheckError(error); }

    void OnPromotionNotificationSuccess(std::optional<std::vector<PromoCodeBundle>>) override {}
    void OnOthersNotificationSuccess(std::optional<std::vector<PromoCodeBundle>>) override {}
    void OnPromotionNotoficationError(KestraErrorResult error) override { CheckError(error); }
};

// Texts of the message's token and password members that the message holds
// only once (a text that also stands elsewhere, say as a key, may be logged
// as that). Walked with an explicit stack: the message may nest deeply.
std::vector<std::string> Secrets(std::string_view message) {
    std::vector<std::string> out;
    auto parsed = JsonUtil::Parse(message);
    if (!parsed) return out;
    std::vector<const Json*> stack{&*parsed};
    while (!stack.empty()) {
        const Json* value = stack.back();
        stack.pop_back();
        if (value->is_array()) {
            for (const Json& item : *value) stack.push_back(&item);
        } else if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it) {
                const std::string& key = it.key();
                const bool secret = key == "idToken" || key == "accessToken" || key == "devicePassword";
                if (secret && it.value().is_string()) {
                    const std::string& text = it.value().get_ref<const std::string&>();
                    const auto first = message.find(text);
                    if (text.size() >= 8 && first != std::string_view::npos &&
                        message.find(text, first + 1) == std::string_view::npos) {
                        out.push_back(text);
                    }
                }
                stack.push_back(&it.value());
            }
        }
    }
    return out;
}

void CheckLiveRecords() {
    const auto& user = NativeBridgeImpl::CurrentBaasUser();
    const auto& account = NativeBridgeImpl::CurrentHalvernAccount();
    Require(user && account);
    Require(!user->HalvernAccount || user->HalvernAccount == account);
}

// The messages of the input: one a line, at most kMaxMessages.
std::vector<std::string> Messages(std::string_view input) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (out.size() < kMaxMessages && start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        out.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Hands the messages to a fresh bridge with every command pending, checking
// each step; the log lines of each message.
std::vector<std::vector<std::string>> Run(const std::vector<std::string>& messages) {
    NativeBridgeImpl::ResetForTests();
    tavor::engine::Debug::Clear();
    auto listener = std::make_shared<Listener>();
    Answers answers;
    std::vector<std::vector<std::string>> logs;
    {
        NativeBridgeImpl& bridge = NativeBridgeImpl::Instance();
        bridge.Init(listener, true);
        bridge.SetPointProgramService(std::make_shared<PointProgramService>(), listener);
        bridge.SetPromoCodeEventHandler(listener);
        tavor::fuzz::IssueKestraCommands(bridge, [&answers](std::size_t slot) { return answers.Slot(slot); });
        Require(bridge.PendingCallbackCount() == kCommands);
        tavor::engine::Debug::Clear();
        for (const std::string& message : messages) {
            // The point-program dismissal drops the service; a later event
            // finds none, as it would in the client.
            bridge.HandleCallback(message);
            Require(bridge.PendingCallbackCount() + answers.total == kCommands);
            CheckLiveRecords();
            auto& lines = logs.emplace_back();
            for (const auto& entry : tavor::engine::Debug::Entries()) lines.push_back(entry.text);
            tavor::engine::Debug::Clear();
        }
    }
    NativeBridgeImpl::ResetForTests();
    tavor::engine::Debug::Clear();
    return logs;
}

// `text` with every byte replaced, its length kept.
std::string Masked(const std::string& text) {
    std::string out(text.size(), 'x');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 'x') out[i] = 'y';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> messages = Messages(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto logs = Run(messages);

    std::vector<std::vector<std::string>> secrets;
    std::vector<std::string> masked = messages;
    bool anySecret = false;
    for (std::string& message : masked) {
        secrets.push_back(Secrets(message));
        for (const std::string& secret : secrets.back()) {
            // Two secrets may overlap: the second is then gone.
            if (const auto at = message.find(secret); at != std::string::npos) {
                message.replace(at, secret.size(), Masked(secret));
                anySecret = true;
            }
        }
    }
    if (!anySecret) return 0;
    const auto maskedLogs = Run(masked);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // A mask that changed the message's shape changed its path too.
        if (logs[i].size() != maskedLogs[i].size()) continue;
        for (std::size_t k = 0; k < logs[i].size(); ++k) {
            for (const std::string& secret : secrets[i]) {
                if (logs[i][k].find(secret) != std::string::npos) {
                    Require(maskedLogs[i][k].find(secret) != std::string::npos);
                }
            }
        }
    }
    return 0;
}
