#pragma once
// The Astrine event world: the 3D world of the crossover event, a world kind
// of the framework. On entry it tells the tutorials that the event world was
// entered; on request it asks the game server for the player's event state
// (star pieces and rewards); after a played stage's update it waits for the
// event's cleaning tutorial and shows the event world's badges that the
// server granted with the play (they arrive in the pending badges with the
// game result; none are made here) through the badge-gain presentation.
//
// It also carries what the event's stage nodes need: the admission record,
// the server clock, the notice box and the way back to the lobby.
//
// The cleaning tutorial is waited for only while the tutorial table holds
// it: a table without it (or no table) ends the wait at once.
//
// Threading: main thread only. The event state's answer arrives from the
// request API's pump and is dropped once the world is gone; the steps run
// as tasks of the world's object.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "Event.pb.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Clock.h"
#include "world/event/base/WorldBase.h"
// Complete for the node pool the world owns.
#include "world/event/base/WorldStageBase.h"

namespace tavor {

class AstrineEventWorld final : public WorldBase {
public:
    using EventInfoCallback = std::function<void(const proto::RichEventInfoRes& info)>;
    using AdmissionRecord = std::shared_ptr<const proto::RichEventAdmissionInfo>;

    static constexpr std::int32_t kCleaningTutorial = proto::TUTORIAL_EVENT_KEY_DEMO_ASTRINE_CLEAR;

    // All required.
    struct EventServices {
        // UTC now on the server clock; none before it is set.
        Clock& clock;
        // Sends `RichEventInfoReq` (fields at their defaults) without the
        // input blocker; `onInfo` only for an answer without an error.
        std::function<void(EventInfoCallback onInfo)> requestEventInfo{};
        // The tutorial engine's screen condition.
        std::function<void(proto::TutorialEventConditionType condition)> setTutorialCondition{};
        std::function<void(proto::TutorialNeedActionConditionType kind, bool on)> setNeedConditionData{};
        // The tutorial table holds the tutorial / it is cleared (tutorials
        // switched off count as cleared).
        std::function<bool(std::int32_t tutorialId)> hasTutorial{};
        std::function<bool(std::int32_t tutorialId)> isClearTutorial{};
        // The admission record of an event id, or null (the lookup asks the
        // server then).
        std::function<AdmissionRecord(const std::string& eventId)> getAdmissionInfo{};
        // The notice box ("Notice" over the message label of the tutorial
        // texts, OK, dimmed at the default depth); `onClosed` whatever the
        // result.
        std::function<void(const std::string& messageLabel, std::function<void()> onClosed)> openNoticeBox{};
        // Loads the lobby scene.
        std::function<void()> goToLobby{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("requestEventInfo", requestEventInfo)
                .Need("setTutorialCondition", setTutorialCondition)
                .Need("setNeedConditionData", setNeedConditionData)
                .Need("hasTutorial", hasTutorial)
                .Need("isClearTutorial", isClearTutorial)
                .Need("getAdmissionInfo", getAdmissionInfo)
                .Need("openNoticeBox", openNoticeBox)
                .Need("goToLobby", goToLobby);
        }
    };

    void SetEventServices(EventServices services) { _eventServices.emplace(std::move(services)); }
    void ClearEventServices() { _eventServices.reset(); }
    // The installed event services, or null.
    const EventServices* GetEventServices() const { return _eventServices ? &*_eventServices : nullptr; }
    std::string HookOwnerName() const override { return "AstrineEventWorld"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    engine::Task CoInitialize(WorldStageMapPtr stageMap) override;
    engine::Task OnAfterStageUpdatedRoutine() override { return CoAfterStageUpdate(); }
    void OnDragRightEndOfWorld() override {}
    void OnDragLeftEndOfWorld() override {}

    // The player's event state; `onInfo` is not called for a failed ask or
    // once the world is gone.
    void GetEventInfo(EventInfoCallback onInfo);
    engine::Task CoAfterStageUpdate();
    engine::Task CoTriggerTutorial();

    // For the event's nodes.
    AdmissionRecord GetAdmissionInfo(const std::string& eventId) const;
    std::optional<ServerTime> ServerNow() const;
    void OpenNoticeBox(const std::string& messageLabel, std::function<void()> onClosed) const;
    void GoToLobby() const;

private:
    engine::Task CoSetTutorialCondition(proto::TutorialEventConditionType condition);

    std::optional<EventServices> _eventServices;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
