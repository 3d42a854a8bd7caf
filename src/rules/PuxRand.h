#pragma once
// The seeded generator of the rules engine. Every decision that shapes a
// board draws from its one instance, so the same seed and the same sequence
// of calls give the same board.
//
// A 64-bit linear congruential state (x * 1103515245 + 12345, wrapping);
// each draw yields bits 16..47 of the new state as a signed 32-bit number.
// Unlike the classic 15-bit variant the whole 64-bit state feeds back.
//
// Threading: none; one owner, main thread only. Draws never allocate.
#include <cstdint>

namespace tavor {

class PuxRand {
public:
    PuxRand() = default;

    // Writing the seed restarts the sequence: the state becomes the seed
    // sign-extended to 64 bits and the draw count 0.
    std::int32_t Seed() const { return _seed; }
    void Seed(std::int32_t seed);

    std::uint64_t RandNum() const { return _randNum; }
    std::int32_t RandCount() const { return _randCount; }

    // One draw over the whole signed 32-bit range.
    std::int32_t Rand();

    // min + |r rem (max - min)| for one draw r (remainder truncated toward
    // zero, the difference taken in wrapping 32-bit arithmetic). Equal bounds
    // return max without drawing. For min < max the result lies in
    // [min, max - 1]; for min > max in [min, 2*min - max - 1].
    std::int32_t Range(std::int32_t min, std::int32_t max);

private:
    std::int32_t _seed = 0;
    std::uint64_t _randNum = 0;
    std::int32_t _randCount = 0;
};

}  // namespace tavor
