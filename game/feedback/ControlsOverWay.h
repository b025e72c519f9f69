#pragma once

#include "core/Component.h"

class TouchLayout;
class WayGuide;

// The camera puts the near ground, where the way's mark and the start of its arc lie, at the
// bottom of the picture, under the AUTO-JUMP and TELEPORT buttons. While any of the way's marks
// shows beneath one of them, that button goes see-through (it still takes its finger), so the
// place to jump from is never hidden.
class ControlsOverWay : public lj::ComponentOf<ControlsOverWay> {
public:
    void OnFirstRun() override;
    void OnAfterFrame() override;

private:
    // Whether a shown mark of the way lies inside inControl's rectangle on the screen.
    bool MarkUnder(const lj::SceneObject& inControl) const;

    const WayGuide* m_guide = nullptr;
    TouchLayout* m_layout = nullptr;
    const lj::SceneObject* m_controls[2] = {};
};
