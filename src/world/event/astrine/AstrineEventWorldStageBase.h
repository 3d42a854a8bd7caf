#pragma once
// A stage node of the Astrine event world. Each node's set-up takes the
// event's admission record and asks the world for the player's event state;
// both are shared by all the event's nodes (the last answer wins). A tap
// enters the stage while the event runs; after the event has finished it
// shows the finish notice and stays; after it has closed only a player who
// paid for admission enters, the others see the close notice and go to the
// lobby. Without an admission record the event counts as running.
//
// Entering: a stage that is neither cleared nor the current one is locked;
// otherwise the stage is selected and its ready popup opened.
//
// Threading: main thread only; the event state arrives from the request
// API's pump.
#include <memory>
#include <optional>

#include "Event.pb.h"
#include "world/event/base/WorldStageBase.h"

namespace tavor {

class AstrineEventWorld;

class AstrineEventWorldStageBase final : public WorldStageBase {
public:
    static constexpr const char* kFinishedNotice = "AstrineEvent_Event_End_Popup_1";
    static constexpr const char* kClosedNotice = "AstrineEvent_Event_End_Popup_2";

    AstrineEventWorldStageBase() = default;
    AstrineEventWorldStageBase(const AstrineEventWorldStageBase& other) = default;

    void Initialize(WorldBase* world, WorldChapter* chapter, const proto::Stage& stage,
                    engine::Transform* anchor) override;
    void EnterStage();

    // Shared by all the event's nodes.
    static const std::shared_ptr<const proto::RichEventAdmissionInfo>& AdmissionInfo() { return _admissionInfo; }
    static const std::optional<proto::RichEventInfoRes>& EventInfo() { return _eventInfo; }
    static void ResetSharedStateForTests();

protected:
    void OnClickStage() override;

private:
    AstrineEventWorld* EventWorld() const;

    static std::shared_ptr<const proto::RichEventAdmissionInfo> _admissionInfo;
    static std::optional<proto::RichEventInfoRes> _eventInfo;
};

}  // namespace tavor
