#pragma once
// The view of one chain edge between two cells, lying along a row border or
// a column border; edge views have their own pool. An edge that came with a
// new line grows in from a tenth of its size and counts as arriving for
// 0.8 s.
//
// Threading: main thread only.
#include <memory>

#include "board/pieces/PuxGameBaseObj.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/animation/TweenComponents.h"
#include "rules/model/PuxGameEdge.h"

namespace tavor {

class PuxGameEdgeBaseObj : public PuxGameBaseObj {
public:
    static constexpr double kArrivalSeconds = 0.8;

    PuxGameEdgeBaseObj() = default;
    // A copy shows no edge; its parts are re-pointed at the copy's own.
    PuxGameEdgeBaseObj(const PuxGameEdgeBaseObj& other);

    using PuxGameBaseObj::OnBreak;
    using PuxGameBaseObj::SetSkin;

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void Clear() override;
    // Shows the edge, growing it in when it came with a new line.
    virtual void SetSkin(const std::shared_ptr<PuxGameEdge>& edge, proto::EdgeDirType dirType);
    // Whether the hit took the edge off the board; the base keeps it (true,
    // nothing changes).
    virtual bool OnBreak(const PuxUpdateBreak::EdgeData& data, const PuxUpdateBreak& breakResult);

    const std::shared_ptr<PuxGameEdge>& Edge() const { return _edge; }

    // Parts from the template (each optional).
    engine::Ref<engine::GameObject> edgeObj;
    engine::Ref<engine::TweenScale> twsRegen;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    void ReturnToPool() override;
    void StopArrival();

    std::shared_ptr<PuxGameEdge> _edge;
    engine::TaskHandle _checkRegenDispose;
    float _time = 0.0f;
};

}  // namespace tavor
