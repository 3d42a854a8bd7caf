#pragma once
// What the opener of the login bonus reads once the popup has closed.
//
// Threading: main thread only.

namespace tavor {

class ILoginBonusResult {
public:
    virtual bool RewardSucceeded() const = 0;
};

}  // namespace tavor
