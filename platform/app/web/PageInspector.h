#pragma once

namespace lj {

class Application;

// Lets the page's own scripts (and the headless-browser check) ask what the game shows: where a
// named object is on the canvas, whether it is shown, the text it carries, whether the game is
// paused for the player being away, and how long frames took. Reading only: whatever the check does to the game, it
// does with real touches.
void InstallPageInspector(Application& inApp);

// Counts one frame of the game's own work (milliseconds), for the frame figures the page can read.
void CountFrameWork(double inMilliseconds);

} // namespace lj
