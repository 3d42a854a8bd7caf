#pragma once
// The aim mark of the aim skill, on the cut-in's aim animation: where it
// stands is where the shot lands. While enabled it plays the aim sound on
// the effect-loop channel.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

class PuxSound;

class PuxSkillUtil_Aim : public engine::Component {
public:
    // Set on the template.
    engine::Ref<engine::RectTransform> rt;
    // The board's sound door; without one the mark is silent.
    void SetSound(PuxSound* sound);
    PuxSound* Sound() const { return _sound; }

    // The mark's world position; (0, 0) without its rectangle.
    engine::Vector2 GetPosition() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A copied mark measures its own rectangle and plays nothing yet.
    void OnCopied(const engine::CopyMap& map) override {
        rt = Remap(map, rt);
        _playing = false;
    }

private:
    PuxSound* _sound = nullptr;
    bool _playing = false;
};

}  // namespace tavor
