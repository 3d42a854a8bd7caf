/*
 * Drives the event icon from two answers and a timer. `Start` hides the root, begins the periodic
 * check and asks for the admission record, whose arrival shows the icon or hides it. Until the
 * record is held the check returns early; after the finish it sends one request, and `OnEventInfo`
 * decides whether the icon stays. `Hide` also ends the timer, so nothing here brings the icon back
 * afterwards.
 */
#include "world/event/astrine/AstrineEventEntryIconController.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/tasks/Observable.h"

namespace tavor {

AstrineEventEntryIconController::~AstrineEventEntryIconController() { *_alive = false; }

void AstrineEventEntryIconController::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    _root = Remap(map, _root);
    _clearText = Remap(map, _clearText);
    _redDot = Remap(map, _redDot);
    _entryButton = Remap(map, _entryButton);
}

bool AstrineEventEntryIconController::IsShown() const {
    // An icon without a root is judged by its own object alone.
    return gameObject().activeInHierarchy() && (!_root || _root->activeSelf());
}

void AstrineEventEntryIconController::Start() {
    _isRewardExist.reset();
    // Hidden before the lookup below, so a record handed over during that call could still show
    // the root.
    SetObjectActive(_root, false);
    if (engine::Button* button = _entryButton.Get()) {
        _click = button->onClick.Subscribe([this] { OnClick(); });
    }
    _timeObserver = engine::Interval(engine::Engine::Instance().tasks(), CheckSeconds,
                                     [this](std::int64_t) { ValidateIconState(); });
    if (!_services || !_services->admission) return;
    const std::weak_ptr<bool> alive = _alive;
    _services->admission->GetAdmissionInfo(RichEventAdmissionInfoManager::ASTRINE_EVENT_ID,
                                           [this, alive](const RichEventAdmissionInfoManager::Record& record) {
                                               if (!alive.expired()) OnAdmissionInfo(record);
                                           });
}

void AstrineEventEntryIconController::OnAdmissionInfo(const RichEventAdmissionInfoManager::Record& record) {
    if (!record) {
        Hide();
        return;
    }
    _admissionInfo = record;
    SetObjectActive(_root, true);
    engine::Debug::Log("event entry icon: shown " + record->eventid());
}

void AstrineEventEntryIconController::ValidateIconState() {
    const proto::RichEventAdmissionInfo* record = _admissionInfo.get();
    const std::optional<ServerTime> now = _services ? _services->clock.ServerNow() : std::nullopt;
    if (!record || !IsFinished(record, now)) return;
    // Tested before the reward guard, so that an icon kept for a waiting reward still goes away at
    // the close.
    if (IsClosed(record, now)) {
        Hide();
        return;
    }
    // A stored result means the answer has come; a blocked button means a request is under way.
    // Either one stops the next tick from asking again.
    if (_isRewardExist.has_value() || !ButtonInteractable()) return;
    SetButtonInteractable(false);
    if (!_services || !_services->requestEventInfo) return;
    const std::weak_ptr<bool> alive = _alive;
    _services->requestEventInfo([this, alive](std::optional<proto::RichEventInfoRes> answer) {
        if (!alive.expired()) OnEventInfo(answer);
    });
}

void AstrineEventEntryIconController::OnEventInfo(const std::optional<proto::RichEventInfoRes>& answer) {
    // A failed ask keeps the button blocked: the check is not sent again.
    if (!answer || answer->error() != proto::NONE) return;
    // Stored before the button is released: with the button interactable and no result, the next
    // tick would send the request again.
    _isRewardExist = AstrineEventInfoResExtensions::IsRewardToReceiveExist(*answer);
    SetButtonInteractable(true);
    if (!*_isRewardExist) Hide();
}

void AstrineEventEntryIconController::Hide() {
    // Read first, because deactivating the object makes `IsShown` false and the log line would be
    // lost.
    const bool wasShown = IsShown();
    SetObjectActive(&gameObject(), false);
    _timeObserver.Dispose();
    if (wasShown) {
        engine::Debug::Log(std::string("event entry icon: hidden ") +
                           (_admissionInfo ? _admissionInfo->eventid() : std::string(kAstrineEventId)));
    }
}

void AstrineEventEntryIconController::OnClick() {
    if (!_admissionInfo || !_services || !_services->admission) return;
    _services->admission->LoadEventWorld(_admissionInfo->eventid());
}

void AstrineEventEntryIconController::SetButtonInteractable(bool interactable) {
    if (engine::Button* button = _entryButton.Get()) {
        button->interactable = interactable;
    } else {
        // `ButtonInteractable` reads this mark back, so the single request also holds for an icon
        // without a button.
        _checking = !interactable;
    }
}

bool AstrineEventEntryIconController::ButtonInteractable() const {
    if (const engine::Button* button = _entryButton.Get()) return button->interactable;
    return !_checking;
}

}  // namespace tavor
