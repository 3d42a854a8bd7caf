#pragma once
// The stage display's score panel and background overlay by stage kind: a
// normal stage's panel with its star gauge, an event stage's (the gauge
// hidden in the event's first round) and an event world's (its star-piece
// missions instead of the gauge); the bonus stage's ready overlay under the
// display's background, in the look of a free or a paid play.
//
// Main thread only.
#include <functional>

#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "rules/map/MapInfo.h"
#include "stage/score/PuxsGameScoreBase.h"
#include "stage/score/ScorePanelTemplate.h"

namespace tavor {

// The panel kind of a map; a stage without a map gets the normal one.
ScorePanelKind ScorePanelKindOf(const MapInfo* map);

// The map's score panel made under `holder`, its services set (the played
// event round, the event world's star-piece rows). Null only when the
// panel has no score widget.
PuxsGameScoreBase* BuildStageScorePanel(const MapInfo* map, engine::Transform* holder, GlobalPlayInfo* playInfo,
                                        Sounds& sounds);

// The display's bonus-stage overlay: the map's ready overlay made under
// `parent` (replacing the one made before), fixed, as a free or paid play.
std::function<engine::Task(const MapInfo&, engine::Transform*)> BonusStageOverlayLoader();

}  // namespace tavor
