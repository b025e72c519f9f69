#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace lj {

class Scheduler;

// A timed sequence: a coroutine that waits with co_await WaitSeconds(s) or co_await NextFrame().
// Start it with Component::StartSequence; the scheduler then owns it.
//
//   lj::Sequence SplashScreen::CountUp() {
//       for (int step = 0; step < 4; ++step) co_await lj::WaitSeconds(1.0f);
//   }
class Sequence {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        double wakeAt = 0.0;
        // A frame counter value: NextFrame() resumes in the first frame after this one.
        long wakeAfterFrame = -1;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle inHandle) : m_handle(inHandle) {}
    Sequence(Sequence&& inOther) noexcept : m_handle(std::exchange(inOther.m_handle, {})) {}
    Sequence& operator=(Sequence&& inOther) noexcept {
        if (this != &inOther) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(inOther.m_handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (m_handle) m_handle.destroy();
    }

    // Hands the coroutine over; this object is empty afterwards.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    Handle m_handle;
};

// Resumes the sequence in the first frame whose game time is at least inSeconds from now.
struct WaitSeconds {
    explicit WaitSeconds(float inSeconds) : seconds(inSeconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle inHandle) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes the sequence in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle inHandle) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace lj
