#include "SmoothDamp.h"

#include <cmath>

namespace lj {

float SmoothDamp(float inCurrent, float inTarget, float& ioVelocity, float inSmoothTime, float inDeltaTime) {
    if (!(inDeltaTime > 0.0f)) return inCurrent;
    if (!(inSmoothTime > 0.0f)) {
        ioVelocity = 0.0f;
        return inTarget;
    }
    const float omega = 2.0f / inSmoothTime;
    const float x = omega * inDeltaTime;
    // A cheap, accurate stand-in for exp(-x) over the range a frame can take.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = inCurrent - inTarget;
    const float temp = (ioVelocity + omega * change) * inDeltaTime;
    ioVelocity = (ioVelocity - omega * temp) * decay;
    float result = inTarget + (change + temp) * decay;
    // Never pass the target: a spring that would overshoot stops on it.
    if ((inTarget - inCurrent > 0.0f) == (result > inTarget)) {
        result = inTarget;
        ioVelocity = 0.0f;
    }
    if (std::fabs(result - inTarget) < kSmoothDampSettle) {
        result = inTarget;
        ioVelocity = 0.0f;
    }
    return result;
}

} // namespace lj
