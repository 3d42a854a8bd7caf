/*
 * Holds one process-wide native code object and one message store, each a function-local static
 * built on first use. Calls go straight to the installed object; messages come the other way, with
 * `Post` queueing them under a lock and `DeliverPending` taking the whole queue and finding each
 * receiver by object and method name.
 */
#include "platform/bridge/NativeCode.h"

#include <map>
#include <mutex>
#include <utility>

#include "engine/Debug.h"

namespace tavor::platform {
namespace {

std::shared_ptr<INativeCode>& CodeSlot() {
    static std::shared_ptr<INativeCode> code;
    return code;
}

struct Message {
    std::string objectName;
    std::string method;
    std::string text;
};

struct ReceiverEntry {
    std::uint64_t id = 0;
    NativeMessages::Receiver receiver;
};

struct MessageState {
    std::mutex lock;
    std::vector<Message> queue;  // guarded by lock
    // Main thread only.
    std::map<std::pair<std::string, std::string>, ReceiverEntry> receivers;
    std::uint64_t nextId = 1;
};

MessageState& State() {
    static MessageState state;
    return state;
}

}  // namespace

INativeCode* NativeCode() { return CodeSlot().get(); }

void SetNativeCode(std::shared_ptr<INativeCode> code) { CodeSlot() = std::move(code); }

NativeResult CallNativeStatic(std::string_view className, std::string_view method, const std::vector<NativeArg>& args) {
    // Keeps the code alive through the call even if it uninstalls itself.
    std::shared_ptr<INativeCode> code = CodeSlot();
    if (!code) return std::monostate{};
    return code->CallStatic(className, method, args);
}

engine::Subscription NativeMessages::Register(std::string objectName, std::string method, Receiver receiver) {
    MessageState& state = State();
    const std::uint64_t id = state.nextId++;
    auto key = std::make_pair(std::move(objectName), std::move(method));
    state.receivers[key] = ReceiverEntry{id, std::move(receiver)};
    return engine::Subscription([key, id] {
        auto& receivers = State().receivers;
        auto it = receivers.find(key);
        // The id tells this registration from a later one under the same key: if id 1 was replaced
        // by id 2, ending the first finds id 2 and leaves it in place.
        if (it != receivers.end() && it->second.id == id) receivers.erase(it);
    });
}

void NativeMessages::Post(std::string objectName, std::string method, std::string message) {
    MessageState& state = State();
    std::lock_guard guard(state.lock);
    state.queue.push_back(Message{std::move(objectName), std::move(method), std::move(message)});
}

std::size_t NativeMessages::DeliverPending() {
    MessageState& state = State();
    std::vector<Message> batch;
    {
        std::lock_guard guard(state.lock);
        // Receivers run after the lock is released, so one that calls `Post` does not deadlock;
        // its message lands in the emptied queue.
        batch.swap(state.queue);
    }
    std::size_t delivered = 0;
    for (Message& m : batch) {
        // Looked up for each message, so a receiver removed or replaced by an earlier one in the
        // batch is no longer called.
        auto it = state.receivers.find(std::make_pair(m.objectName, m.method));
        if (it == state.receivers.end()) {
            engine::Debug::LogWarning("native message for " + m.objectName + "." + m.method + " has no receiver");
            continue;
        }
        // A copy: the receiver may end its own registration.
        Receiver receiver = it->second.receiver;
        receiver(m.text);
        ++delivered;
    }
    return delivered;
}

std::size_t NativeMessages::PendingCount() {
    MessageState& state = State();
    std::lock_guard guard(state.lock);
    return state.queue.size();
}

void NativeMessages::ResetForTests() {
    MessageState& state = State();
    {
        std::lock_guard guard(state.lock);
        state.queue.clear();
    }
    // `nextId` keeps counting, so a subscription that outlives the reset cannot remove a receiver
    // registered afterwards.
    state.receivers.clear();
}

}  // namespace tavor::platform
