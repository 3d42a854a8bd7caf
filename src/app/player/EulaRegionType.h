#pragma once
// The agreement region the web link's reply gives the player: which terms
// and consent rules apply (European: the data-sharing consent).

namespace tavor {

enum class EulaRegionType {
    General = 0,
    America = 1,
    European = 2,
    Australian = 3,
    TraditionalChineseCommon = 4,
    Korean = 5,
    Japanese = 6,
};

}  // namespace tavor
