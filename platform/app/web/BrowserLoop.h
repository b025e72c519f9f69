#pragma once

namespace lj {

class Application;

// The browser owns the loop: from here on, the page's animation frames each run one frame of
// inApp. Call after Start, whatever it returned (a failed start ends at the first frame, and the page
// is told); never returns (the caller's stack stays as it is, so
// objects on it stay alive). When the game's loop ends, the frames stop, the app is stopped, its
// store is written to the page's storage and the page is told.
[[noreturn]] void HandLoopToBrowser(Application& inApp);

} // namespace lj
