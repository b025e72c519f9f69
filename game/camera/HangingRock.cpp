#include "HangingRock.h"

#include "core/SceneObject.h"
#include "render/MeshRenderer.h"

void HangingRock::OnFirstRun() { m_renderer = Owner().GetComponent<lj::MeshRenderer>(); }

void HangingRock::OnAfterFrame() {
    if (m_renderer == nullptr) return;
    m_renderer->SetVisible(m_hiddenFrames == 0);
    if (m_hiddenFrames > 0) --m_hiddenFrames;
}
