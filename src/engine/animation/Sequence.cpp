/*
 * Items, each a child tween or a callback, sit at start times on one timeline whose length grows
 * as they are placed. Render turns the sequence's position into a loop and an eased time, and
 * RenderTime brings each item to that time in the order they were added. A child taken into the
 * sequence is marked as owned and not playing, and is positioned from here.
 */
#include "engine/animation/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Time.h"

namespace tavor::engine {

Sequence::Sequence() : Tween(0) {}

Sequence::~Sequence() = default;

// A loop count below 1 counts as a single pass. Delay 0.5, duration 2 and three loops give 6.5.
double Sequence::Span(const Tween& tween) { return tween._delay + tween._duration * std::max(tween._loops, 1); }

Sequence& Sequence::Place(double time, std::shared_ptr<Tween> tween) {
    if (!tween || tween.get() == this) return *this;
    if (tween->_inSequence) {
        Debug::LogError("Sequence: a tween can belong to one sequence only");
        return *this;
    }
    if (!std::isfinite(time) || time < 0) time = 0;
    tween->_inSequence = true;
    tween->_playing = false;
    _lastStart = time;
    // The span must be read before the tween is moved into the list below.
    _duration = std::max(_duration, time + Span(*tween));
    _items.push_back({std::move(tween), {}, time, false});
    return *this;
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) { return Place(_duration, std::move(tween)); }

// Starts with the tween placed last. Intervals and callbacks do not move that start, so a Join
// after AppendInterval still lines up with the earlier tween.
Sequence& Sequence::Join(std::shared_ptr<Tween> tween) { return Place(_lastStart, std::move(tween)); }

Sequence& Sequence::Insert(double time, std::shared_ptr<Tween> tween) { return Place(time, std::move(tween)); }

Sequence& Sequence::AppendInterval(double seconds) {
    if (std::isfinite(seconds) && seconds > 0) _duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(_duration, std::move(callback));
}

Sequence& Sequence::InsertCallback(double time, std::function<void()> callback) {
    if (!callback) return *this;
    if (!std::isfinite(time) || time < 0) time = 0;
    _items.push_back({nullptr, std::move(callback), time, false});
    _duration = std::max(_duration, time);
    return *this;
}

void Sequence::Render(double position) {
    const Spot spot = Locate(position);
    // Leaving a loop forwards: finish what it still had to show.
    if (_renderedLoop >= 0 && spot.loop > _renderedLoop) {
        // An odd Yoyo loop runs backwards and so finishes at time 0; other loops finish at the
        // full duration.
        const bool leftRanBack = loopType() == LoopType::Yoyo && _renderedLoop % 2 == 1;
        RenderTime(leftRanBack ? 0 : duration());
    }
    _renderedLoop = spot.loop;
    RenderTime(static_cast<double>(Eased(spot.progress)) * duration());
}

void Sequence::OnKill() {
    for (Item& item : _items) {
        if (item.tween) item.tween->Kill();
    }
}

void Sequence::RenderTime(double time) {
    const std::weak_ptr<char> alive = _token;
    // Items may be added by callbacks; index loop on purpose.
    for (size_t i = 0; i < _items.size(); ++i) {
        // A callback or child may have killed or destroyed this sequence. The token is tested
        // first, because IsActive needs a living object.
        if (alive.expired() || !IsActive()) return;
        Item& item = _items[i];
        if (!item.tween) {
            // Moving back before the start re-arms the callback, so it fires again on the next
            // forward pass.
            if (time + kTimeEpsilon < item.start) {
                item.passed = false;
            } else if (!item.passed) {
                // Set before the call, so a render from inside the callback does not fire it
                // again.
                item.passed = true;
                auto callback = item.callback;  // the list may grow inside
                callback();
            }
            continue;
        }
        std::shared_ptr<Tween> child = item.tween;
        if (!child->CheckOwner()) continue;
        const double local = time - item.start - child->_delay;
        // A child not reached yet stays untouched, but one already started is still rendered,
        // clamped to 0, so going back returns it to its beginning.
        if (time + kTimeEpsilon < item.start && !child->_started) continue;
        const double total = child->Duration();
        // An endless child is held to one pass. With start 2, delay 0.5 and duration 1, time 3
        // puts it at 0.5.
        const double at = std::clamp(local, 0.0, std::isinf(total) ? child->_duration : total);
        const bool atEnd = local >= (std::isinf(total) ? child->_duration : total) - kTimeEpsilon;
        child->EnsureStarted();
        child->_position = at;
        child->_backwards = false;
        child->_complete = atEnd;
        child->Render(at);
        if (!atEnd) {
            // Leaving the end re-arms onFinished, which is sent once per arrival there.
            item.passed = false;
        } else if (!item.passed) {
            item.passed = true;
            child->onFinished.OnNext();
        }
    }
}

}  // namespace tavor::engine
