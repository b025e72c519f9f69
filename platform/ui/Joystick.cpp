/*
 * Turns one finger's position into a push of length 0 to 1 and reports it to the ControlSink. Down
 * claims the stick by storing the finger id, and move, up and cancel act only for that id. Push
 * and Release both update the value, then the handle, then report, so the sink gets the zeros too.
 */
#include "Joystick.h"

#include "ControlSink.h"
#include "RectTransform.h"
#include "UiPlacement.h"
#include "UiSystem.h"
#include "core/Log.h"
#include "core/Scene.h"

#include <algorithm>
#include <cmath>

namespace lj {

void Joystick::SetAxes(std::string inHorizontal, std::string inVertical) {
    m_horizontalAxis = std::move(inHorizontal);
    m_verticalAxis = std::move(inVertical);
}

void Joystick::SetHandleRange(float inRange) {
    // The negated test also catches NaN; an infinite range would make every push 0.
    if (!(inRange > 0.0f) || std::isinf(inRange)) {
        Log::Warning("joystick \"{}\": handle range {} refused, keeping {}", Owner().Name(), inRange, m_handleRange);
        return;
    }
    m_handleRange = inRange;
}

void Joystick::SetDeadZone(float inDeadZone) {
    m_deadZone = std::isnan(inDeadZone) ? 0.0f : std::clamp(inDeadZone, 0.0f, 1.0f);
}

void Joystick::OnPointerDown(const PointerEvent& inEvent) {
    if (m_finger != kNoFinger) return;
    m_finger = inEvent.fingerId;
    // Stored before Push, which measures from it in origin-at-touch mode and so reads 0 at first.
    m_touchOrigin = inEvent.position;
    Push(inEvent.position);
}

void Joystick::OnPointerMove(const PointerEvent& inEvent) {
    if (inEvent.fingerId == m_finger) Push(inEvent.position);
}

void Joystick::OnPointerUp(const PointerEvent& inEvent) {
    if (inEvent.fingerId == m_finger) Release();
}

void Joystick::OnPointerCancel(const PointerEvent& inEvent) {
    if (inEvent.fingerId == m_finger) Release();
}

void Joystick::Push(const Vec2& inScreenPoint) {
    const UiSystem* ui = GetScene().Service<UiSystem>();
    const UiPlacement placement = UiPlacement::Of(Owner(), ui != nullptr ? ui->Frame() : ScreenFrame());
    const Rect area = placement.ScreenRect();
    // The radius is in screen pixels: a 200 by 300 area with range 1 gives 100, so a finger 50
    // right of the centre reads 0.5 and one 150 right is cut to 1.
    const float radius = 0.5f * std::min(area.width, area.height) * m_handleRange;
    Vec2 push(0.0f);
    if (radius > 0.0f) {
        push = (inScreenPoint - (m_originAtTouch ? m_touchOrigin : area.Center())) / radius;
        push.y = -push.y; // the screen's y runs down, a stick's up is positive
        const float length = glm::length(push);
        if (length > 1.0f) push /= length;
        // Compares the length from before the cut, and does not rescale: with a dead zone of 0.2,
        // a push of 0.19 reads 0 and 0.21 stays 0.21.
        if (length < m_deadZone) push = Vec2(0.0f);
    }
    m_value = push;
    if (m_handle != nullptr && placement.scale.x != 0.0f && placement.scale.y != 0.0f) {
        // Flips y back to the screen's direction and divides by the scale to turn pixels into
        // canvas units.
        const Vec2 offset = Vec2(push.x, -push.y) * radius / placement.scale;
        m_handle->SetAnchoredPosition(Vec3(offset, m_handle->AnchoredPosition().z));
    }
    Report();
}

void Joystick::Release() {
    m_finger = kNoFinger;
    m_value = Vec2(0.0f);
    if (m_handle != nullptr) m_handle->SetAnchoredPosition(Vec3(0.0f, 0.0f, m_handle->AnchoredPosition().z));
    Report();
}

void Joystick::Report() {
    ControlSink* sink = GetScene().Service<ControlSink>();
    if (sink == nullptr) return;
    if (!m_horizontalAxis.empty()) sink->SetAxis(m_horizontalAxis, m_value.x);
    if (!m_verticalAxis.empty()) sink->SetAxis(m_verticalAxis, m_value.y);
}

} // namespace lj
