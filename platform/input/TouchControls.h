#pragma once

#include "ButtonLatch.h"
#include "InputSource.h"
#include "Key.h"
#include "NameTable.h"

#include "core/SceneSystem.h"

#include <array>
#include <string_view>

namespace lj {

class TouchControls;

// Watches or drives the kit around its once-a-frame latch (a replay's recorder and player).
// BeforeLatch may feed the kit; AfterLatch sees exactly what the game reads this frame.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void BeforeLatch(TouchControls& ioControls) { (void)ioControls; }
    virtual void AfterLatch(TouchControls& ioControls) { (void)ioControls; }
};

// The touch-controls kit: named buttons ("Jump", "Fire1", ...), named axes ("Horizontal",
// "Vertical", "Horizontal2", ...) and keys, fed by several sources at once and read by the game.
//
// Set-up: scene.SetService<TouchControls>(&controls); scene.AddSystem(controls);
// Feeding: the window (touch, mouse, keys, gamepad), the on-screen controls and the test script
// call SetButton / SetAxis / SetKey whenever something changes, between frames.
// Reading: components call GetButtonDown / GetButton / GetButtonUp / GetAxis / IsKeyHeld /
// WasKeyPressed. What they read is latched once per frame in ReadInput, so it stays the same for
// the whole frame, every physics step included.
//
// Merging: a button or key is held while any source holds it; an axis takes the input with the
// largest magnitude. Keys also feed buttons and axes through key bindings (the constructor sets
// the desktop layout: Space "Jump", Shift "Fire1", arrows and WASD "Horizontal"/"Vertical", Q/E
// "Horizontal2"). Names are interned in small fixed tables: no lookup or feed ever allocates.
class TouchControls final : public SceneSystem {
public:
    static constexpr int kMaxButtons = 32;
    static constexpr int kMaxAxes = 16;
    static constexpr int kMaxKeyBindings = 32;
    // A gamepad stick rarely rests exactly at 0: values inside this band read 0.
    static constexpr float kDefaultGamepadDeadZone = 0.15f;

    TouchControls();

    // --- feeding (any time; seen from the next frame on) ---
    // inHeld: whether inSource holds the named button now.
    void SetButton(InputSource inSource, std::string_view inName, bool inHeld);
    // inValue in [-1, 1] (clamped); values inside the source's dead zone count as 0, the rest is
    // rescaled so the axis still starts from 0. A value that is not a number counts as 0 (logged once).
    void SetAxis(InputSource inSource, std::string_view inName, float inValue);
    void SetKey(InputSource inSource, Key inKey, bool inHeld);
    // Everything inSource holds is let go, its axes return to 0 (focus lost, a pad unplugged).
    void ReleaseAll(InputSource inSource);
    // inDeadZone in [0, 0.95]; 0 for every source but the gamepad.
    void SetDeadZone(InputSource inSource, float inDeadZone);

    // --- key bindings ---
    // While inKey is held by a source, that source holds the button too.
    void BindKeyToButton(Key inKey, std::string_view inButton);
    // While inKey is held by a source, that source pushes the axis by inDirection (keys on the same
    // axis add up, clamped to [-1, 1]).
    void BindKeyToAxis(Key inKey, std::string_view inAxis, float inDirection);
    void ClearKeyBindings();

    // --- exclusive source and taps ---
    // While set, only inSource counts and key bindings feed nothing: a replay reads as recorded,
    // whatever the fingers, keys and pads do meanwhile.
    void SetExclusiveSource(InputSource inSource);
    void ClearExclusiveSource();
    // Taps are called in the order added, at every latch; they must outlive the kit or be removed.
    void AddTap(InputTap& ioTap);
    void RemoveTap(InputTap& ioTap);

