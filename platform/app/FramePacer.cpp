#include "FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace lj {

namespace {
// How much shorter than the refresh the kept interval is: a display reporting 60 Hz may refresh a
// little faster, and a pacer that waits past a refresh the swap already waited for loses a frame.
constexpr double kIntervalShare = 0.98;
constexpr double kUnknownRefreshHz = 60.0;
} // namespace

FramePacer::FramePacer(const Clock& inClock, double inRefreshHz, Sleep inSleep)
    : m_clock(inClock), m_interval(kIntervalShare / (inRefreshHz > 0.0 ? inRefreshHz : kUnknownRefreshHz)),
      m_sleep(std::move(inSleep)) {}

FramePacer::FramePacer(const Clock& inClock, double inRefreshHz)
    : FramePacer(inClock, inRefreshHz,
                 [](double inSeconds) { std::this_thread::sleep_for(std::chrono::duration<double>(inSeconds)); }) {}

double FramePacer::FrameEnded() {
    const double now = m_clock.Now();
    if (m_nextEnd < 0.0 || now >= m_nextEnd) {
        // Late (or the first frame): the frame cost what it must; start the next interval now.
        m_nextEnd = now + m_interval;
        return 0.0;
    }
    // Early: wait for the deadline, which then starts the next interval, so the sleep's own
    // overshoot does not add up from frame to frame.
    const double wait = m_nextEnd - now;
    m_sleep(wait);
    m_nextEnd += m_interval;
    // A sleep that overshot by more than a frame must not earn the next frames a rush.
    m_nextEnd = std::max(m_nextEnd, m_clock.Now());
    return wait;
}

void FramePacer::Restart() { m_nextEnd = -1.0; }

} // namespace lj
