/*
 * Keeps a shown blob shadow in its scene's render list, removes it on hiding or destruction, and
 * finds the world point it is cast from.
 */
#include "BlobShadow.h"

#include "RenderList.h"
#include "core/SceneObject.h"

#include <algorithm>

namespace lj {

BlobShadow::~BlobShadow() { RenderList<BlobShadow>::Remove(this); }

void BlobShadow::SetOpacity(float inOpacity) { m_opacity = std::clamp(inOpacity, 0.0f, 1.0f); }

Vec3 BlobShadow::Origin() const { return GetTransform().TransformPoint(m_offset); }

void BlobShadow::OnShow() { RenderList<BlobShadow>::Of(GetScene()).Add(this); }

void BlobShadow::OnHide() { RenderList<BlobShadow>::Remove(this); }

} // namespace lj
