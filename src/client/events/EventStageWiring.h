#pragma once
// The event stage through the single-player stage: the played context kept
// when an event stage is readied, the result's round badges, and the way
// back from the result into the event-stage popup, which then replays what
// the result changed.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "stage/field/PuxsGameField.h"
#include "stage/result/PuxsGameResultHandling.h"
#include "stage/result/PuxsPanelResultDoors.h"

namespace tavor {

// The current round of the event-stage context that the play reads (the
// one last readied, else the registry's): none without a context, 0 for a
// context without an open round.
std::optional<std::int32_t> PlayedEventRound();
bool PlayedEventRoundIsOne();
// The same of the registry's context, which the stage-ready popup shows,
// and that round's record of a stage (null when the round lacks it).
std::optional<std::int32_t> RegistryEventRound();
const proto::Stage* RegistryEventRoundStage(const std::string& mapId);

// Keeps the registry's event-stage context as the one played, when `stageId`
// is an event stage.
void RememberEventStagePlayed(const std::string& stageId);
// The result handling's event-stage hooks.
void SetEventStageResultHooks(PuxsGameResultServices& handling);
// The result panel's way back to the event-stage popup (through `handling`,
// which the stage scene owns) and its round-one question.
void SetEventStageResultDoors(PuxsPanelResultDoors& doors, const std::unique_ptr<PuxsGameResultHandling>* handling,
                              engine::Ref<PuxsGameField> field);

}  // namespace tavor
