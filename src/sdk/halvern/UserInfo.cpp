/*
 * Flattens the back-end user's optional fields into plain strings and flags, with an absent text
 * becoming an empty string.
 */
#include "sdk/halvern/UserInfo.h"

namespace tavor {

void UserInfo::Update(const std::shared_ptr<kestra::BaaSUser>& user, const CivilDate& today) {
    if (!user) return;
    BaaSUserId = user->UserId.value_or("");
    IdToken = user->IdToken.value_or("");
    const auto& account = user->HalvernAccount;
    if (!account) {
        IsLinkedHalvern = false;
        HalvernAccountId.clear();
        // The flag belonged to the account that was linked.
        IsUnderSixteenYearsOld = false;
        return;
    }
    IsLinkedHalvern = true;
    // A linked account with no avatar, or one whose avatar lacks an image origin or etag, empties
    // the address left by an earlier call.
    AvvoProfileUrl = account->Avvo ? account->Avvo->GetImageUrl().value_or("") : "";
    HalvernAccountId = account->HalvernAccountId.value_or("");
    const auto age =
        AccountAge::YearsOld({account->BirthdayYear, account->BirthdayMonth, account->BirthdayDay}, today);
    IsUnderSixteenYearsOld = !age || *age < 16;
}

}  // namespace tavor
