// Gimmick reactions that the fixed step and the block motion call, until the
// gimmick rules give them bodies: a shell that stops stays listed, no mask
// gimmick switches and no bonus box counts down. Replace this file's bodies
// with the real rules; the callers do not change.
#include "rules/PuxGameLogic.h"

namespace tavor {

void PuxGameLogic::DestroyShell(const BlockPtr& /*shell*/) {}

void PuxGameLogic::SwitchMaskGimmickStatus() {}

void PuxGameLogic::EventHelpBonusCount() {}

}  // namespace tavor
