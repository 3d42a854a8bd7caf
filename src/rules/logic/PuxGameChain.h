#pragma once
// Chain bookkeeping of one board. A chain is the cascade that one move sets
// off: every block that moves because of a break carries the break's chain
// id (PuxGameBlock::chainID, 0 for none) and every match such a block makes
// belongs to that chain. Per chain the board counts the matches that broke a
// virus (chainCount, which scores the match) and the viruses broken.
//
// Ids are handed out from 1 and never reused within a play; Init starts a
// play again from 1 with no chains. The entries' storage is recycled
// (RecyclingAllocator.h), and Init makes room for kPlayChains of them, so
// chains counted during play allocate nothing until a play has more.
//
// Threading: main thread only. The sound callback runs synchronously inside
// AddChain and must not call back into this object.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "foundation/containers/RecyclingAllocator.h"

namespace tavor {

class PuxGameChain {
public:
    struct Data {
        std::int32_t chainCount = 0;
        std::int32_t virusCount = 0;
    };

    // The board sound (a SOUND_GAME_PUX key) of every counted match after
    // the first of a chain.
    static constexpr std::int32_t SoundPillMatchingChain = 124;
    // Chains a play is given room for at Init.
    static constexpr std::int32_t kPlayChains = 256;

    using ChainMap =
        std::map<std::int32_t, Data, std::less<std::int32_t>, RecyclingAllocator<std::pair<const std::int32_t, Data>>>;

    // `playSound` plays a board sound once as an effect; none plays nothing.
    explicit PuxGameChain(std::function<void(std::int32_t)> playSound = {}) : _playSound(std::move(playSound)) {}

    void Init();
    // Returns the next id and advances the counter.
    std::int32_t GetNewChainID();
    // Adds the entry (0, 0); an id already present keeps its entry.
    void AddNewChain(std::int32_t chainID);
    // One more virus broken by the chain's runs.
    void AddVirus(std::int32_t chainID);
    // One more virus-breaking match of the chain; from the second on the
    // chain sound plays once.
    void AddChain(std::int32_t chainID);
    // 0 for an id without entry.
    std::int32_t GetChainCount(std::int32_t chainID) const;
    std::int32_t GetVirusCount(std::int32_t chainID) const;
    // The largest chainCount of the play, 0 when no chain counted.
    std::int32_t GetMaxChain() const;
    // Chains are kept until Init; nothing to do for a block that leaves.
    void RemoveBlock(std::int32_t /*chainID*/) {}

    const ChainMap& DicChain() const { return dicChain; }

    ChainMap dicChain;
    std::int32_t nextChainID = 1;

private:
    std::function<void(std::int32_t)> _playSound;
};

}  // namespace tavor
