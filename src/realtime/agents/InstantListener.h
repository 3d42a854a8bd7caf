#pragma once
// One-shot callbacks filed by sequence number (the session agent's connect
// and disconnect commands file theirs under the connect sequence number).
//
// Threading: pump thread only. A handler may file new handlers while it runs;
// they wait for the next call of that seq.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace Skarn::Network {

template <typename... Args>
class InstantListener {
public:
    using Handler = std::function<void(Args...)>;

    // A null handler is ignored.
    void AddInstantHandler(std::int32_t seq, Handler handler) {
        if (handler) instantListener[seq].push_back(std::move(handler));
    }

    // Removes and returns the handlers of that seq (empty when none).
    std::vector<Handler> RemoveInstantListeners(std::int32_t seq) {
        auto it = instantListener.find(seq);
        if (it == instantListener.end()) return {};
        auto handlers = std::move(it->second);
        instantListener.erase(it);
        return handlers;
    }

    // Removes the seq's handlers, then calls each once, in filing order.
    void CallInstantListener(std::int32_t seq, Args... args) {
        for (auto& handler : RemoveInstantListeners(seq)) handler(args...);
    }

    bool Contains(std::int32_t seq) const { return instantListener.count(seq) != 0; }

private:
    std::map<std::int32_t, std::vector<Handler>> instantListener;
};

}  // namespace Skarn::Network
