/*
 * Counts the fingers on a button so that only the first down and the last lift or cancel reach the
 * ControlSink.
 */
#include "TouchButton.h"

#include "ControlSink.h"
#include "core/Scene.h"

namespace lj {

void TouchButton::OnPointerDown(const PointerEvent& inEvent) {
    (void)inEvent;
    if (++m_fingers != 1) return;
    if (ControlSink* sink = GetScene().Service<ControlSink>()) sink->SetButton(m_name, true);
}

void TouchButton::OnPointerUp(const PointerEvent& inEvent) {
    (void)inEvent;
    Lift();
}

void TouchButton::OnPointerCancel(const PointerEvent& inEvent) {
    (void)inEvent;
    Lift();
}

void TouchButton::Lift() {
    // A count below zero would make the next press miss its step from 0 to 1.
    if (m_fingers == 0) return;
    if (--m_fingers != 0) return;
    if (ControlSink* sink = GetScene().Service<ControlSink>()) sink->SetButton(m_name, false);
}

} // namespace lj
