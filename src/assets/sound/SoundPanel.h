#pragma once
// The sound controls of the manager: one for music, a pool of effect
// controls used in rotation, and one for the looping effect, as the panel
// template ("Prefabs/Common/SoundPanel") wires them; plus the time of each
// key's last accepted play.
//
// A play first passes the repeat test: a key that has a table entry and
// played less than the entry's `expirationTime` ago (game time) is skipped,
// and the skip leaves its recorded time alone. Otherwise the time is
// recorded and a control is chosen:
// - BGM: the music control; EffectLoop: the loop control;
// - EffectSingle: the effect control already playing the key, if any (it
//   becomes the most recently used), else as Effect;
// - Effect: rotation. Starting after the most recently used control, up to
//   N - 1 controls are looked at in turn (wrapping to 0) and the first one
//   not playing is taken; if all are playing, the most recently used one is
//   taken again and its sound replaced. The chosen one becomes the most
//   recently used; as that index starts at 0, the first effect lands on
//   control 1 when there are several.
//
// Copies (the template) take the control wiring, re-pointed at the copied
// controls; play times and the rotation start fresh.
//
// Threading: main thread only.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "assets/sound/SoundControl.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "rules/PuxSound.h"

namespace tavor {

class SoundPanel final : public engine::Component {
public:
    static constexpr std::string_view kTemplateName = "Prefabs/Common/SoundPanel";

    // Registers the panel template: a panel object with one child per
    // control ("BGM", "Effect0".."Effect{n-1}", "EffectLoop"), each with an
    // audio source that does not play on awake. `effectControls` below 1
    // counts as 1.
    static void RegisterTemplate(engine::Resources& resources, int effectControls);

    SoundPanel() = default;
    SoundPanel(const SoundPanel& other);

    void PlaySound(const std::string& key, SOUND_DATA_TYPE dataType, SOUND_PLAY_TYPE playType);
    // BGM: the music control; Effect and EffectSingle: every effect
    // control; EffectLoop: the loop control.
    void Stop(SOUND_DATA_TYPE dataType);
    void Mute(bool mute);
    void MuteBGM(bool mute);
    // The music control, then each effect control, then the loop control.
    bool IsPlaying(std::string_view key) const;

    engine::Ref<BgmSoundControl> _bgmControl;
    std::vector<engine::Ref<EffectSoundControl>> _effectControls;
    engine::Ref<EffectSoundControl> _effectLoopControl;

    const std::map<std::string, double, std::less<>>& lastPlayedTime() const { return _lastPlayedTime; }
    int recentlyUsedEffectIndex() const { return _recentlyUsedEffectIndex; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool ShouldSkip(const std::string& key, double now) const;
    SoundControl* ChooseControl(const std::string& key, SOUND_DATA_TYPE dataType);
    EffectSoundControl* NextEffectControl();

    std::map<std::string, double, std::less<>> _lastPlayedTime;
    int _recentlyUsedEffectIndex = 0;
};

}  // namespace tavor
