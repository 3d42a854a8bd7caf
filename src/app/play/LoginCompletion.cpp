#include "app/play/LoginCompletion.h"

#include <span>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/master/TutorialTable.h"
#include "app/play/StageRecords.h"

namespace tavor {

void LoginCompletion::Complete(const proto::GameLoginRes& login) const {
    stages.SetStageMap(master.MapInfoFromMasterData(), login.progressstate().singleprogressstate());
    if (tutorials != nullptr) {
        const auto& cleared = login.tutorialeventidlist();
        tutorials->SetData(master.Tables(), std::span<const std::int32_t>(cleared.data(), cleared.size()),
                           stages.GetHighestStageMainIndex());
    }
    if (myInfo != nullptr) myInfo->SetMasterDataCharacter();
}

}  // namespace tavor
