/*
 * Routes each play request to one control and builds the prototype on which those controls live. A
 * request passes the repeat test, has its time recorded, and only then gets a control, so recorded
 * times describe accepted requests, not audible output. Both effect paths move the same rotation
 * index, which decides where the next search begins.
 */
#include "assets/sound/SoundPanel.h"

#include <algorithm>
#include <optional>

#include "assets/sound/AudioClipTable.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

namespace tavor {

namespace {

template <class T>
T* AddControl(engine::GameObject& panel, const std::string& name) {
    // The source goes on the child before the control, because a control looks for one on its own
    // object when it is created.
    engine::GameObject* child = engine::GameObject::Create(name, &panel.transform());
    child->AddComponent<engine::AudioSource>()->playOnAwake = false;
    return child->AddComponent<T>();
}

}  // namespace

void SoundPanel::RegisterTemplate(engine::Resources& resources, int effectControls) {
    engine::GameObject& proto = resources.CreatePrototype(std::string(kTemplateName));
    SoundPanel* panel = proto.AddComponent<SoundPanel>();
    panel->_bgmControl = AddControl<BgmSoundControl>(proto, "BGM");
    for (int i = 0; i < std::max(effectControls, 1); ++i) {
        panel->_effectControls.emplace_back(AddControl<EffectSoundControl>(proto, "Effect" + std::to_string(i)));
    }
    panel->_effectLoopControl = AddControl<EffectSoundControl>(proto, "EffectLoop");
}

// The copied references still point at the source panel's controls; until OnCopied has remapped
// them, calls on the copy would reach the wrong objects.
SoundPanel::SoundPanel(const SoundPanel& other)
    : Component(other),
      _bgmControl(other._bgmControl),
      _effectControls(other._effectControls),
      _effectLoopControl(other._effectLoopControl) {}

void SoundPanel::OnCopied(const engine::CopyMap& map) {
    _bgmControl = Remap(map, _bgmControl);
    RemapAll(map, _effectControls);
    _effectLoopControl = Remap(map, _effectLoopControl);
}

bool SoundPanel::ShouldSkip(const std::string& key, double now) const {
    const std::optional<AudioClipInfo> info = AudioClipTable::GetAudioClipInfo(key);
    if (!info) return false;
    auto last = _lastPlayedTime.find(key);
    // With an expirationTime of 0.5 and a last play at 10.0, a request at 10.25 is skipped and one
    // at 10.5 is accepted, since the comparison is strict. An entry of 0 never skips, even twice
    // in one frame.
    return last != _lastPlayedTime.end() && now - last->second < info->expirationTime;
}

void SoundPanel::PlaySound(const std::string& key, SOUND_DATA_TYPE dataType, SOUND_PLAY_TYPE playType) {
    const double now = engine::Engine::Instance().time().time();
    if (ShouldSkip(key, now)) return;
    // Recorded before a control is chosen, so the repeat window also starts when no control is
    // found or the chosen one stays silent.
    _lastPlayedTime[key] = now;
    if (SoundControl* control = ChooseControl(key, dataType)) control->Play(key, playType);
}

SoundControl* SoundPanel::ChooseControl(const std::string& key, SOUND_DATA_TYPE dataType) {
    switch (dataType) {
        case SOUND_DATA_TYPE::BGM: return _bgmControl.Get();
        case SOUND_DATA_TYPE::EffectLoop: return _effectLoopControl.Get();
        case SOUND_DATA_TYPE::EffectSingle:
            for (std::size_t i = 0; i < _effectControls.size(); ++i) {
                EffectSoundControl* control = _effectControls[i].Get();
                // Taking the control that already plays this key replaces its sound instead of
                // layering a second copy on another control.
                if (control != nullptr && control->IsPlaying(key)) {
                    _recentlyUsedEffectIndex = static_cast<int>(i);
                    return control;
                }
            }
            return NextEffectControl();
        case SOUND_DATA_TYPE::Effect: return NextEffectControl();
    }
    return nullptr;
}

EffectSoundControl* SoundPanel::NextEffectControl() {
    const int count = static_cast<int>(_effectControls.size());
    if (count == 0) return nullptr;
    int chosen = std::clamp(_recentlyUsedEffectIndex, 0, count - 1);
    // With 4 controls and index 3, the search looks at 0, 1, 2; if 0 is busy and 1 is idle, 1 is
    // chosen. With a single control the loop never runs and control 0 is reused.
    for (int step = 1; step < count; ++step) {
        const int index = (_recentlyUsedEffectIndex + step) % count;
        const EffectSoundControl* control = _effectControls[index].Get();
        // The empty key asks about the source alone, so a control still loading its first clip
        // counts as idle. Starting one past the last used control keeps back-to-back plays apart.
        if (control != nullptr && !control->IsPlaying({})) {
            chosen = index;
            break;
        }
    }
    _recentlyUsedEffectIndex = chosen;
    return _effectControls[chosen].Get();
}

void SoundPanel::Stop(SOUND_DATA_TYPE dataType) {
    switch (dataType) {
        case SOUND_DATA_TYPE::BGM:
            if (BgmSoundControl* control = _bgmControl.Get()) control->Stop();
            return;
        case SOUND_DATA_TYPE::Effect:
        case SOUND_DATA_TYPE::EffectSingle:
            for (const auto& ref : _effectControls) {
                if (EffectSoundControl* control = ref.Get()) control->Stop();
            }
            return;
        case SOUND_DATA_TYPE::EffectLoop:
            if (EffectSoundControl* control = _effectLoopControl.Get()) control->Stop();
            return;
    }
}

void SoundPanel::Mute(bool mute) {
    // The panel keeps no mute state of its own, so Mute(false) reaches the music even after an
    // earlier MuteBGM(true).
    MuteBGM(mute);
    for (const auto& ref : _effectControls) {
        if (EffectSoundControl* control = ref.Get()) control->Mute(mute);
    }
    if (EffectSoundControl* control = _effectLoopControl.Get()) control->Mute(mute);
}

void SoundPanel::MuteBGM(bool mute) {
    if (BgmSoundControl* control = _bgmControl.Get()) control->Mute(mute);
}

bool SoundPanel::IsPlaying(std::string_view key) const {
    if (const BgmSoundControl* control = _bgmControl.Get(); control && control->IsPlaying(key)) return true;
    for (const auto& ref : _effectControls) {
        if (const EffectSoundControl* control = ref.Get(); control && control->IsPlaying(key)) return true;
    }
    const EffectSoundControl* loop = _effectLoopControl.Get();
    return loop != nullptr && loop->IsPlaying(key);
}

}  // namespace tavor
