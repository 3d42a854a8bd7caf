#pragma once
#include <optional>

#include "engine/animation/Gradient.h"

namespace tavor {

struct GradientExtension {
    // A new gradient with the source's colour keys, opacity keys and blend
    // mode. None gives none.
    static std::optional<engine::Gradient> Copy(const std::optional<engine::Gradient>& source) {
        if (!source) return std::nullopt;
        engine::Gradient copy;
        copy.SetKeys(source->colorKeys(), source->alphaKeys());
        copy.mode = source->mode;
        return copy;
    }
};

}  // namespace tavor
