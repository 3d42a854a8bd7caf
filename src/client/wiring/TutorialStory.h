#pragma once
// The story cut-scenes and the tutorial replay in the running client: the
// manager's cut-scene, replay and practice-match services, the cut-scene
// scene's canvas, the replay question's template and the services of the
// tutorial list's views.
//
// Main thread only.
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
void CheckTutorialViewSeams(SeamCheck& seams);

}  // namespace tavor
