#include "ReplayService.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "ui/Button.h"
#include "ui/Graphic.h"
#include "ui/UiSystem.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace lj {

namespace fs = std::filesystem;

namespace {

// Room for a run of well over an hour: the buffer is made once, so recording never allocates.
constexpr size_t kFrameBufferBytes = 1u << 20;
constexpr const char* kExtension = ".ljr";

// Builds the one line used both for printing and for comparing a playback with its recording. A
// result "passed" at 12.5 s with hash 0xAB ends in "passed at 12.50 s, state 00000000000000ab".
std::string FormatLine(const std::string& inResult, double inSeconds, uint64_t inHash) {
    char line[128];
    std::snprintf(line, sizeof line, "replay: %s at %.2f s, state %016" PRIx64, inResult.c_str(), inSeconds, inHash);
    return line;
}

bool StartsWith(const std::string& inText, std::string_view inPrefix) {
    return inText.size() >= inPrefix.size() && std::string_view(inText).substr(0, inPrefix.size()) == inPrefix;
}

} // namespace

ReplayService::ReplayService(Scene& ioScene, TouchControls& ioControls, UiSystem& ioUi, std::string inGameVersion)
    : m_scene(ioScene), m_controls(ioControls), m_ui(ioUi), m_gameVersion(std::move(inGameVersion)) {
    m_recording.frames.reserve(kFrameBufferBytes);
    m_controls.AddTap(*this);
    m_ui.ButtonClicked.AddListener([this](Button& inButton) { OnClicked(inButton); });
}

ReplayService::~ReplayService() {
    m_controls.RemoveTap(*this);
    m_controls.ClearExclusiveSource();
}

// Accepts 0 to 1000. Zero is a real setting: KeepRecording then writes nothing to the kept folder.
void ReplayService::SetKeepLast(int inCount) {
    if (inCount < 0 || inCount > 1000) {
        Log::Warning("replays: keeping {} runs makes no sense; keeping 20", inCount);
        inCount = 20;
    }
    m_keepLast = inCount;
}

// Failure leaves the mode as it was and puts the reason in m_problem. The checks run on a local
// replay, so m_playback is replaced only by one that passed them.
bool ReplayService::LoadPlayback(const std::string& inPath) {
    Replay replay;
    std::string error;
    if (!LoadReplay(inPath, replay, error)) {
        m_problem = "cannot play " + error;
    } else if (replay.header.gameVersion != m_gameVersion) {
        m_problem = "cannot play " + inPath + ": it was recorded with game version " + replay.header.gameVersion +
                    ", this is " + m_gameVersion + "; the same inputs would not make the same run";
    } else if (replay.header.buttons.size() > 32 || replay.header.axes.size() > InputFrame::kMaxAxes ||
               replay.header.keys.size() > 32) {
        // Buttons and keys are one bit each in 32-bit masks, and axes sit in a fixed array.
        // BeforeLatch shifts and indexes by position in these lists without checking again.
        m_problem = "cannot play " + inPath + ": damaged: more inputs than the game has";
    } else {
        m_mode = Mode::Playing;
        m_playback = std::move(replay);
        // The decoder only views the bytes, so it is made after the move and m_playback.frames
        // must stay unchanged while it is in use.
        m_decoder = FrameDecoder(m_playback.frames);
        m_keyOf.clear();
        for (const std::string& name : m_playback.header.keys) {
            // Keys are matched by name, so their order may differ from the recording's. A name
            // this game does not know stays Key::Count, which BeforeLatch skips.
            Key key = Key::Count;
            for (int k = 0; k < kKeyCount; ++k)
                if (name == KeyName(static_cast<Key>(k))) key = static_cast<Key>(k);
            m_keyOf.push_back(key);
        }
        // From now on the run reads the file alone: fingers, keys and pads change nothing.
        m_controls.SetExclusiveSource(InputSource::Replay);
        m_problem.clear();
        return true;
    }
    m_phase = Phase::OutOfStep;
    Log::Warning("replays: {}", m_problem);
    return false;
}

// --- the run ---

