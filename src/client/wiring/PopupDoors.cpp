/*
 * Publishes the stage-ready view's services for as long as a PopupDoors object lives: the
 * constructor fills them from the root, the destructor puts back an empty set.
 */
#include "client/wiring/PopupDoors.h"

#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalBonusStage.h"
#include "popups/stage/ready/views/StageReadyViewServices.h"

namespace tavor {

namespace {

StageReadyViewServices ViewServices(Global& root) {
    StageReadyViewServices services;
    services.playInfo = root.PlayInfo();
    services.master = &root.Master();
    services.bonusStage = dynamic_cast<GlobalBonusStage*>(root.BonusStage());
    // Looked up at each call, unlike the pointers above, which are taken once from the root; gives
    // null without a root or with player data of another type.
    services.singleGameInfo = []() -> const SingleGameInfo* {
        Global* global = Global::GetInstance();
        const auto* myInfo = global ? dynamic_cast<const GlobalMyInfo*>(global->MyInfo()) : nullptr;
        return myInfo ? &myInfo->singleGameInfo : nullptr;
    };
    return services;
}

}  // namespace

PopupDoors::PopupDoors(Global& root) { StageReadyViewServices::Set(ViewServices(root)); }

PopupDoors::~PopupDoors() { StageReadyViewServices::Set({}); }

void PopupDoors::CheckSeams(SeamCheck& seams) const {
    seams.Check("StageReadyViewServices", StageReadyViewServices::Get());
}

}  // namespace tavor
