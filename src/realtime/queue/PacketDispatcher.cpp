/*
 * Stores listeners in nested maps, by desc id and then by msg index, and calls those of a packet's
 * pair in the order they were added. A counter gives each registration its own id, which is what
 * removal goes by; Listen wraps that id in a handle that removes the listener for its owner.
 * Dispatch works on a copy of the list, so listeners may change the table while they run.
 */
#include "realtime/queue/PacketDispatcher.h"

#include "realtime/Core.h"

namespace Skarn::Network {

namespace {
std::string Pair(std::int32_t descId, std::int32_t msgIndex) {
    return "[DescId:" + std::to_string(descId) + ", MsgIndex:" + std::to_string(msgIndex) + "]";
}
}  // namespace

PacketDispatcher::ListenerId PacketDispatcher::AddListener(std::int32_t descId, std::int32_t msgIndex, Listener listener) {
    if (!listener) return 0;
    const ListenerId id = nextId++;
    listeners[descId][msgIndex].push_back(Entry{id, std::move(listener)});
    core.LvNetLogger(NetLogLevel::LV4, "[PacketDispatcher.AddListener] " + Pair(descId, msgIndex));
    return id;
}

Registration PacketDispatcher::Listen(std::int32_t descId, std::int32_t msgIndex, Listener listener) {
    const ListenerId id = AddListener(descId, msgIndex, std::move(listener));
    // Id 0 means nothing was added, so the handle returned is empty and has nothing to remove.
    if (id == 0) return {};
    return Registration(alive, [this, descId, msgIndex, id] { RemoveListener(descId, msgIndex, id); });
}

bool PacketDispatcher::RemoveListener(std::int32_t descId, std::int32_t msgIndex, ListenerId id) {
    auto file = listeners.find(descId);
    if (file == listeners.end()) return false;
    auto list = file->second.find(msgIndex);
    if (list == file->second.end()) return false;
    auto& entries = list->second;
    bool removed = false;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Matching goes by id because std::function objects cannot be compared; ids are unique, so
        // the search stops at the first hit.
        if (it->id == id) {
            entries.erase(it);
            removed = true;
            break;
        }
    }
    // Empty lists, then empty maps, are erased from the inside out. ContainsListener relies on
    // this: it only tests that the key exists and would otherwise report a pair whose last
    // listener has gone.
    if (entries.empty()) file->second.erase(list);
    if (file->second.empty()) listeners.erase(file);
    if (removed) core.LvNetLogger(NetLogLevel::LV4, "[PacketDispatcher.RemoveListener] " + Pair(descId, msgIndex));
    return removed;
}

bool PacketDispatcher::ContainsListener(std::int32_t descId, std::int32_t msgIndex) const {
    auto file = listeners.find(descId);
    return file != listeners.end() && file->second.count(msgIndex) != 0;
}

void PacketDispatcher::Dispatch(InternalPacket& internalPacket) {
    const auto& header = internalPacket.getHeader();
    core.LvNetLogger(NetLogLevel::LV4, "[" + core.MessageName(header.DescId(), header.MsgIndex()) + "][Dispatch]");
    auto file = listeners.find(header.DescId());
    if (file == listeners.end()) return;
    auto list = file->second.find(header.MsgIndex());
    if (list == file->second.end()) return;
    // A listener that adds or removes entries for this pair would invalidate iterators into the
    // stored vector. The copy also keeps a callable alive while it removes itself; one removed by
    // an earlier listener is still called for this message.
    const std::vector<Entry> snapshot = list->second;
    for (const auto& entry : snapshot) entry.listener(internalPacket);
}

}  // namespace Skarn::Network
