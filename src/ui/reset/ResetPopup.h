#pragma once
// A confirm-or-cancel panel outside the popup stack (no handle, result,
// dim layer, order or back key): it animates itself in and out and reports
// the answer through two callbacks, which it holds only from Show until its
// hide animation starts, so an answer during the hide animation calls
// nothing.
//
// Show: the panel's object is enabled; the backdrop's and the panel's
// opacity and the panel's scale run forward along their curves at once (on
// scaled time); the returned task ends when all three have. Hide: the
// callbacks are cleared, the three run backward at once, then the panel's
// object is disabled.
//
// Threading: main thread only; the animations are tasks of this component.
#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/values/FromToCurve.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class ResetPopup final : public MonoBehaviourUI {
public:
    ResetPopup() = default;
    ResetPopup(const ResetPopup& other);

    engine::Ref<engine::CanvasGroup> backGroup;
    FromToCurve backAlphaCurve = FromToCurve::Default();
    engine::Ref<engine::CanvasGroup> panelGroup;
    engine::Ref<engine::RectTransform> panel;
    FromToCurve panelAlphaCurve = FromToCurve::Default();
    FromToCurve panelScaleCurve = FromToCurve::Default();
    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    engine::TaskHandle Show(std::function<void()> confirm, std::function<void()> cancel);
    void OnConfirm();
    void OnCancel();
    engine::TaskHandle Hide();

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task Animate(bool forward);
    engine::Task ShowRoutine();
    engine::Task HideRoutine();
};

}  // namespace tavor
