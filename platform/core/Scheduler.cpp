/*
 * Holds delayed calls and suspended coroutines, and runs those that are due when the scene calls
 * Run. A sequence's awaiter writes its wake condition into the promise; Run tests that condition
 * and continues the coroutine through Resume. Callbacks may add or cancel entries during a pass,
 * so spent entries are only marked and each list is compacted after its own loop, which keeps
 * indexes steady.
 */
#include "Scheduler.h"

#include <algorithm>

namespace lj {

void WaitSeconds::await_suspend(Sequence::Handle inHandle) const noexcept {
    auto& promise = inHandle.promise();
    // At game time 10.0 a wait of 1.5 gives 11.5: a frame at 11.49 passes it by, one at 11.52
    // resumes it.
    promise.wakeAt = promise.scheduler->Now() + static_cast<double>(seconds);
    // A negative value makes Run test wakeAt, and clears what an earlier NextFrame left in the
    // same promise.
    promise.wakeAfterFrame = -1;
}

void NextFrame::await_suspend(Sequence::Handle inHandle) const noexcept {
    auto& promise = inHandle.promise();
    promise.wakeAt = promise.scheduler->Now();
    // Asked for in frame 7, this holds the sequence while 7 >= m_frame, so frame 8 is the first to
    // resume it.
    promise.wakeAfterFrame = promise.scheduler->Frame();
}

Scheduler::~Scheduler() {
    for (RunningSequence& s : m_sequences)
        if (s.handle) s.handle.destroy();
}

void Scheduler::Schedule(Component* inOwner, std::string_view inName, float inDelaySeconds,
                         std::function<void()> inCall) {
    // inOwner must not be null: Run takes a null owner for a spent entry and erases it without
    // calling.
    m_calls.push_back({m_now + static_cast<double>(inDelaySeconds), inOwner, std::string(inName), std::move(inCall)});
}

void Scheduler::Start(Component* inOwner, Sequence inSequence) {
    Sequence::Handle handle = inSequence.Release();
    if (!handle) return;
    // Must be set before Resume, since the awaiters read the time and frame through this pointer.
    handle.promise().scheduler = this;
    m_sequences.push_back({handle, inOwner, false});
    // The coroutine was created suspended, so its body first runs here, up to its first wait,
    // before Start returns.
    Resume(m_sequences.size() - 1);
}

void Scheduler::Resume(size_t inIndex) {
    Sequence::Handle handle = m_sequences[inIndex].handle;
    m_resuming = handle;
    handle.resume();
    m_resuming = {};
    // The vector may have grown while the sequence ran; find it again by handle.
    for (RunningSequence& s : m_sequences) {
        if (s.handle != handle) continue;
        // A finished coroutine stays suspended at its end and keeps its memory until destroyed
        // here. The ended flag covers one that EndSequencesOf marked while it was running.
        if (handle.done() || s.ended) {
            handle.destroy();
            s.handle = {};
            s.ended = true;
        }
        break;
    }
}

void Scheduler::Run(double inNow, long inFrame) {
    m_now = inNow;
    m_frame = inFrame;

    // Calls scheduled while running wait at least for the next frame, even with no delay.
    const size_t callCount = m_calls.size();
    for (size_t i = 0; i < callCount; ++i) {
        if (m_calls[i].owner == nullptr || m_calls[i].dueAt > m_now) continue;
        // Moved out first because the call may schedule another and make m_calls reallocate, which
        // would move the function while it runs.
        std::function<void()> call = std::move(m_calls[i].call);
        m_calls[i].owner = nullptr;
        call();
    }
    std::erase_if(m_calls, [](const DelayedCall& c) { return c.owner == nullptr; });

    // Sequences started during this pass lie beyond the count; Start has already run them to their
    // first wait.
    const size_t sequenceCount = m_sequences.size();
    for (size_t i = 0; i < sequenceCount; ++i) {
        const RunningSequence& s = m_sequences[i];
        if (s.ended || !s.handle) continue;
        const auto& promise = s.handle.promise();
        if (promise.wakeAfterFrame >= 0 ? promise.wakeAfterFrame >= m_frame : promise.wakeAt > m_now) continue;
        Resume(i);
    }
    std::erase_if(m_sequences, [](const RunningSequence& s) { return s.ended; });
}

void Scheduler::EndSequencesOf(const Component* inOwner) {
    for (RunningSequence& s : m_sequences) {
        if (s.owner != inOwner || s.ended) continue;
        s.ended = true;
        // A sequence that hides its own object is still on the stack: Resume destroys it after.
        if (s.handle && s.handle != m_resuming) {
            s.handle.destroy();
            s.handle = {};
        }
    }
}

void Scheduler::Forget(const Component* inOwner) {
    EndSequencesOf(inOwner);
    for (DelayedCall& c : m_calls)
        if (c.owner == inOwner) {
            c.owner = nullptr;
            // Frees what the call captured at once; the entry itself stays until Run erases it,
            // since Forget may be reached from inside a call.
            c.call = nullptr;
        }
}

int Scheduler::PendingCalls(std::string_view inName) const {
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                          [&](const DelayedCall& c) { return c.owner && c.name == inName; }));
}

int Scheduler::RunningSequences() const {
    return static_cast<int>(
        std::count_if(m_sequences.begin(), m_sequences.end(), [](const RunningSequence& s) { return !s.ended; }));
}

} // namespace lj
