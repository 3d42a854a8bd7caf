/*
 * Puts one edge on view and times its arrival. SetSkin shows the model at full scale and, for an
 * edge marked isRegen, starts the pop tween and a task that lowers the mark on the model after
 * kArrivalSeconds. Clear and each new SetSkin end that task through StopArrival, so a reused view
 * carries no countdown over to its next edge.
 */
#include "board/pieces/PuxGameEdgeBaseObj.h"

#include "board/pieces/PuxGameBlockResource.h"
#include "engine/Engine.h"

namespace tavor {

namespace {

constexpr engine::Vector3 kEdgeFullScale{1, 1, 1};

}  // namespace

PuxGameEdgeBaseObj::PuxGameEdgeBaseObj(const PuxGameEdgeBaseObj& other)
    : PuxGameBaseObj(other), edgeObj(other.edgeObj), twsRegen(other.twsRegen) {}

void PuxGameEdgeBaseObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBaseObj::OnCopied(map);
    edgeObj = Remap(map, edgeObj);
    twsRegen = Remap(map, twsRegen);
}

void PuxGameEdgeBaseObj::ReturnToPool() { PuxGameBlockResource::ReturnEdgeObject(this); }

// Works with or without a running task. _time goes back to zero with the handle, because the task
// counts in that field and the next arrival has to start from nothing.
void PuxGameEdgeBaseObj::StopArrival() {
    if (_checkRegenDispose.valid()) engine::Engine::Instance().tasks().Stop(_checkRegenDispose);
    _checkRegenDispose = engine::TaskHandle();
    _time = 0.0f;
}

void PuxGameEdgeBaseObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBaseObj::Init(board, blockWidth, blockHeight);
    if (engine::GameObject* obj = edgeObj.Get()) {
        obj->transform().localPosition = engine::Vector3();
        obj->transform().localScale = kEdgeFullScale;
    }
}

void PuxGameEdgeBaseObj::Clear() {
    PuxGameBaseObj::Clear();
    StopArrival();
    engine::GameObject* obj = edgeObj.Get();
    HangUnderRegenHolder(obj);
    if (obj) obj->transform().localScale = kEdgeFullScale;
    _edge.reset();
}

void PuxGameEdgeBaseObj::SetSkin(const std::shared_ptr<PuxGameEdge>& edge, proto::EdgeDirType dirType) {
    (void)dirType;
    _edge = edge;
    gameObject().SetActive(true);
    engine::GameObject* obj = edgeObj.Get();
    if (obj) {
        obj->SetActive(true);
        HangUnderRegenHolder(obj);
        obj->transform().localScale = kEdgeFullScale;
    }
    const bool arriving = edge && edge->isRegen;
    if (arriving && obj) {
        if (engine::TweenScale* pop = twsRegen.Get()) {
            pop->from = engine::Vector3(0.1f, 0.1f, 0.1f);
            // The end scale is read from the object, so it depends on the reset to full scale
            // above; a view reused halfway through a pop would otherwise grow to that smaller
            // size.
            pop->to = obj->transform().localScale;
            pop->duration = kArrivalSeconds;
            pop->ease = engine::Ease::InOutQuad;
            pop->ResetToBeginning();
            pop->PlayForward();
        }
    }
    StopArrival();
    if (!arriving) return;
    // self is a parameter, not a capture: the coroutine keeps its own copy of a parameter, while
    // the closure is gone after this statement. With frames of 0.25 s, _time reads 0.25, 0.5 and
    // 0.75, and the fourth frame, at 1.0, clears isRegen.
    _checkRegenDispose = StartTask([](PuxGameEdgeBaseObj* self) -> engine::Task {
        for (;;) {
            co_await engine::NextFrame();
            self->_time += static_cast<float>(engine::Engine::Instance().time().deltaTime());
            if (self->_time < kArrivalSeconds) continue;
            if (self->_edge) self->_edge->isRegen = false;
            self->_time = 0.0f;
            co_return;
        }
    }(this));
}

bool PuxGameEdgeBaseObj::OnBreak(const PuxUpdateBreak::EdgeData& data, const PuxUpdateBreak& breakResult) {
    (void)data;
    (void)breakResult;
    return true;
}

}  // namespace tavor
