/*
 * Creates child objects, pictures and animator controllers for the templates. Both Child forms end
 * in the Transform one, and Picture builds on it too, so a child's parent and active state are set
 * in one place.
 */
#include "board/pieces/PuxTemplateParts.h"

#include "engine/ui/RectTransform.h"

namespace tavor::template_parts {

engine::GameObject& Child(engine::Transform& parent, const std::string& name, bool active) {
    engine::GameObject* child = engine::GameObject::Create(name, &parent);
    child->SetActive(active);
    return *child;
}

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, bool active) {
    return Child(parent.transform(), name, active);
}

engine::Ref<engine::Image> Picture(engine::Transform& parent, const std::string& name, bool active) {
    engine::GameObject& obj = Child(parent, name, active);
    obj.AddComponent<engine::RectTransform>();
    auto* image = obj.AddComponent<engine::Image>();
    // The name serves twice, for the object and for its sprite, so renaming the child also changes
    // the picture it shows.
    image->sprite = engine::Sprite::Create(name);
    return engine::Ref<engine::Image>(image);
}

std::shared_ptr<const engine::AnimatorController> Controller(const std::string& name,
                                                             std::initializer_list<const char*> states,
                                                             std::initializer_list<const char*> triggers) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = name;
    c->AddClip({name + "_idle", 1.0, true});
    c->AddState(0, {"Idle", name + "_idle"});
    // State and clip share one name. Controller("box", {"hit"}, {"shake"}) holds the states Idle,
    // hit and shake on layer 0; no transition leads to hit, so it has to be played by name.
    for (const char* state : states) {
        c->AddClip({state, 0.5, false});
        c->AddState(0, {state, state});
    }
    for (const char* trigger : triggers) {
        c->AddClip({trigger, 1.0, true});
        c->AddState(0, {trigger, trigger});
        c->AddTriggerTransition(0, "", trigger, trigger);
    }
    return c;
}

}  // namespace tavor::template_parts
