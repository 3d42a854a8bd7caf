#pragma once
// The stage panel of one event-stage round: five stage buttons
// (`EventStageBase`), each with its stage number and stars
// (`EventStageClearGrade`). The panel replays what a game result changed on
// the round (the clear effect of the stage whose record changed, the
// opening of the stage that became playable) and starts the stage-ready
// popup of the stage to play next.
//
// Threading: main thread only. The Process* tasks run on the owner's task
// runner and are awaited by the event-stage popup.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/field/PuxGameField.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "events/stage/EventStageServices.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class EventStageClearGrade : public MonoBehaviourUI {
public:
    // Entry i is the frame for i stars.
    std::vector<engine::Ref<engine::GameObject>> _bases;
    // One per star, and their appearing effects; either may be empty.
    std::vector<engine::Ref<engine::GameObject>> _stars;
    std::vector<engine::Ref<engine::GameObject>> _starCreations;
    std::vector<engine::Ref<engine::Text>> _stageNumTexts;
    std::int32_t _starCount = 0;

    void SetServices(EventStageServicesPtr services) { _services = std::move(services); }

    void SetInfo(std::int32_t stageNumber, std::int32_t stars);
    void ChangeBaseState(std::int32_t stars);
    // The stars from the last SetInfo's count up to `stars`, 0.3 s apart.
    engine::Task ProcessAddStars(std::int32_t stars);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    EventStageServicesPtr _services;
};

class EventStageBase : public MonoBehaviourUI {
public:
    engine::Ref<EventStageClearGrade> _clearGrade;
    engine::Ref<engine::GameObject> _idleEffect;
    engine::Ref<engine::GameObject> _activeEffect;
    engine::Ref<engine::GameObject> _changeEffect;
    engine::Ref<engine::Button> _stageReadyButton;
    std::string _stageId;
    engine::Ref<PuxGameField> _gameField;

    void SetServices(EventStageServicesPtr services) { _services = std::move(services); }

    void SetInfo(std::int32_t stageNumber, std::int32_t stars, const std::string& stageId, bool canPlay, bool isNext,
                 PuxGameField* field);
    engine::Task ProcessShowClearEffect(std::int32_t stars);
    void ProcessOpen();
    void ProcessClose();
    // The stage-ready popup of this stage; a close other than EXIT (the
    // stage started, or the popup was forced shut) closes the event-stage
    // popup too.
    void OpenStageReadyPopup();
    // A click reaches OpenStageReadyPopup (only while the stage can be played).
    bool IsPlayable() const { return _clickBound; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    EventStageServicesPtr _services;
    // The click's one listener acts only while this is set.
    bool _clickBound = false;
};

class EventStageStageInfoUI : public MonoBehaviourUI {
public:
    using Round = PuxEventEventStageContext::RoundInfo;

    // Entry i is stage i + 1.
    std::vector<engine::Ref<EventStageBase>> _bases;
    std::int32_t _round = 0;
    std::optional<Round> _contextInfo;

    void SetServices(EventStageServicesPtr services) { _services = std::move(services); }

    void SetInfo(const Round& round, PuxGameField* field);
    // The clear effect of the first stage whose record differs in `next`.
    engine::Task ProcessShowEffect(Round next);
    // Opens the first stage that `next` lets play and `old` did not; true
    // when one opened.
    bool ProcessOpenBase(const Round& old, const Round& next);
    // The stage after the one just played, or the round's first stage.
    void OpenStageReadyPopup();

    // The stars a stage button shows for a record: in round 1 one star
    // for a clear, else the record's stars.
    static std::int32_t StarsShown(std::int32_t round, const proto::Stage& record);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    EventStageServicesPtr _services;
};

}  // namespace tavor
