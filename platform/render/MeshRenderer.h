#pragma once

#include "Material.h"
#include "PrimitiveMesh.h"
#include "RenderList.h"
#include "core/Component.h"

#include <cstdint>

namespace lj {

// Draws a primitive mesh with the object's world placement and its own material. Shown while its
// object is active in the scene, the component is enabled and Visible() is true.
class MeshRenderer : public ComponentOf<MeshRenderer>, public RenderListed {
public:
    explicit MeshRenderer(PrimitiveMesh inMesh = PrimitiveMesh::Cube, Material inMaterial = Material());
    ~MeshRenderer() override;

    PrimitiveMesh Mesh() const { return m_mesh; }
    void SetMesh(PrimitiveMesh inMesh) { m_mesh = inMesh; }

    // This renderer's own material; changes show from the next rendered frame on.
    Material& GetMaterial() { return m_material; }
    const Material& GetMaterial() const { return m_material; }
    void SetMaterial(const Material& inMaterial) { m_material = inMaterial; }

    // Hidden without hiding the object (its colliders and other components keep running).
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool inVisible) { m_visible = inVisible; }

    // Casts the light's shadow onto what lies below it (the directional shadow map).
    bool CastsShadow() const { return m_castShadow; }
    void SetCastShadow(bool inCastShadow) { m_castShadow = inCastShadow; }

    // Layer 0..31; a camera draws the layers in its culling mask (the minimap can skip decoration).
    int Layer() const { return m_layer; }
    void SetLayer(int inLayer);

    // Drawn this frame by the rules above.
    bool IsDrawn() const;

    void OnShow() override;
    void OnHide() override;

private:
    PrimitiveMesh m_mesh;
    Material m_material;
    bool m_visible = true;
    bool m_castShadow = true;
    int m_layer = 0;
};

} // namespace lj
