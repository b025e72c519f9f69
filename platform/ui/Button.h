#pragma once

#include "BoundCalls.h"
#include "PointerHandler.h"
#include "core/Event.h"

namespace lj {

// A pressable element. A press is a finger going down on the button and lifted while still over
// it; it clicks when the button is pressable (interactable) as the finger is lifted. A button
// that is not pressable still takes the pointer, so nothing beneath it is pressed either.
// On a click the bound calls run first, in the order bound, then the onClick listeners.
class Button : public ComponentOf<Button, PointerHandler> {
public:
    // Listeners are copied as they are with a template: bind to components of the template with
    // BindClick, so each copy calls its own.
    Event<> onClick;
    // A press completed on the button while it is not pressable, so the game can say why
    // nothing happened.
    Event<> onRefused;

    template <class T>
    void BindClick(T& inTarget, void (T::*inMethod)()) {
        m_bound.Add(inTarget, inMethod);
    }
    template <class T, class P, class V>
    void BindClick(T& inTarget, void (T::*inMethod)(P), V inArgument) {
        m_bound.Add(inTarget, inMethod, std::move(inArgument));
    }

    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool inInteractable) { m_interactable = inInteractable; }
    // A finger that went down on the button is still down (for a pressed look).
    bool IsHeldDown() const { return m_fingersDown > 0; }
    // Clicks so far, for tests and the play harness.
    int ClickCount() const { return m_clickCount; }

    void OnPointerDown(const PointerEvent& inEvent) override;
    void OnPointerUp(const PointerEvent& inEvent) override;
    void OnPointerCancel(const PointerEvent& inEvent) override;
    void RemapReferences(const CloneMap& inMap) override { m_bound.RemapReferences(inMap); }

private:
    BoundCalls<> m_bound;
    bool m_interactable = true;
    int m_fingersDown = 0;
    int m_clickCount = 0;
};

} // namespace lj
