#pragma once
// Fades its camera's image to `color` and back (the story cut-scenes).
// The fade advances on scaled game time each time the camera renders; at
// opacity 1 the image passes unchanged, otherwise it is drawn through the
// fade material with "_opacity".
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/tasks/Lifetime.h"
#include "engine/animation/Math.h"
#include "engine/render/Material.h"

namespace tavor {

class FadeCamera : public engine::Component {
public:
    static constexpr const char* ShaderName = "Hidden/FadeCameraShader";
    static constexpr const char* OpacityProperty = "_opacity";

    void FadeIn(float duration_) { Begin(duration_, 1); }
    void FadeOut(float duration_) { Begin(duration_, 0); }

    float opacity = 1.0f;
    engine::Color color = engine::Color::black();
    engine::Material material;
    double startTime = 0;
    float startOpacity = 1.0f;
    int endOpacity = 1;
    float duration = 0.0f;
    bool isFading = false;

protected:
    void Awake() override;

private:
    void Begin(float duration_, int end);
    // The material the image goes through, or none.
    engine::Material OnRenderImage();
};

}  // namespace tavor
