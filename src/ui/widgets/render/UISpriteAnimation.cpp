/*
 * Plays sprite frames on an image. Play shows the first frame and sets the playing flag, Update
 * then shows the frame for the current time and advances it, and Stop blanks the image. Time
 * becomes a frame number in FrameAt and a sprite in SpriteOf.
 */
#include "ui/widgets/render/UISpriteAnimation.h"

#include <algorithm>
#include <cstddef>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tavor {

int UISpriteAnimation::FrameCount() const {
    const std::size_t n = useCustomIndicies ? indexes.size() : sprites.size();
    // At least 1, so that FrameAt never divides by zero.
    return std::max(static_cast<int>(n), 1);
}

float UISpriteAnimation::Length() const {
    return static_cast<float>(FrameCount()) / std::max(framePerSecond, MinFramePerSecond);
}

int UISpriteAnimation::FrameAt(float at) const {
    const int f = static_cast<int>(framePerSecond * at);  // toward zero
    const int n = FrameCount();
    if (clampMode == ClampMode::CLAMP) return std::min(f, n - 1);
    // With 4 frames at 10 fps, 0.65 s gives frame 6 and wraps to 2; -0.25 s gives -2, and adding 4
    // makes it 2.
    const int m = f % n;
    return m < 0 ? m + n : m;
}

engine::Sprite UISpriteAnimation::SpriteOf(int frame) const {
    if (useCustomIndicies) {
        if (frame < 0 || static_cast<std::size_t>(frame) >= indexes.size()) return {};
        // The frame number becomes a sprite number here, so it needs its own range check below.
        frame = indexes[static_cast<std::size_t>(frame)];
    }
    if (frame < 0 || static_cast<std::size_t>(frame) >= sprites.size()) return {};
    return sprites[static_cast<std::size_t>(frame)];
}

void UISpriteAnimation::ShowFrame(float at) {
    if (image) image->sprite = SpriteOf(FrameAt(at));
}

void UISpriteAnimation::Awake() {
    if (!image) image = GetComponent<engine::Image>();
}

void UISpriteAnimation::Play(float startTime, float duration) {
    if (sprites.empty()) return;
    time = startTime;
    playDuration = duration;
    ShowFrame(time);
    playing = true;
}

void UISpriteAnimation::Stop() {
    if (image) image->sprite = {};
    playing = false;
}

// Leaves time and the playing flag alone, so a running animation draws over this frame at its next
// Update.
void UISpriteAnimation::Simulate(float at) {
    playDuration = Length();
    ShowFrame(at);
}

// The target image and the play state stay as they are.
void UISpriteAnimation::Set(const UISpriteAnimation& other) {
    sprites = other.sprites;
    framePerSecond = other.framePerSecond;
    useCustomIndicies = other.useCustomIndicies;
    indexes = other.indexes;
    loop = other.loop;
    playOnEnable = other.playOnEnable;
    clampMode = other.clampMode;
}

void UISpriteAnimation::OnEnable() {
    if (playOnEnable && !playing) Play(0, Length());
}

void UISpriteAnimation::OnDisable() {
    if (playOnEnable) Stop();
}

void UISpriteAnimation::Update() {
    if (!playing) return;
    // A finished run stops with the frame of its end time still shown.
    if (!loop && time >= playDuration) Stop();
    // Drawn before time advances, so the start time itself gets a frame.
    ShowFrame(time);
    time += static_cast<float>(engine::Engine::Instance().time().deltaTime());
}

}  // namespace tavor
