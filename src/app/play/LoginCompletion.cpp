/*
 * Applies a login answer to the player's progress, then the tutorial table, then the character
 * list, skipping whatever has no target.
 */
#include "app/play/LoginCompletion.h"

#include <span>

#include "app/master/GlobalMaster.h"
#include "app/master/TutorialTable.h"
#include "app/player/GlobalMyInfo.h"

namespace tavor {

void LoginCompletion::Complete(const proto::GameLoginRes& login) const {
    // The tutorial table reads the highest stage: the progress comes first.
    if (myInfo != nullptr) myInfo->singleGameInfo.SetStageMap(login.progressstate().singleprogressstate());
    if (tutorials != nullptr) {
        // The span below views the login's own list without copying it, so it is valid only while
        // the login message lives.
        const auto& cleared = login.tutorialeventidlist();
        tutorials->SetData(master.Tables(), std::span<const std::int32_t>(cleared.data(), cleared.size()),
                           myInfo != nullptr ? myInfo->singleGameInfo.GetHighestStageMainIndex() : 0);
    }
    if (myInfo != nullptr) myInfo->SetMasterDataCharacter();
}

}  // namespace tavor
