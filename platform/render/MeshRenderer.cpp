/*
 * Keeps a mesh renderer in its scene's render list from show to hide or destruction; being listed
 * does not yet mean being drawn.
 */
#include "MeshRenderer.h"

#include "RenderList.h"
#include "core/CheckedValue.h"

namespace lj {

MeshRenderer::MeshRenderer(PrimitiveMesh inMesh, Material inMaterial)
    : m_mesh(inMesh), m_material(std::move(inMaterial)) {}

// Does nothing if OnHide already took it out; otherwise the list would keep a dangling pointer.
MeshRenderer::~MeshRenderer() { RenderList<MeshRenderer>::Remove(this); }

void MeshRenderer::SetLayer(int inLayer) { m_layer = InRangeOr(inLayer, 0, 31, 0, "mesh renderer layer"); }

bool MeshRenderer::IsDrawn() const { return m_visible && IsRunning(); }

void MeshRenderer::OnShow() { RenderList<MeshRenderer>::Of(GetScene()).Add(this); }

void MeshRenderer::OnHide() { RenderList<MeshRenderer>::Remove(this); }

} // namespace lj
