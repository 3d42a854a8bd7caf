/*
 * Keeps match and virus counts per chain id in an ordered map. Counting for an unknown id creates
 * its entry from zero, while the getters look ids up and never add one.
 */
#include "rules/logic/PuxGameChain.h"

#include <algorithm>
#include <limits>

namespace tavor {

void PuxGameChain::Init() {
    nextChainID = 1;
    // Entries made and dropped at once leave their storage for the play.
    dicChain.clear();
    for (std::int32_t i = 1; i <= kPlayChains; ++i) dicChain.try_emplace(-i);
    dicChain.clear();
}

std::int32_t PuxGameChain::GetNewChainID() {
    const std::int32_t id = nextChainID;
    // The counter stops at the largest int32 instead of overflowing; from there the same id is
    // returned again.
    if (nextChainID < std::numeric_limits<std::int32_t>::max()) ++nextChainID;
    return id;
}

void PuxGameChain::AddNewChain(std::int32_t chainID) { dicChain.try_emplace(chainID); }

void PuxGameChain::AddVirus(std::int32_t chainID) { ++dicChain[chainID].virusCount; }

void PuxGameChain::AddChain(std::int32_t chainID) {
    Data& data = dicChain[chainID];
    // Reads the count before it is raised: 0 at the first match, 1 at the second, which is the
    // first to sound.
    if (data.chainCount > 0 && _playSound) _playSound(SoundPillMatchingChain);
    ++data.chainCount;
}

std::int32_t PuxGameChain::GetChainCount(std::int32_t chainID) const {
    const auto it = dicChain.find(chainID);
    return it == dicChain.end() ? 0 : it->second.chainCount;
}

std::int32_t PuxGameChain::GetVirusCount(std::int32_t chainID) const {
    const auto it = dicChain.find(chainID);
    return it == dicChain.end() ? 0 : it->second.virusCount;
}

std::int32_t PuxGameChain::GetMaxChain() const {
    std::int32_t best = 0;
    for (const auto& [id, data] : dicChain) best = std::max(best, data.chainCount);
    return best;
}

}  // namespace tavor
