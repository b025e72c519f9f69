#pragma once

#include "Rect.h"
#include "ScreenFrame.h"
#include "core/Math.h"

namespace lj {

class SceneObject;

// Where an element stands: its rectangle in its own layout space, and how that space maps to
// screen pixels (screen = offset + scale * point). A value, computed on demand; nothing is cached,
// so it is always current after any change to a rect, a scale or the screen size.
struct UiPlacement {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 scale{1.0f};
    Vec2 offset{0.0f};
    // The screen's safe area, in screen pixels, for elements that fit themselves into it.
    Rect safe{0.0f, 0.0f, 0.0f, 0.0f};
    // The root canvas is taller than wide: elements with a portrait placement use it.
    bool portrait = false;

    Vec2 ToScreen(const Vec2& inLayoutPoint) const { return offset + scale * inLayoutPoint; }
    // The rectangle in screen pixels (sides sorted, so a negative size or a flip stays a rect).
    Rect ScreenRect() const;

    // The placement of a root: a canvas covers the screen in canvas units; any other object is
    // placed by its RectTransform inside the whole screen, one pixel a unit.
    static UiPlacement Root(const SceneObject& inRoot, const ScreenFrame& inScreen);
    // The placement of inChild, a child of the element placed by this.
    UiPlacement Child(const SceneObject& inChild) const;
    // The placement of any object, walked down from its topmost canvas (or its top ancestor).
    static UiPlacement Of(const SceneObject& inObject, const ScreenFrame& inScreen);
    // The topmost object above or at inObject that carries a Canvas, else its top ancestor.
    static const SceneObject& RootOf(const SceneObject& inObject);
};

} // namespace lj
