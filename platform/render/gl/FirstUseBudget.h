#pragma once

namespace lj {

// The first use of a GPU resource is the slow part of drawing it (a texture painted and uploaded,
// a program compiled, and a software rasteriser's code for it generated at its first draw). While
// the screen is covered (the splash) the renderer gets the world ready a little each frame: each
// first use asks here, and what is refused waits for a later frame, not drawn meanwhile.
class FirstUseBudget {
public:
    static constexpr int kUnlimited = -1;

    // Starts a frame that may make inAllowance first uses (kUnlimited: the frame is seen, so
    // everything it shows must be drawn).
    void BeginFrame(int inAllowance) {
        m_left = inAllowance;
        m_refused = false;
        m_spent = 0;
    }
    // True when one first use may happen now; false (remembered) when it must wait.
    bool Spend() {
        if (m_left == kUnlimited || m_left > 0) {
            if (m_left > 0) --m_left;
            ++m_spent;
            return true;
        }
        m_refused = true;
        return false;
    }
    // Something is still being made elsewhere (a texture painted ahead): true when this frame may
    // leave it out and come back to it (remembered), false when it must wait for it now.
    bool Defer() {
        if (m_left == kUnlimited) return false;
        m_refused = true;
        return true;
    }
    // This frame left something out: the world is not ready yet.
    bool RefusedAny() const { return m_refused; }
    // First uses made this frame.
    int Spent() const { return m_spent; }

private:
    int m_left = kUnlimited;
    bool m_refused = false;
    int m_spent = 0;
};

} // namespace lj
