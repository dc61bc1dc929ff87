/*
 * Evaluates a keyed curve by finding the two keys around a time and blending them with the cubic
 * Hermite basis. The constructor's sort is what lets evaluation use a binary search.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace mahjong {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // Stable, so of several keys at one time the last one given starts the segment that follows.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. Linear01
    // at 0.5 gives 0.125 + 0.5 - 0.125 = 0.5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace mahjong
