#include "client/tutorial/TutorialsStage.h"

#include "client/ClientRoles.h"
#include "client/tutorial/Tutorials.h"
#include "client/versus/VersusBackKeyParts.h"
#include "engine/tasks/TaskRunner.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor {

namespace {

engine::Task OneFrameWithoutTutorial() { co_await engine::NextFrame(); }

bool TutorialRuns() {
    const TutorialManager* manager = LiveTutorialManager();
    return manager != nullptr && manager->OnTutorial();
}

}  // namespace

void SetResultTutorialDoors(PuxsPanelResultDoors& d) {
    d.setNeedConditionData = [](std::int32_t kind, bool on, std::int32_t count) {
        if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(kind, on, count);
    };
    // The manager holds the result's show sequence for as long as a
    // tutorial the event started runs. A lesson of the play that still runs
    // when the play ends (the first stage's, which ends with the result) is
    // told but not waited for: it would wait for the result in turn.
    d.setCurEventConditionTypeAndWaitForOneFrame = [](std::int32_t type) -> engine::Task {
        TutorialManager* manager = LiveTutorialManager();
        if (!manager) return OneFrameWithoutTutorial();
        if (manager->OnTutorial()) {
            manager->SetCurEventConditionType(type);
            return OneFrameWithoutTutorial();
        }
        return manager->SetCurEventConditionTypeAndWaitForOneFrame(type);
    };
}

void SetLimitTutorialHooks(PuxGamePlayLimitServices& s) {
    s.setNeedActionCondition = [](proto::TutorialNeedActionConditionType kind, std::int32_t on, std::int32_t count) {
        if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(kind, on != 0, count);
    };
}

void SetMissionTutorialHooks(PuxsGameMissionServices& s) {
    s.tutorialEventCondition = []() {
        const TutorialManager* manager = LiveTutorialManager();
        return static_cast<proto::TutorialEventConditionType>(manager ? manager->CurEventConditionType() : 0);
    };
    s.setTutorialEventCondition = [](proto::TutorialEventConditionType condition) {
        if (TutorialManager* manager = LiveTutorialManager()) manager->SetCurEventConditionType(condition);
    };
}

void SetFieldTutorialDoors(PuxsGameFieldDoors& d) {
    d.tutorialRunning = TutorialRuns;
    d.closeTopMessageBox = [] {
        Popups& popups = Roles().popups;
        return popups.TopPopupIsBox() && popups.CloseTopPopup(POPUP_RESULT_ID::FORCE);
    };
    d.pressTutorialBubble = PressSpeechBubble;
    d.closeTopTutorialPopup = [] {
        Popups& popups = Roles().popups;
        if (popups.TopPopup() == TopPopupKind::Tutorial) popups.CloseTopPopup(POPUP_RESULT_ID::FORCE);
    };
}

}  // namespace tavor
