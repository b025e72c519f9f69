#include "MeshRenderer.h"

#include "RenderList.h"
#include "core/Log.h"

namespace lj {

MeshRenderer::MeshRenderer(PrimitiveMesh inMesh, Material inMaterial)
    : m_mesh(inMesh), m_material(std::move(inMaterial)) {}

MeshRenderer::~MeshRenderer() { RenderList<MeshRenderer>::Remove(this); }

void MeshRenderer::SetLayer(int inLayer) {
    if (inLayer < 0 || inLayer > 31) {
        Log::Warning("MeshRenderer: layer {} is outside 0..31, using 0", inLayer);
        inLayer = 0;
    }
    m_layer = inLayer;
}

bool MeshRenderer::IsDrawn() const { return m_visible && IsRunning(); }

void MeshRenderer::OnShow() { RenderList<MeshRenderer>::Of(GetScene()).Add(this); }

void MeshRenderer::OnHide() { RenderList<MeshRenderer>::Remove(this); }

} // namespace lj
