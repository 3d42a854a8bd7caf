#pragma once
// The blocks a soap shot is flying to, shared by every soap of the process:
// a later shot leaves them out of its targets (the rules' exclusion list),
// and a block leaves the list when its shot arrives. The board empties it
// whenever a game is set up, so no block of an earlier game stays excluded.
//
// Threading: main thread only.
#include "rules/logic/PuxGameLogic.h"

namespace tavor {

class PuxUntargetableBlockList {
public:
    // The exclusion list as the rules' targeting takes it.
    static const BlockList& List();
    // Adds the block once; none is ignored.
    static void Add(const BlockPtr& block);
    static void Remove(const BlockPtr& block);
    static bool Contains(const BlockPtr& block);
    static void ClearUntargetableBlockList();
};

}  // namespace tavor
