#include "SoundLibrary.h"

#include "EffectRecipes.h"
#include "MusicRecipes.h"

#include "core/Log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#include <emscripten.h>
#define LJ_SOUNDS_WITHOUT_THREADS 1
#endif

namespace lj {

namespace {

// In the order they are made, each once asked for (asking for one asks for every one before it).
// The splash asks for the menu music once the screen behind it is ready, and so for the effects:
// made beside that work, their samples and their synthesis would add to the memory it peaks at,
// and nothing sounds before the menu. The first run asks for the run music.
struct Entry {
    SoundId id;
    const ClipRecipe* recipe;
};
constexpr Entry kEntries[] = {
    {SoundId::ButtonClick, &kButtonClickRecipe},
    {SoundId::Footstep, &kFootstepRecipe},
    {SoundId::Jump, &kJumpRecipe},
    {SoundId::CoinPickup, &kCoinPickupRecipe},
    {SoundId::JetpackHiss, &kJetpackHissRecipe},
    {SoundId::Fall, &kFallRecipe},
    {SoundId::SmallExplosion, &kSmallExplosionRecipe},
    {SoundId::LargeExplosion, &kLargeExplosionRecipe},
    {SoundId::MenuMusic, &kMenuLoopRecipe},
    {SoundId::RunMusic, &kRunLoopRecipe},
};
// A missing or doubled id would leave a clip null, and Clip promises it never is.
constexpr bool EverySoundOnce() {
    std::array<bool, static_cast<size_t>(SoundId::Count)> seen{};
    for (const Entry& entry : kEntries) {
        bool& mark = seen[static_cast<size_t>(entry.id)];
        if (mark) return false;
        mark = true;
    }
    return std::size(kEntries) == seen.size();
}
static_assert(EverySoundOnce(), "every sound needs exactly one recipe");

#ifndef LJ_SOUNDS_WITHOUT_THREADS
// Synthesis works in buffers several times a clip's size; freed, they stay resident in this
// thread's allocator arena (which nothing else uses) until handed back to the system.
void HandBackScratch() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

struct Job {
    const ClipRecipe* recipe;
    std::promise<std::vector<float>> samples;
    SoundId id;
    // The clip the samples are for, stored in its 16-bit form here as soon as they are made: its
    // float samples, twice the size, are not kept waiting until the clip is first played.
    const AudioClip* clip = nullptr;
};

} // namespace

struct SoundLibrary::Requests {
    std::mutex mutex;
    std::condition_variable changed;
    std::array<bool, static_cast<size_t>(SoundId::Count)> asked{};
    bool stop = false;
    // No thread could be had: everything is made at once.
    bool now = false;

    void Ask(SoundId inId) {
        {
            std::lock_guard lock(mutex);
            asked[static_cast<size_t>(inId)] = true;
        }
        changed.notify_all();
    }
    // Whether making inId waits for an ask still to come.
    bool MustWaitFor(SoundId inId) {
        std::lock_guard lock(mutex);
        return !(now || stop || AskedFrom(inId));
    }
    // False when the library goes first.
    bool WaitFor(SoundId inId) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return now || stop || AskedFrom(inId); });
        return !stop;
    }
    // The clips are made in order: asking for one asks for every one before it.
    bool AskedFrom(SoundId inId) const {
        bool from = false;
        for (const Entry& entry : kEntries) {
            from = from || entry.id == inId;
            if (from && asked[static_cast<size_t>(entry.id)]) return true;
        }
        return false;
    }
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
    }
};

namespace {

void RunJobs(std::vector<Job>& ioJobs, const std::atomic<bool>& inStop, SoundLibrary::Requests& ioRequests) {
    for (Job& job : ioJobs) {
        // Synthesis leaves megabytes of scratch, and the next ask may be minutes away.
        if (ioRequests.MustWaitFor(job.id)) HandBackScratch();
        // Every promise is kept, even when stopped early: a clip never waits forever.
        if (!ioRequests.WaitFor(job.id) || inStop.load(std::memory_order_relaxed)) {
            job.samples.set_value({});
            continue;
        }
        try {
            job.samples.set_value(job.recipe->synthesize());
        } catch (...) {
            job.samples.set_exception(std::current_exception());
        }
        if (job.clip != nullptr) (void)job.clip->Pcm();
    }
}
} // namespace
#else
} // namespace

