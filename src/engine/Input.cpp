/*
 * Collects injected input in a queue and releases it one frame at a time. The Inject methods
 * append; BeginFrame moves the queue into the frame list and replays it into the polling state,
 * and the same events then go out through TakeFrameEvents and Deliver. After BeginFrame, polling
 * already shows the whole frame's outcome, even to the first listener. The down and up sets, the
 * back key flag and the typed text last one frame, while held keys, held pointers and the last
 * position carry over.
 */
#include "engine/Input.h"

#include <algorithm>

namespace tavor::engine {

void Input::InjectPointer(PointerEvent event) {
    InputEvent e;
    e.kind = InputEventKind::Pointer;
    e.pointer = event;
    _queue.push_back(std::move(e));
}

void Input::InjectBackKey() {
    InputEvent e;
    e.kind = InputEventKind::BackKey;
    _queue.push_back(std::move(e));
}

void Input::InjectKey(int keyCode, bool down) {
    InputEvent e;
    e.kind = InputEventKind::Key;
    e.key = KeyEvent{keyCode, down};
    _queue.push_back(std::move(e));
}

void Input::InjectText(std::string utf8) {
    if (utf8.empty()) return;
    InputEvent e;
    e.kind = InputEventKind::Text;
    e.text = std::move(utf8);
    _queue.push_back(std::move(e));
}

void Input::BeginFrame() {
    _keysDown.clear();
    _keysUp.clear();
    _pointersDown.clear();
    _pointersUp.clear();
    _backKeyDown = false;
    _inputString.clear();
    // Replaces the list, so events of the previous frame that nobody took are discarded, though
    // they did update the held state.
    _frameEvents.assign(std::make_move_iterator(_queue.begin()), std::make_move_iterator(_queue.end()));
    _queue.clear();

    for (const InputEvent& e : _frameEvents) {
        switch (e.kind) {
            case InputEventKind::Pointer: {
                const PointerEvent& p = e.pointer;
                _lastX = p.x;
                _lastY = p.y;
                auto held = std::find_if(_held.begin(), _held.end(),
                                         [&](const PointerState& s) { return s.pointerId == p.pointerId; });
                switch (p.phase) {
                    case PointerPhase::Down:
                        _pointersDown.insert(p.pointerId);
                        // A repeated Down updates the existing entry, so an id appears once in
                        // _held and keeps its place.
                        if (held == _held.end()) {
                            _held.push_back(PointerState{p.pointerId, p.x, p.y});
                        } else {
                            held->x = p.x;
                            held->y = p.y;
                        }
                        break;
                    case PointerPhase::Drag:
                        if (held != _held.end()) {
                            held->x = p.x;
                            held->y = p.y;
                        }
                        break;
                    case PointerPhase::Up:
                        // Recorded even if the pointer was not held, unlike a key release. Down
                        // and Up in one frame set both flags and leave the pointer out of
                        // touches().
                        _pointersUp.insert(p.pointerId);
                        if (held != _held.end()) _held.erase(held);
                        break;
                    case PointerPhase::Click:
                        break;
                }
                break;
            }
            case InputEventKind::BackKey:
                _backKeyDown = true;
                break;
            case InputEventKind::Key:
                // For a key not held before, down, down, up in one frame gives one entry in
                // _keysDown, one in _keysUp, and GetKey false.
                if (e.key.down) {
                    // Auto-repeat of a held key is not a new press.
                    if (_keysHeld.insert(e.key.keyCode).second) _keysDown.insert(e.key.keyCode);
                } else if (_keysHeld.erase(e.key.keyCode) != 0) {
                    _keysUp.insert(e.key.keyCode);
                }
                break;
            case InputEventKind::Text:
                _inputString += e.text;
                break;
        }
    }
}

std::vector<InputEvent> Input::TakeFrameEvents() { return std::exchange(_frameEvents, {}); }

void Input::Deliver(const InputEvent& event) {
    switch (event.kind) {
        case InputEventKind::Pointer:
            _pointer.OnNext(event.pointer);
            break;
        case InputEventKind::BackKey:
            _backKey.OnNext(Unit{});
            break;
        case InputEventKind::Key:
            _key.OnNext(event.key);
            break;
        case InputEventKind::Text:
            _text.OnNext(event.text);
            break;
    }
}

void Input::DispatchFrameEvents() {
    // The loop owns the vector it walks, so a listener that calls BeginFrame cannot invalidate it.
    for (const InputEvent& e : TakeFrameEvents()) Deliver(e);
}

std::optional<PointerState> Input::GetTouch(int pointerId) const {
    for (const PointerState& s : _held) {
        if (s.pointerId == pointerId) return s;
    }
    return std::nullopt;
}

}  // namespace tavor::engine
