#pragma once
// Injected input: pointer events, the back key, keys and text.
//
// Threading: main thread only.
//
// Flow per frame: hosts and tests inject events at any time; they queue.
// The loop calls `BeginFrame()`, which moves the queue into this frame
// (events injected later wait for the next frame) and updates the polling
// state (`GetKeyDown`, `touchCount`, ...). The loop then takes this frame's
// events with `TakeFrameEvents()` and hands each to the UI and to
// `Deliver(event)`, which calls the listeners (`Pointer()`, `BackKey()`,
// `Key()`, `Text()`) before it returns; `DispatchFrameEvents()` does both for
// loops that need nothing in between. Listeners may inject more events; those
// arrive next frame. Listener re-entrancy is as for `Subject`.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/tasks/Observable.h"

namespace tavor::engine {

enum class PointerPhase { Down, Drag, Up, Click };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    float x = 0;
    float y = 0;
};

struct KeyEvent {
    int keyCode = 0;
    bool down = true;
};

// Key codes the client uses (printable characters use their ASCII codes).
namespace KeyCode {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int BackQuote = 96;
inline constexpr int UpArrow = 273;
inline constexpr int DownArrow = 274;
inline constexpr int RightArrow = 275;
inline constexpr int LeftArrow = 276;
inline constexpr int F1 = 282;
}  // namespace KeyCode

enum class InputEventKind { Pointer, BackKey, Key, Text };

struct InputEvent {
    InputEventKind kind = InputEventKind::Pointer;
    PointerEvent pointer;  // kind == Pointer
    KeyEvent key;          // kind == Key
    std::string text;      // kind == Text (UTF-8)
};

struct PointerState {
    int pointerId = 0;
    float x = 0;
    float y = 0;
};

class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void InjectPointer(PointerEvent event);
    // The phone's back key (its own event; not an Escape key press).
    void InjectBackKey();
    void InjectKey(int keyCode, bool down);
    // Typed characters (UTF-8), as a text field or console receives them.
    void InjectText(std::string utf8);

    // Loop side: starts this frame's input (see the file comment).
    void BeginFrame();
    // This frame's events in injection order; a second call in the same
    // frame returns nothing.
    std::vector<InputEvent> TakeFrameEvents();
    // Calls the listeners of `event`'s kind.
    void Deliver(const InputEvent& event);
    // TakeFrameEvents() and Deliver() each.
    void DispatchFrameEvents();

    // Polling state of the current frame.
    bool GetKeyDown(int keyCode) const { return _keysDown.count(keyCode) != 0; }
    bool GetKeyUp(int keyCode) const { return _keysUp.count(keyCode) != 0; }
    // Held at the end of this frame's events.
    bool GetKey(int keyCode) const { return _keysHeld.count(keyCode) != 0; }
    bool GetBackKeyDown() const { return _backKeyDown; }
    // Text typed this frame.
    const std::string& inputString() const { return _inputString; }
    // Pointers held down at the end of this frame's events, in order of going
    // down.
    int touchCount() const { return static_cast<int>(_held.size()); }
    const std::vector<PointerState>& touches() const { return _held; }
    std::optional<PointerState> GetTouch(int pointerId) const;
    bool GetPointerDown(int pointerId) const { return _pointersDown.count(pointerId) != 0; }
    bool GetPointerUp(int pointerId) const { return _pointersUp.count(pointerId) != 0; }
    // Position of the last pointer event seen (0, 0 before any).
    float pointerX() const { return _lastX; }
    float pointerY() const { return _lastY; }
    // Events still queued for a later frame.
    size_t PendingCount() const { return _queue.size(); }

    Subject<PointerEvent>& Pointer() { return _pointer; }
    Subject<Unit>& BackKey() { return _backKey; }
    Subject<KeyEvent>& Key() { return _key; }
    Subject<std::string>& Text() { return _text; }

private:
    std::deque<InputEvent> _queue;
    std::vector<InputEvent> _frameEvents;
    std::set<int> _keysDown, _keysUp, _keysHeld;
    std::set<int> _pointersDown, _pointersUp;
    std::vector<PointerState> _held;
    bool _backKeyDown = false;
    std::string _inputString;
    float _lastX = 0;
    float _lastY = 0;

    Subject<PointerEvent> _pointer;
    Subject<Unit> _backKey;
    Subject<KeyEvent> _key;
    Subject<std::string> _text;
};

}  // namespace tavor::engine
