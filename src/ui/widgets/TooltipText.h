#pragma once
// A tooltip that scales in, waits a second and scales out, sized to its
// text plus a margin.
//
// The wait runs as a task of the tooltip itself, so it ends when the tooltip
// goes (or is hidden): no task outlives its object. A new Show starts over.
//
// Threading: main thread only.
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Text.h"
#include "engine/animation/TweenComponents.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class TooltipText : public MonoBehaviourUI {
public:
    static constexpr float MarginWidth = 110.0f;
    static constexpr float MarginHeight = 60.0f;
    static constexpr double HoldSeconds = 1.0;

    // The text argument is not applied: the tooltip shows its template's text.
    void Show(const char* text = nullptr);

    engine::Ref<engine::Text> textTooltip;
    engine::Ref<engine::TweenScale> tsTooltip;
    bool _isReverse = false;
    engine::Ref<engine::RectTransform> _rtThis;
    engine::Ref<engine::RectTransform> _rtText;
    engine::Vector2 _prevSize;

protected:
    void Start() override;
    void Update() override;

private:
    void OnTweenFinished();
    engine::Task ReverseLater();
    void Subscribe();

    engine::TaskHandle _reverseTask;
    bool _subscribed = false;
};

}  // namespace tavor
