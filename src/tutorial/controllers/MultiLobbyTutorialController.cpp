/*
 * Queues the steps of the versus lobby's tutorials; LoadTutorialScenarios only adds steps, whose
 * callbacks run later. The practice script ends in one waiting step: its start builds _match and
 * asks for the map, a shared answer record ends the wait, and its end callback hands _match to the
 * matching area or clears the run. Without a main scene found in Init, the hand-over does nothing.
 */
#include "tutorial/controllers/MultiLobbyTutorialController.h"

#include <memory>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "versus/lobby/PuxmMainScene.h"
#include "versus/lobby/PuxmMatchingArea.h"

namespace tavor {

bool IsPracticeMatch(const GlobalPlayInfo& play) {
    // A friend battle makes its match in the versus scene itself, whoever
    // the last opponent was.
    return !play.isFriendBattle && play.User[1].userNo.Value() == kPracticeOpponentUserNo;
}

proto::UserMatchingRes BuildPracticeMatch(const GlobalMyInfo& me, const std::string& opponentName) {
    return BuildPracticeMatch(PracticePlayerOf(me), opponentName);
}

void MultiLobbyTutorialController::Awake() {
    // The old subscription goes first, so a repeated Awake leaves one tap handler. A tap only
    // raises onSkip; it ends no step here.
    _skipTap.Dispose();
    if (skipButton) _skipTap = skipButton->onClick.Subscribe([this](engine::Unit) { onSkip = true; });
}

void MultiLobbyTutorialController::Init(engine::GameObject* handler) {
    TutorialBase::Init(handler);
    mainScene = handler ? handler->GetComponent<PuxmMainScene>() : nullptr;
    ContentType = TutorialContentType::MultiLobbyTutorial;
}

void MultiLobbyTutorialController::LoadTutorialScenarios(TutorialInfo& info) {
    if (info.baseData.tutorialtype() == proto::TUTORIAL_TYPE_POPUP_IMAGE) {
        WaitForTutorialTip(info, _doors.openTutorialTip);
        return;
    }
    if (info.baseData.eventid() == kAutoMultiPlay) {
        TutorialBasicRule(info);
        return;
    }
    WaitFor(0, [this] { SetDimmed(true); });
    int next = 0;
    // Each call queues one line and moves next on; -1 means the lines have run out.
    while (ShowSpeechBubbleGuide(info, next) != -1) {
    }
    WaitFor(0, [this] {
        if (engine::Button* skip = skipButton.Get()) {
            skip->gameObject().SetActive(false);
            skip->interactable = false;
        }
        SetDimmed(false);
    });
}

void MultiLobbyTutorialController::TutorialBasicRule(TutorialInfo& info) {
    int next = 0;
    // The blocker goes up with the first of four lines and stays up until the last step's end
    // callback, which lowers it on both of its ways out.
    ShowSpeechBubbleGuide(info, next, [this] { SetBlocker(true); });
    for (int i = 0; i < 3; ++i) ShowSpeechBubbleGuide(info, next);

    // The answer of this run: set once the map request has been answered.
    struct MapAnswer {
        bool answered = false;
        bool failed = false;
    };
    // Shared by the step's callbacks and the request's, so a late reply still has a record to
    // write to when the controller is gone.
    auto answer = std::make_shared<MapAnswer>();
    const std::string mapId = info.baseData.doactionvalue();
    AddScenarioData(
        0,
        [this, answer, mapId] {
            *answer = {};
            const std::string name = _doors.characterName ? _doors.characterName(kPracticeOpponentCharacter) : "";
            _match = _doors.me ? BuildPracticeMatch(*_doors.me, name) : proto::UserMatchingRes();
            // With no door nobody would answer; marking the step answered and failed ends the wait
            // and takes the Clear path.
            if (!_doors.requestPracticeMap) {
                *answer = {true, true};
                return;
            }
            engine::Ref<MultiLobbyTutorialController> self(this);
            _doors.requestPracticeMap(
                mapId,
                [self, answer](const std::string& mapData) {
                    // The map goes in before answered is raised, because the end callback passes
                    // _match on once the wait is over.
                    if (MultiLobbyTutorialController* me = self.Get()) me->_match.set_mapdata(mapData);
                    answer->answered = true;
                },
                [answer] { *answer = {true, true}; });
        },
        [this, answer] {
            if (answer->failed) {
                // The error box is up; this run ends here, uncleared.
                SetBlocker(false);
                Clear();
                return;
            }
            HandOver();
            SetBlocker(false);
        },
        [answer](bool& success) {
            success = true;
            return answer->answered;
        });
}

void MultiLobbyTutorialController::HandOver() {
    PuxmMainScene* scene = mainScene.Get();
    PuxmMatchingArea* area = scene ? scene->searchingArea.Get() : nullptr;
    if (area) area->OnMatchingRes(&_match);
}

}  // namespace tavor
