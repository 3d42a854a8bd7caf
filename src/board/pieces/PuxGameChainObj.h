#pragma once
// The board's floating virus-chain label, "CHAIN {0}", with one animated
// object per grade; a grade runs one animation at a time and a new show of
// the same grade restarts it. Each grade's object hides itself on the first
// frame its animation is no longer playing.
//
// Threading: main thread only; the watches run in the frame's task pass.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Text.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxGameChainObj : public MonoBehaviourUI {
public:
    enum class STEP_TYPE : std::int32_t { Normal = 0, Good = 1, Verygood = 2, Great = 3, Excelent = 4, Fantastic = 5, Max = 6 };

    PuxGameChainObj() = default;
    // A copy runs no watches; its grades are re-pointed at the copy's own.
    PuxGameChainObj(const PuxGameChainObj& other);

    // The grade of a chain count: up to 2 Normal, then one grade per count up
    // to Excelent from 6 on (Fantastic is never chosen).
    static STEP_TYPE GradeOf(std::int32_t count);

    // Every grade hidden, every watch ended.
    void Init();
    void Show(engine::Vector2 vecPos, std::int32_t count);
    void StartAnimation(STEP_TYPE type, engine::Vector2 vecPos, const std::string& text);

    // One entry per grade, in STEP_TYPE order.
    std::vector<engine::Ref<engine::Transform>> chainTr;
    std::vector<engine::Ref<engine::Animation>> chainAnim;
    std::vector<engine::Ref<engine::Text>> chainCount;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::array<engine::TaskHandle, 6> dispose{};
};

}  // namespace tavor
