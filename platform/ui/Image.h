#pragma once

#include "Graphic.h"

#include <string>

namespace lj {

// A picture filling the element's rectangle, tinted by its colour. The sprite is a name the
// renderer resolves (a generated texture, the minimap's render target); an empty name draws the
// plain colour. With a fill method, only FillAmount (0..1) of the picture is drawn: horizontal
// fills from the left edge, radial sweeps clockwise from the top. Takes the pointer by default.
class Image : public ComponentOf<Image, Graphic> {
public:
    enum class FillMethod { None, Horizontal, Radial };

    Image() = default;
    explicit Image(std::string inSprite) : m_sprite(std::move(inSprite)) {}

    const std::string& Sprite() const { return m_sprite; }
    void SetSprite(std::string inSprite) { m_sprite = std::move(inSprite); }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod inMethod) { m_fillMethod = inMethod; }
    float FillAmount() const { return m_fillAmount; }
    // Clamped to 0..1; a value that is not a number is refused with a log line.
    void SetFillAmount(float inAmount);

private:
    std::string m_sprite;
    FillMethod m_fillMethod = FillMethod::None;
    float m_fillAmount = 1.0f;
};

} // namespace lj
