#pragma once
// The standard easing set. Every function maps 0 to 0 and 1 to 1; back and elastic overshoot
// in between.
#include <optional>
#include <string_view>

namespace mahjong {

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
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

float Evaluate(Ease ease, float t);

// Accepts "out-back", "OutBack", "easeOutBack", "out_back" (case and separators ignored).
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace mahjong
