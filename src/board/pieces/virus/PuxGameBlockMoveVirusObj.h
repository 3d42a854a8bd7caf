#pragma once
// The view of a moving virus: a virus with hit points that, hit but not
// destroyed, plays its disappearing, is moved by the rules engine to a
// random free cell and appears there again; its last hit plays its
// destruction and empties its cells in the rules engine.
//
// Life of one use: resting (STOP, "Idle") → hit with hit points left:
// disappearing (MOVE, 0.4 s + 0.8 s) → moved → appearing (STOP, 0.1 s +
// 0.65 s; breakable again 0.65 s after the marks come back) → resting. A
// hit during a jump stops both tasks and starts over. The last hit:
// destroying (0.35 s), then back to the pool; it runs once per use.
//
// The tasks run on this view on the engine's scaled game time and end with
// it.
//
// Threading: main thread only.
#include "board/pieces/virus/PuxGameBlockVirusBaseObj.h"
#include "board/pieces/virus/PuxGameMoveVirusSkin.h"

namespace tavor {

class PuxGameBlockMoveVirusObj : public PuxGameBlockVirusBaseObj {
public:
    static constexpr double kDisappearSeconds = 0.4;
    static constexpr double kMoveSeconds = 0.8;
    static constexpr double kAppearSeconds = 0.1;
    static constexpr double kAppearedSeconds = 0.65;
    static constexpr double kDestroySeconds = 0.35;

    PuxGameBlockMoveVirusObj() = default;
    PuxGameBlockMoveVirusObj(const PuxGameBlockMoveVirusObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void Clear() override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    // False while the virus survives the hit (it jumps); true on its last.
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void SetBlockStatus() override;

    engine::Task Disappear();
    engine::Task Appear();
    // Starts the destruction once per use.
    void Destroy();
    engine::Task CoDestroy();
    void StopAppearAndDisappearTasks();

    bool OnDestroyStarted() const { return onDestroy; }
    bool IsDisappearing() const;
    bool IsAppearing() const;

    // The moving-virus skin, or none.
    engine::Ref<PuxGameMoveVirusSkin> virusColorObj;
    // Parts from the template (each optional).
    engine::Ref<engine::GameObject> allVirus;
    engine::Material grayScaleMaterial;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Trigger(const char* name);
    // Marks below `count` shown, the others hidden.
    void ShowMarks(std::int32_t count);

    bool onDestroy = false;
    engine::TaskHandle coAppear;
    engine::TaskHandle coDisappear;
    engine::TaskHandle coDestroy;
};

}  // namespace tavor
