/*
 * Counts what a frame would draw without drawing it. Render builds the one shared queue afresh for
 * each running camera, adds up its drawn and culled items, then counts blob shadows and live
 * particles once per scene. The result replaces the previous frame's statistics as a whole at the
 * end.
 */
#include "NullRenderer.h"

#include "BlobShadow.h"
#include "Camera.h"
#include "ParticleRenderer.h"
#include "RenderList.h"
#include "animation/ParticleEffect.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneObject.h"

namespace lj {

// The members start at 1280x720 so that a refused size still leaves a usable one.
NullRenderer::NullRenderer(int inWidth, int inHeight) : m_width(1280), m_height(720) {
    SetScreenSize(inWidth, inHeight);
}

void NullRenderer::SetScreenSize(int inWidth, int inHeight) {
    if (inWidth < 1 || inHeight < 1) {
        Log::Warning("NullRenderer: screen size {}x{} is not usable, keeping {}x{}", inWidth, inHeight, m_width,
                     m_height);
        return;
    }
    m_width = inWidth;
    m_height = inHeight;
}

bool NullRenderer::SaveScreenshot(const std::string& inPath) {
    Log::Warning("Screenshot '{}' not written: the headless renderer draws no pixels", inPath);
    return false;
}

void NullRenderer::Render(Scene& ioScene) {
    RenderStats stats;
    // Only the frame count carries over; the other totals start afresh. An object seen by two
    // cameras counts twice.
    stats.frames = m_stats.frames + 1;
    for (const Camera* camera : RenderList<Camera>::ItemsIn(ioScene)) {
        if (!camera->IsRunning()) continue;
        const auto& target = camera->TargetTexture();
        // The aspect comes from the camera's part of its target: viewport width 0.5 and height 1
        // on a 1280x720 screen give 640 / 720, about 0.89.
        const float width = static_cast<float>(target ? target->Width() : m_width) * camera->GetViewport().width;
        const float height = static_cast<float>(target ? target->Height() : m_height) * camera->GetViewport().height;
        m_queue.Build(ioScene, *camera, width / height);
        ++stats.cameras;
        stats.objectsDrawn += static_cast<int>(m_queue.Items().size());
        stats.objectsCulled += m_queue.CulledCount();
    }
    for (const BlobShadow* blob : RenderList<BlobShadow>::ItemsIn(ioScene))
        if (blob->IsRunning() && stats.blobShadows < BlobShadow::kMaxPerFrame) ++stats.blobShadows;
    for (const ParticleRenderer* particles : RenderList<ParticleRenderer>::ItemsIn(ioScene))
        if (particles->IsRunning() && particles->Effect() != nullptr)
            stats.particles += static_cast<int>(particles->Effect()->AliveCount());
    m_stats = stats;
}

} // namespace lj
