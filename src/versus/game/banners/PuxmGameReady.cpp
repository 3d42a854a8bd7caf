/*
 * Runs the opening of a match as one task, WaitStart, with a shorter path while a tutorial runs.
 * OnStart must come first, because the field it stores gives access to the tutorials, the play
 * session, the skill manager and the board. ShowStart clears the loading text and count, then
 * starts the task with the caller's action. The task runs that action, applies the start skills,
 * hands over an early end signal, plays the cut-ins and only then lets pills spawn. The loading
 * dots run as a second, independent task.
 */
#include "versus/game/banners/PuxmGameReady.h"

#include <algorithm>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "app/root/GlobalIndicator.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "skills/manager/PuxSkillManager.h"
#include "versus/game/banners/PuxmStillCut.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {

namespace {

void SetObjectShown(const engine::Ref<engine::GameObject>& ref, bool active) {
    if (engine::GameObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace

void PuxmGameReady::DeclareRequired(RequiredHooks& hooks) const {
    if (_doors) {
        hooks.Need("reportIngamePlaying", _doors->reportIngamePlaying);
    } else {
        hooks.NeedIf("doors", false);
    }
    hooks.Need("goObj", goObj.Get())
        .Need("stillCutController", stillCutController.Get());
}

bool PuxmGameReady::IsStarting() const { return engine::Engine::Instance().tasks().IsRunning(_coWaitStart); }

// Asked afresh at each step of the start, not stored, so a tutorial that starts or ends between
// two steps changes what the next one does. Without a field it counts as no tutorial.
bool PuxmGameReady::OnTutorial() const {
    const PuxmGameField* field = _gameField.Get();
    return field && field->Doors().tutorials.IsRunning();
}

void PuxmGameReady::OnStart(PuxmGameField& gameField) {
    _gameField = engine::Ref<PuxmGameField>(&gameField);
    StopTask(_coWaitStart);
    StopTask(_coLoading);
    _prevCount = -1;
    SetObjectShown(goObj, false);
    for (const auto& count : countObj) SetObjectShown(count, false);
}

// Hides only the count that was shown last; -1 means none is shown, and the range check covers a
// list that has shrunk since.
void PuxmGameReady::HideCount() {
    if (_prevCount >= 0 && _prevCount < static_cast<int>(countObj.size()))
        SetObjectShown(countObj[static_cast<std::size_t>(_prevCount)], false);
    _prevCount = -1;
}

void PuxmGameReady::ShowStart(std::function<void()> callBack) {
    if (engine::Text* text = loadingText.Get()) text->gameObject().SetActive(false);
    HideCount();
    if (!OnTutorial()) {
        if (PuxmGameField* field = _gameField.Get(); field && field->Doors().indicator)
            field->Doors().indicator->Hide();
        SetObjectShown(goObj, true);
        if (_doors) _doors->sounds.Effect(SOUND_GAME_PUXM::Count_Go);
        engine::Debug::Log("versus ready: go");
    }
    StopTask(_coWaitStart);
    _coWaitStart = StartTask(WaitStart(std::move(callBack)));
}

// Example: my entries A (target 1) and B (target 3), the opponent's B and C (target 3) and D
// (target 1) give A, B, C. The second B is a duplicate, and D concerns the opponent alone. My
// target-1 entries are added without the duplicate check.
std::vector<proto::CharacterCode> PuxmGameReady::StartCutIns(const GlobalPlayInfo& info) {
    std::vector<proto::CharacterCode> list;
    for (std::size_t player = 0; player < 2; ++player) {
        for (const proto::MultiSkillInfo& entry : info.User[player].multiGameStartApplySubSkill) {
            const auto code = static_cast<proto::CharacterCode>(entry.charactercode());
            const std::int32_t target = entry.skillbasedata().skilltarget();
            if (player == 0 && target == kTargetMine) {
                list.push_back(code);
            } else if (target == kTargetBoth && std::find(list.begin(), list.end(), code) == list.end()) {
                list.push_back(code);
            }
        }
    }
    return list;
}

void PuxmGameReady::RegisterMySubSkills(const GlobalPlayInfo& info) {
    PuxmGameField* field = _gameField.Get();
    PuxSkillManager* skills = field ? field->Doors().skills : nullptr;
    const std::vector<proto::MultiSkillInfo>& mine = info.User[0].multiGameStartApplySubSkill;
    if (!skills) {
        if (!mine.empty()) CLog::WRN("versus ready: no skill manager; my start skills are not applied");
        return;
    }
    // A copy: a skill's effect may touch the play session's list.
    const std::vector<proto::MultiSkillInfo> entries = mine;
    for (const proto::MultiSkillInfo& entry : entries) {
        // The skill manager gets a pointer to this local list, which lives only until the end of
        // the loop pass.
        const std::vector<proto::Position> positions(entry.position().begin(), entry.position().end());
        skills->SetSubCharacterSkill(static_cast<proto::CharacterCode>(entry.charactercode()), entry.skillbasedata(),
                                     &positions);
    }
}

engine::Task PuxmGameReady::WaitStart(std::function<void()> callBack) {
    if (OnTutorial()) {
        co_await engine::NextFrame();
    } else {
        co_await engine::WaitForSeconds(kGoSeconds);
    }
    // Runs before the end signal is looked at below, so the game state tested there is the one the
    // start action has left.
    if (callBack) callBack();
    PuxmGameField* field = _gameField.Get();
    GlobalPlayInfo* info = field ? field->PlayInfo() : nullptr;
    std::size_t shownCutIns = 0;
    if (!OnTutorial()) {
        SetObjectShown(goObj, false);
        std::vector<proto::CharacterCode> cutIns;
        if (info) {
            cutIns = StartCutIns(*info);
            RegisterMySubSkills(*info);
            // An end that came before the start; one the field has shown
            // already (a give-up held until play) is not handed again.
            if (info->multiGameEnd.endresult_size() > 0 && !info->IsGameEndState()) {
                // Handed over as a copy, so the message stays intact if handling it changes the
                // play session's own.
                const proto::MultiGameEndSigS end = info->multiGameEnd;
                field->OnGameEndSig_FromServer(end);
            }
        }
        shownCutIns = cutIns.size();
        if (!cutIns.empty()) {
            // With two cut-ins the pills are released 0.2 + 2 x 0.5 = 1.2 s after the start
            // action; with none, there is no wait here. Each wait runs even if the cut-in
            // controller is missing.
            co_await engine::WaitForSeconds(kCutInLeadSeconds);
            for (proto::CharacterCode code : cutIns) {
                if (PuxmStillCutController* cut = stillCutController.Get()) cut->ShowSubStillCut(code);
                co_await engine::WaitForSeconds(kCutInSeconds);
            }
        }
    }
    // Looked up again, since the field may have gone during the cut-in waits and the earlier
    // pointer would then dangle.
    field = _gameField.Get();
    if (PuxmGameBoard* board = field ? field->puxmGameBoard() : nullptr) board->SetAllowedSpawnOfPill();
    engine::Debug::Log("versus ready: pills may spawn after " + std::to_string(shownCutIns) + " cut-ins");
    auto tutorialOver = engine::WaitWhile([this] { return OnTutorial(); });
    // Pills are already allowed at this point, so a tutorial can go on with them; only the report
    // waits for its end.
    co_await tutorialOver;
    if (_doors && _doors->reportIngamePlaying) _doors->reportIngamePlaying();
}

// Turning the dots off stops the task but leaves the text visible; ShowStart and ShowCountDown are
// what hide it.
void PuxmGameReady::ShowLoading(bool isShow) {
    StopTask(_coLoading);
    if (isShow) _coLoading = StartTask(LoadingDots());
}

engine::Task PuxmGameReady::LoadingDots() {
    if (engine::Text* text = loadingText.Get()) text->gameObject().SetActive(true);
    static constexpr const char* kDots[] = {"Loading\n.", "Loading\n..", "Loading\n..."};
    // Endless by design: the index runs 0, 1, 2, 0 and the task ends only from outside. The wait
    // comes first, so the text keeps its former content for the first half second.
    for (std::size_t i = 0;; i = (i + 1) % 3) {
        co_await engine::WaitForSeconds(kLoadingDotSeconds);
        if (engine::Text* text = loadingText.Get()) text->text = kDots[i];
    }
}

void PuxmGameReady::ShowCountDown(int count) {
    if (engine::Text* text = loadingText.Get()) text->gameObject().SetActive(false);
    HideCount();
    // The count is used directly as an index: with three objects, 0 to 2 show one. Any other
    // number leaves the display empty, as the former count is already hidden.
    if (count < 0 || count >= static_cast<int>(countObj.size())) return;
    SetObjectShown(countObj[static_cast<std::size_t>(count)], true);
    _prevCount = count;
}

}  // namespace tavor
