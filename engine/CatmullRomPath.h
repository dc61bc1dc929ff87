#pragma once
// A Catmull-Rom spline through a list of points, sampled by travelled distance so that a
// tween along it moves at even speed. The end points are mirrored to make the end tangents.
#include <vector>

#include "engine/Math.h"

namespace mahjong {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    // resolution: samples per segment used to measure the length (at least 1).
    CatmullRomPath(std::vector<Vec3> points, int resolution = 10);

    // Point on the segment `segment` (0-based) at parameter t in [0, 1] (no length correction).
    Vec3 SegmentPoint(size_t segment, float t) const;
    // Point at a fraction of the total length, clamped to [0, 1].
    Vec3 PointAtPercent(float percent) const;
    // Unit direction from the point at percent to the point at percent + lookAhead (the
    // direction of the last stretch when that runs past the end); zero for a degenerate path.
    Vec3 DirectionAt(float percent, float lookAhead) const;
    float Length() const { return _length; }
    const std::vector<Vec3>& Points() const { return _points; }
    size_t SegmentCount() const { return _points.size() < 2 ? 0 : _points.size() - 1; }

private:
    Vec3 Control(long i) const;

    std::vector<Vec3> _points;
    int _resolution = 10;
    // Cumulative length at each sample; sample k is segment k / resolution at t = (k % resolution) /
    // resolution.
    std::vector<float> _cumulative;
    float _length = 0;
};

}  // namespace mahjong
