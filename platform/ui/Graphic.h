#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace lj {

// What the widgets that draw have in common: a colour (RGBA, each 0..1) and whether the element
// takes the pointer where it is drawn. An element that takes the pointer stops it from reaching
// what lies beneath, even when nothing on it reacts (a screen's background blocks the screen below).
class Graphic : public Component {
public:
    const Vec4& Color() const { return m_color; }
    void SetColor(const Vec4& inColor) { m_color = inColor; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool inTakesPointer) { m_raycastTarget = inTakesPointer; }

protected:
    explicit Graphic(uint32_t inHooks) : Component(inHooks) {}
    Graphic(const Graphic&) = default;

private:
    Vec4 m_color{1.0f};
    bool m_raycastTarget = true;
};

} // namespace lj
