/*
 * Checks the easing curves by the values they give: both ends, fractions out of range, known
 * points and how far each curve strays from 0 to 1. Two tests walk the enum by its integer values,
 * and the curve's name is printed on failure to tell which one went wrong.
 */
#include "tween/Ease.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace lj;

namespace {
// The loops rely on Linear being the first enumerator, InOutBounce the last, and no gaps between
// them. A curve added after InOutBounce is not tested until kLast moves.
constexpr int kFirst = static_cast<int>(Ease::Linear);
constexpr int kLast = static_cast<int>(Ease::InOutBounce);
} // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsFraction) {
    for (int e = kFirst; e <= kLast; ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, -3.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 7.0f), 1.0f) << EaseName(ease);
        // NaN fails every ordered comparison, so a clamp has to settle it on purpose; here it
        // counts as finished.
        EXPECT_EQ(EvaluateEase(ease, std::nanf("")), 1.0f) << EaseName(ease);
    }
}

TEST(Ease, KnownPointsOfTheCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Each value follows from its formula. InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and InExpo
    // at 0.5 is 2 to the power -5, or 1/32.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease);
}

TEST(Ease, OnlyBackAndElasticLeaveTheUnitRange) {
    for (int e = kFirst; e <= kLast; ++e) {
        const Ease ease = static_cast<Ease>(e);
        const std::string name = EaseName(ease);
        const bool overshoots = name.find("Back") != std::string::npos || name.find("Elastic") != std::string::npos;
        float low = 0.0f;
        float high = 1.0f;
        // 201 samples, 0.005 apart, with both ends included.
        for (int i = 0; i <= 200; ++i) {
            const float v = EvaluateEase(ease, static_cast<float>(i) / 200.0f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (overshoots)
            EXPECT_TRUE(low < -0.01f || high > 1.01f) << name;
        else
            EXPECT_TRUE(low >= -1e-6f && high <= 1.0f + 1e-6f) << name;
    }
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f), 0.0f);
}
