#pragma once

#include "BoundCalls.h"
#include "PointerHandler.h"
#include "core/Event.h"

namespace lj {

class RectTransform;

// A value in a range, shown as a bar filled from the left. The value is always clamped to the
// range (positive infinity gives the top, negative infinity the bottom); with whole numbers it
// is rounded as well. onValueChanged is raised, after the bound calls, whenever the value
// actually changes. A finger on a pressable slider sets the value by where it is across the
// slider's rectangle, while it moves.
class Slider : public ComponentOf<Slider, PointerHandler> {
public:
    Event<float> onValueChanged;

    template <class T>
    void BindValueChanged(T& inTarget, void (T::*inMethod)(float)) {
        m_bound.Add(inTarget, inMethod);
    }
    template <class T>
    void BindValueChanged(T& inTarget, void (T::*inMethod)()) {
        m_bound.Add(inTarget, inMethod);
    }

    float MinValue() const { return m_min; }
    float MaxValue() const { return m_max; }
    // A reversed range is put in order with a log line; the value is clamped into the new range.
    void SetRange(float inMin, float inMax);
    bool WholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool inWholeNumbers);

    float Value() const { return m_value; }
    // A value that is not a number is refused with a log line.
    void SetValue(float inValue);
    void SetValueWithoutNotify(float inValue);
    // Where the value stands in the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;

    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool inInteractable) { m_interactable = inInteractable; }

    // The bar's fill: its anchors are set to cover the range's filled part of its parent.
    void SetFillRect(RectTransform* inFill);
    // The knob: anchored across its parent at the value.
    void SetHandleRect(RectTransform* inHandle);

    void OnPointerDown(const PointerEvent& inEvent) override;
    void OnPointerMove(const PointerEvent& inEvent) override;
    void RemapReferences(const CloneMap& inMap) override;

private:
    void Set(float inValue, bool inNotify);
    float Clamp(float inValue) const;
    void SetFromPointer(const PointerEvent& inEvent);
    void UpdateVisuals();

    BoundCalls<float> m_bound;
    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    bool m_interactable = true;
    RectTransform* m_fill = nullptr;
    RectTransform* m_handle = nullptr;
};

} // namespace lj
