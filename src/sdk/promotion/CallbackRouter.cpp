/*
 * Ties asynchronous JSON answers from the native side to the callback objects that wait for them.
 * `registerCallback` sets up the receiver, stores the callback and returns its key; later a native
 * message reaches one of the static send functions, which goes through `Read` to find the
 * callback, through `As` to check its kind, and then calls it. All of them work on the single
 * RouterState. Delivering an answer does not remove the entry, so one key can receive several
 * answers until `sendRemoveCallbackMessage` erases it.
 */
#include "sdk/promotion/CallbackRouter.h"

#include <charconv>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/tasks/Lifetime.h"
#include "foundation/logging/CLog.h"
#include "platform/bridge/NativeCode.h"
#include "platform/promotion/PromotionBridge.h"

namespace tavor::promotion {
namespace {

using Json = nlohmann::json;

// The receiver object: delivers the native answers each frame, as the
// platform's message channel does, whether or not another SDK pumps them.
class CallbackRouterReceiver final : public engine::Component {
protected:
    void Update() override { platform::NativeMessages::DeliverPending(); }
};

// `key` is the next key to hand out. A non-empty `receiver` means that the handlers are
// registered, and `object` is tested separately because it can be lost while the registrations
// stay.
struct RouterState {
    std::int32_t key = 0;
    std::map<std::int32_t, std::shared_ptr<PromotionCallback>> callbacks;
    std::vector<engine::Subscription> receiver;
    engine::Ref<CallbackRouterReceiver> object;
};

// Never destroyed: its registrations must not outlive the message pump's
// own state at exit.
RouterState& State() {
    static RouterState* state = new RouterState();
    return *state;
}

// Takes an integer or a string that is wholly one: 12 and "12" both give 12. "12a", " 12", "+12",
// an empty string, a string beyond the 32-bit range and a fraction such as 12.0 give nothing.
std::optional<std::int32_t> IntOf(const Json& value) {
    if (value.is_number_integer()) return value.get<std::int32_t>();
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        std::int32_t out = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // from_chars stops without an error at the first character it cannot use, so the end
        // position must be checked too, or "12a" would pass as 12.
        if (ec == std::errc() && end == text.data() + text.size()) return out;
    }
    return std::nullopt;
}

// Holds its own share of the callback, which therefore stays alive during the call even if the
// call leads to its key being removed.
struct Answer {
    Json json;
    std::int32_t code = 0;
    std::string message;
    std::shared_ptr<PromotionCallback> callback;
};

// Steps 1 to 3 of every answer: read, key, lookup.
std::optional<Answer> Read(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    Json json = Json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("key")) return std::nullopt;
    const auto key = IntOf(json["key"]);
    if (!key) return std::nullopt;
    auto& callbacks = State().callbacks;
    const auto it = callbacks.find(*key);
    if (it == callbacks.end() || !it->second) return std::nullopt;
    Answer answer;
    // Code and message are optional: a missing or unreadable code becomes 0 and a message that is
    // not a string becomes empty, and the answer is still delivered.
    if (json.contains("code")) answer.code = IntOf(json["code"]).value_or(0);
    if (const auto m = json.find("message"); m != json.end() && m->is_string()) answer.message = m->get<std::string>();
    answer.callback = it->second;
    // Moved last, since the key, code and message above are read from `json`.
    answer.json = std::move(json);
    return answer;
}

// Gives null, after logging, when the stored callback is not a Kind; each handler tests for that
// before calling.
template <class Kind>
std::shared_ptr<Kind> As(const Answer& answer, const char* operation) {
    auto callback = std::dynamic_pointer_cast<Kind>(answer.callback);
    if (!callback) CLog::ERR("CallbackRouter ", operation, ": the callback under the key is of another kind");
    return callback;
}

std::string ReadText(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Counts may arrive as numbers or as strings, since `IntOf` reads both; anything else is 0.
std::int32_t ReadInt(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() ? IntOf(*it).value_or(0) : 0;
}

}  // namespace

const char* const CallbackRouter::ReceiverName = platform::PromotionBridge::kReceiverObject;

// Object and registrations are checked apart, so a lost object is replaced without registering the
// handlers a second time.
void CallbackRouter::initializeIfNeeded() {
    RouterState& state = State();
    if (!state.object) {
        auto& engine = engine::Engine::Instance();
        engine::GameObject* object = engine.CreateObject(ReceiverName);
        engine.DontDestroyOnLoad(object);
        state.object = object->AddComponent<CallbackRouterReceiver>();
    }
    if (!state.receiver.empty()) return;
    using Handler = void (*)(const std::string&);
    // The strings are the method names under which messages are matched to handlers; renaming a
    // C++ function must not change them.
    const std::pair<const char*, Handler> methods[] = {
        {"sendInitializeSuccessMessage", &CallbackRouter::sendInitializeSuccessMessage},
        {"sendInitializeErrorMessage", &CallbackRouter::sendInitializeErrorMessage},
        {"sendTriggerMessageMessage", &CallbackRouter::sendTriggerMessageMessage},
        {"sendTriggerErrorMessage", &CallbackRouter::sendTriggerErrorMessage},
        {"sendPromotionStatusSuccessMessage", &CallbackRouter::sendPromotionStatusSuccessMessage},
        {"sendPromotionStatusErrorMessage", &CallbackRouter::sendPromotionStatusErrorMessage},
        {"sendRemoveCallbackMessage", &CallbackRouter::sendRemoveCallbackMessage},
    };
    for (const auto& [method, handler] : methods) {
        state.receiver.push_back(platform::NativeMessages::Register(ReceiverName, method, handler));
    }
}

