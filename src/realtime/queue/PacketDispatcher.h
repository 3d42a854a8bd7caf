#pragma once
// An agent's listener table: callbacks per (desc id, msg index), called in
// the order registered for every dispatched message of that type.
//
// Threading: pump thread only. Listeners added or removed while a message is
// being dispatched take effect from the next message.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "realtime/MulticastDelegate.h"
#include "realtime/wire/InternalPacket.h"

namespace Skarn::Internal {
class Core;
}

namespace Skarn::Network {

class PacketDispatcher {
public:
    using Listener = std::function<void(InternalPacket&)>;
    // Names one registration; 0 is never handed out.
    using ListenerId = std::uint64_t;

    explicit PacketDispatcher(Internal::Core& core) : core(core) {}

    // A null listener is ignored (returns 0). The same callable may be added
    // twice; it is then called twice.
    ListenerId AddListener(std::int32_t descId, std::int32_t msgIndex, Listener listener);
    // The same, as a handle that removes the listener when it ends (for a
    // listener that reaches an object which may go before this dispatcher).
    Registration Listen(std::int32_t descId, std::int32_t msgIndex, Listener listener);
    // Removes that registration; an entry left empty is removed. False when
    // nothing matched.
    bool RemoveListener(std::int32_t descId, std::int32_t msgIndex, ListenerId id);
    // A listener is registered for the pair (entries are never left empty).
    bool ContainsListener(std::int32_t descId, std::int32_t msgIndex) const;
    // Calls the listeners of the header's (desc id, msg index) in order.
    void Dispatch(InternalPacket& internalPacket);

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };

    Internal::Core& core;
    std::map<std::int32_t, std::map<std::int32_t, std::vector<Entry>>> listeners;
    ListenerId nextId = 1;
    // Expires with the dispatcher, so that handles outliving it do nothing.
    std::shared_ptr<const char> alive = std::make_shared<const char>();
};

}  // namespace Skarn::Network
