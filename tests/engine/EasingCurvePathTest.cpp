/*
 * Pins the engine's easing functions, Hermite animation curves and Catmull-Rom paths to values
 * that can be worked out by hand. The tests share no fixture: each builds its own curve or path
 * and reads it back, so they can run alone and in any order. Besides ordinary values they fix the
 * edge rules callers lean on, such as what is returned before the first key, for an empty curve,
 * or for a path without length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/AnimationCurve.h"
#include "engine/CatmullRomPath.h"
#include "engine/Easing.h"

namespace mahjong {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(EasingTest, KnownValues) {
    // In and out forms mirror each other, out(t) = 1 - in(1 - t): InCubic gives 0.125 at 0.5 and
    // OutCubic 0.875. The back and elastic rows leave 0..1 on purpose, so results must not be
    // clamped. OutBounce appears twice because 0.2 falls on its first arc (7.5625 * 0.04 = 0.3025)
    // and 0.5 on a later one.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutBounce, 0.2f, 0.3025f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The loop relies on the enum running without gaps from 0 and on InOutBounce being its last
    // value; an ease added after it would not be tested here.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0) << EaseName(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1) << EaseName(e);
        // The loose tolerance is for curves that are very steep at an end: OutCirc at 1e-6 is
        // already about sqrt(2e-6) = 0.0014.
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0, 1e-2f) << EaseName(e);  // continuous at the ends
        EXPECT_NEAR(Evaluate(e, 1 - 1e-6f), 1, 1e-2f) << EaseName(e);
        // In-out easings pass through the middle.
        if (EaseName(e).rfind("in-out", 0) == 0) {
            EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f) << EaseName(e);
        }
    }
}

TEST(EasingTest, NamesInEveryCommonSpelling) {
    EXPECT_EQ(EaseFromName("out-back"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("easeInOutSine"), Ease::InOutSine);
    EXPECT_EQ(EaseFromName("in_quint"), Ease::InQuint);
    EXPECT_EQ(EaseFromName("Linear"), Ease::Linear);
    // An unknown or empty name gives an empty optional, not a fallback ease, so callers have to
    // check the result.
    EXPECT_FALSE(EaseFromName("out-wobble").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
        EXPECT_EQ(EaseFromName(EaseName(static_cast<Ease>(i))), static_cast<Ease>(i));
}

TEST(AnimationCurveTest, HermiteWithTangents) {
    // The firework curve: steep start, flat at 0.21, slope 3 at the end.
    AnimationCurve curve({{0, 0, 5, 5}, {0.21f, 0.21f, 0, 0}, {1, 1, 3, 3}});
    // Keys are {time, value, in tangent, out tangent}. A segment uses the out tangent of its left
    // key and the in tangent of its right key, each multiplied by the segment's length in time.
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.21f), 0.21f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
    // Midpoint of the first segment: h10 * dt * 5 + h01 * 0.21 with s = 0.5.
    EXPECT_NEAR(curve.Evaluate(0.105f), 0.125f * 0.21f * 5 + 0.5f * 0.21f, 1e-5f);
    // Second segment, s = 0.5: h00 * 0.21 + h01 * 1 + h11 * dt * 3.
    EXPECT_NEAR(curve.Evaluate(0.605f), 0.5f * 0.21f + 0.5f - 0.125f * 0.79f * 3, 1e-5f);
}

TEST(AnimationCurveTest, OutsideTheKeysStepsAndOrder) {
    AnimationCurve curve({{1, 4, 0, 0}, {0, 2, 0, 0}});  // given out of order
    // Outside the keys the curve holds its end values: 2 before time 0, 4 after time 1.
    EXPECT_FLOAT_EQ(curve.Evaluate(-3), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(7), 4);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3);  // flat tangents: smoothstep midpoint
    AnimationCurve linear = AnimationCurve::Linear01();
    for (float t : {0.1f, 0.37f, 0.8f})
        EXPECT_NEAR(linear.Evaluate(t), t, 1e-6f);
    // An infinite tangent turns the segment into a step that holds the left value until the next
    // key. Put into the Hermite formula it would give infinity or NaN.
    AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, INFINITY, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST(CatmullRomPathTest, PassesThroughItsPointsAndMeasuresLength) {
    CatmullRomPath path({{0, 0, 0}, {2, 3, 0}, {5, 1, 1}, {6, 6, 0}}, 10);
    for (size_t i = 0; i < 3; ++i) {
        Vec3 p = path.SegmentPoint(i, 0);
        // Parameter 0 of segment i is point i itself, and parameter 1 of the last segment is the
        // final point, so four points make three segments.
        EXPECT_NEAR((p - path.Points()[i]).Length(), 0, 1e-5f) << i;
    }
    EXPECT_NEAR((path.SegmentPoint(2, 1) - Vec3{6, 6, 0}).Length(), 0, 1e-5f);
    EXPECT_EQ(path.PointAtPercent(0), (Vec3{0, 0, 0}));
    EXPECT_EQ(path.PointAtPercent(1), (Vec3{6, 6, 0}));
    // The straight distances between neighbours: sqrt(13), sqrt(14) and sqrt(27), about 12.54
    // together. A curve through the same points must be longer; the factor 1.3 only catches wild
    // overshoot.
    float chord = 3.6056f + 3.7417f + 5.1962f;
    EXPECT_GT(path.Length(), chord);
    EXPECT_LT(path.Length(), chord * 1.3f);
}

TEST(CatmullRomPathTest, SamplesAtEvenSpeed) {
    // Unevenly spaced points on a line: a plain spline parameter would run fast on the long
    // segment; by distance the halfway point is at x = 1.5.
    CatmullRomPath path({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 20);
    EXPECT_NEAR(path.Length(), 3, 1e-3f);
    EXPECT_NEAR(path.PointAtPercent(0.5f).x, 1.5f, 0.02f);
    EXPECT_NEAR(path.PointAtPercent(0.25f).x, 0.75f, 0.02f);
    EXPECT_NEAR(path.PointAtPercent(0.5f).y, 0, 1e-5f);
    // An x of 1 shows the direction is normalised: the raw step over 0.02 of a path of length 3
    // would be only about 0.06.
    Vec3 dir = path.DirectionAt(0.3f, 0.02f);
    EXPECT_NEAR(dir.x, 1, 1e-4f);
    // At the very end the direction is that of the last stretch.
    EXPECT_NEAR(path.DirectionAt(1, 0.02f).x, 1, 1e-4f);
}

TEST(CatmullRomPathTest, DegeneratePaths) {
    // Without points the result is the zero vector; a single point is returned for any percentage,
    // with a zero direction.
    EXPECT_EQ(CatmullRomPath({}, 10).PointAtPercent(0.5f), Vec3{});
    CatmullRomPath one({{2, 2, 2}}, 10);
    EXPECT_EQ(one.PointAtPercent(0.7f), (Vec3{2, 2, 2}));
    EXPECT_EQ(one.DirectionAt(0.5f, 0.1f), Vec3{});
    CatmullRomPath same({{1, 1, 0}, {1, 1, 0}}, 0);  // zero length, resolution raised to 1
    // With a total length of 0, dividing by it would give NaN, which would fail this exact
    // comparison.
    EXPECT_EQ(same.PointAtPercent(0.5f), (Vec3{1, 1, 0}));
}

}  // namespace
}  // namespace mahjong
