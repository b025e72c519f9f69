#pragma once

#include <string_view>

namespace lj {

// Where the on-screen touch controls report to (the input kit implements it and is set as the
// scene's service: scene.SetService<lj::ControlSink>(&kit)). Called on the main thread while the
// UiSystem reads input; names are the controls' authored names ("Jump", "Horizontal").
class ControlSink {
public:
    virtual ~ControlSink() = default;
    // The named button is now held (a finger is on it) or released.
    virtual void SetButton(std::string_view inName, bool inHeld) = 0;
    // The named axis now reads inValue, -1..1; exactly 0 once the control is let go.
    virtual void SetAxis(std::string_view inName, float inValue) = 0;
};

} // namespace lj