std::int32_t CallbackRouter::registerCallback(std::shared_ptr<PromotionCallback> callback) {
    // Runs before the null test, so the receiver is set up even when no callback is given, and it
    // is in place before a key can be used.
    initializeIfNeeded();
    if (!callback) return -1;
    RouterState& state = State();
    // The first callback gets 0 and the next 1; the count only goes up, so a late answer for a
    // removed key cannot reach a newer callback.
    const std::int32_t stored = state.key++;
    state.callbacks[stored] = std::move(callback);
    for (const auto& [key, value] : state.callbacks) {
        CLog::DSC("registerCallback Key: ", key, ", value: ", static_cast<const void*>(value.get()));
    }
    return stored;
}

void CallbackRouter::sendInitializeSuccessMessage(const std::string& json) {
    const auto answer = Read(json);
    if (!answer) return;
    if (auto callback = As<InitializeCallback>(*answer, "sendInitializeSuccessMessage")) callback->onInitializeSuccess();
}

void CallbackRouter::sendInitializeErrorMessage(const std::string& json) {
    const auto answer = Read(json);
    if (!answer) return;
    if (auto callback = As<InitializeCallback>(*answer, "sendInitializeErrorMessage"))
        callback->onInitializeError(answer->code, answer->message);
}

void CallbackRouter::sendTriggerMessageMessage(const std::string& json) {
    const auto answer = Read(json);
    if (!answer) return;
    if (auto callback = As<TriggerCallback>(*answer, "sendTriggerMessageMessage"))
        callback->onTriggerMessage(answer->code, answer->message);
}

void CallbackRouter::sendTriggerErrorMessage(const std::string& json) {
    const auto answer = Read(json);
    if (!answer) return;
    if (auto callback = As<TriggerCallback>(*answer, "sendTriggerErrorMessage"))
        callback->onTriggerError(answer->code, answer->message);
}

void CallbackRouter::sendPromotionStatusSuccessMessage(const std::string& json) {
    const auto answer = Read(json);
    if (!answer) return;
    auto callback = As<PromotionStatusCallback>(*answer, "sendPromotionStatusSuccessMessage");
    if (!callback) return;
    // Stays with an empty list when "value" or "newsIndex" is missing or of another type; the
    // callback still gets its success.
    PromotionStatus status;
    const auto value = answer->json.find("value");
    const bool hasIndex = value != answer->json.end() && value->is_object() && value->contains("newsIndex");
    if (hasIndex) {
        const Json& list = (*value)["newsIndex"];
        if (list.is_array()) {
            for (const Json& entry : list) {
                // Null entries are skipped, while other entries that are not objects are kept with
                // default fields. For [null, 5, {"name": "a", "contentCountOfNew": "2"}] the list
                // has two entries, the second named "a" with 2 new.
                if (entry.is_null()) continue;
                NewsIndexStatus news;
                if (entry.is_object()) {
                    news.templateId = ReadText(entry, "templateId");
                    news.name = ReadText(entry, "name");
                    news.contentCountOfTotal = ReadInt(entry, "contentCountOfTotal");
                    news.contentCountOfNew = ReadInt(entry, "contentCountOfNew");
                    news.contentCountOfUnreadNew = ReadInt(entry, "contentCountOfUnreadNew");
                }
                status.newsIndex.push_back(std::move(news));
            }
        }
    }
    callback->onSuccess(status);
}

void CallbackRouter::sendPromotionStatusErrorMessage(const std::string& json) {
    const auto answer = Read(json);
    if (!answer) return;
    if (auto callback = As<PromotionStatusCallback>(*answer, "sendPromotionStatusErrorMessage"))
        callback->onError(answer->code, answer->message);
}

// Parses for itself instead of using `Read`, as only the key matters here. An unknown key erases
// nothing, and the callback object lives on if someone else still shares it.
void CallbackRouter::sendRemoveCallbackMessage(const std::string& json) {
    const Json parsed = Json::parse(json, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("key")) return;
    if (const auto key = IntOf(parsed["key"])) State().callbacks.erase(*key);
}

std::size_t CallbackRouter::CallbackCount() { return State().callbacks.size(); }

bool CallbackRouter::HasCallback(std::int32_t key) { return State().callbacks.count(key) != 0; }

// Keys start at 0 again, so no answer to an earlier call may still be pending. With both
// `receiver` and `object` cleared, the next `registerCallback` sets up the two anew.
void CallbackRouter::ResetForTests() {
    RouterState& state = State();
    state.key = 0;
    state.callbacks.clear();
    state.receiver.clear();
    state.object = nullptr;
}

}  // namespace tavor::promotion
