#pragma once
// The tutorial and story popups on the client, built-in templates
// "Prefabs/Common/<name>": the tip (picture, text, title, page dots, left,
// right and next), reaching the current world, the tutorial table and the
// click sound; the social link prompt (message, messenger and Facebook link
// buttons, exit); the demo replay (exit, the demo view's holder).
//
// Main thread only. The services are read when a popup is made from its
// template.
#include <functional>

#include "engine/Resources.h"
#include "settings/tutorial/PopupTutorial.h"

namespace tavor {

void RegisterTutorialPopupTemplates(engine::Resources& resources);
// The same with services of the caller's; each runs once per popup made.
void RegisterTutorialPopupTemplates(engine::Resources& resources, std::function<PopupTutorial::Services()> tipServices);

}  // namespace tavor
