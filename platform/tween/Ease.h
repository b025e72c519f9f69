#pragma once

namespace lj {

// The classic easing curves. Each maps the elapsed fraction of a tween (0..1) to how far along
// its way the value is: 0 at the start, exactly 1 at the end. Back and Elastic overshoot on the
// way (the value leaves 0..1 for a while); the others stay inside.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve at inFraction, which is clamped to 0..1 first (a fraction that is not a number counts
// as the end). Pure; allocates nothing.
float EvaluateEase(Ease inEase, float inFraction);

// The name as written above ("InOutBack"), for logs.
const char* EaseName(Ease inEase);

} // namespace lj
