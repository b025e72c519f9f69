#pragma once

namespace lj {

// The frame-by-frame view of one button or key. Feed() takes every change as it happens, between
// frames; Latch() turns what happened since the last frame into this frame's state.
//
// A press is never lost: a press and release that both fall between two frames (a tap) reads as
// down and held in the next frame, and as up (released) in the frame after. So GetDown implies
// GetHeld, and GetUp implies not GetHeld, in every frame.
class ButtonLatch {
public:
    // inHeld: whether the button is held now, merged over every source.
    void Feed(bool inHeld) {
        if (inHeld && !m_raw) m_pendingDown = true;
        m_raw = inHeld;
    }

    // Once per frame, before anything reads the state.
    void Latch() {
        const bool wasHeld = m_held;
        if (m_pendingDown) {
            m_down = true;
            m_held = true;
            m_up = false;
            // A tap: show the release one frame later, so the press is seen held for a frame.
            m_releaseNextFrame = !m_raw;
        } else if (m_releaseNextFrame) {
            m_down = false;
            m_held = false;
            m_up = true;
            m_releaseNextFrame = false;
        } else {
            m_down = false;
            m_held = m_raw;
            m_up = wasHeld && !m_raw;
        }
        m_pendingDown = false;
    }

    // Back to rest at once, without an up edge (the source that held it is gone).
    void Reset() { *this = ButtonLatch(); }

    bool Raw() const { return m_raw; }
    bool Held() const { return m_held; }
    bool Down() const { return m_down; }
    bool Up() const { return m_up; }

private:
    bool m_raw = false;
    bool m_pendingDown = false;
    bool m_releaseNextFrame = false;
    bool m_held = false;
    bool m_down = false;
    bool m_up = false;
};

} // namespace lj
