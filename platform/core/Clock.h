#pragma once

#include <chrono>

namespace lj {

// Where the frame loop takes its time from: real in a window, simulated in tests and headless runs.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock began.
    virtual double Now() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : m_start(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

// Moves only when told, so a minute of play runs in milliseconds and always the same way.
class SimulatedClock final : public Clock {
public:
    double Now() const override { return m_now; }
    void Advance(double inSeconds) { m_now += inSeconds; }

private:
    double m_now = 0.0;
};

} // namespace lj
