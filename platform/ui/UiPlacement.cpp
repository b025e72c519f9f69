/*
 * Lays out an element by walking down to it from a root, keeping nothing between calls. Of finds
 * the root, Root turns the screen into the first placement, and Child is applied once for each
 * object on the way down. Each step works out the scale and offset that map layout units to
 * pixels, while the safe area and the orientation pass on unchanged.
 */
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

UiPlacement UiPlacement::Root(const SceneObject& inRoot, const ScreenFrame& inScreen) {
    UiPlacement placement;
    placement.safe = inScreen.safe;
    placement.portrait = inScreen.size.x < inScreen.size.y;
    if (const Canvas* canvas = inRoot.GetComponent<Canvas>()) {
        const float factor = canvas->ScaleFactor(inScreen.size);
        // At a factor of 0.5 a 960x540 screen is 1920x1080 units. The canvas's own RectTransform
        // is not read.
        placement.max = inScreen.size / factor;
        placement.scale = Vec2(factor);
        return placement;
    }
    placement.max = inScreen.size;
    return placement.Child(inRoot);
}

UiPlacement UiPlacement::Child(const SceneObject& inChild) const {
    const RectTransform* rect = inChild.GetComponent<RectTransform>();
    if (rect == nullptr) return *this;
    const RectTransform::Placement place = rect->PlacementFor(portrait);
    // A safe-area element's region is the safe area itself, seen from this layout space; its
    // anchors then pick inside that region as they would inside the parent's.
    Vec2 regionMin = min;
    Vec2 regionMax = max;
    if (rect->FitsSafeArea() && scale.x != 0.0f && scale.y != 0.0f) {
        // Inverts ToScreen to bring the safe area from pixels into layout units. The outer max on
        // the next line keeps the region from turning inside out when the safe area lies outside
        // the parent.
        regionMin = glm::max(min, (safe.Min() - offset) / scale);
        regionMax = glm::max(regionMin, glm::min(max, (safe.Max() - offset) / scale));
    }
    const Vec2 parentSize = regionMax - regionMin;
    const Vec2 anchorLow = regionMin + parentSize * place.anchorMin;
    const Vec2 anchorHigh = regionMin + parentSize * place.anchorMax;
    const Vec2 size = (anchorHigh - anchorLow) + place.sizeDelta;
    const Vec2 pivotPoint = glm::mix(anchorLow, anchorHigh, place.pivot) + place.position;
    const Vec2 localScale = Vec2(inChild.GetTransform().LocalScale());

    UiPlacement child = *this;
    child.min = pivotPoint - size * place.pivot;
    child.max = child.min + size;
    // The element's scale works around its pivot, which therefore stays where the parent puts it.
    child.scale = scale * localScale;
    // Keeps the pivot on its pixel: with offset 0, scale 2, a pivot at 100 and a local scale of
    // 0.5, the offset becomes 100 and the scale 1, so the pivot still lands on 200.
    child.offset = offset + scale * pivotPoint * (Vec2(1.0f) - localScale);
    return child;
}

const SceneObject& UiPlacement::RootOf(const SceneObject& inObject) {
    const SceneObject* top = &inObject;
    const SceneObject* topCanvas = nullptr;
    // The walk does not stop at the first canvas, so a nested one is not taken for the root, and
    // objects above the topmost canvas have no effect on the layout.
    for (const SceneObject* o = &inObject; o != nullptr; o = o->Parent()) {
        top = o;
        if (o->GetComponent<Canvas>() != nullptr) topCanvas = o;
    }
    return topCanvas != nullptr ? *topCanvas : *top;
}

namespace {
UiPlacement PlaceBelow(const SceneObject& inObject, const SceneObject& inRoot, const ScreenFrame& inScreen) {
    if (&inObject == &inRoot || inObject.Parent() == nullptr) return UiPlacement::Root(inObject, inScreen);
    return PlaceBelow(*inObject.Parent(), inRoot, inScreen).Child(inObject);
}
} // namespace

UiPlacement UiPlacement::Of(const SceneObject& inObject, const ScreenFrame& inScreen) {
    return PlaceBelow(inObject, RootOf(inObject), inScreen);
}

} // namespace lj
