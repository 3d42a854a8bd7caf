#pragma once
// Small pieces the stage's sources share: the interface child the panel
// templates are built from, the string key of a sound clip, and a task that
// ends after a number of frames.
//
// Threading: main thread only.
#include <string>

#include "assets/sound/AudioClipTable.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"

namespace tavor::stage_shared {

// A child of `parent` with an interface rectangle.
inline engine::GameObject* Child(const std::string& name, engine::Transform& parent) {
    engine::GameObject* obj = engine::GameObject::Create(name, &parent);
    obj->AddComponent<engine::RectTransform>();
    return obj;
}

template <class E>
std::string Key(E key) {
    return AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(key);
}

inline engine::Task FramesTask(int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
}

}  // namespace tavor::stage_shared
