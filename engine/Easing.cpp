/*
 * Computes easing curves that map progress from 0 to 1 onto a shaped value, and translates between
 * curves and their text names. The curves are mainly written in their "in" form, from which Out
 * and InOut derive the others by mirroring; bounce starts from its "out" form. Evaluate settles
 * the two ends before it picks a formula.
 */
#include "engine/Easing.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/Math.h"

namespace mahjong {

namespace {

// Sets the overshoot: with this value InBack dips to about -0.1.
constexpr float kBack = 1.70158f;
// InOut halves the height of its curve, so this larger constant dips to about -0.2 to leave about
// -0.1 after halving.
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    // Four parabolas of equal curvature, with low points at 0, 0.75, 0.9375 and 0.984375. They
    // meet at height 1 because n = d * d; changing one constant alone opens a jump between them.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Shapes an "in" curve into its "out" and "in-out" forms.
template <typename F>
float Out(F in, float t) {
    // A half turn about (0.5, 0.5): for InQuad at 0.25 this is 1 - 0.75 * 0.75 = 0.4375.
    return 1 - in(1 - t);
}
template <typename F>
float InOut(F in, float t) {
    // The curve at double speed and half height, then its mirror image. InQuad gives 0.125 at 0.25
    // and 0.875 at 0.75; the halves join at 0.5 because in(1) is 1.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InQuint(float t) {
    return t * t * t * t * t;
}
float InCirc(float t) {
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float InBack(float t) {
    return t * t * ((kBack + 1) * t - kBack);
}
float InBackInOut(float t) {
    return t * t * ((kBackInOut + 1) * t - kBackInOut);
}
float InElastic(float t) {
    // The formula alone would start at about -0.0005, so the ends are pinned.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}

// Position i must hold the name of the Ease whose numeric value is i, because the lookups below
// cast between the two. A new curve has to take the same place in both lists.
constexpr std::array<std::string_view, 28> kNames = {
    "linear",         "in-sine",   "out-sine",   "in-out-sine",   "in-quad",    "out-quad",
    "in-out-quad",    "in-cubic",  "out-cubic",  "in-out-cubic",  "in-quart",   "out-quart",
    "in-out-quart",   "in-quint",  "out-quint",  "in-out-quint",  "in-circ",    "out-circ",
    "in-out-circ",    "in-back",   "out-back",   "in-out-back",   "in-elastic", "out-elastic",
    "in-out-elastic", "in-bounce", "out-bounce", "in-out-bounce",
};

// Reduces "in-out-sine", "InOutSine" and "In Out Sine" to the same "inoutsine". The unsigned char
// casts are needed because the character functions are undefined for negative values.
std::string Squash(std::string_view s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Gives exact end values and clamps input outside the range. In between, the back and elastic
    // curves may still go below 0 or above 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return Out(InSine, t);
        case Ease::InOutSine:
            return InOut(InSine, t);
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return Out(InQuad, t);
        case Ease::InOutQuad:
            return InOut(InQuad, t);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return Out(InCubic, t);
        case Ease::InOutCubic:
            return InOut(InCubic, t);
        case Ease::InQuart:
            return InQuart(t);
        case Ease::OutQuart:
            return Out(InQuart, t);
        case Ease::InOutQuart:
            return InOut(InQuart, t);
        case Ease::InQuint:
            return InQuint(t);
        case Ease::OutQuint:
            return Out(InQuint, t);
        case Ease::InOutQuint:
            return InOut(InQuint, t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return Out(InCirc, t);
        case Ease::InOutCirc:
            return InOut(InCirc, t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return Out(InBack, t);
        case Ease::InOutBack:
            // Uses the variant with the larger constant, not InBack, to keep the overshoot after
            // halving.
            return InOut(InBackInOut, t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return Out(InElastic, t);
        case Ease::InOutElastic:
            return InOut(InElastic, t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(InBounce, t);
    }
    // Reached only by a value that matches no case; it is treated as linear.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    std::string key = Squash(name);
    // The prefix is optional: "EaseOutQuad" becomes "outquad". The word "ease" alone leaves an
    // empty key, which matches no name.
    if (key.rfind("ease", 0) == 0) key = key.substr(4);
    for (size_t i = 0; i < kNames.size(); ++i)
        if (Squash(kNames[i]) == key) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "linear";
}

}  // namespace mahjong
