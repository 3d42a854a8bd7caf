/*
 * Blends the camera's image with a colour while it renders. Awake registers OnRenderImage as an
 * image effect; Begin records the start time and both end points, from which each render computes
 * the opacity.
 */
#include "ui/screen/FadeCamera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace tavor {

void FadeCamera::Awake() {
    material = engine::Material::Create(ShaderName);
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    camera->AddImageEffect([this](engine::Camera&) { return OnRenderImage(); }).AddTo(lifetime());
}

// A fade starts from the current opacity, so reversing midway does not jump: FadeOut at 0.4 runs
// from 0.4 to 0 over the full duration.
void FadeCamera::Begin(float duration_, int end) {
    duration = duration_;
    startTime = engine::Engine::Instance().time().time();
    isFading = true;
    startOpacity = opacity;
    endOpacity = end;
}

engine::Material FadeCamera::OnRenderImage() {
    if (isFading && duration > 0) {
        const double now = engine::Engine::Instance().time().time();
        const float t = std::clamp(static_cast<float>((now - startTime) / duration), 0.0f, 1.0f);
        opacity = startOpacity + (static_cast<float>(endOpacity) - startOpacity) * t;
        isFading = opacity != static_cast<float>(endOpacity);
    }
    if (opacity == 1.0f) return {};
    material.SetColor(color);
    material.SetFloat(OpacityProperty, opacity);
    return material;
}

}  // namespace tavor
