/*
 * Forwards each scripted press, axis push and key to the kit under the one source given at
 * construction. It keeps no input state of its own: what is held lives in the kit.
 */
#include "ScriptedInput.h"

#include "TouchControls.h"

namespace lj {

ScriptedInput::ScriptedInput(TouchControls& ioControls, InputSource inSource)
    : m_controls(ioControls), m_source(inSource) {}

void ScriptedInput::Press(std::string_view inButton) { m_controls.SetButton(m_source, inButton, true); }

void ScriptedInput::Release(std::string_view inButton) { m_controls.SetButton(m_source, inButton, false); }

void ScriptedInput::Tap(std::string_view inButton) {
    // On a button this source already holds, this makes no new press: it only lets go.
    Press(inButton);
    Release(inButton);
}

void ScriptedInput::SetAxis(std::string_view inAxis, float inValue) { m_controls.SetAxis(m_source, inAxis, inValue); }

void ScriptedInput::HoldKey(Key inKey) { m_controls.SetKey(m_source, inKey, true); }

void ScriptedInput::ReleaseKey(Key inKey) { m_controls.SetKey(m_source, inKey, false); }

void ScriptedInput::TapKey(Key inKey) {
    HoldKey(inKey);
    ReleaseKey(inKey);
}

void ScriptedInput::ReleaseAll() { m_controls.ReleaseAll(m_source); }

} // namespace lj
