#pragma once

#include "input/TouchControls.h"
#include "ui/ControlSink.h"

namespace lj {

// What the on-screen controls (sticks, held buttons) report goes into the input kit as the
// screen's source, beside the keys and the gamepad.
class ScreenControlSink final : public ControlSink {
public:
    explicit ScreenControlSink(TouchControls& ioControls) : m_controls(ioControls) {}
    void SetButton(std::string_view inName, bool inHeld) override {
        m_controls.SetButton(InputSource::Screen, inName, inHeld);
    }
    void SetAxis(std::string_view inName, float inValue) override {
        m_controls.SetAxis(InputSource::Screen, inName, inValue);
    }

private:
    TouchControls& m_controls;
};

} // namespace lj
