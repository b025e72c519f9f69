#pragma once

#include "core/Component.h"

namespace lj {
class MeshRenderer;
}

// The rock drawn under a ledge's slab. It is scenery, not solid, so the chase camera may look
// through it: asked to, it is not drawn for a moment, and comes back once no longer asked.
class HangingRock : public lj::ComponentOf<HangingRock> {
public:
    void HideForAMoment() { m_hiddenFrames = kHiddenFrames; }
    bool Hidden() const { return m_hiddenFrames > 0; }

    void OnFirstRun() override;
    void OnAfterFrame() override;

private:
    // Two frames: the camera asks on its physics steps, which not every frame has.
    static constexpr int kHiddenFrames = 2;
    lj::MeshRenderer* m_renderer = nullptr;
    int m_hiddenFrames = 0;
};