void ReplayService::BeginRun(const RunStart& inStart) {
    if (m_mode == Mode::Playing) {
        // A playback starts once. Further runs, or a run begun after the playback went out of
        // step, pass by without touching the generator or the clock.
        if (m_phase != Phase::Waiting) return;
        const ReplayHeader& h = m_playback.header;
        if (inStart.level != h.level || inStart.startedFrom != h.startedFrom) {
            GoOutOfStep("the run began at level " + std::to_string(inStart.level) + " (" + inStart.startedFrom +
                        "), the recording at level " + std::to_string(h.level) + " (" + h.startedFrom + ")");
            return;
        }
        if (!Random::LoadState(h.randomState)) {
            GoOutOfStep("the recording's random generator state does not fit this game's");
            return;
        }
        // Game time as it was: the same steps fall in the same frames, delays end in the same frame.
        m_scene.SetClock(h.startTime, h.physicsTime);
    } else {
        // A run that had not ended (the player went home from the pause prompt) is dropped.
        ReplayHeader& h = m_recording.header;
        // This also empties the list of clicked names, so click indices start from 0 again for
        // each recorded run.
        h = ReplayHeader{};
        h.gameVersion = m_gameVersion;
        h.launchSeed = m_launchSeed;
        h.level = inStart.level;
        h.displayLevel = inStart.displayLevel;
        h.startedFrom = inStart.startedFrom;
        // True between AfterLatch and Render. Playback uses it to call the starter at the same
        // point of the frame: from OnFrameUpdate if set, otherwise from FrameStep or BeforeLatch.
        h.startedLate = m_inFrame;
        h.stored = inStart.stored;
        h.startTime = m_scene.Time().time;
        h.physicsTime = m_scene.PhysicsTime();
        // Kept whole, so the game draws exactly what it would have drawn without a recording.
        Random::SaveState(h.randomState);
        // Clearing keeps the capacity reserved in the constructor. The encoder is made anew with
        // it, since each frame is stored against the one before and the first must not refer to an
        // older run.
        m_recording.frames.clear();
        m_encoder = FrameEncoder(m_recording.frames);
        m_clickCount = 0;
        // A run begun during the updates has no input captured for that frame, so Render must not
        // add one; its first recorded frame is the next.
        m_framePending = false;
    }
    m_phase = Phase::Running;
    if (m_mode == Mode::Playing) PlaybackChanged.Invoke();
    m_endRequested = false;
    // Finish subtracts this from the end time. A recording begins with the current time, which
    // StartRunClock may still move forward.
    m_startTime = m_mode == Mode::Playing ? m_playback.header.clockFrom : m_scene.Time().time;
    if (m_mode == Mode::Recording) m_recording.header.clockFrom = m_startTime;
    m_framesPlayed = 0;
    m_hash.Reset();
}

void ReplayService::SetPaused(bool inPaused) {
    if (m_paused == inPaused) return;
    m_paused = inPaused;
    PlaybackChanged.Invoke();
}

void ReplayService::SetSpeedIndex(int inIndex) {
    // There are four speeds: an index of 7 becomes 3 and -1 becomes 0. Listeners hear only of a
    // real change.
    const int index = std::clamp(inIndex, 0, 3);
    if (index == m_speedIndex) return;
    m_speedIndex = index;
    PlaybackChanged.Invoke();
}

void ReplayService::StartRunClock() {
    // A playback counts from where its recording did, however the game got there this time.
    if (m_phase != Phase::Running || m_mode == Mode::Playing) return;
    // Both copies move together: the recording's own seconds and those of a later playback must
    // count from the same moment.
    m_startTime = m_scene.Time().time;
    m_recording.header.clockFrom = m_startTime;
}

void ReplayService::EndRun(const std::string& inResult, double inDecidedAt,
                           std::vector<std::pair<std::string, int32_t>> inFigures) {
    if (m_phase != Phase::Running || m_endRequested) return;
    m_endRequested = true;
    m_result = inResult;
    m_decidedAt = inDecidedAt;
    if (m_mode == Mode::Recording) m_recording.header.figures = std::move(inFigures);
}

// --- recording ---

int ReplayService::NameIndex(std::vector<std::string>& ioNames, std::string_view inName) {
    for (size_t i = 0; i < ioNames.size(); ++i)
        if (ioNames[i] == inName) return static_cast<int>(i);
    // An index shares its byte with the late flag 0x80, so it must stay at 127 or below. With 127
    // names the next one gets index 127; with 128 a new name is refused.
    if (ioNames.size() > InputFrame::kLateClick - 1) return -1;
    ioNames.emplace_back(inName);
    return static_cast<int>(ioNames.size() - 1);
}

