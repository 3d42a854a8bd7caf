/*
 * Keeps one process-wide list of blocks without duplicates, which List exposes by reference, so
 * later adds and removals show through it.
 */
#include "board/game/PuxUntargetableBlockList.h"

#include <algorithm>

namespace tavor {

namespace {

// Built on first use, so it does not depend on the initialisation order of statics elsewhere.
BlockList& Shared() {
    static BlockList list;
    return list;
}

}  // namespace

const BlockList& PuxUntargetableBlockList::List() { return Shared(); }

void PuxUntargetableBlockList::Add(const BlockPtr& block) {
    if (block && !Contains(block)) Shared().push_back(block);
}

void PuxUntargetableBlockList::Remove(const BlockPtr& block) {
    BlockList& list = Shared();
    list.erase(std::remove(list.begin(), list.end(), block), list.end());
}

bool PuxUntargetableBlockList::Contains(const BlockPtr& block) {
    const BlockList& list = Shared();
    return std::find(list.begin(), list.end(), block) != list.end();
}

void PuxUntargetableBlockList::ClearUntargetableBlockList() { Shared().clear(); }

}  // namespace tavor
