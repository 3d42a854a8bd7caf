/*
 * Gives up native handles and keeps the tables that match results to outstanding requests.
 * Register stores a callback and its optional dispatcher under one number, and Take later removes
 * both in one locked step and moves them out to Deliver. GameThreadDispatcher hands actions to the
 * engine's main-thread queue.
 */
#include "sdk/ylem/YlemFrame.h"

#include "engine/Debug.h"
#include "engine/app/MainThreadQueue.h"

namespace Ylem {

void SwigProxy::Release(void (*deleter)(void*)) {
    // The deleter runs with this lock held, so it must not release the same proxy again:
    // std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(_lock);
    if (swigCPtr == nullptr) return;
    if (swigCMemOwn) {
        swigCMemOwn = false;
        deleter(swigCPtr);
    }
    swigCPtr = nullptr;
}

std::shared_ptr<IThreadDispatcher> GameThreadDispatcher::Dispatcher() {
    static std::mutex _lock;
    static std::shared_ptr<IThreadDispatcher> _mainDispatcher;
    std::lock_guard<std::mutex> lock(_lock);
    if (!_mainDispatcher) _mainDispatcher = std::make_shared<GameThreadDispatcher>();
    return _mainDispatcher;
}

void GameThreadDispatcher::Dispatch(std::function<void()> action) {
    tavor::engine::MainThreadQueue::Instance().Post(std::move(action));
}

std::int32_t CallbackFrame::Register(std::any callback, std::shared_ptr<IThreadDispatcher> dispatcher) {
    std::lock_guard<std::mutex> lock(_callbacksLock);
    const std::int32_t id = _callbackContextId;
    // The unsigned addition lets the counter wrap, so 2147483647 is followed by -2147483648; a
    // signed overflow would be undefined.
    _callbackContextId = static_cast<std::int32_t>(static_cast<std::uint32_t>(_callbackContextId) + 1u);
    _pendingCallbacks[id] = std::move(callback);
    // A null dispatcher gets no entry, so Take leaves its output argument alone and Deliver's
    // pointer stays null.
    if (dispatcher) _dispatchers[id] = std::move(dispatcher);
    return id;
}

bool CallbackFrame::Take(std::int32_t id, std::any& callback, std::shared_ptr<IThreadDispatcher>& dispatcher) {
    std::lock_guard<std::mutex> lock(_callbacksLock);
    auto it = _pendingCallbacks.find(id);
    if (it == _pendingCallbacks.end()) return false;
    callback = std::move(it->second);
    _pendingCallbacks.erase(it);
    auto d = _dispatchers.find(id);
    if (d != _dispatchers.end()) {
        dispatcher = std::move(d->second);
        _dispatchers.erase(d);
    }
    return true;
}

std::size_t CallbackFrame::PendingCount() const {
    std::lock_guard<std::mutex> lock(_callbacksLock);
    return _pendingCallbacks.size();
}

void CallbackFrame::LogFailure(const char* what) {
    tavor::engine::Debug::LogError(std::string("Ylem callback failed: ") + what);
}

}  // namespace Ylem