void ReplayService::OnClicked(Button& inButton) {
    if (m_mode != Mode::Recording || m_phase != Phase::Running) return;
    const int index = NameIndex(m_recording.header.clicks, inButton.Owner().Name());
    // A click during the frame's updates belongs to the frame being recorded; one before its
    // input (a finger) to the frame about to read it.
    const bool late = m_inFrame && m_framePending;
    // In the frame whose updates began the run nothing is pending yet, so a click there counts as
    // an early click of the first recorded frame.
    uint8_t& count = late ? m_pending.clickCount : m_clickCount;
    if (index < 0 || count == InputFrame::kMaxClicks) {
        Log::Warning("replays: too many clicks in one frame; this run's replay will go out of step");
        return;
    }
    // Index 3 is stored as 0x83 when late and as 3 when early; PerformClicks takes the flag off
    // again.
    if (late)
        m_pending.clicks[count++] = static_cast<uint8_t>(index | InputFrame::kLateClick);
    else
        m_clicks[count++] = static_cast<uint8_t>(index);
}

void ReplayService::AfterLatch(TouchControls& ioControls) {
    // Set before the early return, because BeginRun needs it even when no run is being recorded.
    m_inFrame = true;
    if (m_mode != Mode::Recording || m_phase != Phase::Running || m_endRequested) return;
    InputFrame& frame = m_pending;
    frame = InputFrame{};
    // Bit i stands for the control at index i. Finish writes the names in the same index order, so
    // that order must not change during a run.
    for (int i = 0; i < ioControls.ButtonCount(); ++i) {
        if (ioControls.ButtonHeldAt(i)) frame.buttonsHeld |= 1u << i;
        if (ioControls.ButtonDownAt(i)) frame.buttonsDown |= 1u << i;
    }
    for (int k = 0; k < kKeyCount; ++k) {
        if (ioControls.IsKeyHeld(static_cast<Key>(k))) frame.keysHeld |= 1u << k;
        if (ioControls.WasKeyPressed(static_cast<Key>(k))) frame.keysDown |= 1u << k;
    }
    for (int i = 0; i < ioControls.AxisCount() && i < InputFrame::kMaxAxes; ++i) {
        // The value is kept in steps of 1/256, so a stored 77 reads back as 0.30078125.
        frame.axes[i] = InputFrame::QuantizeAxis(ioControls.AxisAt(i));
        // The run reads what its replay will read.
        ioControls.SetLatchedAxis(i, InputFrame::AxisValue(frame.axes[i]));
    }
    // Takes over the clicks gathered since the last latch. Entries past the count may be left from
    // earlier frames and mean nothing.
    frame.clickCount = m_clickCount;
    frame.clicks = m_clicks;
    m_clickCount = 0;
    m_framePending = true;
}

// --- playing ---

bool ReplayService::PerformClick(const std::string& inName) {
    std::vector<SceneObject*> found;
    m_scene.FindAll(inName, found);
    for (SceneObject* object : found) {
        // Of several objects with this name, only the first active one with a Button is tapped,
        // and its outcome is the answer.
        if (!object->IsActiveInScene() || object->GetComponent<Button>() == nullptr) continue;
        const bool shielding = m_shield != nullptr && m_shield->RaycastTarget();
        // The shield would catch the tap, so it lets rays through just for this call. If it was
        // not a raycast target before, it is left that way.
        if (shielding) m_shield->SetRaycastTarget(false);
        const bool clicked = m_ui.TapButton(*object, inName);
        if (shielding) m_shield->SetRaycastTarget(true);
        return clicked;
    }
    return false;
}

void ReplayService::TryStart() {
    // The starter is expected to lead to BeginRun, which moves the phase on to Running or
    // OutOfStep. If it returns true and the phase is still Waiting, no run was begun; if it
    // returns false, the next call tries again.
    if (m_phase == Phase::Waiting && m_starter && m_starter() && m_phase == Phase::Waiting)
        GoOutOfStep("the game did not begin the recorded run");
}

bool ReplayService::PerformClicks(bool inLate) {
    const ReplayHeader& h = m_playback.header;
    for (int i = 0; i < m_next.clickCount; ++i) {
        const bool late = (m_next.clicks[i] & InputFrame::kLateClick) != 0;
        if (late != inLate) continue;
        const size_t index = m_next.clicks[i] & ~InputFrame::kLateClick;
        // The index comes from the file, so it is checked against the list before use.
        const std::string name = index < h.clicks.size() ? h.clicks[index] : std::string("?");
        if (!PerformClick(name)) {
            GoOutOfStep("frame " + std::to_string(m_framesPlayed) + " clicks " + name +
                        ", which is not there to click");
            return false;
        }
    }
    return true;
}

