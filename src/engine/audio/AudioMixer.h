#pragma once
// A mixer of named groups in a tree under "Master". A source sent to a
// group is heard at its own volume × the volumes of the group and of every
// group above it, and not at all while any of them is muted.
//
//   auto mixer = std::make_shared<AudioMixer>();
//   auto music = mixer->AddGroup("BGM");
//   source->outputAudioMixerGroup = music;
//
// Groups are shared: a source keeps its group (and the groups above it)
// alive. Plain state; main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavor::engine {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
        : _name(std::move(name)), _parent(std::move(parent)) {}

    const std::string& name() const { return _name; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return _parent; }
    // "Master/Effects/UI".
    std::string path() const;

    float volume = 1.0f;
    bool mute = false;

    // This group's volume × its ancestors' (each clamped to 0..1); 0 while
    // any of them is muted.
    float EffectiveVolume() const;

private:
    std::string _name;
    std::shared_ptr<AudioMixerGroup> _parent;
};

class AudioMixer {
public:
    explicit AudioMixer(std::string name = "Mixer");

    const std::string& name() const { return _name; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return _groups.front(); }

    // A new group under the group named `parent`; the existing group when
    // the name is taken; nullptr (logged) when `parent` does not exist.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::string_view parent = "Master");
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    // Groups whose path contains `subPath` ("Effects" or "Master/Effects"),
    // in the order added.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

private:
    std::string _name;
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;  // [0] is Master
};

}  // namespace tavor::engine
