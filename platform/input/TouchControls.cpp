/*
 * Merges what several sources feed into one state per button, key and axis. Button and key changes
 * are stored per source, merged at once and passed to a ButtonLatch, so a short press is not lost;
 * axes are only stored, and are merged inside Latch. Key bindings are looked up during merging,
 * never written into the buttons or axes of a source. Whatever changes who counts (bindings,
 * suppression, the exclusive source) must therefore refresh the button latches, or a button would
 * keep its old state until the next feed.
 */
#include "TouchControls.h"

#include "core/Log.h"

#include <algorithm>
#include <cmath>

namespace lj {

namespace {

float Clamp1(float inValue) { return std::clamp(inValue, -1.0f, 1.0f); }

} // namespace

// The two button and three axis names are interned here first, so "Jump" and "Horizontal" have
// index 0 in their tables. Twelve of the 32 binding slots are taken.
TouchControls::TouchControls() {
    m_sources[static_cast<int>(InputSource::Gamepad)].deadZone = kDefaultGamepadDeadZone;
    BindKeyToButton(Key::Space, "Jump");
    BindKeyToButton(Key::Shift, "Fire1");
    BindKeyToAxis(Key::Left, "Horizontal", -1.0f);
    BindKeyToAxis(Key::A, "Horizontal", -1.0f);
    BindKeyToAxis(Key::Right, "Horizontal", 1.0f);
    BindKeyToAxis(Key::D, "Horizontal", 1.0f);
    BindKeyToAxis(Key::Down, "Vertical", -1.0f);
    BindKeyToAxis(Key::S, "Vertical", -1.0f);
    BindKeyToAxis(Key::Up, "Vertical", 1.0f);
    BindKeyToAxis(Key::W, "Vertical", 1.0f);
    BindKeyToAxis(Key::Q, "Horizontal2", -1.0f);
    BindKeyToAxis(Key::E, "Horizontal2", 1.0f);
}

bool TouchControls::IsValid(InputSource inSource) {
    const int index = static_cast<int>(inSource);
    if (index >= 0 && index < kInputSourceCount) return true;
    Log::Warning("input: unknown input source {} ignored", index);
    return false;
}

bool TouchControls::IsValid(Key inKey) {
    const int index = static_cast<int>(inKey);
    if (index >= 0 && index < kKeyCount) return true;
    Log::Warning("input: unknown key {} ignored", index);
    return false;
}

// --- feeding ---

void TouchControls::SetButton(InputSource inSource, std::string_view inName, bool inHeld) {
    if (!IsValid(inSource)) return;
    const int button = m_buttonNames.Intern(inName);
    if (button < 0) return;
    SourceState& source = m_sources[static_cast<int>(inSource)];
    source.buttons[button] = inHeld;
    // A real release ends the stale mark, so the next press counts again.
    if (!inHeld) source.staleButtons[button] = false;
    RefreshButton(button);
}

void TouchControls::SetAxis(InputSource inSource, std::string_view inName, float inValue) {
    if (!IsValid(inSource)) return;
    const int axis = m_axisNames.Intern(inName);
    if (axis < 0) return;
    if (!std::isfinite(inValue)) {
        if (!m_warnedBadValue[axis]) {
            m_warnedBadValue[axis] = true;
            Log::Warning("input: axis \"{}\" fed a value that is not a number; it reads 0", inName);
        }
        // An infinity lands here too and reads 0 instead of a full push. A NaN let through would
        // fail the dead-zone comparison below and end up stored.
        inValue = 0.0f;
    }
    SourceState& source = m_sources[static_cast<int>(inSource)];
    float value = Clamp1(inValue);
    const float magnitude = std::fabs(value);
    // With a dead zone of 0.15, an input of 0.1 gives 0, -0.575 gives -(0.425 / 0.85) = -0.5, and
    // 1 still gives 1. Without the rescale the axis would jump from 0 to 0.15 at the edge.
    if (magnitude <= source.deadZone)
        value = 0.0f;
    else if (source.deadZone > 0.0f)
        value = std::copysign((magnitude - source.deadZone) / (1.0f - source.deadZone), value);
    source.axes[axis] = value;
}

void TouchControls::SetKey(InputSource inSource, Key inKey, bool inHeld) {
    if (!IsValid(inSource) || !IsValid(inKey)) return;
    SourceState& source = m_sources[static_cast<int>(inSource)];
    source.keys[static_cast<int>(inKey)] = inHeld;
    if (!inHeld) source.staleKeys[static_cast<int>(inKey)] = false;
    RefreshKey(inKey);
}

void TouchControls::ReleaseAll(InputSource inSource) {
    if (!IsValid(inSource)) return;
    SourceState& source = m_sources[static_cast<int>(inSource)];
    source.buttons.fill(false);
    source.axes.fill(0.0f);
    source.keys.fill(false);
    source.staleButtons.fill(false);
    source.staleKeys.fill(false);
    // Keys first, then every named button, since a button fed directly may have no key bound to
    // it. A press still waiting for its latch is kept and reads as a tap.
    for (int key = 0; key < kKeyCount; ++key) RefreshKey(static_cast<Key>(key));
    for (int button = 0; button < static_cast<int>(m_buttonNames.Count()); ++button) RefreshButton(button);
}

void TouchControls::SetDeadZone(InputSource inSource, float inDeadZone) {
    if (!IsValid(inSource)) return;
    if (!std::isfinite(inDeadZone)) {
        Log::Warning("input: dead zone that is not a number ignored");
        return;
    }
    // The cap keeps the divisor 1 - deadZone in SetAxis at about 0.05 or more. An axis value
    // already stored is not rescaled.
    m_sources[static_cast<int>(inSource)].deadZone = std::clamp(inDeadZone, 0.0f, 0.95f);
}

// --- key bindings ---

void TouchControls::AddBinding(const KeyBinding& inBinding) {
    if (m_bindingCount == kMaxKeyBindings) {
        if (!m_warnedBindingsFull) {
            m_warnedBindingsFull = true;
            Log::Warning("input: all {} key bindings used; binding of {} refused", kMaxKeyBindings,
                         KeyName(inBinding.key));
        }
        return;
    }
    // Duplicates are not merged: the same key bound twice to one axis at 0.5 pushes it by 1.
    m_bindings[m_bindingCount++] = inBinding;
}

void TouchControls::BindKeyToButton(Key inKey, std::string_view inButton) {
    if (!IsValid(inKey)) return;
    const int button = m_buttonNames.Intern(inButton);
    if (button < 0) return;
    AddBinding({inKey, false, button, 0.0f});
    // The key may be held already; the button then goes down at the next latch. An axis needs no
    // such step, as it is merged there anyway.
    RefreshButton(button);
}

void TouchControls::BindKeyToAxis(Key inKey, std::string_view inAxis, float inDirection) {
    if (!IsValid(inKey)) return;
    if (!std::isfinite(inDirection)) {
        Log::Warning("input: binding of {} to axis \"{}\" refused: direction is not a number", KeyName(inKey), inAxis);
        return;
    }
    const int axis = m_axisNames.Intern(inAxis);
    if (axis < 0) return;
    AddBinding({inKey, true, axis, Clamp1(inDirection)});
}

void TouchControls::ClearKeyBindings() {
    m_bindingCount = 0;
    for (int button = 0; button < static_cast<int>(m_buttonNames.Count()); ++button) RefreshButton(button);
}

// --- merging ---

bool TouchControls::KeyHoldsButton(const SourceState& inSource, int inButton) const {
    if (m_exclusive >= 0) return false;
    for (int i = 0; i < m_bindingCount; ++i) {
        const KeyBinding& binding = m_bindings[i];
        const int key = static_cast<int>(binding.key);
        if (!binding.toAxis && binding.index == inButton && inSource.keys[key] && !inSource.staleKeys[key]) return true;
    }
    return false;
}

// Opposite keys cancel: Left and Right give -1 + 1 = 0, while Left and A give -2, clamped to -1.
float TouchControls::KeyAxisValue(const SourceState& inSource, int inAxis) const {
    float value = 0.0f;
    if (m_exclusive >= 0) return value;
    for (int i = 0; i < m_bindingCount; ++i) {
        const KeyBinding& binding = m_bindings[i];
        if (binding.toAxis && binding.index == inAxis && inSource.keys[static_cast<int>(binding.key)])
            value += binding.direction;
    }
    return Clamp1(value);
}

// The exclusive source is tested first, so it counts even when it is the keyboard or the gamepad
// and those are suppressed.
bool TouchControls::Steers(int inSource) const {
    if (m_exclusive >= 0) return inSource == m_exclusive;
    return !m_suppressed ||
           (inSource != static_cast<int>(InputSource::Keyboard) && inSource != static_cast<int>(InputSource::Gamepad));
}

void TouchControls::SetDeviceControlsSuppressed(bool inSuppressed) {
    // A repeated call must do nothing: a second false would mark whatever is held now as stale and
    // drop it in mid-press.
    if (m_suppressed == inSuppressed) return;
    m_suppressed = inSuppressed;
    if (!inSuppressed)
        for (const InputSource device : {InputSource::Keyboard, InputSource::Gamepad}) {
            SourceState& source = m_sources[static_cast<int>(device)];
            // Copied from the state at this moment, so only what is held now has to be let go
            // first; the rest counts at its next press.
            source.staleButtons = source.buttons;
            source.staleKeys = source.keys;
        }
    for (int button = 0; button < static_cast<int>(m_buttonNames.Count()); ++button) RefreshButton(button);
}

// Feeds the latch the merged state, not one source's change. If the screen holds a button and the
// keyboard presses it too, the latch is fed held twice and makes no second down edge; it sees a
// release only when the last holder lets go.
void TouchControls::RefreshButton(int inButton) {
    bool held = false;
    for (int i = 0; i < kInputSourceCount; ++i) {
        if (!Steers(i)) continue;
        const SourceState& source = m_sources[static_cast<size_t>(i)];
        held = held || (source.buttons[inButton] && !source.staleButtons[inButton]) || KeyHoldsButton(source, inButton);
    }
    m_buttons[inButton].Feed(held);
}

void TouchControls::RefreshKey(Key inKey) {
    const int key = static_cast<int>(inKey);
    bool held = false;
    // Suppression is not asked here, which keeps keys readable while a prompt takes them.
    for (int i = 0; i < kInputSourceCount; ++i)
        if (m_exclusive < 0 || i == m_exclusive) held = held || m_sources[static_cast<size_t>(i)].keys[key];
    m_keys[key].Feed(held);
    for (int i = 0; i < m_bindingCount; ++i)
        if (!m_bindings[i].toAxis && m_bindings[i].key == inKey) RefreshButton(m_bindings[i].index);
}

float TouchControls::MergedAxis(int inAxis) const {
    float best = 0.0f;
    for (int i = 0; i < kInputSourceCount; ++i) {
        if (!Steers(i)) continue;
        const SourceState& source = m_sources[static_cast<size_t>(i)];
        const float direct = source.axes[inAxis];
        // Strictly larger, so on a tie the earlier source in the enum wins: Screen at -1 beats
        // Keyboard at 1.
        if (std::fabs(direct) > std::fabs(best)) best = direct;
        const float fromKeys = KeyAxisValue(source, inAxis);
        if (std::fabs(fromKeys) > std::fabs(best)) best = fromKeys;
    }
    return best;
}

// --- the frame ---

void TouchControls::SetExclusiveSource(InputSource inSource) {
    if (!IsValid(inSource)) return;
    m_exclusive = static_cast<int>(inSource);
    RestartLatches();
}

void TouchControls::ClearExclusiveSource() {
    m_exclusive = -1;
    RestartLatches();
}

void TouchControls::RestartLatches() {
    // A press fed before the switch would still be read in the next frame: the latches start over.
    for (ButtonLatch& button : m_buttons) button.Reset();
    for (ButtonLatch& key : m_keys) key.Reset();
    // Every latch now starts from not held, so anything a counting source still holds is fed as a
    // new press and reads down in the next frame.
    RefreshAll();
}

void TouchControls::RefreshAll() {
    for (int key = 0; key < kKeyCount; ++key) RefreshKey(static_cast<Key>(key));
    for (int button = 0; button < static_cast<int>(m_buttonNames.Count()); ++button) RefreshButton(button);
}

void TouchControls::AddTap(InputTap& ioTap) {
    if (m_tapCount == kMaxTaps) {
        Log::Warning("input: all {} taps used; one more refused", kMaxTaps);
        return;
    }
    m_taps[m_tapCount++] = &ioTap;
}

void TouchControls::RemoveTap(InputTap& ioTap) {
    for (int i = 0; i < m_tapCount; ++i) {
        if (m_taps[i] != &ioTap) continue;
        // Closes the gap by shifting, which keeps the calling order of the remaining taps.
        for (int j = i + 1; j < m_tapCount; ++j) m_taps[j - 1] = m_taps[j];
        m_taps[--m_tapCount] = nullptr;
        return;
    }
}

// The order matters: taps feed first so their input is part of this frame, names they add are
// covered by the counts read afterwards, and AfterLatch runs once buttons, keys and axes are all
// set. A second call in one frame would already clear the down edges.
void TouchControls::Latch() {
    for (int i = 0; i < m_tapCount; ++i) m_taps[i]->BeforeLatch(*this);
    for (int button = 0; button < static_cast<int>(m_buttonNames.Count()); ++button) m_buttons[button].Latch();
    for (ButtonLatch& key : m_keys) key.Latch();
    for (int axis = 0; axis < static_cast<int>(m_axisNames.Count()); ++axis) m_axes[axis] = MergedAxis(axis);
    for (int i = 0; i < m_tapCount; ++i) m_taps[i]->AfterLatch(*this);
}

void TouchControls::ReadInput(Scene& ioScene) {
    (void)ioScene;
    Latch();
}

// --- reading ---

bool TouchControls::GetButtonDown(std::string_view inName) const {
    // Find, not Intern: asking for an unknown name takes no slot and reads as not pressed.
    const int button = m_buttonNames.Find(inName);
    return button >= 0 && m_buttons[button].Down();
}

bool TouchControls::GetButton(std::string_view inName) const {
    const int button = m_buttonNames.Find(inName);
    return button >= 0 && m_buttons[button].Held();
}

bool TouchControls::GetButtonUp(std::string_view inName) const {
    const int button = m_buttonNames.Find(inName);
    return button >= 0 && m_buttons[button].Up();
}

float TouchControls::GetAxis(std::string_view inName) const {
    const int axis = m_axisNames.Find(inName);
    return axis >= 0 ? m_axes[axis] : 0.0f;
}

bool TouchControls::IsKeyHeld(Key inKey) const {
    const int key = static_cast<int>(inKey);
    return key >= 0 && key < kKeyCount && m_keys[key].Held();
}

bool TouchControls::WasKeyPressed(Key inKey) const {
    const int key = static_cast<int>(inKey);
    return key >= 0 && key < kKeyCount && m_keys[key].Down();
}

bool TouchControls::WasKeyReleased(Key inKey) const {
    const int key = static_cast<int>(inKey);
    return key >= 0 && key < kKeyCount && m_keys[key].Up();
}

} // namespace lj
