#pragma once

#include "core/Component.h"

// The rock drawn under a ledge's slab. It is scenery, not solid, so the chase camera may look
// through it: asked to, it is not drawn for a moment, and comes back once no longer asked. Only
// while hidden does it take frame calls: a level's hundreds of ledges cost nothing per frame.
class HangingRock : public lj::ComponentOf<HangingRock> {
public:
    void HideForAMoment();
    bool Hidden() const { return m_framesLeft > 0; }

    void OnCreate() override;
    void OnAfterFrame() override;

private:
    // The camera asks on its physics steps, which not every frame has: the rock waits three frame
    // ends without being asked before it is drawn again.
    static constexpr int kHiddenFrames = 3;
    void Draw(bool inDrawn);
    int m_framesLeft = 0;
};
