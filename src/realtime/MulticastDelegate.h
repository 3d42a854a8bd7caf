#pragma once
// A multicast callback: handlers run in the order added; invoking an empty
// delegate does nothing. Handlers are never removed.
//
// Threading: add handlers before the events start; `Invoke` runs on the
// caller's thread. A handler added while the delegate is being invoked runs
// from the next invocation on.
#include <functional>
#include <utility>
#include <vector>

namespace Skarn {

template <typename... Args>
class MulticastDelegate {
public:
    using Handler = std::function<void(Args...)>;

    // A null handler is ignored.
    MulticastDelegate& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    void Add(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }

    void Invoke(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& handler : snapshot) handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    std::size_t Count() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace Skarn
