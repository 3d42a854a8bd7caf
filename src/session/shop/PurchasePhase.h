#pragma once
// The phase of the one money purchase in progress, shared by the whole
// game: the platform store's facade keeps it, the shop, the settings screen
// and network recovery read and write it.
#include <cstdint>

namespace tavor {

enum class EPurchasePhase : std::int32_t {
    None = 0,              // no purchase in progress
    KestraPurchase = 1,    // the store purchase started, not yet verified by the game server
    KestraRecovery = 2,    // the store recovers unprocessed purchases
    VerifyGameServer = 3,  // the verification (or recovery notice) is out to the game server
};

}  // namespace tavor
