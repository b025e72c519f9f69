#pragma once

#include "FrameCodec.h"
#include "ReplayFile.h"
#include "StateHash.h"

#include "core/Event.h"
#include "core/SceneSystem.h"
#include "input/TouchControls.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lj {

class Button;
class Graphic;
class Scene;
class UiSystem;

// What the game says about a run as it begins.
struct RunStart {
    int32_t level = 0;
    int32_t displayLevel = 0;
    std::string startedFrom;
    std::vector<std::pair<std::string, int32_t>> stored;
};

// A kept replay, as the stats screen lists it. A file that cannot be played is listed too, with
// why: its header then holds only the level its name gives.
struct ReplayEntry {
    enum class Status { Playable, Damaged, OtherVersion };
    std::string path;
    ReplayHeader header;
    Status status = Status::Playable;
    std::string problem; // as the log says it; empty when playable
};

// Records every run (its header and what the touch-controls kit read in each of its frames) and
// plays one back as the kit's Replay source. One per application; it must outlive the scene.
//
// The game marks a run with BeginRun (as its level is about to be built: the level's random draws
// then come from the seed the file keeps) and EndRun (the result); between the two the game mixes
// what it wants compared (the character's path, the level's state) into Hash(). At the end of the
// run's last frame the service prints one line, "replay: <result> at <s> s, state <hash>", for a
// recording and a playback alike, so the two can be compared.
//
// Recording keeps each finished run in the folder beside the store (the last KeepLast() runs and
// the quickest pass of each level) or, with a record folder, one file per run there.
// Playing feeds the file's frames into the kit, with every other source shut out, and hands the
// loop each frame's recorded time step (FrameStep). A playback that goes out of step (another game
// version, a damaged file, a run that ends differently) says why and stops.
class ReplayService final : public SceneSystem, public InputTap {
public:
    enum class Mode { Recording, Playing };
    enum class Phase { Waiting, Running, Ended, OutOfStep };

    ReplayService(Scene& ioScene, TouchControls& ioControls, UiSystem& ioUi, std::string inGameVersion);
    ~ReplayService() override;
    ReplayService(const ReplayService&) = delete;
    ReplayService& operator=(const ReplayService&) = delete;

    // --- set-up (before the scene runs) ---
    // Where runs are kept by default ("" keeps none), and how many of the last runs stay.
    void SetKeptFolder(std::string inFolder) { m_keptFolder = std::move(inFolder); }
    const std::string& KeptFolder() const { return m_keptFolder; }
    void SetKeepLast(int inCount);
    int KeepLast() const { return m_keepLast; }
    // The seed the shared random generator was given at launch, before the scene was built.
    void SetLaunchSeed(uint32_t inSeed) { m_launchSeed = inSeed; }
    // One file per run into inFolder (created if missing) instead of the kept folder.
    void SetRecordFolder(std::string inFolder) { m_recordFolder = std::move(inFolder); }
    // Switches to playing inPath. False, with the reason in the log and in Problem(), for a file
    // that cannot be played (damaged, another format or game version).
    bool LoadPlayback(const std::string& inPath);

    Mode GetMode() const { return m_mode; }
    // The version of the game a replay must have been recorded with to play.
    const std::string& GameVersion() const { return m_gameVersion; }
    Phase GetPhase() const { return m_phase; }
    // Why a playback was refused or went out of step; empty otherwise.
    const std::string& Problem() const { return m_problem; }
    // The header of the replay being played.
    const ReplayHeader& Playback() const { return m_playback.header; }
    // The last line printed for a finished run (for tests and the result screens).
    const std::string& LastLine() const { return m_lastLine; }
    // The file the last recorded run was kept in, or empty.
    const std::string& LastSavedPath() const { return m_lastSaved; }

    // A playback waits until inStarter, asked as each frame reads its input, starts the recorded
    // run (calling BeginRun) and says so.
    void SetPlaybackStarter(std::function<bool()> inStarter) { m_starter = std::move(inStarter); }

    // --- the run, told by the game ---
    // Keeps the shared random generator's state (recording) or sets the file's (playing).
    void BeginRun(const RunStart& inStart);
    // The run ends with this frame; the line is printed and the file kept as the frame finishes.
    // inDecidedAt, when given, is the game time the result came about (a fall that was not
    // continued): the line's seconds count to it. inFigures, what the run came to (coins, falls),
    // are kept in a recording's header for the stats screen.
    void EndRun(const std::string& inResult, double inDecidedAt = -1.0,
                std::vector<std::pair<std::string, int32_t>> inFigures = {});
    bool IsRunActive() const { return m_phase == Phase::Running; }
    // The run's seconds count from now: the player has the controls (until then they count from
    // BeginRun). The recording still starts at BeginRun.
    void StartRunClock();
    // The game calls this from a component's OnFrame, every frame: what the recording saw happen
    // during a frame's updates (a script's tap, a run a script began) is done again here.
    void OnFrameUpdate();
    StateHash& Hash() { return m_hash; }

