#pragma once
// The current platform account record: the back-end user's id and id token,
// the linked account's id and avatar address, and the linked and under-16
// flags. The account facade owns the one instance; only Update writes it.
//
// Threading: main thread only.
#include <memory>
#include <string>

#include "sdk/halvern/AccountAge.h"
#include "sdk/kestra/KestraRecords.h"

namespace tavor {

class UserInfo {
public:
    std::string BaaSUserId;
    std::string HalvernAccountId;
    std::string AvvoProfileUrl;
    std::string IdToken;
    bool IsLinkedHalvern = false;
    bool IsUnderSixteenYearsOld = false;

    // Reads the back-end user; none leaves the record unchanged. Linked: the
    // account's id and avatar address, and under-16 from the full birth date
    // against `today` (an unknown birth date counts as under 16). Unlinked:
    // no account id and the age flag back to false; the avatar address stays.
    void Update(const std::shared_ptr<kestra::BaaSUser>& user, const CivilDate& today);
};

}  // namespace tavor
