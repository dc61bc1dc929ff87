#pragma once
// A keyed curve: cubic Hermite segments between keys, each key with its own in and out
// tangents (slopes in value per unit of time). Used as a custom tween easing.
#include <vector>

namespace mahjong {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; keys may be given in any order.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A key whose in and out tangents are the same.
    static Keyframe Key(float time, float value, float tangent = 0) {
        return {time, value, tangent, tangent};
    }
    static AnimationCurve Linear01() { return AnimationCurve({Key(0, 0, 1), Key(1, 1, 1)}); }

    // Before the first key the first value, after the last key the last value. A segment
    // with an infinite tangent holds its start value (a step). An empty curve gives 0.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }

private:
    std::vector<Keyframe> _keys;
};

}  // namespace mahjong
