#include "HangingRock.h"

#include "core/SceneObject.h"
#include "render/MeshRenderer.h"

void HangingRock::OnCreate() { SetEnabled(false); }

void HangingRock::HideForAMoment() {
    if (m_framesLeft == 0) {
        Draw(false);
        SetEnabled(true);
    }
    m_framesLeft = kHiddenFrames;
}

void HangingRock::OnAfterFrame() {
    if (--m_framesLeft > 0) return;
    m_framesLeft = 0;
    Draw(true);
    SetEnabled(false);
}

void HangingRock::Draw(bool inDrawn) {
    if (auto* renderer = Owner().GetComponent<lj::MeshRenderer>()) renderer->SetVisible(inDrawn);
}
