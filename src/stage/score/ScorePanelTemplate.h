#pragma once
// The built-in score panels, in the shape the heads-up display expects of a
// loaded score-panel template: the widget on the root, its score text, and
// for the gauge variants a gauge 350 wide with its fill and three star
// points. `ScorePanelName` gives the asset names the asset helper asks for
// ("PanelScore", "PanelScore_EventStage", "PanelScore_EventWorld"); an
// assembly that ships the panels fills a prototype of that name with
// `FillScorePanel`.
//
// Threading: main thread only.
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "stage/score/PuxsGameScore.h"

namespace tavor {

enum class ScorePanelKind { Stage, EventStage, EventWorld };

std::string_view ScorePanelName(ScorePanelKind kind);

// Adds the widget and its parts to `root` (given its rectangle when it has
// none).
void FillScorePanel(ScorePanelKind kind, engine::GameObject& root);
// Builds the panel under `parent` (a root of the active scene when null);
// the widget still needs its services.
engine::GameObject* BuildScorePanel(ScorePanelKind kind, engine::Transform* parent = nullptr);

}  // namespace tavor