struct SoundLibrary::Requests {};

namespace {
// The clips not yet asked for, made one per turn of the browser's event loop, between frames.
struct BetweenFrames {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    size_t next = 0;
    double longestMs = 0.0;
};

void MakeNextClip(void* inWork) {
    auto* work = static_cast<BetweenFrames*>(inWork);
    if (work->next == work->clips.size()) {
        Log::Info("sounds: {} clips made between frames, the longest in {:.0f} ms", work->clips.size(),
                  work->longestMs);
        delete work;
        return;
    }
    const double began = emscripten_get_now();
    (void)work->clips[work->next++]->Pcm();
    work->longestMs = std::max(work->longestMs, emscripten_get_now() - began);
    emscripten_async_call(MakeNextClip, work, 0);
}
} // namespace
#endif

SoundLibrary::SoundLibrary() : m_requests(std::make_shared<Requests>()) {
#ifdef LJ_SOUNDS_WITHOUT_THREADS
    // No threads in this page: a clip is made where it is first needed, and the rest are made one
    // at a time between frames, in the same order as the worker would.
    auto* work = new BetweenFrames;
    for (const Entry& entry : kEntries) {
        auto& clip = m_clips[static_cast<size_t>(entry.id)];
        clip = PendingClip(*entry.recipe,
                           std::async(std::launch::deferred, [recipe = entry.recipe] { return recipe->synthesize(); }));
        work->clips.push_back(clip);
    }
    emscripten_async_call(MakeNextClip, work, 0);
#else
    std::vector<Job> jobs;
    jobs.reserve(std::size(kEntries));
    for (const Entry& entry : kEntries) {
        Job job{entry.recipe, {}, entry.id};
        // Needed before it was asked for: asking now, then waiting, never waits forever.
        std::future<std::vector<float>> made =
            std::async(std::launch::deferred,
                       [requests = m_requests, id = entry.id, pending = job.samples.get_future()]() mutable {
                           requests->Ask(id);
                           return pending.get();
                       });
        m_clips[static_cast<size_t>(entry.id)] = PendingClip(*entry.recipe, std::move(made));
        job.clip = m_clips[static_cast<size_t>(entry.id)].get();
        jobs.push_back(std::move(job));
    }
    // Shared, so that the jobs are still here to be run on this thread should no worker start.
    auto work = std::make_shared<std::vector<Job>>(std::move(jobs));
    try {
        // The destructor joins the worker, so it may read m_stop through this.
        m_worker = std::thread([this, work, requests = m_requests] {
            RunJobs(*work, m_stop, *requests);
            HandBackScratch();
        });
    } catch (const std::system_error& inError) {
        // No thread to be had: make the clips here and now.
        Log::Warning("sounds: no worker thread ({}); synthesising them now", inError.what());
        m_requests->now = true;
        RunJobs(*work, m_stop, *m_requests);
    }
#endif
}

SoundLibrary::~SoundLibrary() {
    m_stop.store(true, std::memory_order_relaxed);
#ifndef LJ_SOUNDS_WITHOUT_THREADS
    m_requests->Stop();
#endif
    if (m_worker.joinable()) m_worker.join();
}

void SoundLibrary::Prepare(SoundId inId) const {
#ifndef LJ_SOUNDS_WITHOUT_THREADS
    if (static_cast<size_t>(inId) < m_clips.size()) m_requests->Ask(inId);
#else
    (void)inId; // a page makes every clip between frames, in order
#endif
}

const std::shared_ptr<const AudioClip>& SoundLibrary::Clip(SoundId inId) const {
    const auto index = static_cast<size_t>(inId);
    if (index >= m_clips.size()) {
        Log::Warning("no sound with id {}; playing the button click instead", static_cast<int>(index));
        return m_clips[static_cast<size_t>(SoundId::ButtonClick)];
    }
    return m_clips[index];
}

} // namespace lj
