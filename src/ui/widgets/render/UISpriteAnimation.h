#pragma once
// A frame animation of an interface image: sprites (or indices into them)
// shown at `framePerSecond`, clamped at the last frame or looping.
//
// Threading: main thread only; frames advance in Update on scaled time.
#include <vector>

#include "engine/ui/Image.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class UISpriteAnimation : public MonoBehaviourUI {
public:
    enum class ClampMode { CLAMP = 0, LOOP = 1 };
    static constexpr float MinFramePerSecond = 0.1f;

    // Seconds of one run: frames / fps (at least one frame, at least 0.1 fps).
    float Length() const;
    bool Playing() const { return playing; }
    void Play(float startTime) { Play(startTime, Length()); }
    void Play(float startTime, float duration);
    void Stop();
    // Shows the frame at `at` without starting.
    void Simulate(float at);
    // Copies the settings (lists cloned) of another animation.
    void Set(const UISpriteAnimation& other);

    // The frame shown at `at`, and its sprite (none outside the lists).
    int FrameAt(float at) const;
    engine::Sprite SpriteOf(int frame) const;

    std::vector<engine::Sprite> sprites;
    float framePerSecond = 10.0f;
    bool useCustomIndicies = false;
    std::vector<int> indexes;
    bool loop = false;
    bool playOnEnable = false;
    ClampMode clampMode = ClampMode::LOOP;
    engine::Ref<engine::Image> image;
    bool playing = false;
    float time = 0.0f;
    float playDuration = 0.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    int FrameCount() const;
    void ShowFrame(float at);
};

}  // namespace tavor
