/*
 * Turns a tween's elapsed fraction into eased progress, keeping no state between calls.
 * EvaluateEase settles NaN, the two ends and values outside the enum, then splits the ease into a
 * family and a direction by arithmetic. One formula per family is enough, since the other two
 * directions call it with a flipped or doubled fraction. Both that arithmetic and the name table
 * depend on the order of the enum.
 */
#include "Ease.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace lj {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the Back curves (about 10 %).
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1: at t = 1/2.75 the first gives 1, and the second gives 0.25 +
// 0.75. Changing one offset alone would make the value jump at a join.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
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

// The In curve of each family; Out is its mirror, InOut the two halves joined.
float In(Ease inFamily, float t) {
    switch (inFamily) {
    case Ease::InQuad:
        return t * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::InExpo:
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::InCirc:
        return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::InBack:
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::InElastic:
        if (t <= 0.0f || t >= 1.0f) return t;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    default:
        return t;
    }
}
} // namespace

float EvaluateEase(Ease inEase, float inFraction) {
    // Tested before the clamp, which would let NaN through to the formulas.
    if (std::isnan(inFraction)) return 1.0f;
    const float t = std::clamp(inFraction, 0.0f, 1.0f);
    // The ends are exact for every curve, whatever rounding the formulas do in between.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (inEase == Ease::Linear) return t;
    // Families come in threes, In, Out, InOut, right after Linear.
    const int index = static_cast<int>(inEase) - 1;
    if (index < 0 || index > static_cast<int>(Ease::InOutBounce) - 1) return t;
    // OutCubic is 5, so index is 4: 4 / 3 picks the family at 1 + 3 = 4, InCubic, and 4 % 3 = 1
    // picks Out.
    const Ease family = static_cast<Ease>(1 + (index / 3) * 3);
    switch (index % 3) {
    case 0:
        return In(family, t);
    case 1:
        return 1.0f - In(family, 1.0f - t);
    default:
        // For InOutQuad at 0.75: 1 - 0.5 * 0.5 * 0.5 = 0.875.
        return t < 0.5f ? 0.5f * In(family, 2.0f * t) : 1.0f - 0.5f * In(family, 2.0f - 2.0f * t);
    }
}

const char* EaseName(Ease inEase) {
    static constexpr const char* kNames[] = {
        "Linear",    "InQuad",     "OutQuad",    "InOutQuad",    "InCubic",    "OutCubic",  "InOutCubic",  "InQuart",
        "OutQuart",  "InOutQuart", "InQuint",    "OutQuint",     "InOutQuint", "InSine",    "OutSine",     "InOutSine",
        "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
        "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
    };
    // A negative value wraps to a huge index and so also reads as "Unknown".
    const auto index = static_cast<size_t>(inEase);
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

} // namespace lj
