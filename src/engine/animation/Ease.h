#pragma once
// Easing functions: progress 0..1 in, eased progress out.
//
// Every ease maps 0 to 0 and 1 to 1; back and elastic eases leave 0..1 in
// between (overshoot), the others stay inside it. Progress outside 0..1 is
// clamped, NaN reads as 0. Plain functions; no threading concerns.
#include <string_view>

namespace tavor::engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

float Evaluate(Ease ease, float progress);
// "Linear", "OutBounce", ...: for logs and test names.
std::string_view ToString(Ease ease);

}  // namespace tavor::engine
