#pragma once
#include <optional>

#include "engine/animation/AnimationCurve.h"

namespace tavor {

struct AnimationCurveExtension {
    // A new curve from the source's keys (time, value, slopes); nothing else
    // is copied, so the copy wraps outside its keys in the default way.
    // None gives none.
    static std::optional<engine::AnimationCurve> Copy(const std::optional<engine::AnimationCurve>& source) {
        if (!source) return std::nullopt;
        return engine::AnimationCurve(source->keys());
    }
};

}  // namespace tavor
