// Gimmick reactions that breaking calls into. They are entry points only for
// now and change nothing; the gimmick rules give them their bodies here.
#include "rules/PuxGameLogic.h"

namespace tavor {

// Blows the dust off the blocks next to a broken or landed cell.
void PuxGameLogic::UpdateDust(Point /*point*/) {}

// Costs the asteroids at (skill) or beside (match) the broken cells a hit.
void PuxGameLogic::UpdateSpecialUfo(const std::vector<Point>& /*breakList*/, bool /*isSkill*/,
                                    PuxUpdateBreak& /*updateBreak*/) {}

// Lights the next light-bulb group once the lit one is used up.
void PuxGameLogic::UpdateLockCoinBlock() {}

// Turns a hit random help block into a real help block with hp 1.
void PuxGameLogic::SetRandomHelpBlock(const BlockPtr& /*block*/) {}

// Starts a broken shell travelling (moving-shell list; its cell emptied).
void PuxGameLogic::AddShell(const BlockPtr& /*gameBlock*/) {}

// Collects the big coins that nothing covers any more into the record.
void PuxGameLogic::UpdateBigCoin(PuxUpdateBreak& /*updateBreak*/) {}

}  // namespace tavor
