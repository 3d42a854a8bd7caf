#pragma once
// Regeneration of a single-player board: the stage's reserve layout is fed
// to the board one row at a time on two kinds of timer, one started by a
// count of launched pills and one started while few viruses are left.
// Timers only count down while the play is running.
//
// The regeneration does not know the board type; the board implements
// PuxGameRegenBoard and normally forwards OnGameNewLine to
// PuxGameLogic::OnGameNewLineSig after moving its pieces in flight.
//
// Threading: main thread only. OnFixedUpdate and OnEventLaunch call the
// board's hook synchronously; the hook must not call back into the same
// PuxGameRegen.
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/logic/PuxGameLogic.h"

namespace tavor {

// What the regeneration needs of its board and the play session.
class PuxGameRegenBoard {
public:
    virtual ~PuxGameRegenBoard() = default;
    // A new line is to be inserted (one reserve row: width blocks, width
    // horizontal and width + 1 vertical edges, null where none).
    virtual void OnGameNewLine(const BlockList& listBlock, const std::vector<EdgePtr>& listHEdge,
                               const std::vector<EdgePtr>& listVEdge) = 0;
    // True while the play session's state is Play.
    virtual bool IsPlaying() const = 0;
    // The virus count shown to the local player.
    virtual std::int32_t DisplayVirusCount() const = 0;
};

class PuxGameRegen {
public:
    struct RegenData {
        BlockList listBlock;             // width entries
        std::vector<EdgePtr> listHEdge;  // width entries
        std::vector<EdgePtr> listVEdge;  // width + 1 entries
    };

    PuxGameRegen() = default;

    // Neither is owned; both must outlive this object or be replaced by
    // another OnStart. Without OnStart nothing regenerates.
    void OnStart(PuxGameLogic* gameLogic, PuxGameRegenBoard* gameBoard);
    // Starts a play: reserve row 0 next, no pending line, launch counter
    // from the stage's rule plus the skill bonus (never negative).
    void Init();
    // After each pill launch.
    void OnEventLaunch();
    // Once per fixed step, after the board's own step.
    void OnFixedUpdate();
    // Every reserve row has been used.
    bool EndRegen() const;

    // Internal steps, public for the board's developer tools and tests.
    // Takes the next reserve row to the board; false (and both triggers
    // dead until the next Init) when the reserve is used up.
    bool AddNewLine();
    std::optional<RegenData> GetRegenLine();
    void UpdateRegenTimer(std::vector<float>& timer);

    std::int32_t CurLine() const { return curLine; }
    std::int32_t RegenPillCount() const { return regenPillCount; }
    const std::vector<float>& RegenPillCountTimer() const { return regenPillCountTimer; }
    const std::vector<float>& RegenMinVirusTimer() const { return regenMinVirusTimer; }

private:
    const MapInfo* Map() const;
    std::int32_t StartPillCount() const;
    void AppendTimers(std::vector<float>& timer) const;
    // The next reserve row into `data` (its lists keep their storage);
    // false when there is none.
    bool FillRegenLine(RegenData& data);

    PuxGameLogic* gameLogic = nullptr;
    PuxGameRegenBoard* gameBoard = nullptr;
    std::int32_t curLine = 0;
    std::int32_t regenPillCount = 0;
    std::vector<float> regenPillCountTimer;
    std::vector<float> regenMinVirusTimer;
    // The line handed to the board, kept between lines (empty in between).
    RegenData _line;
};

}  // namespace tavor
