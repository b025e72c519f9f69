#pragma once

#include "PointerHandler.h"
#include "core/Math.h"

#include <limits>
#include <string>

namespace lj {

class RectTransform;

// An on-screen stick: a finger that goes down on its rectangle pushes it from the rectangle's
// centre; a push of HandleRange times half the rectangle's smaller side is a full push. The two
// axes (x to the right, y upwards, -1..1, the push's length at most 1) go to the scene's
// ControlSink under the authored names at every down and move; when the finger is lifted or taken
// away both become exactly 0. An empty axis name is not written (a horizontal-only stick). Only
// the first finger on the stick steers it.
class Joystick : public ComponentOf<Joystick, PointerHandler> {
public:
    const std::string& HorizontalAxis() const { return m_horizontalAxis; }
    const std::string& VerticalAxis() const { return m_verticalAxis; }
    void SetAxes(std::string inHorizontal, std::string inVertical);
    float HandleRange() const { return m_handleRange; }
    // Values of 0 or less are refused with a log line.
    void SetHandleRange(float inRange);
    float DeadZone() const { return m_deadZone; }
    // A push shorter than this (0..1) reads 0.
    void SetDeadZone(float inDeadZone);
    // Measure the push from where the finger went down instead of from the centre: a drag area
    // (the camera's look area), where a finger landing anywhere reads 0 until it moves.
    bool OriginAtTouch() const { return m_originAtTouch; }
    void SetOriginAtTouch(bool inOriginAtTouch) { m_originAtTouch = inOriginAtTouch; }
    // The knob, moved with the push (its anchored position, in canvas units).
    void SetHandle(RectTransform* inHandle) { m_handle = inHandle; }

    // The current push.
    const Vec2& Value() const { return m_value; }
    bool IsHeld() const { return m_finger != kNoFinger; }

    void OnPointerDown(const PointerEvent& inEvent) override;
    void OnPointerMove(const PointerEvent& inEvent) override;
    void OnPointerUp(const PointerEvent& inEvent) override;
    void OnPointerCancel(const PointerEvent& inEvent) override;
    void RemapReferences(const CloneMap& inMap) override { inMap.Remap(m_handle); }

private:
    static constexpr int kNoFinger = std::numeric_limits<int>::min();
    void Push(const Vec2& inScreenPoint);
    void Release();
    void Report();

    std::string m_horizontalAxis = "Horizontal";
    std::string m_verticalAxis = "Vertical";
    float m_handleRange = 1.0f;
    float m_deadZone = 0.0f;
    RectTransform* m_handle = nullptr;
    Vec2 m_value{0.0f};
    Vec2 m_touchOrigin{0.0f}; // screen point where the steering finger went down
    bool m_originAtTouch = false;
    int m_finger = kNoFinger;
};

} // namespace lj
