/*
 * Keeps an element's authored placements and works out where they put it on the screen. The
 * chained setters only change fields; no rectangle is stored. The landscape rest position is kept
 * apart from m_anchoredPosition, so the gap between the two is how far the element has been moved,
 * and PlacementFor carries that gap into either orientation. UiPlacement does the layout, and
 * SetWorldPosition runs it backwards, from pixels to units.
 */
#include "RectTransform.h"

#include "Canvas.h"
#include "UiPlacement.h"
#include "UiSystem.h"
#include "core/Scene.h"

namespace lj {

namespace {
// Without a UiSystem the default frame applies: 1920x1080, safe all over.
ScreenFrame ScreenSizeOf(const Scene& inScene) {
    const UiSystem* ui = inScene.Service<UiSystem>();
    return ui != nullptr ? ui->Frame() : ScreenFrame();
}
} // namespace

RectTransform& RectTransform::SetAnchors(const Vec2& inMin, const Vec2& inMax) {
    m_landscape.anchorMin = inMin;
    m_landscape.anchorMax = inMax;
    return *this;
}

RectTransform& RectTransform::SetPivot(const Vec2& inPivot) {
    m_landscape.pivot = inPivot;
    return *this;
}

RectTransform& RectTransform::SetAnchoredPosition(const Vec3& inPosition) {
    m_anchoredPosition = inPosition;
    return *this;
}

RectTransform& RectTransform::SetSizeDelta(const Vec2& inSizeDelta) {
    m_landscape.sizeDelta = inSizeDelta;
    return *this;
}

RectTransform& RectTransform::Stretch() {
    m_landscape = Placement{Vec2(0.0f), Vec2(1.0f), m_landscape.pivot, Vec2(0.0f), Vec2(0.0f)};
    m_anchoredPosition = Vec3(0.0f);
    return *this;
}

RectTransform& RectTransform::Place(const Vec2& inAnchor, const Vec2& inPosition, const Vec2& inSize) {
    m_landscape = Placement{inAnchor, inAnchor, inAnchor, inPosition, inSize};
    m_anchoredPosition = Vec3(inPosition, 0.0f);
    return *this;
}

RectTransform& RectTransform::PlacePortrait(const Vec2& inAnchor, const Vec2& inPosition, const Vec2& inSize) {
    return SetPortrait(Placement{inAnchor, inAnchor, inAnchor, inPosition, inSize});
}

RectTransform& RectTransform::SetLandscape(const Placement& inPlacement) {
    m_landscape = inPlacement;
    // The anchored position jumps to the new rest, so an earlier move is dropped; z stays.
    m_anchoredPosition = Vec3(inPlacement.position, m_anchoredPosition.z);
    return *this;
}

RectTransform& RectTransform::SetPortrait(const Placement& inPlacement) {
    m_portrait = inPlacement;
    m_hasPortrait = true;
    return *this;
}

// With a landscape rest of (0, -40) and an anchored position of (0, -10) the element has moved by
// (0, 30), so a portrait rest of (0, -100) is laid out at (0, -70).
RectTransform::Placement RectTransform::PlacementFor(bool inPortrait) const {
    const Vec2 moved = Vec2(m_anchoredPosition) - m_landscape.position;
    Placement placement = inPortrait && m_hasPortrait ? m_portrait : m_landscape;
    placement.position += moved;
    return placement;
}

Rect RectTransform::ScreenRect() const { return UiPlacement::Of(Owner(), ScreenSizeOf(GetScene())).ScreenRect(); }

Vec3 RectTransform::WorldPosition() const {
    const UiPlacement placement = UiPlacement::Of(Owner(), ScreenSizeOf(GetScene()));
    const Vec2 pivot = PlacementFor(placement.portrait).pivot;
    const Vec2 pivotPoint = placement.min + (placement.max - placement.min) * pivot;
    return Vec3(placement.ToScreen(pivotPoint), m_anchoredPosition.z);
}

void RectTransform::SetWorldPosition(const Vec3& inScreenPoint) {
    const SceneObject& owner = Owner();
    const ScreenFrame screen = ScreenSizeOf(GetScene());
    // A root canvas covers the screen whatever its rect says: there is nothing to move.
    if (owner.Parent() == nullptr && owner.GetComponent<Canvas>() != nullptr) return;
    // Without a parent the element is laid out in the whole screen at one pixel a unit, as
    // UiPlacement::Root does it.
    UiPlacement parent;
    parent.max = screen.size;
    parent.safe = screen.safe;
    parent.portrait = screen.size.x < screen.size.y;
    if (owner.Parent() != nullptr) parent = UiPlacement::Of(*owner.Parent(), screen);
    const UiPlacement self = parent.Child(owner);
    const Vec2 pivotPoint = self.min + (self.max - self.min) * PlacementFor(parent.portrait).pivot;
    const Vec2 now = parent.ToScreen(pivotPoint);
    const Vec2 delta = Vec2(inScreenPoint) - now;
    const Vec2 scale = parent.scale;
    // Pixels become parent units: 10 pixels at a scale of 0.5 are 20 units. An axis with a scale
    // of 0 is left alone, as there is nothing to divide by.
    m_anchoredPosition.x += scale.x != 0.0f ? delta.x / scale.x : 0.0f;
    m_anchoredPosition.y += scale.y != 0.0f ? delta.y / scale.y : 0.0f;
}

} // namespace lj