void ReplayService::OnFrameUpdate() {
    if (m_mode != Mode::Playing) return;
    if (m_playback.header.startedLate) TryStart();
    // A run that began a moment ago in TryStart has no decoded frame yet, so m_next must not be
    // read until at least one frame was played.
    if (m_phase == Phase::Running && m_framesPlayed > 0) PerformClicks(true);
}

void ReplayService::BeforeLatch(TouchControls& ioControls) {
    if (m_mode != Mode::Playing) return;
    if (!m_playback.header.startedLate) TryStart();
    if (m_phase != Phase::Running) return;
    // FrameStep has usually decoded this frame already; decoding again would skip one. When the
    // run begins only in the TryStart above, the first frame is read here.
    if (!m_nextReady && !m_decoder.Next(m_next)) {
        GoOutOfStep(m_decoder.Failed()
                        ? "damaged frames after frame " + std::to_string(m_framesPlayed)
                        : "the recording's " + std::to_string(m_framesPlayed) + " frames ran out before the run ended");
        return;
    }
    m_nextReady = false;
    ++m_framesPlayed;
    const ReplayHeader& h = m_playback.header;
    // Input is set by the recorded names, so the controls need not list their buttons in the
    // recording's order.
    for (size_t i = 0; i < h.buttons.size(); ++i) {
        const uint32_t bit = 1u << i;
        // A press that went down while held reads as let go and pressed again, as it was.
        if (m_next.buttonsDown & bit) ioControls.SetButton(InputSource::Replay, h.buttons[i], false);
        ioControls.SetButton(InputSource::Replay, h.buttons[i], (m_next.buttonsHeld & bit) != 0);
    }
    for (size_t i = 0; i < m_keyOf.size(); ++i) {
        if (m_keyOf[i] == Key::Count) continue;
        const uint32_t bit = 1u << i;
        if (m_next.keysDown & bit) ioControls.SetKey(InputSource::Replay, m_keyOf[i], false);
        ioControls.SetKey(InputSource::Replay, m_keyOf[i], (m_next.keysHeld & bit) != 0);
    }
    for (size_t i = 0; i < h.axes.size(); ++i)
        ioControls.SetAxis(InputSource::Replay, h.axes[i], InputFrame::AxisValue(m_next.axes[i]));
    // Early clicks come after the frame's input has been set and before it is latched; the late
    // ones wait for OnFrameUpdate.
    PerformClicks(false);
}

// --- the loop ---

float ReplayService::FrameStep(float inElapsed) {
    // Begun between frames, the run's first frame takes its recorded step too.
    if (m_mode == Mode::Playing && !m_playback.header.startedLate) TryStart();
    if (m_mode == Mode::Playing && m_phase == Phase::Running) {
        // The flag keeps a second call in the same frame from eating another recorded frame. If
        // there is none left, the measured time is used and BeforeLatch reports the end or the
        // damage.
        if (!m_nextReady) m_nextReady = m_decoder.Next(m_next);
        if (m_nextReady) return m_next.step;
    }
    // The live game runs on the rounded step as well, so the step it took is one the file can
    // hold: a frame near 1/60 s is 128 units of 1/7680 s.
    return InputFrame::QuantizeStep(inElapsed);
}

void ReplayService::Render(Scene& ioScene) {
    // Cleared whether or not a run is on, so that a run begun between frames is not marked as
    // started late.
    m_inFrame = false;
    if (m_phase != Phase::Running) return;
    const float step = ioScene.Time().deltaTime;
    if (m_mode == Mode::Recording) {
        // Nothing is pending in the frame whose updates began the run, nor in a frame latched
        // after the end was requested.
        if (m_framePending) {
            m_pending.step = step;
            // Tested before encoding: with a buffer of 1048576 bytes, frames are added only while
            // fewer than 1048512 are in use.
            if (m_recording.frames.size() + 64 < kFrameBufferBytes) {
                m_encoder.Add(m_pending);
            } else if (!m_endRequested) {
                Log::Warning("replays: this run is longer than a replay can hold; it is not kept");
                // Waiting drops the run without saving it; the next BeginRun clears the buffer and
                // records afresh.
                m_phase = Phase::Waiting;
                return;
            }
            m_framePending = false;
        }
    } else if (m_framesPlayed > 0 && step != m_next.step) {
        // The comparison can be exact, because FrameStep handed out this very value and m_next
        // still holds the frame being played.
        GoOutOfStep("frame " + std::to_string(m_framesPlayed) + " ran " + std::to_string(step) + " s, recorded " +
                    std::to_string(m_next.step) + " s (the loop did not take the replay's steps)");
        return;
    }
    if (m_endRequested) Finish();
}

