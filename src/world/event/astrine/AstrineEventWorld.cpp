/*
 * Runs the event world's entry and after-stage steps as tasks, and hands the stage nodes' requests
 * to a set of callbacks that can be installed and removed at run time. Entry finishes the base
 * set-up before it reports two tutorial conditions, each followed by a frame. After a stage update
 * the tutorial wait comes first and the badge presentation second. The forwarding methods check
 * that the services are installed, and the callback too where they use one, so a call without them
 * yields null or nothing.
 */
#include "world/event/astrine/AstrineEventWorld.h"

#include <utility>

#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "ui/widgets/icons/BadgeGainHelper.h"

namespace tavor {

void AstrineEventWorld::DeclareRequired(RequiredHooks& hooks) const {
    WorldBase::DeclareRequired(hooks);
    DeclareInstalled(hooks, _eventServices, "eventServices");
}

engine::Task AstrineEventWorld::CoInitialize(WorldStageMapPtr stageMap) {
    auto start = WorldBase::CoInitialize(std::move(stageMap));
    co_await start;
    auto entered = CoSetTutorialCondition(proto::TUTORIAL_EVENT_CONDITION_TYPE_ASTRINE_ENTER);
    co_await entered;
    auto stay = CoSetTutorialCondition(proto::TUTORIAL_EVENT_CONDITION_TYPE_ASTRINE_STAY);
    co_await stay;
}

engine::Task AstrineEventWorld::CoSetTutorialCondition(proto::TutorialEventConditionType condition) {
    // The check covers only the call: the frame below is waited for even without services, so
    // CoInitialize keeps its timing.
    if (_eventServices && _eventServices->setTutorialCondition) _eventServices->setTutorialCondition(condition);
    // One frame for the tutorials to react.
    co_await engine::NextFrame();
}

void AstrineEventWorld::GetEventInfo(EventInfoCallback onInfo) {
    if (!_eventServices || !_eventServices->requestEventInfo) return;
    _eventServices->requestEventInfo(
        [alive = std::weak_ptr<bool>(_alive), onInfo = std::move(onInfo)](const proto::RichEventInfoRes& info) {
            if (alive.expired() || !onInfo) return;
            onInfo(info);
        });
}

engine::Task AstrineEventWorld::CoAfterStageUpdate() {
    auto tutorial = CoTriggerTutorial();
    co_await tutorial;
    // The badges come with the server's game result; only those of the
    // event world's range are shown here, the others wait for their own
    // sequence.
    const auto filter = BadgeGainHelper::BadgeFilter::Create(proto::BADGE_TYPE_ASTRINE_EVENT_WORLD_START,
                                                             proto::BADGE_TYPE_ASTRINE_EVENT_WORLD_END);
    auto gain = BadgeGainHelper::ProcessBadgeGain(BadgeGainHelper::EGainRoot::ETC,
                                                  BadgeGainHelper::BadgeReason::G_EVENT_REWARD, {}, {filter});
    co_await gain;
}

engine::Task AstrineEventWorld::CoTriggerTutorial() {
    const BadgeData* badges = BadgeGainHelper::GetServices().collection;
    const proto::UserBadgeData* starPiece =
        badges != nullptr ? badges->GetBadgeData(proto::BADGE_TYPE_ASTRINE_EVENT_WORLD_STAR_PIECE) : nullptr;
    // A platinum star piece ends the step before the need condition is set. A missing badge record
    // or a lower grade goes on to the wait.
    if (starPiece != nullptr && starPiece->badgegradetype() == proto::BADGE_GRADE_TYPE_PLATINUM) co_return;
    if (!_eventServices) co_return;
    if (_eventServices->setNeedConditionData) {
        _eventServices->setNeedConditionData(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_ASTRINE_EVENT_CLEANING, true);
    }
    // A table without the tutorial has nothing that would ever clear it.
    auto cleared = engine::WaitUntil([this] {
        // Fetched anew at each poll, because ClearEventServices may empty the optional during the
        // wait; a pointer kept from before would then dangle. Removed services end the wait.
        const EventServices* s = GetEventServices();
        return !s || !s->hasTutorial || !s->hasTutorial(kCleaningTutorial) || !s->isClearTutorial ||
               s->isClearTutorial(kCleaningTutorial);
    });
    co_await cleared;
}

AstrineEventWorld::AdmissionRecord AstrineEventWorld::GetAdmissionInfo(const std::string& eventId) const {
    // Null stands for three cases alike: no services, no callback, or no record for the id.
    return _eventServices && _eventServices->getAdmissionInfo ? _eventServices->getAdmissionInfo(eventId) : nullptr;
}

std::optional<ServerTime> AstrineEventWorld::ServerNow() const {
    return _eventServices ? _eventServices->clock.ServerNow() : std::nullopt;
}

void AstrineEventWorld::OpenNoticeBox(const std::string& messageLabel, std::function<void()> onClosed) const {
    if (_eventServices && _eventServices->openNoticeBox) {
        _eventServices->openNoticeBox(messageLabel, std::move(onClosed));
    } else {
        // Only logs: onClosed is not run on this path.
        CLog::ERR("AstrineEventWorld: no notice box for ", messageLabel);
    }
}

void AstrineEventWorld::GoToLobby() const {
    if (_eventServices && _eventServices->goToLobby) _eventServices->goToLobby();
}

}  // namespace tavor