    // --- the loop ---
    // The time step the next frame should take: the recorded one while a playback runs, else
    // inElapsed rounded to the file's precision (so a recording replays with its exact steps).
    float FrameStep(float inElapsed);
    // A playback has nothing more to show (ended, or out of step).
    bool PlaybackFinished() const {
        return m_mode == Mode::Playing && (m_phase == Phase::Ended || m_phase == Phase::OutOfStep);
    }

    // --- watching a playback ---
    static constexpr float kSpeeds[] = {0.5f, 1.0f, 2.0f, 4.0f};
    bool Paused() const { return m_paused; }
    void SetPaused(bool inPaused);
    int SpeedIndex() const { return m_speedIndex; }
    float Speed() const { return kSpeeds[m_speedIndex]; }
    // inIndex into kSpeeds, clamped.
    void SetSpeedIndex(int inIndex);
    void CycleSpeed() { SetSpeedIndex((m_speedIndex + 1) % 4); }
    // The playback from its start again, or back to where it was opened from; the application
    // says how (SetWindowHandlers).
    void Restart() {
        if (m_restart) m_restart();
    }
    void Leave() {
        if (m_leave) m_leave();
    }
    void SetWindowHandlers(std::function<void()> inRestart, std::function<void()> inLeave) {
        m_restart = std::move(inRestart);
        m_leave = std::move(inLeave);
    }
    // A graphic over the whole run that keeps the viewer's fingers off it; the playback's own
    // clicks pass beneath it. It must outlive the playback or be cleared.
    void SetClickShield(Graphic* inShield) { m_shield = inShield; }
    // Raised when the playback's phase, pause or speed changes (an on-screen panel redraws).
    Event<> PlaybackChanged;

    // --- kept replays ---
    // Leaves the game to watch inPath (the application restarts into the playback and back).
    void Watch(const std::string& inPath) {
        if (m_watch) m_watch(inPath);
    }
    void SetWatchHandler(std::function<void(const std::string&)> inHandler) { m_watch = std::move(inHandler); }
    // The quickest pass of each level kept in the kept folder, the highest level first; files
    // that cannot be played are among them, with why. Only reads.
    std::vector<ReplayEntry> BestRuns() const;
    // The newest kept run, or empty.
    std::string NewestRun() const;

    // SceneSystem / InputTap
    void Render(Scene& ioScene) override;
    void BeforeLatch(TouchControls& ioControls) override;
    void AfterLatch(TouchControls& ioControls) override;

private:
    void OnClicked(Button& inButton);
    void Finish();
    void KeepRecording(const Replay& inReplay);
    bool PerformClick(const std::string& inName);
    bool PerformClicks(bool inLate);
    void TryStart();
    void GoOutOfStep(std::string inReason);
    void PrintLine(const std::string& inLine);
    int NameIndex(std::vector<std::string>& ioNames, std::string_view inName);

    Scene& m_scene;
    TouchControls& m_controls;
    UiSystem& m_ui;
    std::string m_gameVersion;
    Mode m_mode = Mode::Recording;
    Phase m_phase = Phase::Waiting;
    bool m_endRequested = false;
    std::string m_result;
    double m_decidedAt = -1.0;
    double m_startTime = 0.0;
    StateHash m_hash;
    std::string m_problem;
    std::string m_lastLine;
    std::string m_lastSaved;

    // recording
    std::string m_keptFolder;
    std::string m_recordFolder;
    int m_keepLast = 20;
    int m_recordedRuns = 0;
    uint32_t m_launchSeed = 0;
    Replay m_recording;
    FrameEncoder m_encoder{m_recording.frames};
    InputFrame m_pending;
    bool m_framePending = false;
    bool m_inFrame = false; // between the latch and the end of a frame
    std::array<uint8_t, InputFrame::kMaxClicks> m_clicks{};
    uint8_t m_clickCount = 0;

    // playing
    std::function<bool()> m_starter;
    std::function<void(const std::string&)> m_watch;
    std::function<void()> m_restart, m_leave;
    Graphic* m_shield = nullptr;
    bool m_paused = false;
    int m_speedIndex = 1;
    Replay m_playback;
    FrameDecoder m_decoder{{}};
    InputFrame m_next;
    bool m_nextReady = false;
    uint32_t m_framesPlayed = 0;
    std::vector<Key> m_keyOf; // the key of each of the file's key names
};

} // namespace lj
