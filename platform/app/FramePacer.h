#pragma once

#include "core/Clock.h"

#include <functional>

namespace lj {

// Keeps the frame loop to the display's refresh where the swap does not wait for it (some
// drivers, compositors and virtual displays return at once): a frame that comes in early sleeps
// out the rest of its interval instead of drawing again at once on every core. A swap that does
// wait is left alone: the interval is a hair shorter than the refresh, so such a frame is always
// already late when it ends.
class FramePacer {
public:
    // Sleeps the given number of seconds (the real one sleeps the thread; a test moves its clock).
    using Sleep = std::function<void(double inSeconds)>;

    // inRefreshHz: the display's refresh, in frames a second; 0 or less (unknown) means 60.
    FramePacer(const Clock& inClock, double inRefreshHz, Sleep inSleep);
    // The real clock's pacer, sleeping the thread.
    FramePacer(const Clock& inClock, double inRefreshHz);

    // Call once after each frame's swap. Returns the seconds slept.
    double FrameEnded();
    // Forget the last frame's end: after a pause the first frame must not be held back.
    void Restart();

    // Seconds between frame starts that the pacer keeps.
    double Interval() const { return m_interval; }

private:
    const Clock& m_clock;
    double m_interval;
    Sleep m_sleep;
    // When the next frame may end at the earliest; negative before the first frame.
    double m_nextEnd = -1.0;
};

} // namespace lj