void ReplayService::Finish() {
    // A negative decision time means that the clock at this frame counts instead. With a start of
    // 10.0 and a decision at 72.5, the run took 62.5 s.
    const double seconds = (m_decidedAt >= 0.0 ? m_decidedAt : m_scene.Time().time) - m_startTime;
    const uint64_t hash = m_hash.Value();
    const std::string line = FormatLine(m_result, seconds, hash);
    m_endRequested = false;
    if (m_mode == Mode::Recording) {
        m_phase = Phase::Waiting;
        // Writes out the last repeat count; without it, a run ending in equal frames would lose
        // them. It has to come before the recording is saved.
        m_encoder.Finish();
        ReplayHeader& h = m_recording.header;
        // The name lists are filled only now, in the index order AfterLatch used for its bits and
        // with the same limit on axes. The clicked names were already gathered by OnClicked.
        h.buttons.clear();
        for (int i = 0; i < m_controls.ButtonCount(); ++i) h.buttons.emplace_back(m_controls.ButtonName(i));
        h.axes.clear();
        for (int i = 0; i < m_controls.AxisCount() && i < InputFrame::kMaxAxes; ++i)
            h.axes.emplace_back(m_controls.AxisName(i));
        h.keys.clear();
        for (int k = 0; k < kKeyCount; ++k) h.keys.emplace_back(KeyName(static_cast<Key>(k)));
        h.result = m_result;
        h.seconds = seconds;
        h.stateHash = hash;
        h.frameCount = static_cast<uint32_t>(m_encoder.FrameCount());
        PrintLine(line);
        KeepRecording(m_recording);
        return;
    }
    PrintLine(line);
    const ReplayHeader& h = m_playback.header;
    const std::string recorded = FormatLine(h.result, h.seconds, h.stateHash);
    // Comparing the printed lines lets the seconds differ below what two decimals show: 12.341 and
    // 12.344 both read 12.34. The result, the state hash and the frame count must match exactly.
    if (line != recorded || m_framesPlayed != h.frameCount) {
        GoOutOfStep("the run ended after " + std::to_string(m_framesPlayed) + " frames as \"" + line +
                    "\"; the recording after " + std::to_string(h.frameCount) + " frames as \"" + recorded + "\"");
        return;
    }
    m_phase = Phase::Ended;
    m_controls.ReleaseAll(InputSource::Replay);
    PlaybackChanged.Invoke();
}

// Ends a playback for good, since BeginRun only starts one from Waiting. A pending end request is
// dropped so that Finish does not run, and the replay's inputs are let go so that none stays held.
void ReplayService::GoOutOfStep(std::string inReason) {
    m_phase = Phase::OutOfStep;
    m_endRequested = false;
    m_controls.ReleaseAll(InputSource::Replay);
    m_problem = "went out of step: " + std::move(inReason);
    Log::Warning("replays: {}; the replay stops here", m_problem);
    // The prefix just added to m_problem is cut off again, because this line has its own wording
    // for it.
    PrintLine("replay: out of step, " + m_problem.substr(std::string("went out of step: ").size()));
    PlaybackChanged.Invoke();
}

void ReplayService::PrintLine(const std::string& inLine) {
    m_lastLine = inLine;
    std::printf("%s\n", inLine.c_str());
    // Flushed at once, so that a program reading the output through a pipe gets the line without
    // waiting for the buffer to fill.
    std::fflush(stdout);
}

// --- kept files ---

