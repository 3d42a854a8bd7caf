/*
 * Keeps the process-wide table from message type to listener entries and calls them on publish.
 * Publish copies the entry pointers into a snapshot and walks that, so handlers are free to change
 * the live list. Entries are shared between both, and removal clears an entry's `alive` flag,
 * which the walk checks before each call.
 */
#include "app/PubSubSystem.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace tavor {
namespace {

// Entries are shared with the publishes walking them; removal marks an entry
// dead so that a walk in progress skips it without touching freed handlers.
struct Entry {
    PubSubSystem::Listener listener;
    bool alive = true;
};

using EntryList = std::vector<std::shared_ptr<Entry>>;

// Created on first use, so listeners may be registered during static initialization too.
std::unordered_map<std::type_index, EntryList>& HandlerMap() {
    static std::unordered_map<std::type_index, EntryList> map;
    return map;
}

// The snapshots of the publishes under way, one per nesting depth, kept for
// the next publishes so that a steady stream of messages allocates nothing.
struct Snapshots {
    // Held through pointers because a nested publish may grow this vector while outer publishes
    // still refer to their own lists.
    std::vector<std::unique_ptr<EntryList>> lists;
    std::size_t depth = 0;
};

Snapshots& PublishSnapshots() {
    static Snapshots snapshots;
    return snapshots;
}

std::uint64_t& NextClosureId() {
    static std::uint64_t id = 0;
    return id;
}

template <class Pred>
void RemoveWhere(EntryList& list, Pred pred) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::shared_ptr<Entry>& e) {
                                  if (!pred(*e)) return false;
                                  // The flag has to change here because a running publish still
                                  // holds the entry through its snapshot.
                                  e->alive = false;
                                  return true;
                              }),
               list.end());
}

}  // namespace

void PubSubSystem::AddListener(std::type_index messageType, Listener listener) {
    if (!listener.invoke) return;
    auto entry = std::make_shared<Entry>();
    entry->listener = std::move(listener);
    HandlerMap()[messageType].push_back(std::move(entry));
}

void PubSubSystem::RemoveListener(std::type_index messageType, const HandlerKey& key) {
    auto& map = HandlerMap();
    auto it = map.find(messageType);
    if (it == map.end()) return;
    RemoveWhere(it->second, [&](const Entry& e) { return e.listener.key == key; });
}

void PubSubSystem::RemoveAllListeners() {
    auto& map = HandlerMap();
    for (auto& [type, list] : map) {
        for (auto& e : list) e->alive = false;
    }
    map.clear();
}

// Free functions have a null target, so passing null removes them along with closures registered
// without an owner.
void PubSubSystem::RemoveAllListeners(const void* target) {
    for (auto& [type, list] : HandlerMap()) {
        RemoveWhere(list, [&](const Entry& e) { return e.listener.key.target == target; });
    }
}

std::size_t PubSubSystem::ListenerCount(std::type_index messageType) {
    auto& map = HandlerMap();
    auto it = map.find(messageType);
    return it == map.end() ? 0 : it->second.size();
}

PubSubSystem::HandlerKey PubSubSystem::ClosureKey(const void* target) {
    HandlerKey key;
    key.kind = HandlerKey::Kind::Closure;
    key.target = target;
    // The counter is raised before use, so each closure gets a different id, from 1 on, and two
    // closures of one target can be removed separately.
    StoreFunction(key, ++NextClosureId());
    return key;
}

void PubSubSystem::Publish(std::type_index messageType, const Message& message) {
    auto& map = HandlerMap();
    auto it = map.find(messageType);
    if (it == map.end() || it->second.empty()) return;
    // A snapshot: handlers may change the live list while they run.
    Snapshots& snapshots = PublishSnapshots();
    if (snapshots.lists.size() <= snapshots.depth) snapshots.lists.push_back(std::make_unique<EntryList>());
    EntryList& snapshot = *snapshots.lists[snapshots.depth++];
    // A destructor does the clean-up so that a handler that throws also gives its depth back.
    // Clearing drops the shared entries but keeps the capacity for the next publish.
    struct Release {
        Snapshots& snapshots;
        EntryList& snapshot;
        ~Release() {
            snapshot.clear();
            --snapshots.depth;
        }
    } release{snapshots, snapshot};
    // The iterator is not used past this line, since a handler may change or clear the map.
    snapshot.assign(it->second.begin(), it->second.end());
    for (const auto& entry : snapshot) {
        if (!entry->alive || entry->listener.accepts != messageType) continue;
        entry->listener.invoke(message);
    }
}

}  // namespace tavor
