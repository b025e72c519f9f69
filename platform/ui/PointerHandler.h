#pragma once

#include "PointerEvent.h"
#include "core/Component.h"

namespace lj {

// The base of the widgets that react to fingers. A finger that goes down on the element (or on
// an element inside it that nothing nearer handles) belongs to it until the finger is lifted:
// every move and the up of that finger come here, wherever the finger goes. An element takes the
// pointer over its whole rectangle. Called by the UiSystem, on the main thread, while reading input.
class PointerHandler : public Component {
public:
    virtual void OnPointerDown(const PointerEvent& inEvent) { (void)inEvent; }
    virtual void OnPointerMove(const PointerEvent& inEvent) { (void)inEvent; }
    virtual void OnPointerUp(const PointerEvent& inEvent) { (void)inEvent; }
    // The finger was taken from this element without an up: it was hidden, removed or disabled
    // while the finger was down. Undo whatever the down started.
    virtual void OnPointerCancel(const PointerEvent& inEvent) { (void)inEvent; }

    // Hands back every finger held here (with OnPointerCancel). Overrides must call this.
    void OnHide() override;

protected:
    explicit PointerHandler(uint32_t inHooks) : Component(inHooks) {}
    PointerHandler(const PointerHandler&) = default;
};

} // namespace lj
