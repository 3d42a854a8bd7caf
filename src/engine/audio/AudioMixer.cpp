/*
 * Keeps a tree of sound groups and works out their paths and volumes. A group knows only its
 * parent, so both are computed by walking upwards, while the mixer's flat `_groups` list, in
 * creation order, serves the lookups.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"

namespace tavor::engine {

std::string AudioMixerGroup::path() const { return _parent ? _parent->path() + "/" + _name : _name; }

float AudioMixerGroup::EffectiveVolume() const {
    float v = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->_parent.get()) {
        if (g->mute) return 0.0f;
        // A group at 0.5 under one at 0.8 gives 0.4; a non-finite volume silences the group and
        // those below it.
        v *= std::isfinite(g->volume) ? std::clamp(g->volume, 0.0f, 1.0f) : 0.0f;
    }
    return v;
}

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {
    // Must be the first entry, because master() returns the front of the list.
    _groups.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::string_view parent) {
    // Names are unique across the whole mixer, not per parent: an existing group is returned where
    // it stands, even if `parent` names another.
    if (auto existing = FindGroup(name)) return existing;
    auto up = FindGroup(parent);
    if (!up) {
        Debug::LogError("AudioMixer '" + _name + "': no group '" + std::string(parent) + "' to put '" + name +
                        "' under");
        return nullptr;
    }
    _groups.push_back(std::make_shared<AudioMixerGroup>(std::move(name), std::move(up)));
    return _groups.back();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : _groups) {
        if (g->name() == name) return g;
    }
    return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (const auto& g : _groups) {
        // A path includes the ancestors' names, so "Effects" also finds the groups below that one.
        if (g->path().find(subPath) != std::string::npos) out.push_back(g);
    }
    return out;
}

}  // namespace tavor::engine
