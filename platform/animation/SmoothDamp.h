#pragma once

namespace lj {

// Moves inCurrent toward inTarget like a critically damped spring that takes about inSmoothTime
// seconds to get there, without overshooting. ioVelocity carries the spring's speed from call to
// call (units per second; start it at 0). Once within kSettle of the target the result is the
// target itself, so a damped value really arrives. inDeltaTime <= 0 leaves everything unchanged;
// inSmoothTime <= 0 jumps to the target.
float SmoothDamp(float inCurrent, float inTarget, float& ioVelocity, float inSmoothTime, float inDeltaTime);

inline constexpr float kSmoothDampSettle = 1e-4f;

} // namespace lj