    // --- this frame's state by index (taps; indices are stable for the kit's lifetime) ---
    int ButtonCount() const { return static_cast<int>(m_buttonNames.Count()); }
    std::string_view ButtonName(int inIndex) const { return m_buttonNames.Name(static_cast<size_t>(inIndex)); }
    bool ButtonHeldAt(int inIndex) const { return m_buttons[inIndex].Held(); }
    bool ButtonDownAt(int inIndex) const { return m_buttons[inIndex].Down(); }
    int AxisCount() const { return static_cast<int>(m_axisNames.Count()); }
    std::string_view AxisName(int inIndex) const { return m_axisNames.Name(static_cast<size_t>(inIndex)); }
    float AxisAt(int inIndex) const { return m_axes[inIndex]; }
    // Replaces this frame's value of an axis (a recorder keeps the precision its file stores).
    void SetLatchedAxis(int inIndex, float inValue) { m_axes[inIndex] = inValue; }

    // --- this frame's state ---
    // Went down in this frame (a tap between two frames counts: down and held for one frame).
    bool GetButtonDown(std::string_view inName) const;
    bool GetButton(std::string_view inName) const;
    // Went up in this frame.
    bool GetButtonUp(std::string_view inName) const;
    // In [-1, 1]; exactly 0 at rest and for a name nothing has fed.
    float GetAxis(std::string_view inName) const;
    bool IsKeyHeld(Key inKey) const;
    bool WasKeyPressed(Key inKey) const;
    bool WasKeyReleased(Key inKey) const;

    // While the interface takes the keys and the pad (a prompt answered with them), the named
    // buttons and axes read as let go for what the keyboard and the gamepad feed; the screen's
    // controls and scripts still count, and keys stay readable. Seen from the next frame on. What
    // they hold when it ends counts again only after it is let go.
    void SetDeviceControlsSuppressed(bool inSuppressed);
    bool DeviceControlsSuppressed() const { return m_suppressed; }

    // Turns what was fed since the last frame into this frame's state. The scene calls it through
    // ReadInput; a tool without a scene may call it itself, once per frame.
    void Latch();
    void ReadInput(Scene& ioScene) override;

private:
    struct SourceState {
        std::array<bool, kMaxButtons> buttons{};
        std::array<float, kMaxAxes> axes{};
        std::array<bool, kKeyCount> keys{};
        // Held when the suppression ended: they count again only once let go and pressed anew,
        // so the press that answered a prompt does not also jump.
        std::array<bool, kMaxButtons> staleButtons{};
        std::array<bool, kKeyCount> staleKeys{};
        float deadZone = 0.0f;
    };
    struct KeyBinding {
        Key key;
        bool toAxis;
        int index;
        float direction;
    };

    static constexpr int kMaxTaps = 4;

    static bool IsValid(InputSource inSource);
    static bool IsValid(Key inKey);
    // Whether source inSource moves the named buttons and axes now.
    bool Steers(int inSource) const;
    void RefreshButton(int inButton);
    void RefreshAll();
    void RestartLatches();
    void RefreshKey(Key inKey);
    bool KeyHoldsButton(const SourceState& inSource, int inButton) const;
    float KeyAxisValue(const SourceState& inSource, int inAxis) const;
    float MergedAxis(int inAxis) const;
    void AddBinding(const KeyBinding& inBinding);

    NameTable<kMaxButtons> m_buttonNames{"button"};
    NameTable<kMaxAxes> m_axisNames{"axis"};
    std::array<SourceState, kInputSourceCount> m_sources{};
    std::array<ButtonLatch, kMaxButtons> m_buttons{};
    std::array<ButtonLatch, kKeyCount> m_keys{};
    std::array<float, kMaxAxes> m_axes{};
    std::array<bool, kMaxAxes> m_warnedBadValue{};
    std::array<KeyBinding, kMaxKeyBindings> m_bindings{};
    int m_bindingCount = 0;
    bool m_warnedBindingsFull = false;
    int m_exclusive = -1;
    std::array<InputTap*, kMaxTaps> m_taps{};
    int m_tapCount = 0;
    bool m_suppressed = false;
};

} // namespace lj
