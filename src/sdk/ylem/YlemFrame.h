#pragma once
// What every proxy and request of the social-graph binding stands on: the
// proxy's handle and ownership, the thread dispatchers, and the callback
// frame that matches a native result to its request by context number.
//
// Threading: requests may be made from any thread; the native library calls
// back on a thread of its choosing. A request's callback runs on that thread
// with borrowed objects (valid only while it runs) when the request had no
// dispatcher, or later through the dispatcher with owning copies. The frame's
// lock is held only around its tables, never while a callback or Dispatch
// runs.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Ylem {

// A native object's handle; owning proxies delete the object when released.
class SwigProxy {
public:
    SwigProxy(void* cPtr, bool cMemoryOwn) : swigCPtr(cPtr), swigCMemOwn(cMemoryOwn) {}
    SwigProxy(const SwigProxy&) = delete;
    SwigProxy& operator=(const SwigProxy&) = delete;

    static void* getCPtr(const SwigProxy* proxy) { return proxy ? proxy->swigCPtr : nullptr; }
    void* Handle() const { return swigCPtr; }
    bool OwnsNative() const { return swigCMemOwn; }

protected:
    ~SwigProxy() = default;
    // Deletes through `deleter` when owned, then drops the handle; a second
    // release does nothing.
    void Release(void (*deleter)(void*));

    void* swigCPtr;
    bool swigCMemOwn;

private:
    std::mutex _lock;
};

class IThreadDispatcher {
public:
    virtual ~IThreadDispatcher() = default;
    // Runs the action later on the thread this dispatcher serves.
    virtual void Dispatch(std::function<void()> action) = 0;
};

// The engine's main-thread queue: actions run at the start of a frame.
class GameThreadDispatcher final : public IThreadDispatcher {
public:
    static std::shared_ptr<IThreadDispatcher> Dispatcher();
    void Dispatch(std::function<void()> action) override;
};

struct ThreadDispatcherHelper {
    static std::shared_ptr<IThreadDispatcher> Dispatcher() { return GameThreadDispatcher::Dispatcher(); }
};

// One class's context counter and tables of outstanding requests.
class CallbackFrame {
public:
    // Registers a request; its context number is the counter, then raised.
    std::int32_t Register(std::any callback, std::shared_ptr<IThreadDispatcher> dispatcher);

    // Takes the request out of the tables, then runs `deliver` with its
    // callback (as Delegate) and dispatcher (may be null). Taking is one step
    // under the lock, so of two results for one context only the first is
    // delivered, even from two threads at once. A context not outstanding
    // does nothing; a missing callback or anything `deliver` throws is logged.
    template <class Delegate>
    void Deliver(std::intptr_t context, const std::function<void(const Delegate&, IThreadDispatcher*)>& deliver);

    std::size_t PendingCount() const;

private:
    bool Take(std::int32_t id, std::any& callback, std::shared_ptr<IThreadDispatcher>& dispatcher);
    static void LogFailure(const char* what);

    mutable std::mutex _callbacksLock;
    std::int32_t _callbackContextId = 0;
    std::map<std::int32_t, std::any> _pendingCallbacks;
    std::map<std::int32_t, std::shared_ptr<IThreadDispatcher>> _dispatchers;
};

template <class Delegate>
void CallbackFrame::Deliver(std::intptr_t context,
                            const std::function<void(const Delegate&, IThreadDispatcher*)>& deliver) {
    const auto id = static_cast<std::int32_t>(context);
    std::any entry;
    std::shared_ptr<IThreadDispatcher> dispatcher;
    if (!Take(id, entry, dispatcher)) return;
    try {
        const Delegate* callback = std::any_cast<Delegate>(&entry);
        if (!callback || !*callback) {
            LogFailure(("no callback for context " + std::to_string(id)).c_str());
        } else {
            deliver(*callback, dispatcher.get());
        }
    } catch (const std::exception& e) {
        LogFailure(e.what());
    } catch (...) {
        LogFailure("unknown error");
    }
}

}  // namespace Ylem
