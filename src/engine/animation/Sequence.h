#pragma once
// A tween made of other tweens and callbacks placed on one timeline.
//
//   auto s = Tweens::NewSequence();
//   s->Append(Tweens::Scale(t, {1.2f, 1.2f, 1}, 0.1))
//      .Append(Tweens::Scale(t, {1, 1, 1}, 0.1))
//      .Join(Tweens::Fade(group, 0, 0.1))
//      .AppendCallback([] { ... });
//
// The sequence is a Tween (Tween.h) whose length per loop is the end of its
// last item; its own delay, loops, ease, direction and finishing apply to the
// whole timeline. A child belongs to it once added: it is no longer driven on
// its own, and its own delay counts as time before it on the timeline. A
// child with endless loops plays one loop here. Children are shown from the
// moment the timeline first reaches them; before that their targets are left
// alone. A child's onFinished fires when the timeline passes its end going
// forwards; a callback fires when the timeline reaches its time going
// forwards, and again after the timeline went back before it (rewind, loop,
// yoyo). A child whose owner is destroyed is skipped. Killing the sequence
// kills its children.
//
// Add children before the sequence starts playing; items added later join
// the timeline but the sequence's length changes under it.
//
// Threading: main thread only; callbacks run inside the sequence's Advance
// (or the control call that moved it).
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/Tween.h"

namespace tavor::engine {

class Sequence : public Tween {
public:
    // Prefer Tweens::NewSequence(), which also schedules it.
    Sequence();
    ~Sequence() override;

    // At the current end of the timeline.
    Sequence& Append(std::shared_ptr<Tween> tween);
    // At the start of the item appended or inserted last (0 when none).
    Sequence& Join(std::shared_ptr<Tween> tween);
    // At `time` seconds into the timeline.
    Sequence& Insert(double time, std::shared_ptr<Tween> tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double time, std::function<void()> callback);

    size_t itemCount() const { return _items.size(); }

protected:
    void Render(double position) override;
    void Apply(float) override {}
    void OnKill() override;

private:
    struct Item {
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        double start = 0;
        bool passed = false;  // callback fired / child's end passed
    };

    Sequence& Place(double time, std::shared_ptr<Tween> tween);
    // Shows every item at `time` seconds into one loop.
    void RenderTime(double time);
    static double Span(const Tween& tween);

    std::vector<Item> _items;
    double _lastStart = 0;
    int _renderedLoop = -1;
};

}  // namespace tavor::engine
