#pragma once
// The account requests' view of the platform account facade: forwards the
// link, switch and device reset to `SocialHalvern` and reads its account
// record. Holds nothing of its own.
//
// Threading: main thread only.
#include "session/account/AccountManager.h"

namespace tavor {

class HalvernAccountAdapter final : public HalvernAccountFacade {
public:
    void LinkHalvernAccount(LinkCallback onDone) override;
    void SwitchByHalvernAccount(LinkCallback onDone) override;
    HalvernUserInfo GetUserInfo() const override;
    std::string GetHalvernAccountCountry() const override;
    std::string GetCountry() const override;
    void ResetDeviceAccount() override;
};

}  // namespace tavor
