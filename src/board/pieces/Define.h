#pragma once
// Board constants that the developer rule panel may change while a game
// runs; every board of the process reads the same values.
//
// Threading: main thread only.

namespace tavor {

struct Define {
    // Seconds a piece must be held at an obstacle before the drag walk lets
    // it pass.
    static inline float MinObstaclePassTime = 0.2f;
    // Obstacles are passed in order: the walk stops at the first one unless
    // the pass is allowed.
    static inline bool PassInOrder = true;
    // While the pass arrow shows, a pill's view stays where it is.
    static inline bool PassInFixed = true;
    static inline bool RainbowPass = true;
};

}  // namespace tavor
