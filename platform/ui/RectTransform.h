#pragma once

#include "Rect.h"
#include "core/Component.h"
#include "core/Math.h"

namespace lj {

// Where an interface element sits inside its parent's rectangle.
//
// Units are canvas units (the 1920x1080 reference layout, see Canvas); the layout frame is the
// screen's: x to the right, y downwards, (0, 0) the parent's top-left corner, (1, 1) its
// bottom-right one. The anchors pick a region of the parent's rectangle; the element's size is
// that region's size plus sizeDelta; the pivot (0..1 inside the element) sits at the anchors'
// reference point plus anchoredPosition. The element's scale is its object's local scale,
// applied around the pivot and inherited by its children. z of anchoredPosition is kept for the
// tween service and otherwise unused.
//
// An object under a canvas without a RectTransform takes its parent's rectangle unchanged.
//
// An element may carry a second placement for portrait screens (a root canvas taller than
// wide), chosen afresh at every layout, so turning or resizing the window re-lays it out. Its
// position is the rest position in portrait; whatever moves the element (a tween, a stick's knob)
// moves it from there by as much as it moved it from its landscape rest.
//
// An element that fits the safe area takes the screen's safe area (see ScreenFrame), within its
// parent, as the region its anchors pick from.
class RectTransform : public ComponentOf<RectTransform> {
public:
    struct Placement {
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 position{0.0f};
        Vec2 sizeDelta{100.0f, 100.0f};
    };

    const Vec2& AnchorMin() const { return m_landscape.anchorMin; }
    const Vec2& AnchorMax() const { return m_landscape.anchorMax; }
    const Vec2& Pivot() const { return m_landscape.pivot; }
    const Vec3& AnchoredPosition() const { return m_anchoredPosition; }
    const Vec2& SizeDelta() const { return m_landscape.sizeDelta; }

    RectTransform& SetAnchors(const Vec2& inMin, const Vec2& inMax);
    RectTransform& SetPivot(const Vec2& inPivot);
    RectTransform& SetAnchoredPosition(const Vec3& inPosition);
    RectTransform& SetSizeDelta(const Vec2& inSizeDelta);
    // Fills the parent's rectangle exactly (anchors 0..1, no offset, no extra size).
    RectTransform& Stretch();
    // A fixed-size element: anchors and pivot both at inAnchor of the parent, the pivot moved by
    // inPosition. Place({0.5f, 1.0f}, {0, -40}, {600, 120}) sits centred 40 units above the bottom.
    RectTransform& Place(const Vec2& inAnchor, const Vec2& inPosition, const Vec2& inSize);
    // The placement on portrait screens, as Place() would set it; without one an element is
    // placed the same in both orientations.
    RectTransform& PlacePortrait(const Vec2& inAnchor, const Vec2& inPosition, const Vec2& inSize);
    RectTransform& SetPortrait(const Placement& inPlacement);
    // The landscape placement as a whole; the element rests at its position.
    RectTransform& SetLandscape(const Placement& inPlacement);
    // The placements as authored (positions at rest), for code that derives a layout from them.
    Placement Landscape() const { return m_landscape; }
    Placement Portrait() const { return m_hasPortrait ? m_portrait : m_landscape; }
    bool HasPortrait() const { return m_hasPortrait; }
    // The placement to lay out with, anchoredPosition folded in.
    Placement PlacementFor(bool inPortrait) const;

    bool FitsSafeArea() const { return m_fitsSafeArea; }
    RectTransform& SetFitsSafeArea(bool inFits) {
        m_fitsSafeArea = inFits;
        return *this;
    }

    // The element's rectangle on the screen now, in pixels, scale included. Computed on every
    // call from the element, its parents and the screen size of the scene's UiSystem.
    Rect ScreenRect() const;
    // The pivot's position on the screen, in pixels: a screen-overlay canvas's world space.
    Vec3 WorldPosition() const;
    // Moves the element (through its anchoredPosition) so that its pivot lands on that screen
    // point; z is kept as the anchored z.
    void SetWorldPosition(const Vec3& inScreenPoint);

private:
    // position: the landscape rest, where Place() put the element.
    Placement m_landscape;
    Placement m_portrait;
    Vec3 m_anchoredPosition{0.0f};
    bool m_hasPortrait = false;
    bool m_fitsSafeArea = false;
};

} // namespace lj