void ReplayService::KeepRecording(const Replay& inReplay) {
    std::error_code ec;
    std::string error;
    const ReplayHeader& h = inReplay.header;
    // A record folder takes precedence: every run is kept there, numbered from 0001, and neither
    // the best-run copy nor the pruning below applies.
    if (!m_recordFolder.empty()) {
        fs::create_directories(m_recordFolder, ec);
        char name[96];
        std::snprintf(name, sizeof name, "run-%04d-level-%d-%s%s", ++m_recordedRuns, h.level, h.result.c_str(),
                      kExtension);
        const std::string path = (fs::path(m_recordFolder) / name).string();
        if (SaveReplay(path, inReplay, error))
            m_lastSaved = path;
        else
            Log::Warning("replays: the run could not be kept: {}", error);
        return;
    }
    if (m_keptFolder.empty() || m_keepLast == 0) return;
    // The error code is not looked at; if the folder cannot be made, the save below fails and
    // gives the reason.
    fs::create_directories(m_keptFolder, ec);
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    char name[64];
    // Zero padding makes the order of names the order of time, which the pruning and NewestRun
    // depend on: 1700000000000 ms becomes "run-001700000000000-". The two-digit counter tells
    // apart runs saved in the same millisecond.
    std::snprintf(name, sizeof name, "run-%015lld-%02d%s", static_cast<long long>(now), ++m_recordedRuns % 100,
                  kExtension);
    const std::string path = (fs::path(m_keptFolder) / name).string();
    if (!SaveReplay(path, inReplay, error)) {
        Log::Warning("replays: the run could not be kept: {}", error);
        return;
    }
    m_lastSaved = path;

    if (h.result == "passed") {
        const std::string best =
            (fs::path(m_keptFolder) / ("best-level-" + std::to_string(h.level) + kExtension)).string();
        Replay previous;
        std::string ignored;
        // The best run is replaced if it is missing, cannot be read or took longer. An equal time
        // keeps the older one.
        if (!fs::exists(best, ec) || !LoadReplay(best, previous, ignored) || previous.header.seconds > h.seconds) {
            if (!SaveReplay(best, inReplay, error)) Log::Warning("replays: the best run could not be kept: {}", error);
        }
    }

    std::vector<std::string> runs;
    for (const auto& entry : fs::directory_iterator(m_keptFolder, ec)) {
        const std::string file = entry.path().filename().string();
        // The "run-" prefix keeps the best-level files out of the pruning.
        if (StartsWith(file, "run-") && entry.path().extension() == kExtension) runs.push_back(entry.path().string());
    }
    std::sort(runs.begin(), runs.end());
    // Sorted oldest first, so the surplus is at the front: with 23 runs and 20 to keep, indices 0
    // to 2 go. Adding instead of subtracting avoids unsigned wrap-around when there are fewer runs
    // than the limit.
    for (size_t i = 0; i + static_cast<size_t>(m_keepLast) < runs.size(); ++i) fs::remove(runs[i], ec);
}

std::vector<ReplayEntry> ReplayService::BestRuns() const {
    static constexpr std::string_view kPrefix = "best-level-";
    std::vector<ReplayEntry> best;
    std::error_code ec;
    if (m_keptFolder.empty()) return best;
    for (const auto& entry : fs::directory_iterator(m_keptFolder, ec)) {
        const std::string file = entry.path().filename().string();
        if (!StartsWith(file, kPrefix) || entry.path().extension() != kExtension) continue;
        ReplayEntry kept;
        kept.path = entry.path().string();
        Replay replay;
        std::string error;
        if (!LoadReplay(kept.path, replay, error)) {
            // The name still says which level it was.
            const std::string stem = entry.path().stem().string();
            kept.header.level = std::atoi(stem.c_str() + kPrefix.size());
            kept.header.displayLevel = kept.header.level;
            kept.status = error.find(": replay format ") != std::string::npos ? ReplayEntry::Status::OtherVersion
                                                                              : ReplayEntry::Status::Damaged;
            kept.problem = "cannot play " + error;
        } else {
            kept.header = std::move(replay.header);
            if (kept.header.gameVersion != m_gameVersion) {
                kept.status = ReplayEntry::Status::OtherVersion;
                kept.problem = "cannot play " + kept.path + ": it was recorded with game version " +
                               kept.header.gameVersion + ", this is " + m_gameVersion;
            }
        }
        if (!kept.problem.empty()) Log::Warning("replays: {}", kept.problem);
        best.push_back(std::move(kept));
    }
    std::sort(best.begin(), best.end(),
              [](const ReplayEntry& a, const ReplayEntry& b) { return a.header.level > b.header.level; });
    return best;
}

std::string ReplayService::NewestRun() const {
    // A run saved since the start wins, even one in the record folder. Otherwise the greatest path
    // in the kept folder is the newest, thanks to the padded times; the result is empty if there
    // is none.
    if (!m_lastSaved.empty()) return m_lastSaved;
    std::string newest;
    std::error_code ec;
    if (m_keptFolder.empty()) return newest;
    for (const auto& entry : fs::directory_iterator(m_keptFolder, ec)) {
        const std::string file = entry.path().filename().string();
        if (StartsWith(file, "run-") && entry.path().extension() == kExtension && entry.path().string() > newest)
            newest = entry.path().string();
    }
    return newest;
}

} // namespace lj
