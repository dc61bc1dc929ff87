/*
 * Builds a Catmull-Rom curve with a table of cumulative lengths, then uses the table to turn a
 * fraction of the distance into a segment and a parameter. Lengths are sums of straight chords
 * between samples, so the even speed is an approximation that improves with the resolution.
 */
#include "engine/CatmullRomPath.h"

#include <algorithm>

namespace mahjong {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int resolution)
    : _points(std::move(points)), _resolution(std::max(1, resolution)) {
    size_t segments = SegmentCount();
    if (segments == 0) return;
    size_t samples = segments * static_cast<size_t>(_resolution) + 1;
    _cumulative.reserve(samples);
    _cumulative.push_back(0);
    Vec3 previous = _points.front();
    for (size_t k = 1; k < samples; ++k) {
        // Using k - 1 gives a segment its own end sample. At resolution 10, k = 10 is segment 0 at
        // t = 1, and k = 11 is segment 1 at t = 0.1.
        size_t seg = std::min((k - 1) / static_cast<size_t>(_resolution), segments - 1);
        float t =
            static_cast<float>(k - seg * static_cast<size_t>(_resolution)) / static_cast<float>(_resolution);
        Vec3 p = SegmentPoint(seg, t);
        _length += (p - previous).Length();
        _cumulative.push_back(_length);
        previous = p;
    }
}

// Needs at least two points, which its caller SegmentPoint checks. Points at x = 0 and 3 get a
// mirrored neighbour at -3.
Vec3 CatmullRomPath::Control(long i) const {
    long n = static_cast<long>(_points.size());
    if (i < 0) return _points[0] * 2 - _points[1];
    if (i >= n) return _points[n - 1] * 2 - _points[n - 2];
    return _points[static_cast<size_t>(i)];
}

Vec3 CatmullRomPath::SegmentPoint(size_t segment, float t) const {
    if (_points.empty()) return {};
    if (_points.size() == 1) return _points[0];
    long i = static_cast<long>(std::min(segment, SegmentCount() - 1));
    Vec3 p0 = Control(i - 1), p1 = Control(i), p2 = Control(i + 1), p3 = Control(i + 2);
    float t2 = t * t, t3 = t2 * t;
    // Gives p1 at t = 0 and p2 at t = 1, so the curve passes through the points themselves.
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

Vec3 CatmullRomPath::PointAtPercent(float percent) const {
    if (_points.empty()) return {};
    if (_points.size() == 1 || _length <= 0) return _points.front();
    percent = Clamp01(percent);
    if (percent >= 1) return _points.back();
    float target = percent * _length;
    auto it = std::upper_bound(_cumulative.begin(), _cumulative.end(), target);
    size_t k = static_cast<size_t>(it - _cumulative.begin());  // sample after target, >= 1
    k = std::clamp<size_t>(k, 1, _cumulative.size() - 1);
    float l0 = _cumulative[k - 1], l1 = _cumulative[k];
    float frac = l1 > l0 ? (target - l0) / (l1 - l0) : 0;
    auto res = static_cast<size_t>(_resolution);
    // At resolution 10, a target halfway between samples 12 and 13 has k = 13: segment 1, t0 = 0.2
    // and t = 0.25.
    size_t seg = (k - 1) / res;
    float t0 = static_cast<float>((k - 1) % res) / static_cast<float>(res);
    float t = t0 + frac / static_cast<float>(res);
    return SegmentPoint(seg, t);
}

Vec3 CatmullRomPath::DirectionAt(float percent, float lookAhead) const {
    // The minimum step keeps a zero lookAhead from comparing a point with itself. Percent 0.98
    // with lookAhead 0.05 would reach 1.03, so the points at 0.95 and 1 are used.
    float ahead = percent + std::max(lookAhead, 0.0001f);
    if (ahead <= 1) return (PointAtPercent(ahead) - PointAtPercent(percent)).Normalized();
    float back = std::max(0.0f, 1 - std::max(lookAhead, 0.0001f));
    return (PointAtPercent(1) - PointAtPercent(back)).Normalized();
}

}  // namespace mahjong
