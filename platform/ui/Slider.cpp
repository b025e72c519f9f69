/*
 * Sends every change of value, from code or from a finger, down one path in Set: refuse NaN,
 * clamp, compare, store, move the visuals, then notify. An unchanged value stops at the
 * comparison, so listeners hear only real changes. A new range or whole-number setting puts the
 * current value through the same path.
 */
#include "Slider.h"

#include "RectTransform.h"
#include "core/Log.h"
#include "core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace lj {

void Slider::SetRange(float inMin, float inMax) {
    if (std::isnan(inMin) || std::isnan(inMax)) {
        Log::Warning("slider \"{}\": a range bound that is not a number refused", Owner().Name());
        return;
    }
    if (inMax < inMin) {
        Log::Warning("slider \"{}\": range {}..{} is reversed, using {}..{}", Owner().Name(), inMin, inMax, inMax,
                     inMin);
        std::swap(inMin, inMax);
    }
    m_min = inMin;
    m_max = inMax;
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool inWholeNumbers) {
    m_wholeNumbers = inWholeNumbers;
    Set(m_value, true);
}

void Slider::SetValue(float inValue) { Set(inValue, true); }

void Slider::SetValueWithoutNotify(float inValue) { Set(inValue, false); }

float Slider::NormalizedValue() const {
    const float span = m_max - m_min;
    return span > 0.0f ? (m_value - m_min) / span : 0.0f;
}

// Rounding can step outside the range, so the result is pulled back to a whole number inside: in
// 0.4..3.5, 3.5 rounds to 4 and becomes 3, and 0.4 rounds to 0 and becomes 1.
float Slider::Clamp(float inValue) const {
    float value = std::clamp(inValue, m_min, m_max);
    if (!m_wholeNumbers) return value;
    value = std::round(value);
    if (value < m_min) value = std::ceil(m_min);
    if (value > m_max) value = std::floor(m_max);
    // A range holding no whole number at all keeps the plain clamp.
    return std::clamp(value, m_min, m_max);
}

void Slider::Set(float inValue, bool inNotify) {
    // NaN would pass through the clamp and never equal the stored value.
    if (std::isnan(inValue)) {
        Log::Warning("slider \"{}\": a value that is not a number refused, keeping {}", Owner().Name(), m_value);
        return;
    }
    const float value = Clamp(inValue);
    if (value == m_value) return;
    m_value = value;
    UpdateVisuals();
    if (!inNotify) return;
    m_bound.Invoke(m_value);
    onValueChanged.Invoke(m_value);
}

void Slider::SetFillRect(RectTransform* inFill) {
    m_fill = inFill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* inHandle) {
    m_handle = inHandle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (m_fill != nullptr) m_fill->SetAnchors(Vec2(0.0f, 0.0f), Vec2(t, 1.0f));
    // Both x anchors sit at t, so the handle's width comes from its sizeDelta alone.
    if (m_handle != nullptr) m_handle->SetAnchors(Vec2(t, 0.0f), Vec2(t, 1.0f));
}

void Slider::SetFromPointer(const PointerEvent& inEvent) {
    if (!m_interactable) return;
    const RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr) return;
    const Rect area = rect->ScreenRect();
    if (area.width <= 0.0f) return;
    // On a slider 200 pixels wide starting at x 100, a finger at 150 gives 0.25, or 2.5 in a range
    // of 0..10; past either end it holds that end.
    const float t = std::clamp((inEvent.position.x - area.x) / area.width, 0.0f, 1.0f);
    Set(m_min + (m_max - m_min) * t, true);
}

void Slider::OnPointerDown(const PointerEvent& inEvent) { SetFromPointer(inEvent); }

void Slider::OnPointerMove(const PointerEvent& inEvent) { SetFromPointer(inEvent); }

void Slider::RemapReferences(const CloneMap& inMap) {
    m_bound.RemapReferences(inMap);
    // A copied slider's pointers still name the original's elements until they go through the map.
    inMap.Remap(m_fill);
    inMap.Remap(m_handle);
}

} // namespace lj
