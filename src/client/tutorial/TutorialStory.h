#pragma once
// The story cut-scenes and the tutorial replay in the running client: the
// manager's cut-scene, replay and practice-match services, the cut-scene
// scene's canvas, the replay question's template and the services of the
// tutorial list's views.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "client/SeamCheck.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor {

struct ClientLogin;

// The login whose requests the practice map goes through (null: none).
void SetTutorialStoryLogin(ClientLogin* login);
// Fills the cut-scene and replay services of the manager.
void AddStoryServices(TutorialManagerServices& services);
// The cut-scene scene's content: the canvas tagged "Cutscene_Canvas" with
// its fading camera.
void BuildCutsceneScene(engine::GameObject& root);
// The replay question and the cut-scene asset's component builder.
void RegisterTutorialStoryTemplates(engine::Resources& resources);
// The tutorial list's views: tip and demo popups by name, the platform
// account's age check.
void FillTutorialViewServices();

// The replay openers of the screens: the replay question of the entry with
// that id (nothing for an unknown one); the world map's, for the cleared
// auto-play tutorial of a stage's main index (false when there is none); the
// auto-play tutorial of a main index.
void OpenTutorialReplay(std::int32_t eventId, std::function<void()> onExit, bool closeAllButThis, SCENE_TYPE scene);
bool OpenClearedStageTutorialReplay(std::int32_t mainIndex, std::function<void()> onExit);
std::optional<std::int32_t> AutoPlayTutorialOfStage(std::int32_t mainIndex);
void CheckTutorialViewSeams(SeamCheck& seams);

}  // namespace tavor
