#pragma once

#include "core/Math.h"
#include "game/screens/GameScreens.h"

#include <string>
#include <string_view>

namespace lj {
class Button;
class Image;
class Scene;
class SceneObject;
class Text;
} // namespace lj

// Small builders for the interface, so that every screen file reads as its layout.
// Positions and sizes are in the 1920x1080 reference layout; anchors are fractions of the parent.
namespace ui {

// The look of the game's interface, in one place.
namespace palette {
inline const lj::Vec4 kPanel{0.06f, 0.10f, 0.22f, 0.88f};
inline const lj::Vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline const lj::Vec4 kButton{0.98f, 0.67f, 0.16f, 1.0f};
inline const lj::Vec4 kButtonSecondary{0.22f, 0.55f, 0.92f, 1.0f};
inline const lj::Vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline const lj::Vec4 kTitle{1.0f, 0.86f, 0.30f, 1.0f};
} // namespace palette

// A screen template: a root that fills the canvas, with a GameScreen and a backdrop image,
// stored hidden so that its copy stays hidden until the screen manager shows it.
lj::SceneObject& ScreenTemplate(lj::Scene& ioScene, const char* inName, ScreenAnimations inAnimation,
                                const lj::Vec4& inBackdrop);

// A rectangle under inParent at an anchor point, with a position and size around it.
lj::SceneObject& Element(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, lj::Vec2 inAnchor,
                         lj::Vec2 inPosition, lj::Vec2 inSize);
// The same, stretched over the whole parent.
lj::SceneObject& Fill(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName);

lj::Image& Panel(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, lj::Vec2 inAnchor,
                 lj::Vec2 inPosition, lj::Vec2 inSize, const lj::Vec4& inColor, std::string inSprite = "shape:rounded");

// A label. A non-empty phrase key makes it follow the language; an empty one leaves the text as
// the game writes it.
lj::Text& Label(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, std::string_view inText,
                std::string inPhraseKey, float inFontSize, lj::Vec2 inAnchor, lj::Vec2 inPosition, lj::Vec2 inSize,
                const lj::Vec4& inColor = palette::kText);

// A button with a label in its middle; it clicks audibly.
lj::Button& MakeButton(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, std::string_view inLabel,
                       std::string inPhraseKey, lj::Vec2 inAnchor, lj::Vec2 inPosition, lj::Vec2 inSize,
                       const lj::Vec4& inColor = palette::kButton);

} // namespace ui
