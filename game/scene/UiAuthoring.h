#pragma once

#include "core/Math.h"
#include "game/screens/GameScreens.h"

#include <string>
#include <string_view>

namespace lj {
class Button;
class Canvas;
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
// Cards are opaque and the backdrop behind a screen is dark enough that nothing of the screen
// or the world beneath reads through it.
inline const lj::Vec4 kPanel{0.06f, 0.10f, 0.22f, 1.0f};
inline const lj::Vec4 kDim{0.0f, 0.0f, 0.0f, 0.72f};
inline const lj::Vec4 kButton{0.98f, 0.67f, 0.16f, 1.0f};
inline const lj::Vec4 kButtonSecondary{0.22f, 0.55f, 0.92f, 1.0f};
inline const lj::Vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline const lj::Vec4 kTitle{1.0f, 0.86f, 0.30f, 1.0f};
} // namespace palette

// The canvases' layers, bottom to top: the touch controls, the screens, the daily reward, and
// the prompts that must answer above everything (the quit prompt, a notice).
constexpr int kControlsLayer = 0;
constexpr int kScreensLayer = 1;
constexpr int kDailyRewardLayer = 2;
constexpr int kPromptLayer = 3;

// The smallest side of any control, in canvas units: the canvas grows on dense small phones so
// that this still makes a finger-sized target.
constexpr float kSmallestTouch = 150.0f;
// Every screen is laid out to fit this many units across the short side; a screen too small and
// dense for both gets finger-sized controls only as far as this allows.
constexpr float kNarrowestLayout = 980.0f;

// Sets a root canvas to lay out as every canvas of the game does: the screen's short side is
// 1080 units, in landscape and portrait, and controls never shrink under a finger's size.
lj::Canvas& ScaleLikeThePhone(lj::Canvas& ioCanvas);

// Makes a screen draw and answer above every other canvas (a prompt).
void RaiseToPromptLayer(lj::SceneObject& ioScreenRoot);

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

// Gives the element a placement of its own on portrait screens (anchor, position, size as in
// Element); returns the element for chaining.
lj::SceneObject& Portrait(lj::SceneObject& ioElement, lj::Vec2 inAnchor, lj::Vec2 inPosition, lj::Vec2 inSize);
template <class C>
C& Portrait(C& ioComponent, lj::Vec2 inAnchor, lj::Vec2 inPosition, lj::Vec2 inSize) {
    Portrait(ioComponent.Owner(), inAnchor, inPosition, inSize);
    return ioComponent;
}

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
