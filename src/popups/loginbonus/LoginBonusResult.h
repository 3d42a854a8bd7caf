#pragma once
// What the lobby reads of a closed login-bonus popup: whether the stamp's
// reward reached the player.
//
// Threading: main thread only; read inside the popup's close callback, while
// the popup still exists.

namespace tavor {

class ILoginBonusResult {
public:
    virtual ~ILoginBonusResult() = default;
    virtual bool RewardSucceeded() const = 0;
};

}  // namespace tavor
