#pragma once
// Small builders the shipped piece templates share: named children, named
// pictures and animator controllers whose states stand in for the assets'.
//
// Threading: main thread only.
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/animation/AnimatorController.h"

namespace tavor::template_parts {

engine::GameObject& Child(engine::Transform& parent, const std::string& name, bool active = true);
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, bool active = true);
// A picture with an interface rectangle, showing the sprite of its name.
engine::Ref<engine::Image> Picture(engine::Transform& parent, const std::string& name, bool active = true);
// An idle loop as the default state, each of `states` played out once, and
// a looping state per trigger that the trigger reaches from any state.
std::shared_ptr<const engine::AnimatorController> Controller(const std::string& name,
                                                             std::initializer_list<const char*> states,
                                                             std::initializer_list<const char*> triggers = {});

}  // namespace tavor::template_parts
