#pragma once
// The single-player stage's ties to the tutorial manager: the result
// panel's end events (a clear's `FlagIngameClear`, every end's `IngameEnd`)
// and its short-pill condition, the play limit's pill count, the mission
// panel's playing condition, and the field's back key while a tutorial
// runs. Before the login made the manager each door does what the stage
// does without a tutorial.
//
// Main thread only.
#include "stage/field/PuxsGameFieldDoors.h"
#include "stage/limits/PuxGamePlayLimit.h"
#include "stage/missions/PuxsGameMission_Base.h"
#include "stage/result/PuxsPanelResultDoors.h"

namespace tavor {

void SetResultTutorialDoors(PuxsPanelResultDoors& doors);
void SetLimitTutorialHooks(PuxGamePlayLimitServices& services);
void SetMissionTutorialHooks(PuxsGameMissionServices& services);
void SetFieldTutorialDoors(PuxsGameFieldDoors& doors);

}  // namespace tavor
