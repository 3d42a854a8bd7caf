#include "foundation/logging/ErrorReport.h"

#include <memory>
#include <mutex>
#include <utility>

namespace tavor {
namespace {

std::mutex& SinkLock() {
    static std::mutex lock;
    return lock;
}

// Held through a shared pointer so a call in progress keeps its sink alive
// while another thread (or the sink itself) replaces it.
std::shared_ptr<const ErrorReport::Sink>& SinkSlot() {
    static std::shared_ptr<const ErrorReport::Sink> slot;
    return slot;
}

}  // namespace

void ErrorReport::Send(int code, std::string_view message, std::string_view category) {
    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard<std::mutex> guard(SinkLock());
        sink = SinkSlot();
    }
    if (sink && *sink) (*sink)(code, message, category);
}

ErrorReport::Sink ErrorReport::SetSink(Sink sink) {
    std::shared_ptr<const Sink> next = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    std::shared_ptr<const Sink> previous;
    {
        std::lock_guard<std::mutex> guard(SinkLock());
        previous = std::exchange(SinkSlot(), std::move(next));
    }
    return previous ? *previous : Sink();
}

bool ErrorReport::HasSink() {
    std::lock_guard<std::mutex> guard(SinkLock());
    return SinkSlot() != nullptr;
}

}  // namespace tavor
