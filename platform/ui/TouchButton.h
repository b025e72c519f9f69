#pragma once

#include "PointerHandler.h"

#include <string>

namespace lj {

// An on-screen control button ("Jump", "Fire1"): held from the moment a finger goes down on it
// until the last finger on it is lifted or taken away (hiding the controls releases it). Reports
// each change of held to the scene's ControlSink under its name.
class TouchButton : public ComponentOf<TouchButton, PointerHandler> {
public:
    explicit TouchButton(std::string inName = "Jump") : m_name(std::move(inName)) {}

    const std::string& ButtonName() const { return m_name; }
    void SetButtonName(std::string inName) { m_name = std::move(inName); }
    bool IsHeld() const { return m_fingers > 0; }

    void OnPointerDown(const PointerEvent& inEvent) override;
    void OnPointerUp(const PointerEvent& inEvent) override;
    void OnPointerCancel(const PointerEvent& inEvent) override;

private:
    void Lift();

    std::string m_name;
    int m_fingers = 0;
};

} // namespace lj
