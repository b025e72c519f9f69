#include "UiPlacement.h"

#include "Canvas.h"
#include "RectTransform.h"
#include "core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace lj {

Rect UiPlacement::ScreenRect() const {
    const Vec2 a = ToScreen(min);
    const Vec2 b = ToScreen(max);
    const Vec2 low = glm::min(a, b);
    const Vec2 high = glm::max(a, b);
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

UiPlacement UiPlacement::Root(const SceneObject& inRoot, const Vec2& inScreenSize) {
    if (const Canvas* canvas = inRoot.GetComponent<Canvas>()) {
        const float factor = canvas->ScaleFactor(inScreenSize);
        UiPlacement placement;
        placement.max = inScreenSize / factor;
        placement.scale = Vec2(factor);
        return placement;
    }
    UiPlacement screen;
    screen.max = inScreenSize;
    return screen.Child(inRoot);
}

UiPlacement UiPlacement::Child(const SceneObject& inChild) const {
    const RectTransform* rect = inChild.GetComponent<RectTransform>();
    if (rect == nullptr) return *this;
    const Vec2 parentSize = max - min;
    const Vec2 anchorLow = min + parentSize * rect->AnchorMin();
    const Vec2 anchorHigh = min + parentSize * rect->AnchorMax();
    const Vec2 size = (anchorHigh - anchorLow) + rect->SizeDelta();
    const Vec2 pivotPoint = glm::mix(anchorLow, anchorHigh, rect->Pivot()) + Vec2(rect->AnchoredPosition());
    const Vec2 localScale = Vec2(inChild.GetTransform().LocalScale());

    UiPlacement child;
    child.min = pivotPoint - size * rect->Pivot();
    child.max = child.min + size;
    // The element's scale works around its pivot, which therefore stays where the parent puts it.
    child.scale = scale * localScale;
    child.offset = offset + scale * pivotPoint * (Vec2(1.0f) - localScale);
    return child;
}

const SceneObject& UiPlacement::RootOf(const SceneObject& inObject) {
    const SceneObject* top = &inObject;
    const SceneObject* topCanvas = nullptr;
    for (const SceneObject* o = &inObject; o != nullptr; o = o->Parent()) {
        top = o;
        if (o->GetComponent<Canvas>() != nullptr) topCanvas = o;
    }
    return topCanvas != nullptr ? *topCanvas : *top;
}

namespace {
UiPlacement PlaceBelow(const SceneObject& inObject, const SceneObject& inRoot, const Vec2& inScreenSize) {
    if (&inObject == &inRoot || inObject.Parent() == nullptr) return UiPlacement::Root(inObject, inScreenSize);
    return PlaceBelow(*inObject.Parent(), inRoot, inScreenSize).Child(inObject);
}
} // namespace

UiPlacement UiPlacement::Of(const SceneObject& inObject, const Vec2& inScreenSize) {
    return PlaceBelow(inObject, RootOf(inObject), inScreenSize);
}

} // namespace lj
