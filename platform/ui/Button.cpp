/*
 * Counts the fingers held on the button and turns a lift over it into a refusal or a click, told
 * to the UiSystem first.
 */
#include "Button.h"

#include "UiSystem.h"
#include "core/Scene.h"

namespace lj {

void Button::OnPointerDown(const PointerEvent& inEvent) {
    (void)inEvent;
    ++m_fingersDown;
}

void Button::OnPointerUp(const PointerEvent& inEvent) {
    // A lift with no counted press must not take the count below 0.
    if (m_fingersDown > 0) --m_fingersDown;
    if (!inEvent.overTarget || !IsRunning()) return;
    if (!m_interactable) {
        onRefused.Invoke();
        return;
    }
    ++m_clickCount;
    if (UiSystem* ui = GetScene().Service<UiSystem>()) ui->ButtonClicked.Invoke(*this);
    m_bound.Invoke();
    onClick.Invoke();
}

void Button::OnPointerCancel(const PointerEvent& inEvent) {
    (void)inEvent;
    if (m_fingersDown > 0) --m_fingersDown;
}

} // namespace lj
