/*
 * Decides what a tap on an event stage does, from the server time, a shared admission record and
 * the player's shared event state. Initialize refreshes both shared values through the world, the
 * event state only once its answer arrives. OnClickStage then enters the stage or opens a notice,
 * and EnterStage applies the lock rule before the ready popup.
 */
#include "world/event/astrine/AstrineEventWorldStageBase.h"

#include "foundation/logging/CLog.h"
#include "proto/rules/RichEventAdmission.h"
#include "world/event/astrine/AstrineEventWorld.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {

std::shared_ptr<const proto::RichEventAdmissionInfo> AstrineEventWorldStageBase::_admissionInfo;
std::optional<proto::RichEventInfoRes> AstrineEventWorldStageBase::_eventInfo;

void AstrineEventWorldStageBase::ResetSharedStateForTests() {
    _admissionInfo.reset();
    _eventInfo.reset();
}

AstrineEventWorld* AstrineEventWorldStageBase::EventWorld() const { return dynamic_cast<AstrineEventWorld*>(World()); }

void AstrineEventWorldStageBase::Initialize(WorldBase* world, WorldChapter* chapter, const proto::Stage& stage,
                                            engine::Transform* anchor) {
    WorldStageBase::Initialize(world, chapter, stage, anchor);
    AstrineEventWorld* eventWorld = EventWorld();
    if (eventWorld == nullptr) {
        CLog::ERR("AstrineEventWorldStageBase: stage ", stage.mapid(), " is not in the event world");
        return;
    }
    _admissionInfo = eventWorld->GetAdmissionInfo(kAstrineEventId);
    // Captures nothing, since the target is static: the node may be gone when the answer arrives.
    eventWorld->GetEventInfo([](const proto::RichEventInfoRes& info) { _eventInfo = info; });
}

void AstrineEventWorldStageBase::OnClickStage() {
    AstrineEventWorld* world = EventWorld();
    if (world == nullptr) return;
    const std::optional<ServerTime> now = world->ServerNow();
    // Closed is tested before finished, so the paid-entry and lobby handling applies whatever
    // IsFinished would say.
    if (IsClosed(_admissionInfo.get(), now)) {
        // Until an answer has arrived, the player counts as not having paid.
        if (_eventInfo && _eventInfo->paidstate()) {
            EnterStage();
            return;
        }
        // To the lobby however the box closes, even once the world is gone.
        const AstrineEventWorld::EventServices* services = world->GetEventServices();
        // The callback is copied into the closure, because the services pointer leads into the
        // world and would not outlive it.
        world->OpenNoticeBox(kClosedNotice, [goToLobby = services ? services->goToLobby : nullptr] {
            if (goToLobby) goToLobby();
        });
        return;
    }
    if (!IsFinished(_admissionInfo.get(), now)) {
        EnterStage();
        return;
    }
    world->OpenNoticeBox(kFinishedNotice, {});
}

void AstrineEventWorldStageBase::EnterStage() {
    WorldBase* world = World();
    if (world == nullptr) return;
    // With current main index 4, an uncleared stage of index 5 stops here, while a cleared stage
    // of index 2 passes.
    if (!_stage.clear() && _stage.mainindex() != world->CurrentStageMainIndex()) return;
    WorldProgressState::SelectStage(_stage.mapid());
    world->OpenStageReadyPopup(_stage, {});
}

}  // namespace tavor
