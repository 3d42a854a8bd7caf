/*
 * Forwards each account request to the SocialHalvern singleton, looked up anew on every call;
 * callbacks are moved on unchanged, so when they run is decided there.
 */
#include "sdk/halvern/HalvernAccountAdapter.h"

#include <utility>

#include "sdk/halvern/SocialHalvern.h"

namespace tavor {

void HalvernAccountAdapter::LinkHalvernAccount(LinkCallback onDone) {
    SocialHalvern::Inst().LinkHalvernAccount(std::move(onDone));
}

void HalvernAccountAdapter::SwitchByHalvernAccount(LinkCallback onDone) {
    SocialHalvern::Inst().SwitchByHalvernAccount(std::move(onDone));
}

HalvernUserInfo HalvernAccountAdapter::GetUserInfo() const {
    const UserInfo& info = SocialHalvern::Inst().GetUserInfo();
    // Filled by position, so the order must follow HalvernUserInfo's members. The caller gets its
    // own object, not a reference to the singleton's record.
    return HalvernUserInfo{info.BaaSUserId, info.HalvernAccountId, info.IsUnderSixteenYearsOld};
}

std::string HalvernAccountAdapter::GetHalvernAccountCountry() const {
    return SocialHalvern::Inst().GetHalvernAccountCountry();
}

std::string HalvernAccountAdapter::GetCountry() const { return SocialHalvern::Inst().GetCountry(); }

void HalvernAccountAdapter::ResetDeviceAccount() { SocialHalvern::Inst().ResetDeviceAccount(); }

}  // namespace tavor
