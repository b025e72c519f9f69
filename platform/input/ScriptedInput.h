#pragma once

#include "InputSource.h"
#include "Key.h"

#include <string_view>

namespace lj {

class TouchControls;

// A person's hands for tests and the play harness: presses, taps, axis pushes and keys fed into the
// kit as one source (InputSource::Script unless told otherwise). Everything takes effect at the
// next frame, as a finger would. The kit must outlive this object.
class ScriptedInput {
public:
    explicit ScriptedInput(TouchControls& ioControls, InputSource inSource = InputSource::Script);

    void Press(std::string_view inButton);
    void Release(std::string_view inButton);
    // Down and up before the next frame: that frame sees the button go down (and held); the frame
    // after sees it go up.
    void Tap(std::string_view inButton);
    // inValue in [-1, 1]; 0 lets go of the axis.
    void SetAxis(std::string_view inAxis, float inValue);
    void HoldKey(Key inKey);
    void ReleaseKey(Key inKey);
    void TapKey(Key inKey);
    // Lets go of everything this source holds.
    void ReleaseAll();

private:
    TouchControls& m_controls;
    InputSource m_source;
};

} // namespace lj
