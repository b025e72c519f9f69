#pragma once

#include "Sequence.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lj {

class Component;

// Delayed calls and timed sequences, run by the scene's frame after OnFrame.
// Game time is whatever the scene says it is; the scheduler never reads a clock itself.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    double Now() const { return m_now; }
    long Frame() const { return m_frame; }

    void Schedule(Component* inOwner, std::string_view inName, float inDelaySeconds, std::function<void()> inCall);
    void Start(Component* inOwner, Sequence inSequence);

    // Runs the calls and resumes the sequences whose time has come. Called once per frame.
    void Run(double inNow, long inFrame);

    // The owner's object was hidden: its sequences end, wherever they stand.
    void EndSequencesOf(const Component* inOwner);
    // The owner is being destroyed: its sequences end and its pending calls are dropped.
    void Forget(const Component* inOwner);

    // How many calls of that name are waiting (for tests and the log).
    int PendingCalls(std::string_view inName) const;
    int RunningSequences() const;

    void SetTime(double inNow) { m_now = inNow; }
    // The frame now running, so that NextFrame() asked for in a physics step waits for the next one.
    void SetFrame(long inFrame) { m_frame = inFrame; }

private:
    struct DelayedCall {
        double dueAt;
        Component* owner;
        std::string name;
        std::function<void()> call;
    };
    struct RunningSequence {
        Sequence::Handle handle;
        Component* owner;
        bool ended;
    };

    void Resume(size_t inIndex);

    double m_now = 0.0;
    long m_frame = 0;
    std::vector<DelayedCall> m_calls;
    std::vector<RunningSequence> m_sequences;
    // The sequence being resumed, so that a sequence hiding its own object is ended safely afterwards.
    Sequence::Handle m_resuming;
};

} // namespace lj
