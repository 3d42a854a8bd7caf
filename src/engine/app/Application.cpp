/*
 * Carries pause, focus and quit notices from any thread to the main thread: they gather in a queue
 * under `_lock`, and DeliverPending drains it, updating the state the getters read before telling
 * listeners. The frame rate is kept by the engine and only forwarded here.
 */
#include "engine/app/Application.h"

#include <exception>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::engine {

int Application::targetFrameRate() const { return _engine.targetFrameRate(); }

void Application::SetTargetFrameRate(int fps) { _engine.SetTargetFrameRate(fps); }

void Application::Push(Pending event) {
    std::lock_guard<std::mutex> hold(_lock);
    _queue.push_back(event);
}

void Application::NotifyPause(bool paused) { Push({Kind::Pause, paused}); }

void Application::NotifyFocus(bool focused) { Push({Kind::Focus, focused}); }

void Application::Quit() {
    // `exchange` lets one caller through even when several threads ask at once, so a single quit
    // event is queued.
    if (_quitRequested.exchange(true)) return;
    Push({Kind::Quit, true});
}

void Application::DeliverPending() {
    std::vector<Pending> batch;
    {
        std::lock_guard<std::mutex> hold(_lock);
        // The swap frees the lock before listeners run; one that calls NotifyPause would otherwise
        // lock a mutex its own thread already holds.
        batch.swap(_queue);
    }
    for (const Pending& e : batch) {
        try {
            Deliver(e);
        } catch (const std::exception& ex) {
            Debug::LogException(ex.what());
        } catch (...) {
            Debug::LogException("unknown exception in an application event listener");
        }
    }
}

void Application::Deliver(const Pending& e) {
    switch (e.kind) {
        case Kind::Pause:
            if (e.value == _paused) return;
            // Stored first, so listeners read the new value from isPaused(), and it stands even if
            // one throws.
            _paused = e.value;
            _pauseChanged.OnNext(e.value);
            return;
        case Kind::Focus:
            if (e.value == _focused) return;
            _focused = e.value;
            _focusChanged.OnNext(e.value);
            return;
        case Kind::Quit:
            if (_quitDelivered) return;
            _quitDelivered = true;
            _quitting.OnNext();
            return;
    }
}

}  // namespace tavor::engine
