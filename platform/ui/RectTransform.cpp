#include "RectTransform.h"

#include "Canvas.h"
#include "UiPlacement.h"
#include "UiSystem.h"
#include "core/Scene.h"

namespace lj {

namespace {
Vec2 ScreenSizeOf(const Scene& inScene) {
    const UiSystem* ui = inScene.Service<UiSystem>();
    return ui != nullptr ? ui->ScreenSize() : Vec2(1920.0f, 1080.0f);
}
} // namespace

RectTransform& RectTransform::SetAnchors(const Vec2& inMin, const Vec2& inMax) {
    m_anchorMin = inMin;
    m_anchorMax = inMax;
    return *this;
}

RectTransform& RectTransform::SetPivot(const Vec2& inPivot) {
    m_pivot = inPivot;
    return *this;
}

RectTransform& RectTransform::SetAnchoredPosition(const Vec3& inPosition) {
    m_anchoredPosition = inPosition;
    return *this;
}

RectTransform& RectTransform::SetSizeDelta(const Vec2& inSizeDelta) {
    m_sizeDelta = inSizeDelta;
    return *this;
}

RectTransform& RectTransform::Stretch() {
    m_anchorMin = Vec2(0.0f);
    m_anchorMax = Vec2(1.0f);
    m_anchoredPosition = Vec3(0.0f);
    m_sizeDelta = Vec2(0.0f);
    return *this;
}

RectTransform& RectTransform::Place(const Vec2& inAnchor, const Vec2& inPosition, const Vec2& inSize) {
    m_anchorMin = m_anchorMax = m_pivot = inAnchor;
    m_anchoredPosition = Vec3(inPosition, 0.0f);
    m_sizeDelta = inSize;
    return *this;
}

Rect RectTransform::ScreenRect() const { return UiPlacement::Of(Owner(), ScreenSizeOf(GetScene())).ScreenRect(); }

Vec3 RectTransform::WorldPosition() const {
    const UiPlacement placement = UiPlacement::Of(Owner(), ScreenSizeOf(GetScene()));
    const Vec2 pivotPoint = placement.min + (placement.max - placement.min) * m_pivot;
    return Vec3(placement.ToScreen(pivotPoint), m_anchoredPosition.z);
}

void RectTransform::SetWorldPosition(const Vec3& inScreenPoint) {
    const SceneObject& owner = Owner();
    const Vec2 screen = ScreenSizeOf(GetScene());
    // A root canvas covers the screen whatever its rect says: there is nothing to move.
    if (owner.Parent() == nullptr && owner.GetComponent<Canvas>() != nullptr) return;
    UiPlacement parent;
    parent.max = screen;
    if (owner.Parent() != nullptr) parent = UiPlacement::Of(*owner.Parent(), screen);
    const UiPlacement self = parent.Child(owner);
    const Vec2 pivotPoint = self.min + (self.max - self.min) * m_pivot;
    const Vec2 now = parent.ToScreen(pivotPoint);
    const Vec2 delta = Vec2(inScreenPoint) - now;
    const Vec2 scale = parent.scale;
    m_anchoredPosition.x += scale.x != 0.0f ? delta.x / scale.x : 0.0f;
    m_anchoredPosition.y += scale.y != 0.0f ? delta.y / scale.y : 0.0f;
}

} // namespace lj
