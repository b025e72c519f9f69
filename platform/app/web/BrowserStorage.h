#pragma once

#include <string>

namespace lj {

// The progress store in a browser lives in a file of a folder that the page keeps in IndexedDB:
// the page reads the folder back before the game starts (the store opens on what was saved) and
// writes it back when asked here.
std::string BrowserStorePath();

// Writes the folder back to IndexedDB when a file in it changed since the last write. Cheap when
// nothing changed: called after every frame, so that the changes of a frame go in one write.
void PersistChangedFiles();
// Writes the folder back now, changed or not (the page is being hidden or closed).
void PersistNow();

} // namespace lj
